#pragma once

#include <QByteArray>
#include <QtGlobal>

struct xcb_connection_t;

namespace toolkit::qt {

// Qt aborts with a report about reinstalling when it reaches no display. Make this before the
// application object and keep it while the program runs: where none of the displays that Qt
// would try (X11's DISPLAY, WAYLAND_DISPLAY, or those that QT_QPA_PLATFORM names) answers
// within a few seconds, it says so in one German line on stderr, naming the displays it tried
// and why each failed, and missing() is true; the program should then end with status 1.
// While it lives, an X server that goes away under Qt is reported in German too. It keeps Qt
// from making a runtime folder as well (see spareRuntimeFolder()).
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    Q_DISABLE_COPY_MOVE(DisplayCheck)

    bool missing() const noexcept { return m_missing; }
    // Call once Qt's application object is made. Where its platform plugin found no screen,
    // it says so in one German line and ends the program with status 1; else Qt's own words
    // while it started, held until now, are passed on.
    static void platformStarted();

private:
    struct Display {
        enum Kind { X11, Wayland } kind;
        QByteArray name;
        bool byDefault = false; // a name that Qt chooses, the variable being unset
    };
    enum class XAnswer { Answers, Refuses, Silent, NoScreen };

    static QByteArray named(const Display& display);
    XAnswer xServerAnswers(const QByteArray& display);

    xcb_connection_t* m_x11 = nullptr;
    bool m_missing = false;
    int m_missingScreen = 0; // where the X server lacks the screen that DISPLAY names
};

} // namespace toolkit::qt
