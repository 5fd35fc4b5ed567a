#pragma once

#include <cstdint>

namespace conversion {

inline constexpr std::int16_t kDiscarded = 0;

// What an entry box lets through of a typed character: backspace, the comma and the digits
// pass unchanged; every other code becomes kDiscarded.
constexpr std::int16_t filterEntryKey(std::int16_t code) noexcept
{
    const bool passes = code == 8 || code == 44 || (code >= 48 && code <= 57);
    return passes ? code : kDiscarded;
}

} // namespace conversion
