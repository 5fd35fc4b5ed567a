// What a person does at the program's window and what they see, on either window toolkit:
// the driver (tests/support/window_driver.h) presses the keys and reads the controls.
#include "tests/support/fan_picks.h"
#include "tests/support/window_driver.h"
#include "toolkit/controls.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::Key;
using testsupport::MessageSeen;

using Boxes = std::array<std::string, 4>;

// A table's case by the name in its row.
template <typename Row> std::string caseName(const testing::TestParamInfo<Row>& row)
{
    // GoogleTest accepts only letters, digits and underscores in a case name and wants it unique
    // within its suite, so a new row's name has to keep to both.
    return row.param.name;
}

// A failing case says its row's name rather than its bytes.
template <typename Row>
auto operator<<(std::ostream& out, const Row& row) -> decltype(out << row.name)
{
    // The trailing return type takes this overload away from types without a streamable name, so
    // strings and the box arrays keep their usual printing.
    return out << row.name;
}

// The parameterised suites below inherit this fixture next to WithParamInterface, so a table case
// starts from the same freshly opened German window as a plain test.
class FrmMainBehaviour : public testing::Test {
protected:
    // A test that needs another number format calls open again with it; the German window opened
    // here is then only the starting point.
    void SetUp() override
    {
        driver = testsupport::makeWindowDriver();
        driver->open(conversion::germanFormat());
    }

    // txtCFM, txtCFM2, txtKubik and txtKubik2.
    Boxes boxes()
    {
        // The order is entry, result, entry, result. The expected Boxes in the tests and tables
        // are written in it, so swapping two reads here would compare the wrong controls.
        return {driver->text("txtCFM"), driver->text("txtCFM2"), driver->text("txtKubik"),
                driver->text("txtKubik2")};
    }

    // The message box that the last action showed, answered; the test fails without one.
    MessageSeen message()
    {
        // Answering takes the box away, which is why tests can follow this with messageWaiting to
        // prove that no second one came.
        const std::optional<MessageSeen> seen = driver->answerMessage();
        if (!seen) {
            // ADD_FAILURE rather than an ASSERT macro, because those return without a value and
            // this method has to return one. The test therefore runs on with an empty MessageSeen.
            ADD_FAILURE() << "expected a message box within the driver's deadline; none came";
            return {};
        }
        return *seen;
    }

    // Owned by the fixture and made anew for every test, so no typed text or selected fan carries
    // over from one to the next.
    std::unique_ptr<testsupport::WindowDriver> driver;
};

TEST_F(FrmMainBehaviour, FirstKeysReplaceTheStartZero)
{
    EXPECT_EQ(boxes(), (Boxes{"0", "0", "0", "0"}));
    EXPECT_EQ(driver->text("cmbLüfter"), "Lüfter auswählen...");
    // Straight after the start, as a person types: no click and no Backspace first.
    ASSERT_EQ(driver->focus(), "txtCFM");
    // The keys go to whatever has the focus. That the box then holds 123456789 and not 0123456789
    // shows that its zero was selected at the start.
    driver->typeHere("123456789");
    driver->press(Key::Tab);
    driver->typeHere("987654321");
    EXPECT_EQ(boxes(), (Boxes{"123456789", "0", "987654321", "0"}));
    driver->click("cmdCFM");
    driver->click("cmdKubik");
    // Pressing Berechne rewrites the entry as well as the result. Beyond seven digits the number
    // turns to exponent form: 123456789 * 1.698 = 209629627.7, written as 2,096296E+08.
    EXPECT_EQ(boxes(), (Boxes{"1,234568E+08", "2,096296E+08", "9,876543E+08", "5,817284E+08"}));
    EXPECT_FALSE(driver->messageWaiting());
}

// One row of the filter table: the keys sent and the text that is left of them in the box.
struct Typed {
    const char* name;
    const char* typed;
    const char* arrives;
};

class EntryFilter : public FrmMainBehaviour, public testing::WithParamInterface<Typed> {};

TEST_P(EntryFilter, LetsThroughDigitsAndTheDecimalSeparatorUpToTheTypingLimit)
{
    for (const char* entry : {"txtCFM", "txtKubik"}) {
        // type selects what the box holds before it sends the keys, so the start zero does not
        // count towards the limit or show up in the result.
        driver->type(entry, GetParam().typed);
        EXPECT_EQ(driver->text(entry), GetParam().arrives) << entry;
    }
    // The result boxes have no filter: the program writes what it likes.
    EXPECT_EQ(driver->text("txtCFM2"), "0");
}

