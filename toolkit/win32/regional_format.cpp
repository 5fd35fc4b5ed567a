#include "toolkit/regional_format.h"

#include "toolkit/win32/native.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

namespace toolkit {

namespace {

std::wstring localeInfo(LCTYPE type)
{
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, LOCALE_NAME_MAX_LENGTH);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length - 1)) : std::wstring();
}

// Windows writes the grouping as "3;0" (threes throughout), "3;2;0" (three, then twos) or "3"
// (one group of three, then none): a final 0 repeats the size before it.
std::string localeconvGrouping(const std::wstring& windowsGrouping)
{
    std::vector<int> sizes;
    std::size_t start = 0;
    while (start <= windowsGrouping.size()) {
        const std::size_t end = std::min(windowsGrouping.find(L';', start), windowsGrouping.size());
        sizes.push_back(static_cast<int>(
            std::wcstol(windowsGrouping.substr(start, end - start).c_str(), nullptr, 10)));
        start = end + 1;
    }
    std::string grouping;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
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

} // namespace

RegionalNumberFormat systemNumberFormat()
{
    return {win32::utf8(localeInfo(LOCALE_SDECIMAL)), win32::utf8(localeInfo(LOCALE_STHOUSAND)),
            localeconvGrouping(localeInfo(LOCALE_SGROUPING))};
}

} // namespace toolkit
