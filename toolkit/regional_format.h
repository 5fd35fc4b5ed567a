#pragma once

#include <QString>

namespace toolkit {

// The separators of a regional number format.
struct RegionalNumberFormat {
    QString decimalSeparator;
    QString groupSeparator;
};

// The number format of the user's regional settings (LC_ALL, LC_NUMERIC, LANG), read once at
// start.
RegionalNumberFormat systemNumberFormat();

} // namespace toolkit
