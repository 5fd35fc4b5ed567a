#include "conversion/number_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace conversion {

namespace {

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kNoBreakSpace = "\u00a0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202f";
constexpr std::string_view kApostrophe = "'";
constexpr std::string_view kRightSingleQuotationMark = "\u2019";
// A decimal sign in every notation that has it, and a group mark in none.
constexpr std::string_view kArabicDecimalSeparator = "\u066b";

// Blanks around a number: what a paste from a terminal, a spreadsheet cell, a web page or a
// right-to-left document brings along. The marks among them are invisible: direction marks,
// zero-width space, word joiner and the byte order mark.
constexpr std::string_view kBlanks[] = {
    " ",      "\t",     "\r",     "\n",     kNoBreakSpace, kNarrowNoBreakSpace,
    "\u200e", "\u200f", "\u061c", "\u200b", "\u2060",      "\ufeff",
};

// The length of the blank that starts text, or 0.
std::size_t blankAtStart(std::string_view text) noexcept
{
    for (const std::string_view blank : kBlanks)
        if (text.starts_with(blank))
            return blank.size();
    return 0;
}

// The length of the blank that ends text, or 0.
std::size_t blankAtEnd(std::string_view text) noexcept
{
    for (const std::string_view blank : kBlanks)
        if (text.ends_with(blank))
            return blank.size();
    return 0;
}

bool startsWith(std::string_view text, std::size_t pos, std::string_view prefix) noexcept
{
    return !prefix.empty() && text.substr(pos).starts_with(prefix);
}

// The spaces that a regional format may group digits with.
bool isSpace(std::string_view separator) noexcept
{
    constexpr std::string_view kSpaces[] = {
        " ",      "\u00a0", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
        "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u202f", "\u205f", "\u3000",
    };
    return std::find(std::begin(kSpaces), std::end(kSpaces), separator) != std::end(kSpaces);
}

// What stands for the group separator in a text: the format's own and the marks that people
// type or paste for it. Where it is a space, the space bar's space and both no-break spaces;
// where it is an apostrophe, the keyboard's and the typographic one.
struct GroupMarks {
    explicit GroupMarks(const NumberFormat& format) : marks{format.groupSeparator}
    {
        if (isSpace(format.groupSeparator)) {
            marks[1] = " ";
            marks[2] = kNoBreakSpace;
            marks[3] = kNarrowNoBreakSpace;
        } else if (format.groupSeparator == kRightSingleQuotationMark ||
                   format.groupSeparator == kApostrophe) {
            marks[1] = kApostrophe;
            marks[2] = kRightSingleQuotationMark;
        }
    }

    // The length of the mark that starts text at pos, or 0.
    std::size_t at(std::string_view text, std::size_t pos) const noexcept
    {
        for (const std::string_view mark : marks)
            if (startsWith(text, pos, mark))
                return mark.size();
        return 0;
    }

    // The length of the mark that ends text at pos, or 0.
    std::size_t before(std::string_view text, std::size_t pos) const noexcept
    {
        for (const std::string_view mark : marks)
            if (!mark.empty() && text.substr(0, pos).ends_with(mark))
                return mark.size();
        return 0;
    }

    std::array<std::string_view, 4> marks;
};

// Cuts exponents far beyond any double's range down to a size that cannot overflow an int.
constexpr int kExponentClamp = 100000;

// A number text on its way into the form std::from_chars reads: "-123.45e+9".
struct Scan {
    explicit Scan(std::string_view number) : text(number) { plain.reserve(text.size()); }

    bool atEnd() const noexcept { return pos == text.size(); }
    bool atDigit() const noexcept { return pos < text.size() && isDigit(text[pos]); }
    bool at(std::string_view mark) const noexcept { return startsWith(text, pos, mark); }

