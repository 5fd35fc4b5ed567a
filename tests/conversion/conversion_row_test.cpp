/*
 * Tests convertRow, which turns one row's entry box into its result box. Fake text boxes take the
 * place of the window's and record what is written to them, so a test can see the product before
 * its rounded form replaces it. One table holds entries that convert, each pressed twice, and
 * another holds entries that cannot be read. The working values belong to the caller and outlive a
 * call, so the tests also look at what a conversion leaves there and at what a failed one must not
 * touch.
 */
#include "conversion/conversion_row.h"
#include "tests/support/conversion_support.h"

#include <gtest/gtest.h>

#include <string>

using conversion::germanFormat;
using conversion::kCfmToCubicMetresPerHour;
using conversion::kCubicMetresPerHourToCfm;
using conversion::ReadError;

namespace {

using Box = testsupport::FakeTextBox;

struct RowCase {
    const char* name;
    double factor;
    const char* typed;
    const char* productAsWritten; // the result box after its first write
    const char* entryAtEnd;
    const char* resultAtEnd;
};

class ConvertRow : public testing::TestWithParam<RowCase> {};

TEST_P(ConvertRow, WritesProductThenRoundsBothBoxes)
{
    const auto& c = GetParam();
    Box entry(c.typed);
    Box result;
    conversion::WorkingValues values;

    ASSERT_EQ(conversion::convertRow(entry, result, c.factor, germanFormat(), values),
              ReadError::None);
    // The two writes are the product and then its rounded form: for "100" first "169,8", then
    // "170".
    ASSERT_EQ(result.writes(), 2);
    EXPECT_EQ(result.firstWrite(), c.productAsWritten);
    EXPECT_EQ(entry.text(), c.entryAtEnd);
    EXPECT_EQ(result.text(), c.resultAtEnd);

    // A second press leaves both boxes as they are.
    ASSERT_EQ(conversion::convertRow(entry, result, c.factor, germanFormat(), values),
              ReadError::None);
    // The second press reads the rewritten entry: "1,234568E+07" is now 12345680 rather than
    // 12345678, yet the product still shows as "2,096296E+07".
    EXPECT_EQ(entry.text(), c.entryAtEnd);
    EXPECT_EQ(result.text(), c.resultAtEnd);
}

constexpr double kCfm = kCfmToCubicMetresPerHour;
constexpr double kKubik = kCubicMetresPerHourToCfm;

// The entry is rounded to a whole number, half to even, before it is multiplied: "2,5" gives 2,
// and 2 * 1.698 = 3.396. The result is rounded from its seven-digit text, not from the product:
// 5899 * 1.698 = 10016.502 is written "10016,5", a tie that goes to 10016, where the product
// itself would round to 10017. An empty entry counts as zero.
const RowCase kRowCases[] = {
    {"cfm_empty", kCfm, "", "0", "0", "0"},
    {"cfm_100", kCfm, "100", "169,8", "100", "170"},
    {"kubik_100", kKubik, "100", "58,9", "100", "59"},
    {"cfm_007", kCfm, "007", "11,886", "7", "12"},
    {"cfm_250", kCfm, "250", "424,5", "250", "424"},
    {"cfm_750", kCfm, "750", "1273,5", "750", "1274"},
    {"kubik_500", kKubik, "500", "294,5", "500", "294"},
    {"kubik_1500", kKubik, "1500", "883,5", "1500", "884"},
    {"cfm_2_5", kCfm, "2,5", "3,396", "2", "3"},
    {"cfm_3_5", kCfm, "3,5", "6,792", "4", "7"},
    {"cfm_32_6", kCfm, "32,6", "56,034", "33", "56"},
    {"cfm_5899", kCfm, "5899", "10016,5", "5899", "10016"},
    {"cfm_6101", kCfm, "6101", "10359,5", "6101", "10360"},
    {"cfm_12345678", kCfm, "12345678", "2,096296E+07", "1,234568E+07", "2,096296E+07"},
    {"cfm_999999999", kCfm, "999999999", "1,698E+09", "1E+09", "1,698E+09"},
    {"kubik_999999999", kKubik, "999999999", "5,89E+08", "1E+09", "5,89E+08"},
    {"entry_across_power_of_ten", kCfm, "9999999,5", "1,698E+07", "1E+07", "1,698E+07"},
};

INSTANTIATE_TEST_SUITE_P(Table, ConvertRow, testing::ValuesIn(kRowCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ConvertRow, KeepsItsWorkingValues)
{
    Box entry("5899");
    Box result;
    conversion::WorkingValues values;
    conversion::convertRow(entry, result, kCfm, germanFormat(), values);
    EXPECT_EQ(values.lngEingabe, 5899);
    // The product is kept in single precision with the digits that its text "10016,5" drops.
    EXPECT_EQ(values.sngErgebnis, 10016.502f);
    EXPECT_EQ(values.sngGerundet, 10016.0f);
}

struct FailureCase {
    const char* name;
    const char* typed;
    ReadError error;
    const char* entryAfter;
};

class ConvertRowFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ConvertRowFailure, StopsBeforeWritingTheResult)
{
    const auto& c = GetParam();
    Box entry(c.typed);
    Box result("170");
    // An earlier conversion, 41 * 1.698 = 69.618, whose entry and product the failing one has to
    // leave alone.
    conversion::WorkingValues values{41, 69.618f, 70.0f};

    EXPECT_EQ(conversion::convertRow(entry, result, kCfm, germanFormat(), values), c.error);
    EXPECT_EQ(entry.text(), c.entryAfter);
    EXPECT_EQ(result.text(), "170");
    EXPECT_EQ(result.writes(), 0);
    EXPECT_EQ(values.lngEingabe, 41);
    EXPECT_EQ(values.sngErgebnis, 69.618f);
}

// "2147483648" is one more than 32 signed bits hold. "1E+0912" is "12" typed behind a written
// "1E+09", which makes the exponent 912.
const FailureCase kFailureCases[] = {
    {"lone_comma", ",", ReadError::NotANumber, ","},
    {"two_commas", "1,,2", ReadError::NotANumber, "1,,2"},
    {"pasted_words", "zwölf", ReadError::NotANumber, "zwölf"},
    {"beyond_32_bits", "2147483648", ReadError::Overflow, "2147483648"},
    {"typed_behind_exponent", "1E+0912", ReadError::Overflow, "1E+0912"},
};

INSTANTIATE_TEST_SUITE_P(Failures, ConvertRowFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ConvertRow, RecoversAfterAFailure)
{
    Box entry(",");
    Box result;
    conversion::WorkingValues values;
    ASSERT_EQ(conversion::convertRow(entry, result, kCfm, germanFormat(), values),
              ReadError::NotANumber);
    entry.type("100");
    ASSERT_EQ(conversion::convertRow(entry, result, kCfm, germanFormat(), values), ReadError::None);
    EXPECT_EQ(result.text(), "170");
}

TEST(ConvertRow, EnglishFormatWritesPoints)
{
    Box entry("5899");
    Box result;
    conversion::WorkingValues values;
    conversion::convertRow(entry, result, kCfm, testsupport::englishFormat(), values);
    EXPECT_EQ(result.firstWrite(), "10016.5");
    EXPECT_EQ(result.text(), "10016");
}

} // namespace
