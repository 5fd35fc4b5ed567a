#pragma once

#include <QtGlobal>

class QByteArray;
struct xcb_connection_t;

namespace toolkit::qt {

// Qt aborts with a report about reinstalling when it reaches no display. Make this before the
// application object and keep it while the program runs: where QT_QPA_PLATFORM leaves the
// choice to Qt and neither X11's DISPLAY nor WAYLAND_DISPLAY names a display that answers, it
// says so in one German line on stderr, naming the displays it tried, and missing() is true;
// the program should then end with status 1.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    Q_DISABLE_COPY_MOVE(DisplayCheck)

    bool missing() const noexcept { return m_missing; }

private:
    bool xServerAnswers(const QByteArray& display);

    xcb_connection_t* m_x11 = nullptr;
    bool m_missing = false;
};

} // namespace toolkit::qt
