#pragma once

#include <cstdint>
#include <string_view>

namespace conversion {

inline constexpr std::int16_t kDiscarded = 0;
inline constexpr std::int16_t kComma = 44;

// The character code that types a regional decimal separator (a UTF-8 text): 44 for the
// comma, 46 for the point. A separator that is not one character of the basic plane cannot be
// typed as one code; the comma stands in for it.
constexpr std::int16_t separatorCode(std::string_view utf8) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    char32_t c = 0;
    if (utf8.size() == 1 && byte(0) < 0x80)
        c = byte(0);
    else if (utf8.size() == 2 && (byte(0) & 0xe0) == 0xc0 && (byte(1) & 0xc0) == 0x80)
        c = (char32_t{byte(0)} & 0x1f) << 6 | (char32_t{byte(1)} & 0x3f);
    else if (utf8.size() == 3 && (byte(0) & 0xf0) == 0xe0 && (byte(1) & 0xc0) == 0x80 &&
             (byte(2) & 0xc0) == 0x80)
        c = (char32_t{byte(0)} & 0x0f) << 12 | (char32_t{byte(1)} & 0x3f) << 6 |
            (char32_t{byte(2)} & 0x3f);
    if (c < 32 || (c >= '0' && c <= '9') || (c >= 0xd800 && c <= 0xdfff))
        return kComma;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(c));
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