// The limit is nine characters, and commas count: 1,2,3,4,5 is five digits and four commas, so the
// next comma and the 6 are dropped. The filter looks at single characters only, which is why 1,,2
// gets through and is left for the conversion to refuse.
INSTANTIATE_TEST_SUITE_P(
    Typing, EntryFilter,
    testing::Values(Typed{"DigitsAndComma", "32,4", "32,4"},
                    Typed{"LettersBetweenDigits", "a1b2", "12"},
                    Typed{"PointMinusPlusSpaceE", ".-+ E5", "5"},
                    Typed{"UmlautsAndEuro", "äö€ß9", "9"}, Typed{"SeveralCommas", "1,,2", "1,,2"},
                    Typed{"CommasUpToTheLimit", "1,2,3,4,5,6", "1,2,3,4,5"},
                    Typed{"DigitsBeyondTheLimit", "123456789012", "123456789"}),
    caseName<Typed>);

TEST_F(FrmMainBehaviour, ProgramTextsStayWholeBeyondTheTypingLimit)
{
    driver->type("txtCFM", "12345678");
    driver->click("cmdCFM");
    // Twelve characters stand in a box that takes nine from the keyboard, so the limit must not be
    // applied to texts the program sets.
    EXPECT_EQ(driver->text("txtCFM"), "1,234568E+07");
    EXPECT_EQ(driver->text("txtCFM2"), "2,096296E+07");
    // Converted again, the twelve characters read as the same number.
    driver->click("cmdCFM");
    EXPECT_EQ(driver->text("txtCFM"), "1,234568E+07");
    // The entry now reads as 12345680 instead of 12345678, but 12345680 * 1.698 = 20962964.6 still
    // comes to 2,096296E+07 in seven digits, so a repeated press does not drift.
    EXPECT_EQ(driver->text("txtCFM2"), "2,096296E+07");
    EXPECT_FALSE(driver->messageWaiting());
}

// The format lists the decimal separator first and the group separator second. The boxes are those
// after Berechne in the CFM row, so the last two stay at zero.
struct InFormat {
    const char* name;
    conversion::NumberFormat format;
    const char* typed;
    Boxes boxes;
};

class DecimalSeparator : public FrmMainBehaviour, public testing::WithParamInterface<InFormat> {};

TEST_P(DecimalSeparator, IsTheUsersAndOnlyTheUsers)
{
    // SetUp has already opened a German window; opening again puts the case's format in its place
    // before anything is typed.
    driver->open(GetParam().format);
    driver->type("txtCFM", GetParam().typed);
    driver->click("cmdCFM");
    EXPECT_EQ(boxes(), GetParam().boxes);
}

// The entry is rounded before it is converted, halves going to the even number: 2,5 becomes 2, and
// 2 * 1.698 = 3.4 gives 3, where 2.5 * 1.698 = 4.2 would have given 4. A separator that is not the
// user's is dropped while typing, so a German 2.5 arrives as 25 and converts to 42.
INSTANTIATE_TEST_SUITE_P(
    Typing, DecimalSeparator,
    testing::Values(InFormat{"GermanComma", {",", "."}, "2,5", {"2", "3", "0", "0"}},
                    InFormat{"GermanPoint", {",", "."}, "2.5", {"25", "42", "0", "0"}},
                    InFormat{"EnglishPoint", {".", ","}, "2.5", {"2", "3", "0", "0"}},
                    InFormat{"EnglishComma", {".", ","}, "0,5", {"5", "8", "0", "0"}},
                    InFormat{"SwissPoint", {".", "\u2019"}, "3.5", {"4", "7", "0", "0"}},
                    InFormat{
                        "SwissGroup", {".", "\u2019"}, "1\u2019000", {"1000", "1698", "0", "0"}}),
    caseName<InFormat>);

TEST_F(FrmMainBehaviour, BerechneConvertsItsRowOnly)
{
    driver->type("txtCFM", "750");
    driver->click("cmdCFM");
    EXPECT_EQ(boxes(), (Boxes{"750", "1274", "0", "0"}));
    driver->type("txtKubik", "1500");
    driver->click("cmdKubik");
    // 1500 * 0.589 = 883.5 is shown as 884. The first row still has its earlier values, so the
    // second button has not touched it.
    EXPECT_EQ(boxes(), (Boxes{"750", "1274", "1500", "884"}));
    EXPECT_FALSE(driver->messageWaiting());
}

