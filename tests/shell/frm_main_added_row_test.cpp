// frmMain opened with one line more in its table of rows (litres per second): the row gets its
// controls, filter, tab stops, conversion and screen-reader names from that line alone. Runs
// on either toolkit through its window driver.
#include "shell/frm_main.h"
#include "tests/support/fan_picks.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program's rows and, below them, litres per second to m³/h: this line and nothing else.
const std::vector<shell::frmMain::Row> kRowsWithLitres = [] {
    std::vector<shell::frmMain::Row> rows(shell::frmMain::kRows.begin(),
                                          shell::frmMain::kRows.end());
    rows.push_back({"Liter", "l/s zu m³/h", 3360, 3.6, "l/s-Eingabe",
                    "Luftdurchsatz in l/s, der in m³/h umgerechnet wird",
                    "Ergebnis in m³/h aus l/s", "Rechnet die l/s-Eingabe in m³/h um", "m³/h"});
    return rows;
}();

class AddedRow : public testing::Test {
protected:
    void SetUp() override
    {
        driver = testsupport::makeWindowDriver();
        driver->openWithRows(conversion::germanFormat(), kRowsWithLitres);
    }

    std::unique_ptr<testsupport::WindowDriver> driver;
};

TEST_F(AddedRow, FiltersWhatIsTypedAndConvertsWithItsFactor)
{
    EXPECT_EQ(driver->text("txtLiter"), "0");
    EXPECT_EQ(driver->text("txtLiter2"), "0");
    driver->type("txtLiter", "12ab-x");
    EXPECT_EQ(driver->text("txtLiter"), "12");
    driver->type("txtLiter", "2,5");
    driver->click("cmdLiter");
    EXPECT_EQ(driver->text("txtLiter"), "2");
    EXPECT_EQ(driver->text("txtLiter2"), "7");
    // The other rows are as they were.
    EXPECT_EQ(driver->text("txtCFM2"), "0");
    EXPECT_EQ(driver->text("txtKubik2"), "0");
    EXPECT_FALSE(driver->messageWaiting());
}

TEST_F(AddedRow, TakesItsPlaceInTheTabOrder)
{
    ASSERT_EQ(driver->focus(), "txtCFM");
    const std::vector<std::string> order = {"txtKubik", "txtLiter",  "cmdCFM", "cmdKubik",
                                            "cmdLiter", "cmbLüfter", "txtCFM"};
    for (const std::string& next : order) {
        driver->press(testsupport::Key::Tab);
        EXPECT_EQ(driver->focus(), next);
    }
}

TEST_F(AddedRow, IsNamedForAScreenReader)
{
    EXPECT_EQ(driver->accessibleName("txtLiter"), "l/s-Eingabe");
    EXPECT_EQ(driver->accessibleDescription("txtLiter"),
              "Luftdurchsatz in l/s, der in m³/h umgerechnet wird");
    EXPECT_EQ(driver->accessibleName("txtLiter2"), "Ergebnis in m³/h aus l/s");
    EXPECT_EQ(driver->accessibleName("cmdLiter"), "Berechne");
    EXPECT_EQ(driver->accessibleDescription("cmdLiter"), "Rechnet die l/s-Eingabe in m³/h um");
}

TEST_F(AddedRow, KeepsItsEntryWhenAFanIsPickedThatHasNoValueForIt)
{
    const testsupport::FanPick& fan = testsupport::kFanPicks[0];
    driver->type("txtLiter", "10");
    driver->pickFan(fan.listText);
    EXPECT_EQ(driver->text("txtCFM"), fan.boxes[0]);
    EXPECT_EQ(driver->text("txtCFM2"), fan.boxes[1]);
    EXPECT_EQ(driver->text("txtKubik"), fan.boxes[2]);
    EXPECT_EQ(driver->text("txtKubik2"), fan.boxes[3]);
    EXPECT_EQ(driver->text("txtLiter"), "10");
    EXPECT_EQ(driver->text("txtLiter2"), "0");
    EXPECT_FALSE(driver->messageWaiting());
}

} // namespace
