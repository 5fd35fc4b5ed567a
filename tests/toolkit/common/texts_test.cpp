// The toolkit's own German texts, which both implementations show.
#include "toolkit/common/texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace {

using toolkit::common::joined;

// Reads up to the first NUL, so the array must hold one, and a NUL between two joined pieces would
// cut the text short.
std::string textOf(const auto& characters)
{
    return std::string(characters.data());
}

TEST(ToolkitTexts, FailureReportIsOneSentenceThatACrashNamesItsKindIn)
{
    EXPECT_EQ(textOf(toolkit::common::kFailureSentence),
              "Laufzeitfehler: Im Programm ist ein unerwarteter Fehler aufgetreten. "
              "Das Programm wird beendet.");
    constexpr auto line = joined("ventarion: ", toolkit::common::kFailureCause, " (", "Busfehler",
                                 ")", toolkit::common::kFailureEnd, "\n");
    EXPECT_EQ(textOf(line), "ventarion: Laufzeitfehler: Im Programm ist ein unerwarteter Fehler "
                            "aufgetreten (Busfehler). Das Programm wird beendet.\n");
    // The array's size counts the closing NUL but the string's does not; a NUL left inside by one
    // of the pieces would shorten the string and break the equality.
    EXPECT_EQ(line.size(), textOf(line).size() + 1) << "one NUL, at the end";
}

TEST(ToolkitTexts, EachEditMenuEntryHasAnAccessKeyOfItsOwn)
{
    const auto& menu = toolkit::common::kEditMenu;
    std::set<char> keys;
    for (const std::string_view entry :
         {menu.undo, menu.cut, menu.copy, menu.paste, menu.erase, menu.selectAll}) {
        const auto mark = entry.find('&');
        // Stops the test here, since npos + 1 wraps to 0 and the entry's first letter would pass
        // for its key.
        ASSERT_NE(mark, std::string_view::npos) << entry << ": no access key";
        EXPECT_EQ(entry.find('&', mark + 1), std::string_view::npos) << entry << ": two";
        ASSERT_LT(mark + 1, entry.size()) << entry;
        // Lower case makes "&A" and "&a" the same key. tolower is undefined for negative values,
        // which a plain char can hold for a byte outside ASCII.
        const auto key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(entry[mark + 1])));
        EXPECT_TRUE(keys.insert(key).second) << entry << ": its key '" << key << "' is taken";
    }
}

} // namespace