TEST_F(FrmMainBehaviour, EscInABoxConvertsNothingEnterAndSpaceOnAButtonPressIt)
{
    // The CFM box is typed into last on purpose: it has the focus afterwards, and the Tab presses
    // below count from there.
    driver->type("txtKubik", "100");
    driver->type("txtCFM", "100");
    driver->press(Key::Escape);
    EXPECT_EQ(boxes(), (Boxes{"100", "0", "100", "0"}));
    EXPECT_TRUE(driver->isOpen());
    // There is no default button: Enter and Space press the focused one, Esc none.
    driver->press(Key::Tab);
    // The first Tab lands on txtKubik and the second on cmdCFM, as the entries come before the
    // buttons in the tab order.
    driver->press(Key::Tab);
    ASSERT_EQ(driver->focus(), "cmdCFM");
    driver->press(Key::Escape);
    EXPECT_EQ(boxes(), (Boxes{"100", "0", "100", "0"}));
    driver->press(Key::Enter);
    // 100 * 1.698 = 169.8 gives 170, while the second row's result is still 0: Enter has pressed
    // the focused button and no other.
    EXPECT_EQ(boxes(), (Boxes{"100", "170", "100", "0"}));
    driver->press(Key::Tab);
    ASSERT_EQ(driver->focus(), "cmdKubik");
    driver->press(Key::Space);
    EXPECT_EQ(boxes(), (Boxes{"100", "170", "100", "59"}));
    EXPECT_TRUE(driver->isOpen());
}

// The entry column names the box in which the key is pressed; the boxes column gives both rows
// afterwards, to show which of them was converted.
struct EnterPress {
    const char* name;
    const char* entry;
    Key key;
    Boxes boxes;
};

class EnterInAnEntry : public FrmMainBehaviour, public testing::WithParamInterface<EnterPress> {};

