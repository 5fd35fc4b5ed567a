/*
 * Decides how much typed text a box still takes. The room is counted in UTF-16 units and spent on
 * a whole string at once or unit by unit. The filter remembers between calls what became of a
 * pair's first half, so it must see the units in order.
 */
#include "toolkit/common/typing.h"

#include <algorithm>
#include <limits>

namespace toolkit::common {

int roomForTyping(std::size_t length, std::size_t selected, int limit) noexcept
{
    if (limit <= 0)
        return std::numeric_limits<int>::max();
    // Capping the selection keeps the unsigned difference from wrapping. With length 10, 4
    // selected and limit 8, 6 units stay and the room is 2.
    const std::size_t kept = length - std::min(selected, length);
    const auto max = static_cast<std::size_t>(limit);
    return kept >= max ? 0 : static_cast<int>(max - kept);
}

std::u16string_view typedThatFits(std::u16string_view typed, int room) noexcept
{
    if (room <= 0)
        return typed.substr(0, 0);
    std::size_t end = std::min(typed.size(), static_cast<std::size_t>(room));
    if (end < typed.size() && end > 0 && isHighSurrogate(typed[end - 1]) &&
        isLowSurrogate(typed[end]))
        --end;
    return typed.substr(0, end);
}

std::optional<char16_t> TypingFilter::pass(char16_t unit, const KeyPress& keyPress, int room)
{
    if (isLowSurrogate(unit) && m_secondHalf != SecondHalf::None) {
        // The room was asked for both halves at the first.
        const bool follows = m_secondHalf == SecondHalf::Follows;
        m_secondHalf = SecondHalf::None;
        return follows ? std::optional<char16_t>(unit) : std::nullopt;
    }
    m_secondHalf = SecondHalf::None;
    const bool pair = isHighSurrogate(unit);
    auto code = static_cast<std::int16_t>(unit);
    if (keyPress)
        keyPress(code);
    const auto handled = static_cast<char16_t>(static_cast<std::uint16_t>(code));
    const bool whole = pair && handled == unit;
    // Two units are needed only if the handler left the first half unchanged; a replacement stands
    // alone.
    const int needs = isControlCharacter(handled) ? 0 : whole ? 2 : 1;
    if (code == 0 || room < needs) {
        // Remembered so that the second half does not enter the box on its own.
        if (pair)
            m_secondHalf = SecondHalf::Dropped;
        return std::nullopt;
    }
    if (pair)
        m_secondHalf = whole ? SecondHalf::Follows : SecondHalf::Dropped;
    return handled;
}

} // namespace toolkit::common
