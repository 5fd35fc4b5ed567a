#include "presets/fan_presets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

TEST(FanPresets, FindsTheExactListTextOnly)
{
    const auto* papst = presets::findPreset("Papst Lüfter 8412/12 80mm");
    ASSERT_NE(papst, nullptr);
    EXPECT_EQ(papst->values, (std::array<std::string_view, 2>{"41", "69"}));
    EXPECT_EQ(presets::findPreset("papst Lüfter 8412/12 80mm"), nullptr);
    EXPECT_EQ(presets::findPreset("Papst Lüfter 8412/12 80mm "), nullptr);
    EXPECT_EQ(presets::findPreset("Papst Lüfter"), nullptr);
    EXPECT_EQ(presets::findPreset("Lüfter auswählen..."), nullptr);
    EXPECT_EQ(presets::findPreset(""), nullptr);
}

TEST(FanPresets, EveryListTextFindsItsOwnRow)
{
    // Two fans with the same list text would leave the second one unreachable.
    for (std::size_t i = 0; i < std::size(presets::kFanPresets); ++i)
        EXPECT_EQ(presets::findPreset(presets::kFanPresets[i].listText), &presets::kFanPresets[i])
            << presets::kFanPresets[i].listText;
}

} // namespace
