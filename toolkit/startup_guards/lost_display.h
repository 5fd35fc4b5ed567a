#pragma once

#include <QByteArray>

struct xcb_connection_t;

namespace toolkit::guards {

// The X server that the program uses, watched through a connection of the program's own that
// nothing else reads: Qt ends the program with an English line when the server goes away
// under it, and this says it in German instead.
class LostDisplay {
public:
    // Keeps the connection (the display check's first one) while the program runs.
    static void watch(xcb_connection_t* connection, const QByteArray& display) noexcept;
    // Closes the kept connection; called once Qt's own is closed.
    static void close() noexcept;

    // Whether the server has gone away: the kept connection then has its end to be read.
    static bool gone() noexcept;
    // Says which display was lost and ends the program.
    [[noreturn]] static void report() noexcept;
};

} // namespace toolkit::guards