    std::string_view text;
    std::size_t pos = 0;
    std::string plain;
    int digits = 0; // of the whole and the fractional part
    // Decimal magnitude of the first significant digit, to tell overflow from underflow.
    long magnitude = 0;
    bool significant = false;
};

std::string_view withoutBlanks(std::string_view text) noexcept
{
    while (const std::size_t blank = blankAtStart(text))
        text.remove_prefix(blank);
    while (const std::size_t blank = blankAtEnd(text))
        text.remove_suffix(blank);
    return text;
}

// Takes a sign if one comes next; returns '+' or '-' for it, or 0.
char takeSign(Scan& scan) noexcept
{
    if (scan.at(kMinusSign)) {
        scan.pos += kMinusSign.size();
        return '-';
    }
    if (scan.atEnd() || (scan.text[scan.pos] != '+' && scan.text[scan.pos] != '-'))
        return 0;
    return scan.text[scan.pos++];
}

// The size of the format's group number index from the right, or 0 where grouping has ended.
int groupSize(std::string_view grouping, std::size_t index) noexcept
{
    if (grouping.empty())
        return 0;
    const auto size = static_cast<signed char>(grouping[std::min(index, grouping.size() - 1)]);
    if (size <= 0 || size == std::numeric_limits<signed char>::max())
        return 0;
    return size;
}

// Whether a whole part with group marks between its digits has them just where the format
// puts them: every group but the leftmost at its full size, the leftmost not above it and not
// all zeros, and no mark beyond where grouping ends.
bool groupedAsTheFormat(std::string_view whole, const GroupMarks& marks,
                        std::string_view grouping) noexcept
{
    std::size_t end = whole.size();
    for (std::size_t index = 0;; ++index) {
        std::size_t start = end;
        while (start > 0 && isDigit(whole[start - 1]))
            --start;
        const std::size_t run = end - start;
        const int size = groupSize(grouping, index);
        if (start == 0)
            return (size == 0 || run <= static_cast<std::size_t>(size)) &&
                   whole.substr(0, run).find_first_not_of('0') != std::string_view::npos;
        if (size == 0 || run != static_cast<std::size_t>(size))
            return false;
        end = start - marks.before(whole, start);
    }
}

// The length of the decimal separator that comes next, or 0: the format's, the platform's own,
// or U+066B where the format does not group digits with it.
std::size_t decimalSeparatorAt(const Scan& scan, const NumberFormat& format) noexcept
{
    const std::string_view arabic = format.groupSeparator == kArabicDecimalSeparator
                                        ? std::string_view()
                                        : kArabicDecimalSeparator;
    for (const std::string_view separator :
         {std::string_view(format.decimalSeparator),
          std::string_view(format.platformDecimalSeparator), arabic})
        if (scan.at(separator))
            return separator.size();
    return 0;
}

// The digits before the decimal separator: plain, or grouped as the format groups them. A
// group mark must stand between two digits; anywhere else it makes the text no number.
bool readWholePart(Scan& scan, const NumberFormat& format)
{
    const GroupMarks marks(format);
    const std::size_t start = scan.pos;
    bool grouped = false;
    for (;;) {
        if (scan.atDigit()) {
            const char c = scan.text[scan.pos++];
            scan.plain.push_back(c);
            ++scan.digits;
            if (scan.significant)
                ++scan.magnitude;
            else if (c != '0')
                scan.significant = true;
            continue;
        }
        const std::size_t mark =
            decimalSeparatorAt(scan, format) != 0 ? 0 : marks.at(scan.text, scan.pos);
        if (mark == 0)
            break;
        const std::size_t next = scan.pos + mark;
        const bool afterDigit = scan.pos > start && isDigit(scan.text[scan.pos - 1]);
        const bool beforeDigit = next < scan.text.size() && isDigit(scan.text[next]);
        if (!afterDigit || !beforeDigit)
            return false;
        scan.pos = next;
        grouped = true;
    }
    return !grouped ||
           groupedAsTheFormat(scan.text.substr(start, scan.pos - start), marks, format.grouping);
}

// The decimal separator and the digits behind it, if the separator comes next.
void readFraction(Scan& scan, const NumberFormat& format)
{
    const std::size_t separator = decimalSeparatorAt(scan, format);
    if (separator == 0)
        return;
    scan.pos += separator;
    scan.plain.push_back('.');
    while (scan.atDigit()) {
        const char c = scan.text[scan.pos++];
        scan.plain.push_back(c);
        ++scan.digits;
        if (!scan.significant) {
            --scan.magnitude;
            if (c != '0')
                scan.significant = true;
        }
    }
}

// "E" or "e", an optional sign and at least one digit, if an exponent mark comes next.
bool readExponent(Scan& scan)
{
    if (scan.atEnd() || (scan.text[scan.pos] != 'E' && scan.text[scan.pos] != 'e'))
        return true;
    ++scan.pos;
    scan.plain.push_back('e');
    const char sign = takeSign(scan);
    if (sign != 0)
        scan.plain.push_back(sign);
    long exponent = 0;
    const std::size_t exponentStart = scan.pos;
    while (scan.atDigit()) {
        const char c = scan.text[scan.pos++];
        scan.plain.push_back(c);
        if (exponent < kExponentClamp)
            exponent = exponent * 10 + (c - '0');
    }
    if (scan.pos == exponentStart)
        return false;
    scan.magnitude += sign == '-' ? -exponent : exponent;
    return true;
}

// The value of the rewritten text. Beyond the double range it overflows when its first
// significant digit stands left of the decimal point, and is zero otherwise.
ReadResult<double> plainValue(const Scan& scan, bool negative)
{
    double value = 0.0;
    const char* begin = scan.plain.data();
    const char* end = scan.plain.data() + scan.plain.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) {
        if (scan.significant && scan.magnitude > 0)
            return {0.0, ReadError::Overflow};
        return {negative ? -0.0 : 0.0, ReadError::None};
    }
    if (ec != std::errc{} || stop != end)
        return {0.0, ReadError::NotANumber};
    return {value, ReadError::None};
}

} // namespace

