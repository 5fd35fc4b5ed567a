#include "toolkit/regional_format.h"

#ifdef _WIN32
#include <QStringList>

#include <windows.h>
#else
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#endif

#include <climits>
#include <string>
#include <string_view>

namespace toolkit {

namespace {

#ifdef _WIN32

QString localeInfo(LCTYPE type)
{
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, LOCALE_NAME_MAX_LENGTH);
    return length > 0 ? QString::fromWCharArray(buffer, length - 1) : QString();
}

// Windows writes the grouping as "3;0" (threes throughout), "3;2;0" (three, then twos) or "3"
// (one group of three, then none): a final 0 repeats the size before it.
std::string localeconvGrouping(const QString& windowsGrouping)
{
    std::string grouping;
    const QStringList sizes = windowsGrouping.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i].toInt();
        if (size > 0 && size < CHAR_MAX) {
            grouping.push_back(static_cast<char>(size));
            continue;
        }
        if (size == 0 && i > 0 && i + 1 == sizes.size())
            return grouping; // the size before repeats
        break;               // no grouping from here on
    }
    if (!grouping.empty())
        grouping.push_back(static_cast<char>(CHAR_MAX));
    return grouping;
}

#else

// A separator in the locale's character set, as UTF-8.
QString fromLocaleCharset(const char* text, const char* charset)
{
    const std::string_view bytes(text);
    if (bytes.empty())
        return {};
    iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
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
    return QString::fromUtf8(out, outPointer - out);
}

#endif

} // namespace

#ifdef _WIN32

RegionalNumberFormat systemNumberFormat()
{
    return {localeInfo(LOCALE_SDECIMAL), localeInfo(LOCALE_STHOUSAND),
            localeconvGrouping(localeInfo(LOCALE_SGROUPING))};
}

#else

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
        // The separators are in the numeric locale's own character set.
#ifdef _NL_NUMERIC_CODESET
        const char* charset = nl_langinfo(_NL_NUMERIC_CODESET);
#else
        const char* charset = nl_langinfo(CODESET);
#endif
        format = {fromLocaleCharset(numeric->decimal_point, charset),
                  fromLocaleCharset(numeric->thousands_sep, charset), numeric->grouping};
    } else {
        format = {QStringLiteral("."), QString(), std::string()}; // the C locale's
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    return format;
}

#endif

} // namespace toolkit
