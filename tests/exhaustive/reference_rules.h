#pragma once

// A second, independent implementation of the number-text rules in German notation, for
// checking the production code: exact integer arithmetic on the binary value, no printf, no
// std::to_chars, no std::from_chars.

#include <cmath>
#include <cstdint>
#include <string>

namespace reference {

using u128 = unsigned __int128;

// A row's factor as the reference knows it, written here again so that a changed constant in
// the program shows as a mismatch: the double nearest to it for the product in single
// precision, and its thousandths for the exact product.
struct Factor {
    double nearest;
    std::int64_t thousandths;
};

inline constexpr Factor kCfmToCubicMetresPerHour{1.698, 1698};
inline constexpr Factor kCubicMetresPerHourToCfm{0.589, 589};

inline u128 pow10(int n)
{
    u128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// q / d rounded to the nearest whole number, halfway to even.
inline u128 divideHalfEven(u128 q, u128 d)
{
    const u128 whole = q / d;
    const u128 rest = q % d;
    if (2 * rest > d || (2 * rest == d && (whole & 1)))
        return whole + 1;
    return whole;
}

// Single-precision value to text, for a positive or zero value below 2^64 and above 2^-30:
// seven significant digits, plain below 10^7, exponent form from there.
inline std::string format(float value)
{
    if (value == 0.0f)
        return "0";
    std::string sign;
    if (value < 0) {
        sign = "-";
        value = -value;
    }
    // value = mantissa / 2^shift exactly
    int exponent2 = 0;
    const float fraction = std::frexp(value, &exponent2);
    const auto mantissa = static_cast<u128>(std::ldexp(fraction, 24)); // 24 significant bits
    exponent2 -= 24;
    u128 numerator = mantissa;
    u128 denominator = 1;
    if (exponent2 >= 0)
        numerator <<= exponent2;
    else
        denominator <<= -exponent2;

    // Decimal exponent E with 10^E <= value < 10^(E+1).
    int e = 0;
    auto atLeast = [&](int power) { // value >= 10^power
        return power >= 0 ? numerator >= pow10(power) * denominator
                          : numerator * pow10(-power) >= denominator;
    };
    while (atLeast(e + 1))
        ++e;
    while (!atLeast(e))
        --e;

    // Seven digits: round(value * 10^(6 - E)).
    u128 digits = 6 - e >= 0 ? divideHalfEven(numerator * pow10(6 - e), denominator)
                             : divideHalfEven(numerator, denominator * pow10(e - 6));
    if (digits == pow10(7)) { // rounded up across a power of ten
        digits = pow10(6);
        ++e;
    }
    std::string text(7, '0');
    for (int i = 6; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(digits % 10));
        digits /= 10;
    }

    if (e >= 7) {
        std::string fractionDigits = text.substr(1);
        while (!fractionDigits.empty() && fractionDigits.back() == '0')
            fractionDigits.pop_back();
        std::string out = sign + text.substr(0, 1);
        if (!fractionDigits.empty())
            out += "," + fractionDigits;
        out += "E+";
        if (e < 10)
            out += "0";
        out += std::to_string(e);
        return out;
    }
    std::string integer, fractional;
    if (e >= 0) {
        integer = text.substr(0, static_cast<std::size_t>(e) + 1);
        fractional = text.substr(static_cast<std::size_t>(e) + 1);
    } else {
        integer = "0";
        fractional = std::string(static_cast<std::size_t>(-e - 1), '0') + text;
    }
    while (!fractional.empty() && fractional.back() == '0')
        fractional.pop_back();
    return sign + integer + (fractional.empty() ? "" : "," + fractional);
}

// Reads a text in the forms format() writes and rounds its exact value to a whole number,
// halfway to even. Returns false for anything else.
inline bool readRounded(const std::string& text, std::int64_t& rounded)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    u128 digits = 0;
    int scale = 0; // value = digits * 10^scale
    bool any = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        digits = digits * 10 + static_cast<unsigned>(text[pos++] - '0');
        any = true;
    }
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            digits = digits * 10 + static_cast<unsigned>(text[pos++] - '0');
            --scale;
            any = true;
        }
    }
    if (!any)
        return false;
    if (pos < text.size() && text[pos] == 'E') {
        if (pos + 1 >= text.size() || text[pos + 1] != '+')
            return false;
        pos += 2;
        int exponent = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            exponent = exponent * 10 + (text[pos++] - '0');
        scale += exponent;
    }
    if (pos != text.size())
        return false;
    const u128 whole = scale >= 0 ? digits * pow10(scale) : divideHalfEven(digits, pow10(-scale));
    rounded = static_cast<std::int64_t>(whole) * (negative ? -1 : 1);
    return true;
}

// A whole number's digits grouped as German settings group them, in threes from the right:
// "1.234.567".
inline std::string groupedGerman(const std::string& digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}

// Whether digits with one group separator after the first digit ("1.5", "1.000", "1.00") are
// grouped as German settings group them: only when three digits follow.
inline bool oneGroupIsGerman(const std::string& digits)
{
    return digits.size() == 4;
}

} // namespace reference
