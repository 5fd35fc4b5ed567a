// libFuzzer harness for the number-text reader and the whole conversion of a row.
//
// The first byte picks the regional format (its bits 0, 1 and 3) and the row (bit 2), the rest
// is the entry text. Any
// text may fail only as "not a number" or "too large", and the boxes must then be as the
// conversion promises; a text that converts must leave a rounded entry behind that converts
// again to the same entry.
#include "conversion/conversion_row.h"
#include "conversion/number_text.h"
#include "tests/support/conversion_support.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

const conversion::NumberFormat kFormats[] = {
    conversion::germanFormat(),
    testsupport::englishFormat(),
    testsupport::frenchFormat(),
    testsupport::indianFormat(),
    // Swiss: apostrophe grouping; Norwegian: no-break space grouping; Arabic and Arabic with
    // a grouping point: the program's point or comma, and the platform's U+066B in a paste.
    {".", "\u2019"},
    {",", "\u00a0"},
    conversion::typableFormat("\u066b", "\u066c", "\3"),
    conversion::typableFormat("\u066b", ".", "\3"),
};

const conversion::NumberFormat& formatOf(std::uint8_t selector)
{
    return kFormats[(selector & 3) | ((selector & 8) >> 1)];
}

// What the reader takes for blanks around a number, written here again.
const char* const kBlanks[] = {
    " ",      "\t",     "\r",     "\n",     "\u00a0", "\u202f",
    "\u200e", "\u200f", "\u061c", "\u200b", "\u2060", "\ufeff",
};

// The marks that group digits in a text for a format: its own, and the ones people type or
// paste for it.
std::vector<std::string> groupMarks(const conversion::NumberFormat& format)
{
    const std::string& own = format.groupSeparator;
    if (own == "\u202f" || own == "\u00a0")
        return {own, " ", "\u00a0", "\u202f"};
    if (own == "\u2019")
        return {own, "'"};
    return {own};
}

using Box = testsupport::FakeTextBox;

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "violated: %s for \"%s\"\n", what, text.c_str());
    std::abort();
}

// The whole part's digits with the group separator where the format's grouping puts it.
std::string groupedAsTheFormat(const std::string& digits, const conversion::NumberFormat& format)
{
    std::vector<std::size_t> cuts; // digits left of each group separator
    std::size_t left = digits.size();
    for (std::size_t i = 0; !format.grouping.empty(); ++i) {
        const int size =
            static_cast<signed char>(format.grouping[std::min(i, format.grouping.size() - 1)]);
        if (size <= 0 || size == CHAR_MAX || left <= static_cast<std::size_t>(size))
            break;
        left -= static_cast<std::size_t>(size);
        cuts.push_back(left);
    }
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (std::find(cuts.begin(), cuts.end(), i) != cuts.end())
            out += format.groupSeparator;
        out.push_back(digits[i]);
    }
    return out;
}

// A text the reader took, cut into what stands before the whole part, the whole part with its
// group separators (the no-break spaces written as the format's space), and the rest.
struct Parts {
    std::string head, whole, tail;
};

Parts cutWholePart(const std::string& text, const conversion::NumberFormat& format)
{
    const std::vector<std::string> marks = groupMarks(format);
    auto startsAt = [&](std::size_t pos, const std::string& what) {
        return !what.empty() && text.compare(pos, what.size(), what) == 0;
    };
    Parts parts;
    std::size_t pos = 0;
    for (bool blank = true; blank;) {
        blank = false;
        for (const char* b : kBlanks)
            if (startsAt(pos, b)) {
                pos += std::strlen(b);
                blank = true;
                break;
            }
    }
    if (startsAt(pos, "\u2212"))
        pos += 3;
    else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    parts.head = text.substr(0, pos);
    while (pos < text.size()) {
        if (text[pos] >= '0' && text[pos] <= '9') {
            parts.whole.push_back(text[pos++]);
            continue;
        }
        if (startsAt(pos, format.decimalSeparator) ||
            startsAt(pos, format.platformDecimalSeparator) ||
            (format.groupSeparator != "\u066b" && startsAt(pos, "\u066b")))
            break;
        // A mark counts to the whole part between two digits only; a space behind the last
        // digit is a blank.
        const auto mark = std::find_if(marks.begin(), marks.end(), [&](const std::string& m) {
            return startsAt(pos, m) && !parts.whole.empty() && pos + m.size() < text.size() &&
                   text[pos + m.size()] >= '0' && text[pos + m.size()] <= '9';
        });
        if (mark == marks.end())
            break;
        parts.whole += format.groupSeparator;
        pos += mark->size();
    }
    parts.tail = text.substr(pos);
    return parts;
}

