#pragma once

#include <string>

namespace toolkit {

// The separators and the digit grouping of a regional number format. Both separators are
// UTF-8. The grouping is in the form the C library's localeconv() gives it: the group sizes
// of the whole part from the right, one per character; the last size repeats, CHAR_MAX ends
// grouping, and an empty grouping groups nothing.
struct RegionalNumberFormat {
    std::string decimalSeparator;
    std::string groupSeparator;
    std::string grouping;
};

// The number format of the user's regional settings, read anew at every call: on Linux and
// other Unix systems the C library's LC_NUMERIC as the environment chooses it (LC_ALL,
// LC_NUMERIC, LANG), on Windows the user's regional settings. The process's C locale is as
// it was when the call returns.
RegionalNumberFormat systemNumberFormat();

} // namespace toolkit
