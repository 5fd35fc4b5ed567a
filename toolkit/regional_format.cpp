#include "toolkit/regional_format.h"

#ifdef _WIN32
#include <QStringList>

#include <windows.h>
#else
#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

#include <climits>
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

// The locale name that LC_NUMERIC takes from the environment, as setlocale(LC_NUMERIC, "")
// chooses it.
const char* numericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name && *name)
            return name;
    }
    return "C";
}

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
    // The same settings that setlocale(LC_NUMERIC, "") would make the process's, read through a
    // locale object of its own: the process's C locale, which Qt sets from the environment at
    // start, stays as it is for everything else. The separators are in the character set of
    // that locale's name, so its LC_CTYPE comes from the same name.
    const char* name = numericLocaleName();
    locale_t numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0))
        numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    const char* charset = nl_langinfo_l(CODESET, numeric);
    RegionalNumberFormat format{fromLocaleCharset(nl_langinfo_l(RADIXCHAR, numeric), charset),
                                fromLocaleCharset(nl_langinfo_l(THOUSEP, numeric), charset),
                                nl_langinfo_l(GROUPING, numeric)};
    freelocale(numeric);
    return format;
}

#endif

} // namespace toolkit
