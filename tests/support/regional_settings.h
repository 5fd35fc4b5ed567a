#pragma once

// The regional settings that the start tests run in, and what the CFM row shows there: the
// decimal separator that the settings type, pasted numbers grouped as they group them, and
// decimals from elsewhere that are no number there. The names are as LC_ALL gives them; on
// Linux the C library has these settings, under Wine Windows' regional format follows them.
// The C library's tables differ from Qt's for several: U+066B as the decimal separator for
// ar_EG and fa_IR, a no-break space as the group separator for de_AT. Its ps_AF has U+066B,
// which the program replaces by the point for typing, and still reads in a paste.

#include <string_view>
#include <vector>

namespace testsupport {

// A pasted text and what the CFM row shows after Berechne.
struct Paste {
    const char* text;
    const char* entry;
    const char* result;
};

struct RegionalSettings {
    const char* name;
    const char* decimal;
    std::vector<Paste> grouped;
    std::vector<const char*> refused; // decimals from elsewhere, which group nothing here
};

inline const RegionalSettings kRegionalSettings[] = {
    {"en_US.UTF-8",
     ".",
     {{"1,000.5", "1000", "1698"}, {"12,345", "12345", "20962"}},
     {"1,5", "2,50", "1,2345", "0,589"}},
    {"de_DE.UTF-8",
     ",",
     {{"1.000,5", "1000", "1698"}, {"12.345", "12345", "20962"}},
     {"1.5", "2.5", "1.00", "0.589", "0.001"}},
    {"de_CH.UTF-8",
     ".",
     {{"1\u2019000.5", "1000", "1698"}, {"1'000.5", "1000", "1698"}},
     {"1\u20195", "1'5"}},
    {"de_AT.UTF-8", ",", {{"1.000,5", "1000", "1698"}}, {"1.5", "1.00"}},
    {"nb_NO.UTF-8",
     ",",
     {{"1\u202f000,5", "1000", "1698"},
      {"1\u00a0000,5", "1000", "1698"},
      {"1 000,5", "1000", "1698"}},
     {"1\u202f5", "1.5", "1 5"}},
    {"nb_NO.ISO-8859-1",
     ",",
     {{"1\u00a0000,5", "1000", "1698"},
      {"1\u202f000,5", "1000", "1698"},
      {"1 000,5", "1000", "1698"}},
     {"1\u00a05", "1.5", "1 5"}},
    {"sv_SE.UTF-8",
     ",",
     {{"1\u202f000,5", "1000", "1698"},
      {"1\u00a0000,5", "1000", "1698"},
      {"1 000,5", "1000", "1698"}},
     {"1\u00a05", "1.5", "0 589"}},
    {"ar_EG.UTF-8", ".", {{"1,000.5", "1000", "1698"}, {"2\u066b5", "2", "3"}}, {"1,5"}},
    {"fa_IR.UTF-8", ".", {{"1,000.5", "1000", "1698"}}, {"1,5"}},
    {"ps_AF.UTF-8",
     ".",
     {{"32\u066b6", "33", "56"}, {"32.6", "33", "56"}, {"1\u066c000\u066b5", "1000", "1698"}},
     {"1\u066c5", "1,5"}},
    {"en_IN.UTF-8", ".", {{"1,00,000.5", "100000", "169800"}}, {"1,000,000", "1,5"}},
};

// The settings of that name, or none.
inline const RegionalSettings* regionalSettingsNamed(std::string_view name)
{
    for (const RegionalSettings& settings : kRegionalSettings)
        if (name == settings.name)
            return &settings;
    return nullptr;
}

} // namespace testsupport
