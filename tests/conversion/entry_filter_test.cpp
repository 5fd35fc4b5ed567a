/*
 * Tests the filter that decides, key by key, which characters reach an entry box, and the function
 * that turns a separator text into the key code the filter compares with. Picked codes run through
 * the filter once with the comma and once with the point as separator; then a sweep over the
 * 16-bit range shows that nothing else passes. A code that passes comes back unchanged and any
 * other comes back as kDiscarded, so the return value alone tells the outcome.
 */
#include "conversion/entry_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int16_t kPoint = 46;

struct FilterCase {
    std::int16_t code;
    bool passes;
};

class EntryFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(EntryFilter, PassesBackspaceCommaAndDigitsOnly)
{
    const auto [code, passes] = GetParam();
    EXPECT_EQ(conversion::filterEntryKey(code, conversion::kComma),
              passes ? code : conversion::kDiscarded)
        << code;
}

// -212 is 0xFF2C in 16 bits, with 44 in its low byte: a filter that cut the code down to one byte
// would take it for the comma.
INSTANTIATE_TEST_SUITE_P(
    Codes, EntryFilter,
    testing::Values(FilterCase{8, true}, FilterCase{44, true}, FilterCase{48, true},
                    FilterCase{53, true}, FilterCase{57, true},
                    // control codes, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Enter, Esc
                    FilterCase{0, false}, FilterCase{1, false}, FilterCase{3, false},
                    FilterCase{7, false}, FilterCase{9, false}, FilterCase{13, false},
                    FilterCase{22, false}, FilterCase{24, false}, FilterCase{27, false},
                    FilterCase{127, false},
                    // neighbours of the passing codes
                    FilterCase{43, false}, FilterCase{45, false}, FilterCase{46, false},
                    FilterCase{47, false}, FilterCase{58, false},
                    // space, letters, umlauts, euro sign, the signed range's ends
                    FilterCase{32, false}, FilterCase{65, false}, FilterCase{101, false},
                    FilterCase{228, false}, FilterCase{8364, false}, FilterCase{-1, false},
                    FilterCase{-212, false},
                    FilterCase{std::numeric_limits<std::int16_t>::min(), false},
                    FilterCase{std::numeric_limits<std::int16_t>::max(), false}));

class EntryFilterWithPoint : public testing::TestWithParam<FilterCase> {};

// Only the separator given passes: with 46 asked for, 44 is discarded like a letter.
TEST_P(EntryFilterWithPoint, PassesThePointInPlaceOfTheComma)
{
    const auto [code, passes] = GetParam();
    EXPECT_EQ(conversion::filterEntryKey(code, kPoint), passes ? code : conversion::kDiscarded)
        << code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EntryFilterWithPoint,
    testing::Values(FilterCase{46, true}, FilterCase{8, true}, FilterCase{48, true},
                    FilterCase{57, true},
                    // the comma, which groups digits there, and the other group separators:
                    // apostrophe, right single quotation mark, no-break spaces
                    FilterCase{44, false}, FilterCase{39, false}, FilterCase{8217, false},
                    FilterCase{160, false}, FilterCase{8239, false}, FilterCase{32, false},
                    FilterCase{45, false}, FilterCase{47, false}, FilterCase{13, false}));

// The whole signed 16-bit range: exactly these codes pass, each unchanged.
std::vector<int> passingCodes(std::int16_t separator)
{
    std::vector<int> passing;
    // The counter is an int because a 16-bit one could never exceed the largest 16-bit value, and
    // the loop would not end.
    for (int code = std::numeric_limits<std::int16_t>::min();
         code <= std::numeric_limits<std::int16_t>::max(); ++code) {
        const auto result = conversion::filterEntryKey(static_cast<std::int16_t>(code), separator);
        if (result != conversion::kDiscarded) {
            // An EXPECT can stand in a function that returns a value; an ASSERT returns without
            // one and would not compile here.
            EXPECT_EQ(result, code) << "a passing code must reach the box unchanged";
            passing.push_back(code);
        }
    }
    return passing;
}

TEST(EntryFilter, OnlyBackspaceTheSeparatorAndTheDigitsPass)
{
    // The codes come in ascending order because the sweep runs upwards, and the vectors are
    // compared element by element.
    EXPECT_EQ(passingCodes(conversion::kComma),
              (std::vector<int>{8, 44, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57}));
    EXPECT_EQ(passingCodes(kPoint),
              (std::vector<int>{8, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57}));
}

TEST(EntryFilter, TheSeparatorIsTypedByItsCharacterCode)
{
    EXPECT_EQ(conversion::separatorCode(","), 44);
    EXPECT_EQ(conversion::separatorCode("."), 46);
    // What is not one typable ASCII character falls back to the comma.
    EXPECT_EQ(conversion::separatorCode(""), 44);
    // Two characters are more than one key, even if each is a comma.
    EXPECT_EQ(conversion::separatorCode(",,"), 44);
    EXPECT_EQ(conversion::separatorCode("5"), 44);
    EXPECT_EQ(conversion::separatorCode("\t"), 44);
    // One character, but two bytes in UTF-8 and outside ASCII.
    EXPECT_EQ(conversion::separatorCode("\u066b"), 44);
}

} // namespace
