#include "number_text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

namespace conversion {

namespace {

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

bool startsWith(std::string_view text, std::size_t pos, std::string_view prefix) noexcept
{
    return !prefix.empty() && text.substr(pos).starts_with(prefix);
}

// Cuts exponents far beyond any double's range down to a size that cannot overflow an int.
constexpr int kExponentClamp = 100000;

} // namespace

ReadResult<double> readNumber(std::string_view text, const NumberFormat& format)
{
    const ReadResult<double> notANumber{0.0, ReadError::NotANumber};

    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    text = text.substr(first, last - first);

    // The number is rewritten in the form std::from_chars reads: "-123.45e+9".
    std::string plain;
    plain.reserve(text.size());
    std::size_t pos = 0;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (negative)
        plain.push_back('-');

    // Decimal magnitude of the first significant digit, to tell overflow from underflow.
    long magnitude = 0;
    bool significant = false;
    int digits = 0;

    while (pos < text.size()) {
        const char c = text[pos];
        if (isDigit(c)) {
            plain.push_back(c);
            ++digits;
            if (significant)
                ++magnitude;
            else if (c != '0')
                significant = true;
            ++pos;
        } else if (startsWith(text, pos, format.decimalSeparator)) {
            break;
        } else if (startsWith(text, pos, format.groupSeparator)) {
            const std::size_t next = pos + format.groupSeparator.size();
            if (digits == 0 || !isDigit(pos > 0 ? text[pos - 1] : ' ') || next >= text.size() ||
                !isDigit(text[next]))
                return notANumber;
            pos = next;
        } else {
            break;
        }
    }

    if (startsWith(text, pos, format.decimalSeparator)) {
        pos += format.decimalSeparator.size();
        plain.push_back('.');
        while (pos < text.size() && isDigit(text[pos])) {
            const char c = text[pos];
            plain.push_back(c);
            ++digits;
            if (!significant) {
                --magnitude;
                if (c != '0')
                    significant = true;
            }
            ++pos;
        }
    }
    if (digits == 0)
        return notANumber;

    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        plain.push_back('e');
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            plain.push_back(text[pos]);
            ++pos;
        }
        long exponent = 0;
        const std::size_t exponentStart = pos;
        while (pos < text.size() && isDigit(text[pos])) {
            plain.push_back(text[pos]);
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (pos == exponentStart)
            return notANumber;
        magnitude += negativeExponent ? -exponent : exponent;
    }
    if (pos != text.size())
        return notANumber;

    double value = 0.0;
    const char* begin = plain.data();
    const char* end = plain.data() + plain.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) {
        if (significant && magnitude > 0)
            return {0.0, ReadError::Overflow};
        return {negative ? -0.0 : 0.0, ReadError::None};
    }
    if (ec != std::errc{} || stop != end)
        return notANumber;
    return {value, ReadError::None};
}

double roundHalfEven(double value) noexcept
{
    // The default floating-point environment rounds to nearest, ties to even.
    return std::nearbyint(value);
}

ReadResult<std::int32_t> textToWhole(std::string_view text, const NumberFormat& format)
{
    const auto number = readNumber(text, format);
    if (!number)
        return {0, number.error};
    const double rounded = roundHalfEven(number.value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return {0, ReadError::Overflow};
    return {static_cast<std::int32_t>(rounded), ReadError::None};
}

ReadResult<float> textToRounded(std::string_view text, const NumberFormat& format)
{
    const auto number = readNumber(text, format);
    if (!number)
        return {0.0f, number.error};
    const auto single = static_cast<float>(roundHalfEven(number.value));
    if (std::isinf(single))
        return {0.0f, ReadError::Overflow};
    return {single, ReadError::None};
}

std::string singleToText(float value, const NumberFormat& format)
{
    assert(std::isfinite(value));
    if (value == 0.0f)
        return "0"; // negative zero too

    // Seven significant digits, rounded by the standard library: "-1.234568e+07".
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, 6);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(written.ptr - buffer.data()));

    const bool negative = scientific.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t exponentMark = scientific.find('e');
    std::string significand;
    for (std::size_t i = mantissaStart; i < exponentMark; ++i)
        if (scientific[i] != '.')
            significand.push_back(scientific[i]);
    while (significand.size() > 1 && significand.back() == '0')
        significand.pop_back();

    int exponent = 0;
    const std::string_view exponentText = scientific.substr(exponentMark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string out;
    if (negative)
        out.push_back('-');

    if (exponent >= 7) {
        out.push_back(significand.front());
        if (significand.size() > 1) {
            out += format.decimalSeparator;
            out.append(significand, 1);
        }
        out.push_back('E');
        out.push_back('+');
        if (exponent < 10)
            out.push_back('0');
        out += std::to_string(exponent);
        return out;
    }

    const auto digitCount = static_cast<int>(significand.size());
    if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            out += significand;
            out.append(static_cast<std::size_t>(integerDigits - digitCount), '0');
        } else {
            out.append(significand, 0, static_cast<std::size_t>(integerDigits));
            out += format.decimalSeparator;
            out.append(significand, static_cast<std::size_t>(integerDigits));
        }
    } else {
        out.push_back('0');
        out += format.decimalSeparator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += significand;
    }
    return out;
}

std::string localNumberText(std::string_view germanText, const NumberFormat& format)
{
    // Without digit grouping, the comma is the only separator to replace.
    std::string text;
    for (const char c : germanText) {
        if (c == ',')
            text += format.decimalSeparator;
        else
            text.push_back(c);
    }
    return text;
}

} // namespace conversion