// The grouping rule: a whole part that reads is either plain digits or grouped just as the
// format groups it, with a leftmost group that is not all zeros; plain digits read the same
// once grouped, unless their leftmost group is all zeros ("0.589" is no number).
void checkGrouping(const std::string& text, double value, const conversion::NumberFormat& format)
{
    const Parts parts = cutWholePart(text, format);
    std::string digits;
    for (const char c : parts.whole)
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    if (digits.empty())
        return;
    const std::string grouped = groupedAsTheFormat(digits, format);
    if (parts.whole != digits && parts.whole != grouped)
        fail("group separator where the format's grouping puts none", text);
    const std::string leftmost = grouped.substr(0, grouped.find_first_not_of("0123456789"));
    const bool zeroGroup =
        grouped != digits && leftmost.find_first_not_of('0') == std::string::npos;
    if (parts.whole != digits && zeroGroup)
        fail("a leftmost group of zeros read as grouping", text);
    const auto plain = conversion::readNumber(parts.head + digits + parts.tail, format);
    if (!plain || plain.value != value)
        fail("the same number without grouping reads otherwise", text);
    const auto regrouped = conversion::readNumber(parts.head + grouped + parts.tail, format);
    if (zeroGroup ? static_cast<bool>(regrouped) : !regrouped || regrouped.value != value)
        fail(zeroGroup ? "a leftmost group of zeros read as grouping"
                       : "the same number grouped as the format groups reads otherwise",
             text);
}

void checkReader(const std::string& text, const conversion::NumberFormat& format)
{
    const auto number = conversion::readNumber(text, format);
    if (!number) {
        if (number.error != conversion::ReadError::NotANumber &&
            number.error != conversion::ReadError::Overflow)
            fail("unexpected reader error", text);
        if (conversion::textToWhole(text, format).error != number.error)
            fail("text to whole number disagrees with the reader", text);
        return;
    }
    if (!std::isfinite(number.value))
        fail("reader returned a non-finite value", text);
    checkGrouping(text, number.value, format);

    const double rounded = conversion::roundHalfEven(number.value);
    const auto whole = conversion::textToWhole(text, format);
    const bool fits = rounded >= -2147483648.0 && rounded <= 2147483647.0;
    if (fits != static_cast<bool>(whole))
        fail("text to whole number: 32-bit range", text);
    if (whole && static_cast<double>(whole.value) != rounded)
        fail("text to whole number: value", text);

    const auto single = conversion::textToRounded(text, format);
    if (single && static_cast<float>(rounded) != single.value)
        fail("text to rounded value: value", text);
}

void checkConversion(const std::string& text, const conversion::NumberFormat& format, double factor)
{
    Box entry(text);
    Box result("0");
    conversion::WorkingValues values;
    const auto error = conversion::convertRow(entry, result, factor, format, values);
    if (error != conversion::ReadError::None) {
        if (error != conversion::ReadError::NotANumber && error != conversion::ReadError::Overflow)
            fail("unexpected conversion error", text);
        if (entry.shown() != (text.empty() ? std::string("0") : text))
            fail("entry changed by a failed conversion", text);
        if (result.shown() != "0" || result.writes() != 0)
            fail("result written by a failed conversion", text);
        return;
    }
    if (result.writes() != 2)
        fail("result not written twice", text);

    // The entry is now the seven-digit form of a whole number. Near the top of the 32-bit
    // range that form can lie just beyond it (2147483600 shows as 2,147484E+09); then the
    // next conversion reports it as too large. Otherwise it converts again and stays.
    const std::string rounded = entry.shown();
    const auto readBack = conversion::readNumber(rounded, format);
    if (!readBack)
        fail("rounded entry does not read back", rounded);
    if (!conversion::textToRounded(result.shown(), format))
        fail("result does not read back", result.shown());
    const bool beyond = std::fabs(conversion::roundHalfEven(readBack.value)) > 2147483648.0 ||
                        conversion::roundHalfEven(readBack.value) == 2147483648.0;
    const auto again = conversion::convertRow(entry, result, factor, format, values);
    if (beyond) {
        if (again != conversion::ReadError::Overflow)
            fail("entry beyond the 32-bit range converted", rounded);
        return;
    }
    if (again != conversion::ReadError::None || entry.shown() != rounded)
        fail("second conversion changed the entry", rounded);
}

void checkWriter(const std::uint8_t* data, std::size_t size, const conversion::NumberFormat& format)
{
    if (size < 4)
        return;
    float value;
    std::memcpy(&value, data, 4);
    if (!std::isfinite(value))
        return;
    const std::string text = conversion::singleToText(value, format);
    const auto back = conversion::readNumber(text, format);
    if (!back)
        fail("written text does not read back", text);
    if (conversion::singleToText(static_cast<float>(back.value), format) != text)
        fail("written text does not write again the same", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& format = formatOf(data[0]);
    const double factor =
        (data[0] & 4) ? conversion::kCubicMetresPerHourToCfm : conversion::kCfmToCubicMetresPerHour;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    checkReader(text, format);
    checkConversion(text, format, factor);
    checkWriter(data + 1, size - 1, format);
    return 0;
}
