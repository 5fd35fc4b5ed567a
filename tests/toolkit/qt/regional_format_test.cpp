// The user's number format as the C library has it, where the numeric settings and the
// character set of LC_CTYPE differ: the separators are in the numeric settings' own
// character set. Needs the settings generated under LOCPATH (see unix_tests.cmake).
#include "toolkit/regional_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

struct Case {
    const char* numeric; // LC_NUMERIC
    const char* ctype;   // LC_CTYPE, set for the process as Qt 6.8 sets it
    const char* decimal;
    const char* group;
};

// The no-break space is a0 in Latin-1, where read as UTF-8 it is no character at all; in
// UTF-8, nb_NO groups with the narrow one, which Latin-1 does not have.
const Case kCases[] = {
    {"nb_NO.ISO-8859-1", "en_US.UTF-8", ",", "\u00a0"},
    {"nb_NO.ISO-8859-1", "C.UTF-8", ",", "\u00a0"},
    {"nb_NO.UTF-8", "nb_NO.ISO-8859-1", ",", "\u202f"},
    {"de_DE.UTF-8", "nb_NO.ISO-8859-1", ",", "."},
};

std::string hex(const std::string& text)
{
    std::string out;
    static const char digits[] = "0123456789abcdef";
    for (const unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

TEST(RegionalFormat, SeparatorsAreReadInTheNumericCharacterSet)
{
    ASSERT_NE(std::getenv("LOCPATH"), nullptr) << "expected LOCPATH naming the test's settings";
    unsetenv("LC_ALL");
    unsetenv("LANG");
    for (const Case& c : kCases) {
        setenv("LC_NUMERIC", c.numeric, 1);
        setenv("LC_CTYPE", c.ctype, 1);
        ASSERT_NE(std::setlocale(LC_CTYPE, ""), nullptr) << c.ctype << " is not generated";
        const toolkit::RegionalNumberFormat format = toolkit::systemNumberFormat();
        EXPECT_EQ(format.decimalSeparator, c.decimal) << c.numeric << " under LC_CTYPE " << c.ctype
                                                      << ": saw " << hex(format.decimalSeparator);
        EXPECT_EQ(format.groupSeparator, c.group)
            << c.numeric << " under LC_CTYPE " << c.ctype << ": expected " << hex(c.group) << "saw "
            << hex(format.groupSeparator);
        std::setlocale(LC_CTYPE, "C");
    }
}

} // namespace
