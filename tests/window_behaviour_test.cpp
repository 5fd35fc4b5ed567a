// What a person does at frmMain and sees there, through the window driver of the toolkit the
// test is built with: typing and its filter, the typing limit, Berechne, a fan pick, the
// warnings, About, Beenden, the tab order and the keyboard's way into the menu bar.
#include "tests/support/fan_picks.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Key;

class WindowBehaviour : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = testsupport::makeWindowDriver();
        driver->open(conversion::germanFormat());
    }

    // Replaces the box's text by typing: Backspace over what it holds, then the characters.
    void retype(const char* box, const std::string& characters)
    {
        driver->type(box, std::string(driver->text(box).size(), '\b') + characters);
    }

    std::vector<std::string> boxes()
    {
        return {driver->text("txtCFM"), driver->text("txtCFM2"), driver->text("txtKubik"),
                driver->text("txtKubik2")};
    }

    std::unique_ptr<testsupport::WindowDriver> driver;
};

TEST_F(WindowBehaviour, OpensWithTheStartValueSelectedForTyping)
{
    EXPECT_EQ(driver->focus(), "txtCFM");
    // The first key typed replaces the selected start value.
    driver->typeHere("7");
    EXPECT_EQ(driver->text("txtCFM"), "7");
    EXPECT_EQ(driver->text("cmbLüfter"), "Lüfter auswählen...");
    EXPECT_FALSE(driver->messageWaiting());
}

TEST_F(WindowBehaviour, EntryLetsThroughDigitsBackspaceAndTheDecimalSeparatorOnly)
{
    struct Typed {
        const char* characters;
        const char* shown;
    };
    const Typed cases[] = {
        {"12,5", "12,5"},
        {"1.5", "15"},            // the group separator is no decimal
        {"a-b+3 e\x01\x16", "3"}, // letters, signs, space, Strg+A and Strg+V
        {"45\b6", "46"},
        {"\xc3\xa4\xe2\x88\x92"
         "9",
         "9"}, // ä and U+2212, which no key of the layout types
    };
    for (const Typed& typed : cases) {
        retype("txtCFM", typed.characters);
        EXPECT_EQ(driver->text("txtCFM"), typed.shown) << "typed " << typed.characters;
    }
}

TEST_F(WindowBehaviour, TypingStopsAtNineCharactersButTheProgramWritesMore)
{
    retype("txtCFM", "1234567890");
    EXPECT_EQ(driver->text("txtCFM"), "123456789");
    driver->click("cmdCFM");
    EXPECT_FALSE(driver->messageWaiting());
    // The result is longer than a typed entry may be.
    EXPECT_EQ(driver->text("txtCFM2"), "2,096296E+08");
}

TEST_F(WindowBehaviour, BerechneConvertsEachRow)
{
    retype("txtCFM", "100");
    driver->click("cmdCFM");
    retype("txtKubik", "170");
    driver->click("cmdKubik");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"100", "170", "170", "100"}));
    EXPECT_FALSE(driver->messageWaiting());
}

TEST_F(WindowBehaviour, PickingAFanFillsAndConvertsBothRows)
{
    for (const auto& pick : {testsupport::kFanPicks[0], testsupport::kFanPicks[4]}) {
        driver->pickFan(pick.listText);
        EXPECT_EQ(driver->text("cmbLüfter"), pick.listText);
        EXPECT_EQ(boxes(),
                  (std::vector<std::string>(std::begin(pick.boxes), std::end(pick.boxes))));
    }
    EXPECT_FALSE(driver->messageWaiting());
}

TEST_F(WindowBehaviour, WarningsSayWhatIsWrongAndGiveTheFocusBack)
{
    retype("txtKubik", ",");
    driver->click("cmdKubik");
    auto seen = driver->answerMessage();
    ASSERT_TRUE(seen) << "expected a warning after Berechne with \",\"";
    EXPECT_EQ(seen->title, "Ventarion");
    EXPECT_EQ(seen->icon, toolkit::MessageIcon::Warning);
    EXPECT_NE(seen->prompt.find("keine Zahl"), std::string::npos) << seen->prompt;
    EXPECT_NE(seen->prompt.find("120 oder 32,4."), std::string::npos) << seen->prompt;
    EXPECT_EQ(driver->focus(), "txtKubik");

    retype("txtCFM", "999999999");
    driver->click("cmdCFM");
    EXPECT_FALSE(driver->answerMessage()) << "999999999 is in range";
    retype("txtCFM", "9999999999");
    EXPECT_EQ(driver->text("txtCFM"), "999999999");
}

TEST_F(WindowBehaviour, AboutNamesTheMaker)
{
    driver->click("cmdAbout");
    auto seen = driver->answerMessage();
    ASSERT_TRUE(seen) << "expected the About box";
    EXPECT_EQ(seen->title, "About");
    EXPECT_EQ(seen->icon, toolkit::MessageIcon::Information);
    EXPECT_EQ(seen->prompt.substr(0, 40), "Brisholm Software\nAutor: Jonas Brisholm\n");
    EXPECT_TRUE(driver->isOpen());
}

TEST_F(WindowBehaviour, BeendenClosesTheWindow)
{
    driver->click("cmdBeenden");
    EXPECT_FALSE(driver->isOpen());
    EXPECT_FALSE(driver->messageWaiting());
}

TEST_F(WindowBehaviour, TabVisitsEntriesThenButtonsThenTheFanList)
{
    const std::vector<std::string> order{"txtCFM", "txtKubik", "cmdCFM", "cmdKubik", "cmbLüfter"};
    std::vector<std::string> visited{driver->focus()};
    for (std::size_t i = 1; i < order.size(); ++i) {
        driver->press(Key::Tab);
        visited.push_back(driver->focus());
    }
    EXPECT_EQ(visited, order);
    driver->press(Key::Tab);
    EXPECT_EQ(driver->focus(), "txtCFM") << "Tab from the fan list wraps around";
    driver->press(Key::ShiftTab);
    EXPECT_EQ(driver->focus(), "cmbLüfter");
    // Tab into a box selects its text: the first key replaces it.
    driver->press(Key::Tab);
    driver->press(Key::Tab);
    driver->typeHere("5");
    EXPECT_EQ(driver->text("txtKubik"), "5");
}

TEST_F(WindowBehaviour, EnterOnAFocusedButtonPressesIt)
{
    retype("txtCFM", "100");
    driver->press(Key::Enter);
    EXPECT_EQ(driver->text("txtCFM2"), "0") << "Enter in a box presses no button";
    driver->press(Key::Tab);
    driver->press(Key::Tab);
    ASSERT_EQ(driver->focus(), "cmdCFM");
    driver->press(Key::Enter);
    EXPECT_EQ(driver->text("txtCFM2"), "170");
}

TEST_F(WindowBehaviour, F10OpensTheMenuBarAndItsKeysChooseBeenden)
{
    driver->press(Key::F10);
    driver->press(Key::Down);  // opens Datei
    driver->press(Key::Enter); // its only item, Beenden
    EXPECT_FALSE(driver->isOpen()) << "F10, Down and Enter were to choose Datei > Beenden";
}

} // namespace
