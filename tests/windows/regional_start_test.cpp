// The window in the user's regional settings, as the program starts it: the format read from
// Windows (GetLocaleInfoEx, which Wine takes from LC_ALL), the key that types the decimal
// separator, results written with it, and pasted numbers grouped as the settings group them.
#include "tests/support/fan_picks.h"
#include "tests/support/regional_settings.h"
#include "tests/windows/win32_window_driver.h"
#include "toolkit/regional_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::Paste;

// Pastes that every format reads alike: negative numbers with either minus, and a number
// copied with its line break (a box takes its first line).
const Paste kEveryFormat[] = {
    {"-5", "-5", "-8"},
    {"\u22125", "-5", "-8"},
    {"12\r\n", "12", "20"},
};

// The expectations of the settings that LC_ALL names.
const testsupport::RegionalSettings& current()
{
    const char* name = std::getenv("LC_ALL");
    if (const auto* settings = testsupport::regionalSettingsNamed(name ? name : ""))
        return *settings;
    throw std::runtime_error(std::string("no expectations for the settings ") +
                             (name ? name : "(LC_ALL unset)"));
}

class RegionalStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        const toolkit::RegionalNumberFormat regional = toolkit::systemNumberFormat();
        // As the program makes its format from the regional one (shell/program.cpp).
        driver.open(conversion::typableFormat(regional.decimalSeparator, regional.groupSeparator,
                                              regional.grouping));
    }

    void retype(const char* box, const std::string& characters)
    {
        driver.type(box, std::string(driver.text(box).size(), '\b') + characters);
    }

    // Pastes the text over the box's whole text with Umschalt+Einfg.
    void paste(const char* box, const std::string& text)
    {
        ASSERT_TRUE(testsupport::putOnClipboard(toolkit::win32::wide(text)));
        driver.type(box, "");
        SendMessageW(driver.control(box), EM_SETSEL, 0, -1);
        driver.key(VK_INSERT, {VK_SHIFT});
    }

    const testsupport::RegionalSettings& settings = current();
    testsupport::Win32WindowDriver driver;
};

TEST_F(RegionalStart, ReadsTheDecimalSeparatorOfTheSettings)
{
    EXPECT_EQ(toolkit::systemNumberFormat().decimalSeparator, settings.decimal);
}

TEST_F(RegionalStart, TypedDecimalConvertsAndResultsUseTheSeparator)
{
    const std::string typed = std::string("2") + settings.decimal + "5";
    retype("txtCFM", typed);
    EXPECT_EQ(driver.text("txtCFM"), typed);
    driver.click("cmdCFM");
    EXPECT_EQ(driver.text("txtCFM"), "2");
    EXPECT_EQ(driver.text("txtCFM2"), "3");
    retype("txtCFM", "12345678");
    driver.click("cmdCFM");
    EXPECT_EQ(driver.text("txtCFM2"), std::string("2") + settings.decimal + "096296E+07");
    EXPECT_FALSE(driver.messageWaiting());
}

TEST_F(RegionalStart, PastedNumbersConvertInTheSettingsGrouping)
{
    std::vector<Paste> pastes(std::begin(kEveryFormat), std::end(kEveryFormat));
    pastes.insert(pastes.end(), settings.grouped.begin(), settings.grouped.end());
    for (const Paste& pasted : pastes) {
        paste("txtCFM", pasted.text);
        driver.click("cmdCFM");
        EXPECT_FALSE(driver.messageWaiting()) << "pasted " << pasted.text;
        EXPECT_EQ(driver.text("txtCFM"), pasted.entry) << "pasted " << pasted.text;
        EXPECT_EQ(driver.text("txtCFM2"), pasted.result) << "pasted " << pasted.text;
    }
}

TEST_F(RegionalStart, PastedDecimalFromElsewhereIsNoNumber)
{
    for (const char* pasted : settings.refused) {
        paste("txtCFM", pasted);
        driver.click("cmdCFM");
        const auto seen = driver.answerMessage();
        ASSERT_TRUE(seen) << "expected \"keine Zahl\" for " << pasted;
        EXPECT_NE(seen->prompt.find("keine Zahl"), std::string::npos) << seen->prompt;
        EXPECT_NE(seen->prompt.find(std::string("120 oder 32") + settings.decimal + "4."),
                  std::string::npos)
            << seen->prompt;
        EXPECT_EQ(driver.text("txtCFM2"), "0");
    }
}

TEST_F(RegionalStart, PresetsGiveTheMakersValues)
{
    const auto& pick = testsupport::kFanPicks[5]; // decimal values, rounded
    driver.pickFan(pick.listText);
    EXPECT_EQ(driver.text("txtCFM"), pick.boxes[0]);
    EXPECT_EQ(driver.text("txtCFM2"), pick.boxes[1]);
    EXPECT_FALSE(driver.messageWaiting());
}

} // namespace
