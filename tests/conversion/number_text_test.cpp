/*
 * Tests how numbers are read from and written as text in a regional format. Reading goes through
 * textToWhole, which rounds to 32 bits, and textToRounded, which rounds into single precision;
 * writing goes through singleToText with seven significant digits and groupedWholeText with digit
 * groups. typableFormat is tested too, since it picks the decimal separator a format works with.
 * Much of the code is tables, and a parameterized test runs once for each of their lines. Both
 * directions meet in the read-back test, where a written text must be read and written the same
 * again.
 */
#include "conversion/number_text.h"
#include "tests/support/conversion_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using conversion::germanFormat;
using conversion::NumberFormat;
using conversion::ReadError;

namespace {

// The formats stand above the tables that copy them: objects set up at run time in one source file
// are constructed from top to bottom, so a table placed higher would copy a format that does not
// exist yet.
const NumberFormat kEnglish = testsupport::englishFormat();
const NumberFormat kFrench = testsupport::frenchFormat();

struct WholeCase {
    const char* name;
    NumberFormat format;
    std::string text;
    // The constant -2147483648 is the negation of a wider 2147483648; because the result fits 32
    // bits, a braced line takes it without a cast.
    std::int32_t value;
    ReadError error;
};

class TextToWhole : public testing::TestWithParam<WholeCase> {};

TEST_P(TextToWhole, ReadsAndRoundsHalfToEven)
{
    const auto& c = GetParam();
    const auto result = conversion::textToWhole(c.text, c.format);
    EXPECT_EQ(result.error, c.error) << c.text;
    // On an error the value is not looked at, so the 0 in a failing line is filler and promises
    // nothing about what comes back beside the error.
    if (c.error == ReadError::None) {
        EXPECT_EQ(result.value, c.value) << c.text;
    }
}

// Ties go to the even neighbour: "2,5" gives 2 and "3,5" gives 4. "2,50000000000000001" is a tie
// as well, because the nearest double is exactly 2.5. The range is checked after rounding:
// "2147483647,5" goes up to 2147483648 and overflows, while "-2147483648,5" goes to -2147483648
// and still fits. An exponent too small for a double gives 0, one too large gives Overflow. Line
// breaks are blanks at the ends of a text but not inside it, and U+2212 counts as a minus sign, in
// the exponent too.
const WholeCase kWholeCases[] = {
    {"plain", germanFormat(), "100", 100, ReadError::None},
    {"leading_zeros", germanFormat(), "007", 7, ReadError::None},
    {"tie_goes_down_to_even", germanFormat(), "2,5", 2, ReadError::None},
    {"tie_goes_up_to_even", germanFormat(), "3,5", 4, ReadError::None},
    {"tie_at_zero", germanFormat(), "0,5", 0, ReadError::None},
    {"negative_tie", germanFormat(), "-2,5", -2, ReadError::None},
    {"above_half", germanFormat(), "32,6", 33, ReadError::None},
    {"below_half", germanFormat(), "32,4", 32, ReadError::None},
    {"nearly_half_reads_as_half", germanFormat(), "2,50000000000000001", 2, ReadError::None},
    {"comma_first", germanFormat(), ",7", 1, ReadError::None},
    {"comma_last", germanFormat(), "5,", 5, ReadError::None},
    {"grouped", germanFormat(), "1.234,5", 1234, ReadError::None},
    {"plus_sign", germanFormat(), "+12", 12, ReadError::None},
    {"blanks_around", germanFormat(), "  12 ", 12, ReadError::None},
    {"line_feed_after", germanFormat(), "12\n", 12, ReadError::None},
    {"carriage_return_and_line_feed_after", germanFormat(), "12\r\n", 12, ReadError::None},
    {"line_breaks_and_blanks_around", germanFormat(), "\r\n\t 12,5 \r", 12, ReadError::None},
    {"line_break_inside", germanFormat(), "1\n2", 0, ReadError::NotANumber},
    {"minus_sign", germanFormat(), "\u22125", -5, ReadError::None},
    {"minus_sign_grouped", germanFormat(), "\u22121.234,5", -1234, ReadError::None},
    {"minus_sign_in_exponent", germanFormat(), "25E\u22121", 2, ReadError::None},
    {"minus_sign_twice", germanFormat(), "\u2212\u22125", 0, ReadError::NotANumber},
    {"minus_sign_alone", germanFormat(), "\u2212", 0, ReadError::NotANumber},
    {"exponent_form", germanFormat(), "1,234568E+07", 12345680, ReadError::None},
    {"exponent_lower_case", germanFormat(), "1e+09", 1000000000, ReadError::None},
    {"exponent_unsigned", germanFormat(), "25E1", 250, ReadError::None},
    {"negative_exponent", germanFormat(), "25E-1", 2, ReadError::None},
    {"tiny_underflows_to_zero", germanFormat(), "1E-400", 0, ReadError::None},
    {"largest", germanFormat(), "2147483647,4", 2147483647, ReadError::None},
    {"just_too_large", germanFormat(), "2147483647,5", 0, ReadError::Overflow},
    {"smallest_after_rounding", germanFormat(), "-2147483648,5", -2147483648, ReadError::None},
    {"just_too_small", germanFormat(), "-2147483648,6", 0, ReadError::Overflow},
    {"beyond_double", germanFormat(), "1E+400", 0, ReadError::Overflow},
    {"huge_exponent_digits", germanFormat(), "1E+99999999999999999999", 0, ReadError::Overflow},
    {"written_exponent_then_typed", germanFormat(), "1E+0999", 0, ReadError::Overflow},
    {"lone_comma", germanFormat(), ",", 0, ReadError::NotANumber},
    {"two_commas", germanFormat(), "1,,2", 0, ReadError::NotANumber},
    {"two_decimal_parts", germanFormat(), "1,2,3", 0, ReadError::NotANumber},
    {"empty", germanFormat(), "", 0, ReadError::NotANumber},
    {"blank_only", germanFormat(), "  ", 0, ReadError::NotANumber},
    {"letters", germanFormat(), "12a", 0, ReadError::NotANumber},
    {"sign_only", germanFormat(), "-", 0, ReadError::NotANumber},
    {"exponent_without_digits", germanFormat(), "1E+", 0, ReadError::NotANumber},
    {"exponent_alone", germanFormat(), "E5", 0, ReadError::NotANumber},
    {"group_at_start", germanFormat(), ".5", 0, ReadError::NotANumber},
    {"group_at_end", germanFormat(), "5.", 0, ReadError::NotANumber},
    {"two_groups_in_a_row", germanFormat(), "1..000", 0, ReadError::NotANumber},
    {"group_in_fraction", germanFormat(), "1,000.5", 0, ReadError::NotANumber},
    {"infinity_word", germanFormat(), "inf", 0, ReadError::NotANumber},
    {"hex", germanFormat(), "0x10", 0, ReadError::NotANumber},
    {"english_point", kEnglish, "32.6", 33, ReadError::None},
    {"english_tie", kEnglish, "2.5", 2, ReadError::None},
    {"english_comma_is_no_group_of_three", kEnglish, "32,4", 0, ReadError::NotANumber},
    {"english_grouped", kEnglish, "1,234.5", 1234, ReadError::None},
    {"english_lone_point", kEnglish, ".", 0, ReadError::NotANumber},
    {"french_narrow_space_grouping", kFrench, "1\u202f234,5", 1234, ReadError::None},
    {"french_no_break_space_grouping", kFrench, "1\u00a0234,5", 1234, ReadError::None},
    {"french_mixed_spaces", kFrench, "1\u00a0234\u202f567", 1234567, ReadError::None},
    {"french_plain_space_groups_too", kFrench, "1 234", 1234, ReadError::None},
    {"no_break_space_where_the_point_groups", germanFormat(), "1\u00a0234", 0,
     ReadError::NotANumber},
    {"space_group_takes_no_break_spaces",
     {",", " "},
     "1\u202f234\u00a0567",
     1234567,
     ReadError::None},
};

// The case name becomes the end of the test's name, so it must be unique within its table and keep
// to letters, digits and underscores. The prefix, Rules here, tells this table from the Grouping
// and Pasted ones that run through the same test, and has to differ between them.
INSTANTIATE_TEST_SUITE_P(Rules, TextToWhole, testing::ValuesIn(kWholeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Pasted texts: the group separator stands only where the format's grouping puts it, so that an
// English decimal pasted under German settings is no number rather than a value ten or a
// hundred times too large. Whole parts without any group separator read as they are.
const WholeCase kGroupingCases[] = {
    {"german_groups_of_three", germanFormat(), "1.234.567", 1234567, ReadError::None},
    {"german_grouped_with_fraction", germanFormat(), "12.345,5", 12346, ReadError::None},
    {"german_short_leftmost_group", germanFormat(), "12.345.678", 12345678, ReadError::None},
    {"german_ungrouped", germanFormat(), "1234567", 1234567, ReadError::None},
    {"german_grouped_negative", germanFormat(), "-1.000", -1000, ReadError::None},
    {"german_grouped_exponent_mantissa", germanFormat(), "1.000E+03", 1000000, ReadError::None},
    {"german_english_decimal", germanFormat(), "1.5", 0, ReadError::NotANumber},
    {"german_english_decimal_2_5", germanFormat(), "2.5", 0, ReadError::NotANumber},
    {"german_english_hundredths", germanFormat(), "1.00", 0, ReadError::NotANumber},
    {"german_group_of_four", germanFormat(), "1.2345", 0, ReadError::NotANumber},
    {"german_leftmost_group_too_long", germanFormat(), "1234.567", 0, ReadError::NotANumber},
    {"german_inner_group_of_two", germanFormat(), "1.23.456", 0, ReadError::NotANumber},
    {"german_half_grouped", germanFormat(), "1234.567,5", 0, ReadError::NotANumber},
    {"german_group_in_fraction", germanFormat(), "1,234.567", 0, ReadError::NotANumber},
    {"german_group_in_exponent", germanFormat(), "1E+1.000", 0, ReadError::NotANumber},
    {"english_groups_of_three", kEnglish, "1,234,567.5", 1234568, ReadError::None},
    {"english_ungrouped", kEnglish, "1234567.5", 1234568, ReadError::None},
    {"english_german_decimal", kEnglish, "1,5", 0, ReadError::NotANumber},
    {"english_german_hundredths", kEnglish, "2,50", 0, ReadError::NotANumber},
    {"english_indian_grouping", kEnglish, "12,34,567", 0, ReadError::NotANumber},
    {"english_group_in_fraction", kEnglish, "1.234,5", 0, ReadError::NotANumber},
    {"indian_three_then_twos", {".", ",", "\3\2"}, "12,34,567", 1234567, ReadError::None},
    {"indian_short_leftmost", {".", ",", "\3\2"}, "1,00,000.5", 100000, ReadError::None},
    {"indian_groups_of_three", {".", ",", "\3\2"}, "1,234,567", 0, ReadError::NotANumber},
    {"grouping_that_ends", {".", ",", "\3\x7f"}, "1234,567", 1234567, ReadError::None},
    {"grouping_that_ends_twice_grouped",
     {".", ",", "\3\x7f"},
     "1,234,567",
     0,
     ReadError::NotANumber},
    {"no_grouping", {".", ",", ""}, "1,234", 0, ReadError::NotANumber},
    {"no_grouping_ungrouped", {".", ",", ""}, "1234", 1234, ReadError::None},
};

// Each byte of a format's grouping is a group size, counted from the right, and the last one
// repeats: sizes 3 and 2 accept "12,34,567" and refuse "1,234,567". The byte 0x7f ends the
// grouping, so after one group of three the remaining digits stand together: "1234,567" is read,
// "1,234,567" is not. With an empty grouping a separator is refused anywhere. Only the leftmost
// group may be shorter than its size, and none may be longer. Rounding comes afterwards:
// "12.345,5" is 12345.5, a tie that goes to 12346.
INSTANTIATE_TEST_SUITE_P(Grouping, TextToWhole, testing::ValuesIn(kGroupingCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Texts pasted from elsewhere: other people's digit grouping and decimal signs, and the
// invisible characters that web pages and right-to-left documents put around a number.
const NumberFormat kNorwegian{",", "\u00a0"};
// The separator is U+2019, the typographic apostrophe, which is a different character from the one
// on the keyboard. With no grouping given, the digits group in threes: "1'234'567" is read and
// "1'23" is not.
const NumberFormat kSwiss{".", "\u2019"};
// Made by typableFormat and not by hand, because the cases need both decimal signs: U+066B cannot
// be typed as one ASCII key, so the format writes the point and keeps U+066B as a second sign to
// read. "32.6" and the same number with U+066B are both accepted, but not both signs in one text.
const NumberFormat kArabic = conversion::typableFormat("\u066b", "\u066c", "\3");

// "0.589" would pass the rule of three under German settings, as a short leftmost group and a full
// one, and would read as 589, a thousand times too large; that is why a leading group of zeros is
// refused. A zero group further in is fine, as in "1.000.000". For U+066B the format decides
// first: where it is the group separator, "1", U+066B, "234" is 1234, and "2", U+066B, "5" is no
// number because the group is too short.
const WholeCase kPasteCases[] = {
    // A leading group of zeros is never digit grouping: it is a decimal written the other way.
    {"german_english_decimal_below_one", germanFormat(), "0.589", 0, ReadError::NotANumber},
    {"german_english_thousandth", germanFormat(), "0.001", 0, ReadError::NotANumber},
    {"german_english_decimal_below_one_negative", germanFormat(), "-0.589", 0,
     ReadError::NotANumber},
    {"german_leading_zeros_grouped", germanFormat(), "00.589", 0, ReadError::NotANumber},
    {"german_zero_group_then_groups", germanFormat(), "0.000.589", 0, ReadError::NotANumber},
    {"german_decimal_below_one", germanFormat(), "0,589", 1, ReadError::None},
    {"german_zeros_inside_groups", germanFormat(), "1.000.000", 1000000, ReadError::None},
    {"english_german_decimal_below_one", kEnglish, "0,589", 0, ReadError::NotANumber},
    {"english_decimal_below_one", kEnglish, "0.589", 1, ReadError::None},
    {"french_zero_group", kFrench, "0\u202f589", 0, ReadError::NotANumber},
    // Where a space groups, the space bar's space groups too, in proper groups only.
    {"french_plain_space_groups", kFrench, "1 234,5", 1234, ReadError::None},
    {"french_plain_spaces_groups", kFrench, "12 345 678", 12345678, ReadError::None},
    {"french_plain_space_short_group", kFrench, "1 23", 0, ReadError::NotANumber},
    {"french_plain_space_long_group", kFrench, "1 2345", 0, ReadError::NotANumber},
    {"french_plain_spaces_in_a_row", kFrench, "1  234", 0, ReadError::NotANumber},
    {"french_plain_space_after_sign", kFrench, "- 1 234", 0, ReadError::NotANumber},
    {"french_plain_space_in_fraction", kFrench, "1,234 5", 0, ReadError::NotANumber},
    {"norwegian_plain_space_groups", kNorwegian, "1 234,5", 1234, ReadError::None},
    {"norwegian_own_space_groups", kNorwegian, "1\u00a0234,5", 1234, ReadError::None},
    {"german_plain_space_is_no_group", germanFormat(), "1 234", 0, ReadError::NotANumber},
    {"english_plain_space_is_no_group", kEnglish, "1 234.5", 0, ReadError::NotANumber},
    // In Swiss settings the keyboard's apostrophe groups as the typographic one does.
    {"swiss_own_apostrophe", kSwiss, "1\u2019234.5", 1234, ReadError::None},
    {"swiss_keyboard_apostrophe", kSwiss, "1'234.5", 1234, ReadError::None},
    {"swiss_keyboard_apostrophes", kSwiss, "1'234'567", 1234567, ReadError::None},
    {"swiss_keyboard_apostrophe_short_group", kSwiss, "1'23", 0, ReadError::NotANumber},
    {"german_apostrophe_is_no_group", germanFormat(), "1'234", 0, ReadError::NotANumber},
    // The format's own decimal sign, where the program writes a typable one instead.
    {"arabic_own_decimal_sign", kArabic, "32\u066b4", 32, ReadError::None},
    {"arabic_own_decimal_sign_rounds", kArabic, "32\u066b6", 33, ReadError::None},
    {"arabic_point", kArabic, "32.6", 33, ReadError::None},
    {"arabic_grouped_own_decimal_sign", kArabic, "1\u066c234\u066b5", 1234, ReadError::None},
    {"arabic_two_decimal_signs", kArabic, "1\u066b2.3", 0, ReadError::NotANumber},
    // U+066B is a decimal sign in every notation: read as one wherever the format does not
    // group digits with it.
    {"arabic_decimal_sign_in_german", germanFormat(), "32\u066b6", 33, ReadError::None},
    {"arabic_decimal_sign_in_english", kEnglish, "2\u066b5", 2, ReadError::None},
    {"arabic_decimal_sign_after_groups", germanFormat(), "1.234\u066b5", 1234, ReadError::None},
    {"arabic_decimal_sign_and_comma", germanFormat(), "1,2\u066b3", 0, ReadError::NotANumber},
    {"arabic_decimal_sign_as_group_mark", NumberFormat{".", "\u066b"}, "1\u066b234", 1234,
     ReadError::None},
    {"arabic_decimal_sign_as_group_mark_no_decimal", NumberFormat{".", "\u066b"}, "2\u066b5", 0,
     ReadError::NotANumber},
    // Invisible characters at either end are blanks; inside a number they are not.
    {"right_to_left_mark_before", germanFormat(), "\u200f123", 123, ReadError::None},
    {"left_to_right_mark_after", germanFormat(), "123\u200e", 123, ReadError::None},
    {"arabic_letter_mark_around", kArabic, "\u061c32\u066b4\u061c", 32, ReadError::None},
    {"zero_width_space_and_word_joiner", germanFormat(), "\u200b\u2060-12,5\u2060", -12,
     ReadError::None},
    {"byte_order_mark_before", germanFormat(), "\ufeff42", 42, ReadError::None},
    {"no_break_space_after", germanFormat(), "42\u00a0", 42, ReadError::None},
    {"no_break_space_before", germanFormat(), "\u00a042", 42, ReadError::None},
    {"marks_and_blanks_mixed", germanFormat(), " \u200f\t42\u00a0\r\n", 42, ReadError::None},
    {"mark_inside", germanFormat(), "1\u200f23", 0, ReadError::NotANumber},
    {"mark_alone", germanFormat(), "\u200f", 0, ReadError::NotANumber},
    {"mark_after_sign", germanFormat(), "-\u200f5", 0, ReadError::NotANumber},
};

INSTANTIATE_TEST_SUITE_P(Pasted, TextToWhole, testing::ValuesIn(kPasteCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct PlatformCase {
    const char* name;
    const char* decimal;
    const char* group;
    const char* typable;
    // Empty by default, for a separator that is kept as it is and for one that is replaced without
    // being read any longer.
    const char* alsoRead = ""; // the platform's own separator, where the program writes another
};

class TypableFormat : public testing::TestWithParam<PlatformCase> {};

// The decimal separator the entry boxes let through and the program writes is one key.
TEST_P(TypableFormat, KeepsATypableSeparatorAndReplacesAnyOther)
{
    const auto& c = GetParam();
    // The grouping goes in only to show that it comes out untouched; which separator is chosen
    // does not depend on it in these cases.
    const NumberFormat format = conversion::typableFormat(c.decimal, c.group, "\3\2");
    EXPECT_EQ(format.decimalSeparator, c.typable) << "platform's separator " << c.decimal;
    EXPECT_EQ(format.platformDecimalSeparator, c.alsoRead) << "platform's separator " << c.decimal;
    EXPECT_EQ(format.groupSeparator, c.group);
    EXPECT_EQ(format.grouping, "\3\2");
}

// A separator that cannot serve is replaced by the point, or by the comma where the point already
// groups digits, so that the two never coincide. U+066B and the fullwidth comma are still read
// after being replaced. A blank, a minus, a digit, a letter, two characters or the group separator
// itself is not, since such a sign already has another meaning in a number or is no single sign.
const PlatformCase kPlatformCases[] = {
    {"comma", ",", ".", ","},
    {"point", ".", ",", "."},
    {"persian_slash", "/", ".", "/"},
    {"arabic_decimal_separator", "\u066b", "\u066c", ".", "\u066b"},
    {"arabic_decimal_separator_point_groups", "\u066b", ".", ",", "\u066b"},
    {"fullwidth_comma", "\uff0c", ".", ",", "\uff0c"},
    {"no_break_space", "\u00a0", ".", ","},
    {"minus_sign", "\u2212", ".", ","},
    {"same_as_the_group_separator", "\u066b", "\u066b", "."},
    {"two_characters", ",,", ".", ","},
    {"empty", "", "", "."},
    {"digit", "0", ",", "."},
    {"letter", "E", ".", ","},
    {"minus", "-", ",", "."},
    {"blank", " ", "", "."},
};

INSTANTIATE_TEST_SUITE_P(Platform, TypableFormat, testing::ValuesIn(kPlatformCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Rounding is half to even here too, but the result is a float, so the limits are those of single
// precision and not of 32-bit integers.
TEST(TextToRounded, RoundsThenStoresInSinglePrecision)
{
    const auto format = germanFormat();
    EXPECT_EQ(conversion::textToRounded("10016,5", format).value, 10016.0f);
    EXPECT_EQ(conversion::textToRounded("10359,5", format).value, 10360.0f);
    // 16777217 is 2^24 + 1, the first whole number that single precision cannot hold; it is stored
    // as its even neighbour.
    EXPECT_EQ(conversion::textToRounded("16777217", format).value, 16777216.0f);
    EXPECT_EQ(conversion::textToRounded("2,096296E+07", format).value, 20962960.0f);
    // Beyond the 32-bit range is fine as long as single precision holds it.
    EXPECT_EQ(conversion::textToRounded("1E+30", format).value, 1e30f);
    // The largest single-precision value is about 3.4E+38, so 1E+39 is out of range although a
    // double holds it.
    EXPECT_EQ(conversion::textToRounded("1E+39", format).error, ReadError::Overflow);
    EXPECT_EQ(conversion::textToRounded("1,,2", format).error, ReadError::NotANumber);
}

struct TextCase {
    const char* name;
    NumberFormat format;
    float value;
    const char* text;
};

class SingleToText : public testing::TestWithParam<TextCase> {};

TEST_P(SingleToText, WritesSevenSignificantDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ(conversion::singleToText(c.value, c.format), c.text);
}

const TextCase kTextCases[] = {
    {"zero", germanFormat(), 0.0f, "0"},
    {"negative_zero", germanFormat(), -0.0f, "0"},
    {"whole", germanFormat(), 170.0f, "170"},
    {"no_grouping", germanFormat(), 1274.0f, "1274"},
    {"single_nearest_169_8", germanFormat(), 169.8f, "169,8"},
    {"trailing_zeros_dropped", germanFormat(), 10016.502f, "10016,5"},
    {"seven_digits", germanFormat(), 11.886f, "11,886"},
    {"fraction_only", germanFormat(), 0.589f, "0,589"},
    {"small", germanFormat(), 0.0001234f, "0,0001234"},
    {"negative", germanFormat(), -8.49f, "-8,49"},
    {"largest_plain", germanFormat(), 9999999.0f, "9999999"},
    {"rounds_up_to_next_power", germanFormat(), 99999.997f, "100000"},
    {"exponent_from_ten_million", germanFormat(), 1e7f, "1E+07"},
    {"exponent_even_when_exact", germanFormat(), 12345678.0f, "1,234568E+07"},
    {"exponent_product", germanFormat(), 20962962.0f, "2,096296E+07"},
    {"exponent_billion", germanFormat(), 1e9f, "1E+09"},
    {"exponent_trailing_zeros", germanFormat(), 1.698e9f, "1,698E+09"},
    {"exponent_negative_value", germanFormat(), -5.89e8f, "-5,89E+08"},
    {"exponent_two_digits", germanFormat(), 3.4e38f, "3,4E+38"},
    {"english_point", kEnglish, 169.8f, "169.8"},
    {"english_exponent", kEnglish, 12345678.0f, "1.234568E+07"},
    {"english_no_grouping", kEnglish, 1274.0f, "1274"},
    {"french", kFrench, 1234.5f, "1234,5"},
};

INSTANTIATE_TEST_SUITE_P(Rules, SingleToText, testing::ValuesIn(kTextCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SingleToText, ReadsBackToTheSameSevenDigits)
{
    // What the program writes, it must read again: the second press relies on it.
    const auto format = germanFormat();
    // 3.4e38f is close to the largest float, so the cast below is tried near the end of its range
    // as well.
    for (const float value : {1e7f, 20962962.0f, 1.698e9f, 123.4567f, 3.4e38f}) {
        const std::string text = conversion::singleToText(value, format);
        const auto back = conversion::readNumber(text, format);
        // A text that cannot be read ends the test here, before its value is used.
        ASSERT_TRUE(back) << text;
        // The texts are compared and not the floats, because seven digits need not restore the
        // value: 20962962 is written "2,096296E+07" and read as 20962960, which is written the
        // same way again.
        EXPECT_EQ(conversion::singleToText(static_cast<float>(back.value), format), text);
    }
}

// The input is always in German notation; only its comma is exchanged for the format's decimal
// separator, so "136" stays as it is.
TEST(LocalNumberText, ReadsAsTheGermanValueInTheUserFormat)
{
    EXPECT_EQ(conversion::localNumberText("32,4", germanFormat()), "32,4");
    EXPECT_EQ(conversion::localNumberText("32,4", kEnglish), "32.4");
    EXPECT_EQ(conversion::localNumberText("136", kEnglish), "136");
    // The format's own decimal separator is written even if it is not typable: nothing here passes
    // through typableFormat.
    EXPECT_EQ(conversion::localNumberText("54,3", {"\u066b", "\u066c"}), "54\u066b3");
    // Read in the user's format, the rewritten text is the value the German text stands for.
    for (const NumberFormat& format : {germanFormat(), kEnglish, kFrench}) {
        const auto local =
            conversion::readNumber(conversion::localNumberText("40,1", format), format);
        ASSERT_TRUE(local) << format.decimalSeparator;
        // Exact equality is right for these floating-point values: both texts hold the same digits
        // and differ at most in the decimal sign, so they must give the same number.
        EXPECT_EQ(local.value, conversion::readNumber("40,1", germanFormat()).value);
    }
}

// The bounds of the whole-number range, as the warning names them.
struct GroupedCase {
    const char* name;
    NumberFormat format;
    // 64 bits wide, though the bounds named are those of 32 bits, so that a larger magnitude can
    // be tried as well.
    std::int64_t value;
    const char* text;
};

class GroupedWholeText : public testing::TestWithParam<GroupedCase> {};

TEST_P(GroupedWholeText, GroupsAsTheFormatGroups)
{
    const GroupedCase& c = GetParam();
    EXPECT_EQ(conversion::groupedWholeText(c.value, c.format), c.text);
}

// The groups are counted from the right, and the sign stands outside them: 2147483648 in sizes 3
// and 2 is cut into 648, 83, 74, 14 and 2. A number that just fills one group gets no separator,
// so 999 stays "999". A grouping that ends after three digits leaves the others together, as in
// "2147483,647". The smallest 64-bit value has a magnitude that does not fit the signed type, so
// code that simply negated it first would overflow.
const GroupedCase kGroupedCases[] = {
    {"german_smallest", germanFormat(), std::numeric_limits<std::int32_t>::min(), "-2.147.483.648"},
    {"german_largest", germanFormat(), std::numeric_limits<std::int32_t>::max(), "2.147.483.647"},
    {"english_smallest", kEnglish, std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
    {"french_narrow_space", kFrench, 2147483647, "2\u202f147\u202f483\u202f647"},
    {"indian_three_then_twos", testsupport::indianFormat(), -2147483648, "-2,14,74,83,648"},
    {"no_grouping", NumberFormat{".", "", ""}, -2147483648, "-2147483648"},
    {"grouping_ends", NumberFormat{".", ",", "\3\x7f"}, 2147483647, "2147483,647"},
    {"one_group_exactly", germanFormat(), 999, "999"},
    {"zero", germanFormat(), 0, "0"},
    {"most_negative_64_bits", germanFormat(), std::numeric_limits<std::int64_t>::min(),
     "-9.223.372.036.854.775.808"},
};

// The line names end up in the test names, so a new bound needs a name of its own within this
// table.
INSTANTIATE_TEST_SUITE_P(Bounds, GroupedWholeText, testing::ValuesIn(kGroupedCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
