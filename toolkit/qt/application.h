#pragma once

#include "toolkit/qt/fonts.h"

#include "toolkit/application.h"

#include <QApplication>

#include <atomic>
#include <exception>

namespace toolkit::qt {

// The program's application object: has the toolkit's Application report a failure that
// escapes an event handler, or a thread's. Made by the start (toolkit::Application::Native),
// which sets up what Qt needs before it and the program's names and fonts after it.
class Application : public QApplication {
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

// Has a failure that ends one of Qt's threads (std::terminate) reported as the main thread's
// are, in the window; made before Qt starts any thread.
void reportFailuresOfOtherThreads();

// Everything the program sets up before its window: names, fonts (Wine's from the folder
// given), translation.
void setUpApplication(QCoreApplication& app, const QString& wineFonts = wineFontFolder());

} // namespace toolkit::qt
