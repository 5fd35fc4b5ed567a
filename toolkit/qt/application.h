#pragma once

#include "toolkit/qt/font_warm_up.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/window_system.h"

#include "toolkit/application.h"

#include <QApplication>

#include <atomic>
#include <exception>

namespace toolkit::qt {

// The program's application object: names the program for the platform, provides its fonts,
// and has the toolkit's Application report a failure that escapes an event handler. The
// fonts' warm-up is the first base, so that it starts before Qt does; the window system is
// chosen next.
class Application : private FontWarmUp, private WindowSystemChoice, public QApplication {
public:
    Application(int& argc, char** argv, toolkit::Application& owner);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the report of a failure that no handler expected and ends the program.
    void reportUnhandledFailure(const QString& detail);
    // The same for a failure caught on another thread (or none: a thread ended without
    // one), from the event loop; callable from any thread.
    void reportOnMainThread(std::exception_ptr failure);
    bool isReporting() const noexcept { return m_failed; }

private:
    toolkit::Application& m_owner;
    std::atomic<bool> m_failed = false;
};

// Everything the program sets up before its window: names, fonts (Wine's from the folder
// given), translation.
void setUpApplication(QCoreApplication& app, const QString& wineFonts = wineFontFolder());

} // namespace toolkit::qt
