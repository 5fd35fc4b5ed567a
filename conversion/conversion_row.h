#pragma once

#include "conversion/number_text.h"

#include <cstdint>
#include <string>

namespace conversion {

inline constexpr double kCfmToCubicMetresPerHour = 1.698;
inline constexpr double kCubicMetresPerHourToCfm = 0.589;

// Anything that shows a text the conversion reads and writes: a box of the window, or a plain
// string in a test.
class TextHolder {
public:
    virtual ~TextHolder() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

// The window's working values, shared by both rows and overwritten by every conversion.
struct WorkingValues {
    std::int32_t lngEingabe = 0; // the entry as a whole number
    float sngErgebnis = 0.0f;    // the product
    float sngGerundet = 0.0f;    // a rounded value on its way back into a box
};

// Converts one row: reads the entry box, writes the product into the result box, then rounds
// both boxes to whole numbers through their texts. Only the first reading of the entry can
// fail; it then returns why, and nothing but an empty entry box has been written (with "0").
// The factor must keep the product of every 32-bit whole number within single precision, as
// both rows' factors do.
ReadError convertRow(TextHolder& entry, TextHolder& result, double factor,
                     const NumberFormat& format, WorkingValues& values);

} // namespace conversion
