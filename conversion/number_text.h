#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace conversion {

// The user's regional number format. Both separators are UTF-8 texts: some regions group
// digits with characters outside ASCII (U+202F, U+2019). The grouping is read as the C
// library's localeconv() gives it: the sizes of the groups of the whole part from the right,
// one per character; the last size repeats, CHAR_MAX (or a negative size) ends grouping, and
// an empty grouping groups nothing. "\3" is groups of three, "\3\2" three then twos (en_IN).
//
// platformDecimalSeparator is the platform's own decimal separator where the program writes
// and lets through another one because that one cannot be typed (U+066B in Arabic and Persian
// formats, where the program uses the point): a pasted text in the format's own notation
// reads with it as well. It is empty where the program uses the platform's separator.
struct NumberFormat {
    std::string decimalSeparator;
    std::string groupSeparator;
    std::string grouping = "\3";
    std::string platformDecimalSeparator{};
};

// The format that the program's own texts are written in.
inline NumberFormat germanFormat()
{
    return {",", ".", "\3"};
}

// The format the program works in, made from the platform's separators and grouping. The
// decimal separator must be one that the user can type, since the entry boxes let only it
// through and the program writes it: a separator that is one ASCII character other than a
// digit, a letter, a sign or a blank stays; any other (the Arabic U+066B, for one) becomes
// the point, or the comma where the point groups digits. A replaced separator of one
// character, other than a space or a sign and other than the group separator, is kept as
// platformDecimalSeparator, so that pasted texts may still use it.
NumberFormat typableFormat(std::string_view decimalSeparator, std::string_view groupSeparator,
                           std::string_view grouping);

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

// Reads a number text: an optional sign ('+', '-' or the minus sign U+2212), the whole part,
// at most one decimal separator (the format's, the platform's own where the format keeps one,
// or U+066B wherever the format does not group digits with it) with the fraction, and an optional
// exponent part ("1E+09", "2,5e-3"). The whole part is either plain digits or grouped exactly as
// the format groups it ("1.234.567", never "1.5" nor "12.34.567"), and a leftmost group of zeros is
// no grouping ("0.589" is a decimal written the other way, not 589); the fraction and the exponent
// are never grouped. Where the group separator is a space of any kind, the space, U+00A0 and U+202F
// group as well; where it is an apostrophe, U+2019 and the keyboard's ' both do. Blanks around the
// number are ignored: space, tab, CR, LF, the no-break spaces, and the invisible marks that web
// pages and right-to-left texts carry (U+200E, U+200F, U+061C, U+200B, U+2060, U+FEFF). The
// value is the double nearest to the text.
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

// A whole number with the format's digit grouping, as the user reads numbers elsewhere:
// -2147483648 is "-2.147.483.648" in German settings, "-2,14,74,83,648" in Indian ones.
std::string groupedWholeText(std::int64_t value, const NumberFormat& format);

// A number text of the program's own, in German notation without digit grouping (the fan
// presets' "32,4"), written in the user's format so that it reads as the same value there
// too: "32.4" where the point separates decimals.
std::string localNumberText(std::string_view germanText, const NumberFormat& format);

} // namespace conversion
