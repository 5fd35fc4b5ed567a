#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace presets {

// How many values the maker gives for each fan: one for each conversion row of the window,
// top to bottom (the airflow in CFM, then in m³/h).
inline constexpr std::size_t kFanValueCount = 2;

// One fan model with the maker's airflow, as number texts in German notation.
struct FanPreset {
    std::string_view listText;
    std::array<std::string_view, kFanValueCount> values; // by row
};

// The fans in list order; std::size(kFanPresets) counts them.
inline constexpr FanPreset kFanPresets[] = {
    {"Delta FFB 0812 EHE 80x80x38mm", {"80", "136"}},
    {"Enermax UC-8FAB 80mm", {"40", "68"}},
    {"Enermax UC-9FAB 92mm", {"55", "93"}},
    {"Enermax UC-12FAB 120mm", {"95", "161"}},
    {"Papst Lüfter 8412/12 80mm", {"41", "69"}},
    {"Titan TFD-8025M12B 80mm", {"32,4", "54,3"}},
    {"YS-Tech FD 1281259B-2F -blue 80mm", {"49", "83"}},
    {"YS-Tech FD1293253B-2A 92mm", {"40,1", "68"}},
};

// The first preset whose list text equals the text exactly, or nullptr.
const FanPreset* findPreset(std::string_view listText) noexcept;

} // namespace presets