ReadResult<double> readNumber(std::string_view text, const NumberFormat& format)
{
    Scan scan(withoutBlanks(text));
    const bool negative = takeSign(scan) == '-';
    if (negative)
        scan.plain.push_back('-');
    if (!readWholePart(scan, format))
        return {0.0, ReadError::NotANumber};
    readFraction(scan, format);
    if (scan.digits == 0 || !readExponent(scan) || !scan.atEnd())
        return {0.0, ReadError::NotANumber};
    return plainValue(scan, negative);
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

std::string groupedWholeText(std::int64_t value, const NumberFormat& format)
{
    const bool negative = value < 0;
    // The magnitude as unsigned: the most negative value has no positive counterpart.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    // From the right: each group followed by a separator where more digits come.
    std::string reversed;
    std::string separator(format.groupSeparator.rbegin(), format.groupSeparator.rend());
    std::size_t taken = 0;
    for (std::size_t index = 0; taken < digits.size(); ++index) {
        const int size = groupSize(format.grouping, index);
        const std::size_t run =
            size == 0 ? digits.size() - taken
                      : std::min(static_cast<std::size_t>(size), digits.size() - taken);
        reversed.append(digits, taken, run);
        taken += run;
        if (taken < digits.size())
            reversed += separator;
    }
    if (negative)
        reversed.push_back('-');
    return {reversed.rbegin(), reversed.rend()};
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

NumberFormat typableFormat(std::string_view decimalSeparator, std::string_view groupSeparator,
                           std::string_view grouping)
{
    const char c = decimalSeparator.empty() ? '\0' : decimalSeparator.front();
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool typable = decimalSeparator.size() == 1 && c > ' ' && c < 0x7f && !isDigit(c) &&
                         !letter && c != '+' && c != '-';
    const std::string_view fallback = groupSeparator == "." ? "," : ".";
    if (typable)
        return {std::string(decimalSeparator), std::string(groupSeparator), std::string(grouping)};
    // The platform's own separator still reads in a paste where it is one character that
    // cannot be mistaken for anything else in a number text.
    const bool oneCharacter =
        decimalSeparator.size() >= 2 && decimalSeparator.size() <= 4 &&
        static_cast<unsigned char>(c) >= 0xc0 &&
        std::all_of(decimalSeparator.begin() + 1, decimalSeparator.end(),
                    [](char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; });
    const bool distinct = oneCharacter && !isSpace(decimalSeparator) &&
                          blankAtStart(decimalSeparator) == 0 && decimalSeparator != kMinusSign &&
                          decimalSeparator != groupSeparator;
    return {std::string(fallback), std::string(groupSeparator), std::string(grouping),
            distinct ? std::string(decimalSeparator) : std::string()};
}

} // namespace conversion
