#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace conversion {

// The user's regional number format. Both separators are UTF-8 texts: some regions group
// digits with characters outside ASCII (U+202F, U+2019).
struct NumberFormat {
    std::string decimalSeparator;
    std::string groupSeparator;
};

// The format that the program's own texts are written in.
inline NumberFormat germanFormat()
{
    return {",", "."};
}

enum class ReadError {
    None,
    NotANumber, // the text is not a number in the regional format
    Overflow,   // the value does not fit the number type it is read into
};

template <typename T> struct ReadResult {
    T value{};
    ReadError error = ReadError::None;

    explicit operator bool() const noexcept { return error == ReadError::None; }
};

// Reads a number text: optional sign, digits with group separators between digits, at most
// one decimal separator, and an optional exponent part ("1E+09", "2,5e-3"). Blanks around the
// number are ignored. The value is the double nearest to the text.
ReadResult<double> readNumber(std::string_view text, const NumberFormat& format);

// Rounds to the nearest whole number; a value exactly halfway goes to the even neighbour.
double roundHalfEven(double value) noexcept;

// Text to whole number: the text's value rounded half to even, within the signed 32-bit range.
ReadResult<std::int32_t> textToWhole(std::string_view text, const NumberFormat& format);

// Text to rounded value: the text's value rounded half to even, then stored in single
// precision.
ReadResult<float> textToRounded(std::string_view text, const NumberFormat& format);

// Single-precision number to text: at most seven significant digits, correctly rounded,
// without digit grouping; plain decimal form below 10^7 in magnitude, exponent form
// ("1,234568E+07") from there on. The value must be finite.
std::string singleToText(float value, const NumberFormat& format);

// A number text of the program's own, in German notation without digit grouping (the fan
// presets' "32,4"), written in the user's format so that it reads as the same value there
// too: "32.4" where the point separates decimals.
std::string localNumberText(std::string_view germanText, const NumberFormat& format);

} // namespace conversion
