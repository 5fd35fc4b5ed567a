#pragma once

#include "toolkit/fonts.h"

#include <QApplication>

#include <atomic>
#include <exception>

namespace toolkit {

// The program's application object: names the program for the platform, provides its fonts,
// and ends the program with a German report when a handler fails unexpectedly.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Returns what body returns. A failure that escapes it is reported, the program is told
    // to end, and onFailure is returned instead.
    template <typename Body>
    auto guarded(Body&& body, decltype(body()) onFailure) -> decltype(body())
    {
        try {
            return body();
        } catch (const std::exception& failure) {
            reportUnhandledFailure(QString::fromLocal8Bit(failure.what()));
        } catch (...) {
            reportUnhandledFailure(QString());
        }
        return onFailure;
    }

    // Shows the report of a failure that no handler expected and ends the program.
    void reportUnhandledFailure(const QString& detail);
    // The same for a failure caught on another thread (or none: a thread ended without
    // one), from the event loop; callable from any thread.
    void reportOnMainThread(std::exception_ptr failure);
    bool isReporting() const noexcept { return m_failed; }

    static constexpr int kFailureExitCode = 1;

private:
    std::atomic<bool> m_failed = false;
};

// Everything the program sets up before its window: names, fonts (Wine's from the folder
// given), translation.
void setUpApplication(QCoreApplication& app, const QString& wineFonts = wineFontFolder());

} // namespace toolkit
