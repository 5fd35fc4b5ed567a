#include "toolkit/regional_format.h"

#include <clocale>
#include <iconv.h>
#include <langinfo.h>

#include <string>
#include <string_view>

namespace toolkit {

namespace {

// Latin-1 as UTF-8: each byte is the code point of the same value.
std::string fromLatin1(std::string_view bytes)
{
    std::string utf8;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            utf8.push_back(byte);
        } else {
            utf8.push_back(static_cast<char>(0xc0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return utf8;
}

// A separator in the locale's character set, as UTF-8.
std::string fromLocaleCharset(const char* text, const char* charset)
{
    const std::string_view bytes(text);
    if (bytes.empty())
        return {};
    iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return fromLatin1(bytes);
    std::string in(bytes);
    char out[64] = {};
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out;
    std::size_t outLeft = sizeof out - 1;
    const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0)
        return {};
    return std::string(out, static_cast<std::size_t>(outPointer - out));
}

const char* numericCharset()
{
    // The separators are in the numeric locale's own character set, which LC_CTYPE need not
    // share (Qt 6.8 switches LC_CTYPE to UTF-8). glibc names it by an enum constant, not a
    // macro, so the C library itself is what tells whether it is there.
#ifdef __GLIBC__
    return nl_langinfo(_NL_NUMERIC_CODESET);
#else
    return nl_langinfo(CODESET);
#endif
}

} // namespace

RegionalNumberFormat systemNumberFormat()
{
    // The C library's LC_NUMERIC as the environment chooses it, read with the process's
    // numeric locale set to it for the moment and then put back as it was: nothing else in
    // the program, Qt included, sees a change. (A locale object of its own, newlocale(), would
    // leave the process's locale alone, but glibc leaks its search path where LOCPATH is set.)
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    RegionalNumberFormat format;
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* numeric = std::localeconv();
        const char* charset = numericCharset();
        format = {fromLocaleCharset(numeric->decimal_point, charset),
                  fromLocaleCharset(numeric->thousands_sep, charset), numeric->grouping};
    } else {
        format = {".", "", ""}; // the C locale's
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    return format;
}

} // namespace toolkit
