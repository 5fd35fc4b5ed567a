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

// What the start says on stderr before the program ends (or, for a bus, goes on without it),
// behind "ventarion: ", as formats for printf.
inline constexpr char kNoDisplay[] = "Keine Anzeige erreichbar: %s";
// The reason kNoDisplay gives: the displays tried, each named, and why each failed; several
// failures are joined by kDisplayFailuresJoined and end with a full stop.
inline constexpr char kNoDisplayNamed[] =
    "weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt.";
inline constexpr char kX11Display[] = "die X11-Anzeige %s (DISPLAY)";
inline constexpr char kWaylandDisplay[] = "die Wayland-Anzeige %s (WAYLAND_DISPLAY)";
inline constexpr char kWaylandDisplayByDefault[] = "die Wayland-Anzeige %s";
inline constexpr char kX11DisplayUnset[] = "DISPLAY (X11) ist nicht gesetzt";
inline constexpr char kDisplaySilent[] = "%s antwortet nicht";
inline constexpr char kDisplayRefuses[] = "%s verweigert den Zugang";
inline constexpr char kDisplayLacksScreen[] = "%s hat keinen Bildschirm %d";
inline constexpr char kNeitherDisplayAnswers[] = "weder %s noch %s antwortet.";
inline constexpr char kDisplayFailuresJoined[] = ", und ";
inline constexpr char kNoScreen[] =
    "Keine Anzeige erreichbar: das Anzeigemodul „%s“ findet keinen Bildschirm.";
inline constexpr char kLostDisplay[] =
    "Die Verbindung zur X11-Anzeige %s (DISPLAY) ist abgebrochen; das Programm wird beendet.";
inline constexpr char kPluginUnderLimit[] =
    "Qt kann das Anzeigemodul „%s“ nicht laden; vermutlich reicht der Speicher nicht: der "
    "Adressraum ist auf %llu KiB begrenzt (ulimit -v).";
inline constexpr char kPluginMissing[] =
    "Qt kann das Anzeigemodul „%s“ nicht laden; die Qt-Installation ist unvollständig, oder "
    "QT_QPA_PLATFORM nennt ein unbekanntes Modul.";
inline constexpr char kNoThreadUnderLimit[] =
    "Qt kann beim Start keinen Thread starten; vermutlich reicht der Speicher nicht: der "
    "Adressraum ist auf %llu KiB begrenzt (ulimit -v).";
inline constexpr char kNoThread[] =
    "Qt kann beim Start keinen Thread starten; das Programm wird beendet.";
inline constexpr char kSessionBus[] = "Sitzungsbus";
inline constexpr char kAccessibilityBus[] = "Bus der Bedienungshilfen";
inline constexpr char kSilentBus[] =
    "Der %s (%s) antwortet nicht; das Programm läuft ohne ihn, für Bildschirmleser nicht "
    "erreichbar.";
inline constexpr char kTooFewFiles[] =
    "Das Programm braucht mindestens %llu offene Dateien, erlaubt sind nur %llu (ulimit -n).";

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
