#pragma once

// The program's own German texts that the toolkit writes, whichever toolkit it is built on.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace toolkit::common {

namespace detail {
// The characters of a text before its NUL: a string literal or what joined() made.
template <typename Text> struct TextLength;
template <std::size_t N> struct TextLength<char[N]> {
    static constexpr std::size_t value = N - 1;
};
template <std::size_t N> struct TextLength<std::array<char, N>> {
    static constexpr std::size_t value = N - 1;
};
} // namespace detail

// Texts joined at compile time, for places that may build nothing when they run (a signal
// handler): one array of their characters with a NUL behind them.
template <typename... Texts> constexpr auto joined(const Texts&... parts)
{
    std::array<char, (detail::TextLength<Texts>::value + ...) + 1> text{};
    auto at = text.begin();
    ((at = std::copy_n(std::data(parts), detail::TextLength<Texts>::value, at)), ...);
    return text;
}

// What joined() made, without its NUL.
template <std::size_t N> constexpr std::string_view textOf(const std::array<char, N>& text)
{
    return {text.data(), N - 1};
}

// The report of a failure that nothing expected. A crash names its kind between the two
// halves: "... aufgetreten (Busfehler). Das Programm wird beendet."
inline constexpr char kFailureHeading[] = "Laufzeitfehler";
inline constexpr auto kFailureCause =
    joined(kFailureHeading, ": Im Programm ist ein unerwarteter Fehler aufgetreten");
inline constexpr char kFailureEnd[] = ". Das Programm wird beendet.";
inline constexpr auto kFailureSentence = joined(kFailureCause, kFailureEnd);

// An entry box's edit menu, in the order it shows them; "&" marks the access key.
struct EditMenuEntries {
    std::string_view undo;
    std::string_view cut;
    std::string_view copy;
    std::string_view paste;
    std::string_view erase;
    std::string_view selectAll;
};
inline constexpr EditMenuEntries kEditMenu{
    "&Rückgängig", "&Ausschneiden", "&Kopieren", "&Einfügen", "&Löschen", "Alles &markieren",
};

} // namespace toolkit::common
