// A message box's text as Strg+C copies it, laid out as Windows' own boxes lay it out.
#include "toolkit/common/message_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using toolkit::common::copiedMessage;

// The cases below spell this same run of hyphens out inside afterTitle, so a change to its length
// has to be made in each of them as well.
constexpr std::string_view kRule = "---------------------------";

TEST(ToolkitMessageCopy, TitlePromptAndButtonsStandBetweenRules)
{
    struct Case {
        const char* name;
        std::string_view prompt;
        std::vector<std::string_view> buttons;
        // The break expected throughout the copy; each CR LF pair in the prompt turns into it,
        // while a CR or LF standing alone stays as it is.
        std::string_view lineBreak;
        // What follows the title's part.
        std::string_view afterTitle;
    };
    // Three spaces follow each button, the last one included. In the access key case "&&" leaves
    // one "&", a single "&" goes, and so does the one ending "Ende&".
    const Case cases[] = {
        {"prompt lines on Linux",
         "Brisholm Software\r\nAutor: A\r\nE-Mail: e",
         {"OK"},
         "\n",
         "Brisholm Software\nAutor: A\nE-Mail: e\n---------------------------\nOK   \n"},
        {"prompt lines on Windows",
         "Zeile 1\r\nZeile 2",
         {"OK"},
         "\r\n",
         "Zeile 1\r\nZeile 2\r\n---------------------------\r\nOK   \r\n"},
        {"a lone line feed is no break",
         "a\nb\rc",
         {"OK"},
         "\n",
         "a\nb\rc\n---------------------------\nOK   \n"},
        {"an empty line kept",
         "Fehler\r\n\r\nBitte",
         {"OK"},
         "\n",
         "Fehler\n\nBitte\n---------------------------\nOK   \n"},
        {"access keys left out",
         "?",
         {"&Ja", "&Nein", "Speichern && &Beenden", "Ende&"},
         "\n",
         "?\n---------------------------\nJa   Nein   Speichern & Beenden   Ende   \n"},
    };
    for (const Case& tried : cases) {
        const std::string copied =
            copiedMessage("About", tried.prompt, tried.buttons, tried.lineBreak);
        std::string expected;
        for (const std::string_view part : {kRule, std::string_view("About"), kRule})
            expected.append(part).append(tried.lineBreak);
        // afterTitle ends in a line break of its own, which puts the closing rule at the start of
        // a line.
        expected.append(tried.afterTitle).append(kRule).append(tried.lineBreak);
        EXPECT_EQ(copied, expected) << tried.name;
    }
}

} // namespace