// As the row's Berechne: its row converted, the other row left as it was, and no character
// typed; the focus stays in the box.
TEST_P(EnterInAnEntry, ConvertsItsRowAndTypesNothing)
{
    driver->type("txtKubik", "100");
    // The fraction marks whether this row was converted: a conversion turns 100,4 into 100, so a
    // row left alone can be told from a converted one by its entry too.
    driver->type("txtCFM", "100,4");
    // Typing nothing moves the focus into the box and selects its text without changing it. With
    // the text selected, a character typed by Enter would replace the number and show in the
    // comparison.
    driver->type(GetParam().entry, "");
    driver->press(GetParam().key);
    EXPECT_EQ(boxes(), GetParam().boxes);
    EXPECT_EQ(driver->focus(), GetParam().entry);
    EXPECT_FALSE(driver->messageWaiting());
    // A second press converts the rounded entry again, to the same.
    driver->press(GetParam().key);
    EXPECT_EQ(boxes(), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterInAnEntry,
    testing::Values(
        EnterPress{"EnterInTxtCFM", "txtCFM", Key::Enter, {"100", "170", "100", "0"}},
        EnterPress{"KeypadEnterInTxtCFM", "txtCFM", Key::KeypadEnter, {"100", "170", "100", "0"}},
        EnterPress{"EnterInTxtKubik", "txtKubik", Key::Enter, {"100,4", "0", "100", "59"}},
        EnterPress{
            "KeypadEnterInTxtKubik", "txtKubik", Key::KeypadEnter, {"100,4", "0", "100", "59"}}),
    caseName<EnterPress>);

// A lone comma is the shortest text that passes the keyboard filter and still is no number, so
// Enter can bring up the warning without a paste.
TEST_F(FrmMainBehaviour, EnterOnAnEntryThatIsNoNumberWarnsAsBerechneDoes)
{
    driver->type("txtCFM", ",");
    driver->press(Key::Enter);
    const MessageSeen seen = message();
    EXPECT_EQ(seen.icon, toolkit::MessageIcon::Warning);
    EXPECT_NE(seen.prompt.find("keine Zahl"), std::string::npos) << seen.prompt;
    // The refused text stays for the user to correct, and the result keeps its old value.
    EXPECT_EQ(boxes(), (Boxes{",", "0", "0", "0"}));
    EXPECT_EQ(driver->focus(), "txtCFM");
}

// What the clipboard held before a copy: another program's text, unlike any result below.
constexpr const char* kOtherProgramsText = "100";

// The entry and typed columns choose the row and its number, button the control that is copied
// from, and copied the text expected on the clipboard.
struct ResultCopy {
    const char* name;
    const char* entry;
    const char* typed;
    const char* button;
    Key key;
    const char* copied;
};

class ResultCopying : public FrmMainBehaviour, public testing::WithParamInterface<ResultCopy> {
protected:
    // Both rows converted, the row's entry typed as the case has it, with another program's
    // text on the clipboard; the boxes then.
    Boxes convertedWithTheClipboardElsewhere()
    {
        // The paste does two jobs: it leaves the text on the clipboard and fills the second row's
        // entry with 100, which is why that box is not typed into here.
        driver->paste("txtKubik", kOtherProgramsText);
        driver->type("txtCFM", "100");
        // This comes after the default 100 so that the case's own number wins when its row is the
        // CFM one.
        driver->type(GetParam().entry, GetParam().typed);
        driver->click("cmdCFM");
        driver->click("cmdKubik");
        // Converting must leave the clipboard alone. Without this check, a copy made by the
        // conversion itself could pass for one made by the key or the menu.
        EXPECT_EQ(driver->clipboardText(), kOtherProgramsText);
        return boxes();
    }
};

class CopyByKeyboard : public ResultCopying {};

// The result box takes no focus; its row's button does, and copies the result.
TEST_P(CopyByKeyboard, OnARowsButtonCopiesItsResult)
{
    const ResultCopy& copy = GetParam();
    const Boxes converted = convertedWithTheClipboardElsewhere();
    // Puts the focus in txtCFM as a known starting point, with its text unchanged; the clicks
    // before it may have left the focus elsewhere.
    driver->type("txtCFM", "");
    // The tab order has five stops, so five presses go once round. The bound lets a button that
    // cannot be reached fail at the assertion below instead of looping for ever.
    for (int tab = 0; tab < 5 && driver->focus() != copy.button; ++tab)
        driver->press(Key::Tab);
    ASSERT_EQ(driver->focus(), copy.button);
    driver->press(copy.key);
    EXPECT_EQ(driver->clipboardText(), copy.copied);
    EXPECT_EQ(boxes(), converted) << "a copy changes no box";
    EXPECT_EQ(driver->focus(), copy.button);
}

// The expected results, 170 and 59, differ from the 100 placed on the clipboard first, so a key
// that copies nothing cannot pass.
INSTANTIATE_TEST_SUITE_P(
    Results, CopyByKeyboard,
    testing::Values(
        ResultCopy{"CtrlCOnCmdCFM", "txtCFM", "100", "cmdCFM", Key::CtrlC, "170"},
        ResultCopy{"CtrlInsertOnCmdCFM", "txtCFM", "100", "cmdCFM", Key::CtrlInsert, "170"},
        ResultCopy{"CtrlCOnCmdKubik", "txtKubik", "100", "cmdKubik", Key::CtrlC, "59"},
        ResultCopy{"CtrlInsertOnCmdKubik", "txtKubik", "100", "cmdKubik", Key::CtrlInsert, "59"},
        // The whole text, though the box shows only its beginning.
        ResultCopy{"LongResult", "txtCFM", "123456789", "cmdCFM", Key::CtrlC, "2,096296E+08"}),
    caseName<ResultCopy>);

class CopyByContextMenu : public ResultCopying {};

TEST_P(CopyByContextMenu, OfAResultBoxCopiesItsWholeText)
{
    const ResultCopy& copy = GetParam();
    const Boxes converted = convertedWithTheClipboardElsewhere();
    // Noted before the menu opens, because the result box must not take the focus either while the
    // menu is up or after it closes.
    const std::string focus = driver->focus();
    ASSERT_TRUE(driver->copyByContextMenu(copy.button))
        << "no menu with \"Kopieren\" opened on " << copy.button;
    EXPECT_EQ(driver->clipboardText(), copy.copied);
    EXPECT_EQ(boxes(), converted) << "a copy changes no box";
    EXPECT_EQ(driver->focus(), focus) << "the result box took the focus";
}

// Here the button column names the result box.
INSTANTIATE_TEST_SUITE_P(
    Results, CopyByContextMenu,
    testing::Values(ResultCopy{"TxtCFM2", "txtCFM", "100", "txtCFM2", Key::CtrlC, "170"},
                    ResultCopy{"TxtKubik2", "txtKubik", "100", "txtKubik2", Key::CtrlC, "59"},
                    ResultCopy{"LongResult", "txtCFM", "123456789", "txtCFM2", Key::CtrlC,
                               "2,096296E+08"}),
    caseName<ResultCopy>);

// Strg+C, Strg+X and Strg+V type nothing into an entry box, and so neither copy out of it,
// cut it nor paste into it.
TEST_F(FrmMainBehaviour, ClipboardShortcutsInAnEntryDoNothing)
{
    // 77 is the marker: it differs from the 12 typed below, so a copy, a cut or a paste would each
    // leave a visible trace.
    driver->paste("txtKubik", "77");
    for (const char* entry : {"txtCFM", "txtKubik"}) {
        driver->type(entry, "12");
        // Without a selection, copy and cut would have nothing to act on and the test would pass
        // for the wrong reason.
        driver->type(entry, ""); // the whole text selected
        // These are the control characters that Ctrl+C, Ctrl+X and Ctrl+V produce, in that order.
        // A working cut would empty the box, and a working paste would put 77 into it.
        driver->typeHere("\x03\x18\x16");
        EXPECT_EQ(driver->text(entry), "12") << entry;
        EXPECT_EQ(driver->clipboardText(), "77") << "after Strg+C and Strg+X in " << entry;
    }
}

#ifdef _WIN32
// A macro and not a constant, because it is joined to the neighbouring string literals when they
// are compiled.
#define VENTARION_LINE_BREAK "\r\n"
#else
#define VENTARION_LINE_BREAK "\n"
#endif

TEST_F(FrmMainBehaviour, AboutBoxCopiesItsTextWithStrgC)
{
    // Puts a known other text on the clipboard, so what is read below can only have come from the
    // message box.
    driver->paste("txtKubik", kOtherProgramsText);
    driver->click("cmdAbout");
    ASSERT_TRUE(driver->copyMessage()) << "no message box came up";
    constexpr const char* kRule = "---------------------------" VENTARION_LINE_BREAK;
    // The text is title, prompt and button caption with a rule before, between and after them. The
    // first rule is made a std::string because two plain character pointers cannot be added.
    EXPECT_EQ(driver->clipboardText(), std::string(kRule) + "About" VENTARION_LINE_BREAK + kRule +
                                           VENTARION_COMPANY VENTARION_LINE_BREAK
                                           "Autor: " VENTARION_AUTHOR VENTARION_LINE_BREAK
                                           "E-Mail: " VENTARION_EMAIL VENTARION_LINE_BREAK
                                           "Homepage: " VENTARION_HOMEPAGE VENTARION_LINE_BREAK +
                                           kRule + "OK   " VENTARION_LINE_BREAK + kRule);
    // Copying leaves the box open, so it still has to be answered here; the next check then shows
    // that nothing else is waiting.
    EXPECT_EQ(message().title, "About");
    EXPECT_FALSE(driver->messageWaiting());
}

// The arrives column is the entry's text after 1, the keypad's decimal key and 5.
struct Keypad {
    const char* name;
    conversion::NumberFormat format;
    const char* arrives;
};

class KeypadDecimalKey : public FrmMainBehaviour, public testing::WithParamInterface<Keypad> {};

// Whatever the keyboard layout writes on the key (the text box's own tests), the entry boxes
// type the user's separator, which reads as such.
TEST_P(KeypadDecimalKey, TypesTheUsersSeparator)
{
    driver->open(GetParam().format);
    driver->type("txtCFM", "1");
    driver->press(Key::KeypadDecimal);
    driver->typeHere("5");
    EXPECT_EQ(driver->text("txtCFM"), GetParam().arrives);
    driver->click("cmdCFM");
    // Read as 1.5, the entry rounds to 2 and gives 3. Had the separator been lost, 15 would have
    // given 25.
    EXPECT_EQ(driver->text("txtCFM2"), "3");
}

INSTANTIATE_TEST_SUITE_P(Typing, KeypadDecimalKey,
                         testing::Values(Keypad{"German", {",", "."}, "1,5"},
                                         Keypad{"English", {".", ","}, "1.5"}),
                         caseName<Keypad>);

TEST_F(FrmMainBehaviour, ScreenReaderTellsTheControlsApart)
{
    // A null description skips the comparison for that control; its name is compared in any case.
    struct Said {
        const char* control;
        const char* name;
        const char* description; // nullptr: whatever the platform says
    };
    const Said said[] = {
        {"txtCFM", "CFM-Eingabe", "Luftdurchsatz in CFM, der in m³/h umgerechnet wird"},
        {"txtCFM2", "Ergebnis in m³/h", nullptr},
        {"cmdCFM", "Berechne", "Rechnet die CFM-Eingabe in m³/h um"},
        {"txtKubik", "m³/h-Eingabe", "Luftdurchsatz in m³/h, der in CFM umgerechnet wird"},
        {"txtKubik2", "Ergebnis in CFM", nullptr},
        {"cmdKubik", "Berechne", "Rechnet die m³/h-Eingabe in CFM um"},
        {"cmbLüfter", "Vorgespeicherte Werte",
         "Wählt einen Lüfter und rechnet seine Herstellerangaben um"},
    };
    for (const Said& control : said) {
        EXPECT_EQ(driver->accessibleName(control.control), control.name) << control.control;
        if (control.description) {
            EXPECT_EQ(driver->accessibleDescription(control.control), control.description)
                << control.control;
        }
    }
}

// The said column is the description straight after a conversion, own the one the control has once
// the focus is gone.
struct Announced {
    const char* name;
    // Converts by keyboard or a pick, with the focus left on the control.
    void (*convert)(testsupport::WindowDriver& driver);
    const char* control;
    const char* said;
    const char* own;
};

class Announcement : public FrmMainBehaviour, public testing::WithParamInterface<Announced> {};

// A screen reader is told the result as the focused control's description, the same result
// again too; once the focus has left the control, it is told apart by its own again.
TEST_P(Announcement, HoldsWhileTheControlHasTheFocus)
{
    const Announced& told = GetParam();
    // convert runs twice in this test, so it has to work from the state it leaves behind; the
    // three functions below start by typing into an entry, which sets the focus anew.
    told.convert(*driver);
    ASSERT_EQ(driver->focus(), told.control);
    EXPECT_EQ(driver->accessibleDescription(told.control), told.said);
    told.convert(*driver);
    EXPECT_EQ(driver->accessibleDescription(told.control), told.said) << "the same again";
    driver->press(Key::Tab);
    ASSERT_NE(driver->focus(), told.control);
    EXPECT_EQ(driver->accessibleDescription(told.control), told.own);
}

// Two Tabs lead from txtCFM by way of txtKubik to cmdCFM. A click is avoided because the
// announcement depends on the button having the focus.
void berechneByKeyboard(testsupport::WindowDriver& driver)
{
    driver.type("txtCFM", "100");
    driver.press(Key::Tab);
    driver.press(Key::Tab);
    driver.press(Key::Space);
}

void enterInTxtKubik(testsupport::WindowDriver& driver)
{
    driver.type("txtKubik", "100");
    driver.press(Key::Enter);
}

void papstPickedFromTheFocusedList(testsupport::WindowDriver& driver)
{
    // Sets the starting point for the count: from txtCFM, the fourth Tab reaches cmbLüfter after
    // txtKubik, cmdCFM and cmdKubik.
    driver.type("txtCFM", "");
    for (int tab = 0; tab < 4; ++tab)
        driver.press(Key::Tab);
    driver.pickFan("Papst Lüfter 8412/12 80mm");
}

// A button or Enter announces its row's result with the unit. A pick fills both rows and so
// announces both figures: 70 m³/h * 0.589 = 41.2, said as 41 CFM.
INSTANTIATE_TEST_SUITE_P(
    ScreenReader, Announcement,
    testing::Values(Announced{"BerechneOnCmdCFM", berechneByKeyboard, "cmdCFM", "170 m³/h",
                              "Rechnet die CFM-Eingabe in m³/h um"},
                    Announced{"EnterInTxtKubik", enterInTxtKubik, "txtKubik", "59 CFM",
                              "Luftdurchsatz in m³/h, der in CFM umgerechnet wird"},
                    Announced{"FanPicked", papstPickedFromTheFocusedList, "cmbLüfter",
                              "70 m³/h, 41 CFM",
                              "Wählt einen Lüfter und rechnet seine Herstellerangaben um"}),
    caseName<Announced>);

TEST_F(FrmMainBehaviour, ALongTextIsDrawnSmallerAndWholeAShortOneAtTheBoxsSize)
{
    // Measured while the box still shows its short start text, so it is the undiminished size that
    // the later comparisons need.
    const double own = driver->drawn("txtCFM2").points;
    driver->type("txtCFM", "123456789");
    driver->click("cmdCFM");
    ASSERT_EQ(driver->text("txtCFM2"), "2,096296E+08");
    const testsupport::TextDrawn fitted = driver->drawn("txtCFM2");
    EXPECT_LT(fitted.points, own) << "drawn at the box's own size";
    EXPECT_LE(fitted.textWidth, fitted.roomWidth) << "at " << fitted.points << " pt";
    driver->type("txtCFM", "1");
    driver->click("cmdCFM");
    // Equality, not merely larger than before: the size has to return in full once the text is
    // short, or it would shrink for good after one long result.
    EXPECT_EQ(driver->drawn("txtCFM2").points, own);
}

// Another program's text is pasted as it is: the filter and the typing limit are the
// keyboard's, and the row reads the text when Berechne is pressed.
TEST_F(FrmMainBehaviour, PasteIsNeitherFilteredNorLimited)
{
    driver->paste("txtCFM", "-1.234.567,5");
    EXPECT_EQ(driver->text("txtCFM"), "-1.234.567,5");
    driver->click("cmdCFM");
    // The points are read as group separators, and -1234567.5 rounds to the even -1234568. Seven
    // digits are still written out; the exponent form starts with the eighth.
    EXPECT_EQ(boxes(), (Boxes{"-1234568", "-2096296", "0", "0"}));
    EXPECT_FALSE(driver->messageWaiting());
}

// What a box cannot hold of a paste is left out, between characters: one that comes as two
// UTF-16 units (an emoji) at the cut is left out whole, not halved.
TEST_F(FrmMainBehaviour, APasteBeyondTheBoxsCapacityIsCutBetweenCharacters)
{
    // One unit of room is left, too little for the emoji's two. The 8 after it would fit, but must
    // not move up into the gap: the paste ends at the cut.
    const std::string digits(toolkit::kTextBoxCapacity - 1, '7');
    driver->paste("txtCFM", digits + "\U0001F600" + "8");
    const std::string shown = driver->text("txtCFM");
    // Compared before the text itself so that a failure shows just the last eight characters
    // instead of the whole filled box.
    EXPECT_EQ(shown.size(), digits.size())
        << "the box ends in \"" << shown.substr(shown.size() > 8 ? shown.size() - 8 : 0) << "\"";
    EXPECT_EQ(shown, digits);
}

// The name is a std::string here, unlike in the other tables, because it is put together while the
// list is built.
struct Pick {
    std::string name;
    conversion::NumberFormat format;
    testsupport::FanPick fan;
};

// Cases are named by position, as a list text such as "Papst Lüfter 8412/12 80mm" has characters
// that GoogleTest does not take in a name. The first fan gives German0 and English0.
std::vector<Pick> everyPick()
{
    std::vector<Pick> picks;
    int position = 0;
    for (const auto& fan : testsupport::kFanPicks) {
        picks.push_back({"German" + std::to_string(position), {",", "."}, fan});
        picks.push_back({"English" + std::to_string(position), {".", ","}, fan});
        ++position;
    }
    return picks;
}

class FanPick : public FrmMainBehaviour, public testing::WithParamInterface<Pick> {};

TEST_P(FanPick, FillsAndConvertsBothRows)
{
    driver->open(GetParam().format);
    // Whatever the boxes held before, the pick overwrites it.
    driver->type("txtCFM", "999");
    driver->pickFan(GetParam().fan.listText);
    EXPECT_EQ(driver->text("cmbLüfter"), GetParam().fan.listText);
    const auto& fan = GetParam().fan.boxes;
    // A fan has one set of expected boxes for both formats, so a stored value read with the user's
    // separators would show as a difference in one of the two cases.
    EXPECT_EQ(boxes(), (Boxes{fan[0], fan[1], fan[2], fan[3]}));
    EXPECT_FALSE(driver->messageWaiting());
}

INSTANTIATE_TEST_SUITE_P(List, FanPick, testing::ValuesIn(everyPick()), caseName<Pick>);

// The says column is a part of the prompt, not the whole of it, so the wording around it may
// differ.
struct BadEntry {
    const char* name;
    const char* entered; // typed, or pasted where the keyboard could not type it
    bool pasted;
    const char* says;
};

class Warning : public FrmMainBehaviour, public testing::WithParamInterface<BadEntry> {};

TEST_P(Warning, NamesTheFaultAndTheProgramGoesOn)
{
    driver->type("txtKubik", "100");
    driver->click("cmdKubik");
    // A real result has to stand there first; against the start zero, a result wiped by the
    // warning could not be told from one left alone.
    ASSERT_EQ(driver->text("txtKubik2"), "59");

    if (GetParam().pasted)
        driver->paste("txtKubik", GetParam().entered);
    else
        driver->type("txtKubik", GetParam().entered);
    driver->click("cmdKubik");
    const MessageSeen seen = message();
    EXPECT_EQ(seen.title, "Ventarion");
    EXPECT_EQ(seen.icon, toolkit::MessageIcon::Warning);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_NE(seen.prompt.find(GetParam().says), std::string::npos) << seen.prompt;
    EXPECT_EQ(driver->text("txtKubik"), GetParam().entered);
    EXPECT_EQ(driver->text("txtKubik2"), "59");
    // The click went to the button, yet the focus ends in the faulty entry, so the user can type
    // the correction at once.
    EXPECT_EQ(driver->focus(), "txtKubik");

    driver->type("txtKubik", "500");
    driver->click("cmdKubik");
    // 500 * 0.589 = 294.5 is shown as 294, whereas 883.5 elsewhere becomes 884: halves go to the
    // even number in results as well.
    EXPECT_EQ(driver->text("txtKubik2"), "294");
    EXPECT_FALSE(driver->messageWaiting());
}

constexpr const char* kOutOfRange = "Die Zahl liegt außerhalb des Bereichs.\n\nBitte geben Sie "
                                    "eine Zahl zwischen -2.147.483.648 und "
                                    "2.147.483.647 ein.";

// Pasted rows have letters, signs or points that the filter drops, or, like 2147483648, more than
// nine characters. The last two rows lie one beyond either end of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Entry, Warning,
    testing::Values(BadEntry{"LoneComma", ",", false, "keine Zahl"},
                    BadEntry{"TwoCommas", "1,,2", false, "keine Zahl"},
                    BadEntry{"PastedWord", "zwölf", true, "keine Zahl"},
                    BadEntry{"EnglishDecimalBelowOne", "0.589", true, "keine Zahl"},
                    BadEntry{"FarTooLarge", "1E+0912", true, kOutOfRange},
                    BadEntry{"JustTooLarge", "2147483648", true, kOutOfRange},
                    BadEntry{"JustTooSmall", "-2147483649", true, kOutOfRange}),
    caseName<BadEntry>);

