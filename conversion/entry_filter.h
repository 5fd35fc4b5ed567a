#pragma once

#include <cstdint>
#include <string_view>

namespace conversion {

inline constexpr std::int16_t kDiscarded = 0;
inline constexpr std::int16_t kComma = 44;

// The character code that types a decimal separator: 44 for the comma, 46 for the point. The
// program's formats always hold one ASCII character there (typableFormat); anything else
// falls back to the comma.
constexpr std::int16_t separatorCode(std::string_view separator) noexcept
{
    if (separator.size() != 1)
        return kComma;
    const auto c = static_cast<unsigned char>(separator.front());
    if (c < 32 || c >= 127 || (c >= '0' && c <= '9'))
        return kComma;
    return static_cast<std::int16_t>(c);
}

// What an entry box lets through of a typed character: backspace, the digits and the user's
// decimal separator (its code from separatorCode) pass unchanged; every other code, the group
// separator among them, becomes kDiscarded. In German settings that is the comma.
constexpr std::int16_t filterEntryKey(std::int16_t code, std::int16_t decimalSeparator) noexcept
{
    const bool passes = code == 8 || code == decimalSeparator || (code >= 48 && code <= 57);
    return passes ? code : kDiscarded;
}

} // namespace conversion
