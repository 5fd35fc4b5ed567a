#pragma once

#include "number_text.h"

namespace toolkit {

// The number format of the user's regional settings (LC_ALL, LC_NUMERIC, LANG), read once at
// start and handed to the conversion.
conversion::NumberFormat systemNumberFormat();

} // namespace toolkit