TEST_F(FrmMainBehaviour, NotANumberNamesAnExampleInTheUsersFormat)
{
    driver->open({".", ","});
    // In this format the point is the decimal separator, so it passes the filter and stands alone
    // as the comma does in the German cases.
    driver->type("txtCFM", ".");
    driver->click("cmdCFM");
    const MessageSeen seen = message();
    EXPECT_NE(seen.prompt.find("120 oder 32.4."), std::string::npos) << seen.prompt;
}

TEST_F(FrmMainBehaviour, AboutShowsTheSameBoxTwice)
{
    driver->type("txtCFM", "12");
    // The second round shows that closing the box leaves the program able to open it again with
    // the same content.
    for (int time = 0; time < 2; ++time) {
        driver->click("cmdAbout");
        const MessageSeen seen = message();
        EXPECT_EQ(seen.title, "About");
        EXPECT_EQ(seen.icon, toolkit::MessageIcon::Information);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_EQ(seen.prompt, VENTARION_COMPANY "\n"
                                                 "Autor: " VENTARION_AUTHOR "\n"
                                                 "E-Mail: " VENTARION_EMAIL "\n"
                                                 "Homepage: " VENTARION_HOMEPAGE);
    }
    EXPECT_EQ(boxes(), (Boxes{"12", "0", "0", "0"}));
    EXPECT_EQ(driver->text("cmbLüfter"), "Lüfter auswählen...");
    EXPECT_TRUE(driver->isOpen());
}

