// The typing limit and the characters outside the basic plane, as both toolkits' text boxes
// apply them to what is typed.
#include "toolkit/common/typing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using toolkit::common::roomForTyping;
using toolkit::common::typedThatFits;
using toolkit::common::TypingFilter;

constexpr int kNoLimit = 0;

// Units as numbers, so that a half of a pair shows in a failure's message.
std::string unitsOf(std::u16string_view text)
{
    std::string shown;
    for (const char16_t unit : text)
        shown += (shown.empty() ? "" : " ") + std::to_string(static_cast<unsigned>(unit));
    return shown;
}

TEST(ToolkitTyping, RoomIsTheLimitLessWhatStaysBesideTheSelection)
{
    struct Case {
        std::size_t length;
        std::size_t selected;
        int limit;
        int room;
    };
    const Case cases[] = {
        {0, 0, kNoLimit, std::numeric_limits<int>::max()},
        {5, 0, 9, 4},
        {9, 0, 9, 0},
        {9, 3, 9, 3}, // typing replaces the selection
        {9, 9, 9, 9},
        {12, 0, 9, 0}, // written by the program beyond the limit
        {12, 5, 9, 2},
    };
    for (const Case& tried : cases)
        EXPECT_EQ(roomForTyping(tried.length, tried.selected, tried.limit), tried.room)
            << tried.length << " units, " << tried.selected << " selected, limit " << tried.limit;
}

TEST(ToolkitTyping, WhatFitsIsCutBetweenCharactersOnly)
{
    struct Case {
        std::u16string_view typed;
        int room;
        std::u16string_view fits;
    };
    const Case cases[] = {
        {u"12345", 3, u"123"},
        {u"12345", 9, u"12345"},
        {u"12", 0, u""},
        {u"1\U0001F600", 2, u"1"}, // the pair does not fit in one unit
        {u"1\U0001F600", 3, u"1\U0001F600"},
        {u"\U0001F6002", 1, u""},
    };
    for (const Case& tried : cases)
        EXPECT_EQ(unitsOf(typedThatFits(tried.typed, tried.room)), unitsOf(tried.fits))
            << "room " << tried.room << " for " << unitsOf(tried.typed);
}

// A box with a typing limit that the units arrive at one after the other, as Windows sends
// WM_CHAR; the handler turns "." into ",", drops "x" and G clef's pair (first half 0xD834),
// and turns the globe's (0xD83C) into "*".
std::u16string typeInto(std::u16string_view typed, int limit)
{
    const TypingFilter::KeyPress handler = [](std::int16_t& code) {
        const auto unit = static_cast<char16_t>(static_cast<std::uint16_t>(code));
        if (unit == u'.')
            code = ',';
        else if (unit == u'x' || unit == 0xd834)
            code = 0;
        else if (unit == 0xd83c)
            code = '*';
    };
    TypingFilter filter;
    std::u16string box;
    for (const char16_t unit : typed) {
        const auto passed = filter.pass(unit, handler, roomForTyping(box.size(), 0, limit));
        if (passed)
            box += *passed;
    }
    return box;
}

TEST(ToolkitTyping, APairMeetsTheHandlerOnceAndGoesInWholeOrNotAtAll)
{
    struct Case {
        const char* what;
        std::u16string_view typed;
        int limit;
        std::u16string_view box;
    };
    const Case cases[] = {
        {"changed and dropped", u"1.2x3", kNoLimit, u"1,23"},
        {"a pair passed", u"a\U0001F600b", kNoLimit, u"a\U0001F600b"},
        {"a pair dropped leaves no half", u"a\U0001D11Eb", kNoLimit, u"ab"},
        {"a pair changed leaves no half", u"a\U0001F30Db", kNoLimit, u"a*b"},
        {"a pair without room for both halves", u"1\U0001F6002", 2, u"12"},
        {"a pair with room", u"1\U0001F6002", 3, u"1\U0001F600"},
        {"a full box takes control characters", u"12\b\r", 2, u"12\b\r"},
        {"a lone second half is a character", u"\xDE00", kNoLimit, u"\xDE00"},
    };
    for (const Case& tried : cases)
        EXPECT_EQ(unitsOf(typeInto(tried.typed, tried.limit)), unitsOf(tried.box)) << tried.what;
}

} // namespace
