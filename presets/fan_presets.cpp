/*
 * Scans the preset table from the top, comparing each list text exactly.
 */
#include "presets/fan_presets.h"

namespace presets {

const FanPreset* findPreset(std::string_view listText) noexcept
{
    for (const auto& preset : kFanPresets)
        if (preset.listText == listText)
            return &preset;
    return nullptr;
}

} // namespace presets
