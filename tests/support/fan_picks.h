#pragma once

// What the window shows after each fan is picked, in list order: the fan's list text and
// the four boxes txtCFM, txtCFM2, txtKubik and txtKubik2. The boxes hold whole numbers, so
// they read the same in every regional format.

namespace testsupport {

struct FanPick {
    const char* listText;
    const char* boxes[4];
};

inline constexpr FanPick kFanPicks[] = {
    {"Delta FFB 0812 EHE 80x80x38mm", {"80", "136", "136", "80"}},
    {"Enermax UC-8FAB 80mm", {"40", "68", "68", "40"}},
    {"Enermax UC-9FAB 92mm", {"55", "93", "93", "55"}},
    {"Enermax UC-12FAB 120mm", {"95", "161", "161", "95"}},
    // The rows are not reconciled: 41 CFM give 70 m³/h, although the maker says 69.
    {"Papst Lüfter 8412/12 80mm", {"41", "70", "69", "41"}},
    // The decimal values are rounded before they are converted.
    {"Titan TFD-8025M12B 80mm", {"32", "54", "54", "32"}},
    {"YS-Tech FD 1281259B-2F -blue 80mm", {"49", "83", "83", "49"}},
    {"YS-Tech FD1293253B-2A 92mm", {"40", "68", "68", "40"}},
};

} // namespace testsupport
