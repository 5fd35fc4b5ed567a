#include "fan_presets.h"

namespace presets {

const FanPreset* findPreset(std::string_view listText) noexcept
{
    for (const auto& preset : kFanPresets)
        if (preset.listText == listText)
            return &preset;
    return nullptr;
}

std::string localValueText(std::string_view germanText, const conversion::NumberFormat& format)
{
    // The value texts carry no digit grouping, so the comma is the only separator to replace.
    std::string text;
    for (const char c : germanText) {
        if (c == ',')
            text += format.decimalSeparator;
        else
            text.push_back(c);
    }
    return text;
}

} // namespace presets
