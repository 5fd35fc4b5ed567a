#pragma once

// The typing limit of a text box and the characters outside the basic plane, which arrive as
// two UTF-16 units (a surrogate pair) but are one character to the user.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace toolkit::common {

constexpr bool isHighSurrogate(char16_t unit) noexcept
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

constexpr bool isLowSurrogate(char16_t unit) noexcept
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

// The code that Strg+Backspace types, as a text box hands it to its key-press handler.
inline constexpr char16_t kCtrlBackspace = 127;

// Whether a code stands for an editing key or a Strg shortcut rather than a character: the
// control characters below 32 and Strg+Backspace's 127. They take no room in a box.
constexpr bool isControlCharacter(char16_t unit) noexcept
{
    return unit < 32 || unit == kCtrlBackspace;
}

// The UTF-16 units that typing may still add to a box of `length` units with `selected` of
// them selected: its limit less the text that stays beside the selection, which typing
// replaces. A limit of 0 or less is none. A text that the program wrote beyond the limit
// leaves no room, never less.
int roomForTyping(std::size_t length, std::size_t selected, int limit) noexcept;

// The longest start of a typed text that the room takes, cut only between characters: a
// surrogate pair goes in whole or not at all.
std::u16string_view typedThatFits(std::u16string_view typed, int room) noexcept;

// Typing on its way into a box, one UTF-16 unit after the other, through the box's key-press
// handler. Each character meets the handler once, one outside the basic plane by its first
// half; its second half goes where the first went. What the handler turns a character into
// stands for all of it; a character it sets to 0 is dropped. A character other than a
// control character (isControlCharacter) goes in only where the room takes all of it.
class TypingFilter {
public:
    using KeyPress = std::function<void(std::int16_t& keyAscii)>;

    // The unit that goes into the box for this one, if any; `room` as roomForTyping says.
    std::optional<char16_t> pass(char16_t unit, const KeyPress& keyPress, int room);

private:
    enum class SecondHalf { None, Follows, Dropped };
    SecondHalf m_secondHalf = SecondHalf::None;
};

} // namespace toolkit::common