TEST_F(FrmMainBehaviour, BeendenClosesTheWindow)
{
    driver->type("txtCFM", "123");
    driver->click("cmdBeenden");
    EXPECT_FALSE(driver->isOpen());
    EXPECT_FALSE(driver->messageWaiting());
}

// The circle starts and ends at txtCFM, which has the focus when the window opens. The result
// boxes are not among its stops.
TEST_F(FrmMainBehaviour, TabAndShiftTabGoRoundTheControls)
{
    const std::vector<std::string> order = {"txtKubik", "cmdCFM", "cmdKubik", "cmbLüfter",
                                            "txtCFM"};
    for (const std::string& next : order) {
        driver->press(Key::Tab);
        EXPECT_EQ(driver->focus(), next);
    }
    // The focus is already on the last entry of the order, txtCFM, so the walk back starts one
    // before it, at cmbLüfter, and ends at txtKubik.
    for (auto back = order.rbegin() + 1; back != order.rend(); ++back) {
        driver->press(Key::ShiftTab);
        EXPECT_EQ(driver->focus(), *back);
    }
    // One step further back closes the circle in this direction too.
    driver->press(Key::ShiftTab);
    EXPECT_EQ(driver->focus(), "txtCFM");
}

TEST_F(FrmMainBehaviour, TabSelectsTheWholeEntry)
{
    driver->type("txtKubik", "15");
    driver->press(Key::Tab);
    driver->press(Key::Tab);
    driver->press(Key::Tab);
    // The fourth Tab since txtKubik: the focus has passed both buttons and the fan list and stands
    // in txtCFM, one step before coming back.
    driver->press(Key::Tab);
    ASSERT_EQ(driver->focus(), "txtCFM");
    driver->press(Key::Tab);
    ASSERT_EQ(driver->focus(), "txtKubik");
    // The digit replaces 15 because arriving by Tab selected it; with a bare caret the box would
    // end up with three digits.
    driver->typeHere("7");
    EXPECT_EQ(driver->text("txtKubik"), "7");
}

TEST_F(FrmMainBehaviour, F10OpensTheMenusFromTheKeyboard)
{
    driver->type("txtCFM", "12");
    // Into the menus and out again: the box is as it was.
    driver->press(Key::F10);
    driver->press(Key::Escape);
    driver->press(Key::Escape);
    // The menus must hand the focus back to the box they took it from, with its text untouched, or
    // the next keys would go astray.
    EXPECT_EQ(driver->focus(), "txtCFM");
    EXPECT_EQ(driver->text("txtCFM"), "12");
    EXPECT_TRUE(driver->isOpen());
    // Datei's first item is Beenden.
    driver->press(Key::F10);
    // Down opens the first menu from the bar, and Enter then takes its first item, so this relies
    // on the order of the menus and their items.
    driver->press(Key::Down);
    driver->press(Key::Enter);
    EXPECT_FALSE(driver->isOpen());
}

} // namespace
