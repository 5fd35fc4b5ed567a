// A failure that no handler expected is reported in German and ends the program: in an event
// handler, or with the argument "thread" on a thread of its own. With "crash" the program
// crashes, and check_crash_report.cmake reads its last words.
#include "toolkit/application.h"
#include "toolkit/qt/message_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

class Throwing : public QObject {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("kaputt");
        return QObject::event(event);
    }
};

constexpr int kDeadlineMs = 5000;
constexpr int kTimedOut = 3;

} // namespace

int main(int argc, char* argv[])
{
    toolkit::Application app(argc, argv);
    Throwing target;
    QString reported;
    toolkit::qt::watchMessageBoxes([&reported](QMessageBox& box) {
        reported = box.windowTitle() + QLatin1Char('|') + box.text();
        box.accept();
    });
    QTimer::singleShot(kDeadlineMs, qApp, [] {
        std::printf("expected a message box titled \"Ventarion\" and the program's end within "
                    "5 s\n");
        std::fflush(stdout);
        std::_Exit(kTimedOut);
    });
    const bool onAThread = argc > 1 && std::strcmp(argv[1], "thread") == 0;
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0)
        QTimer::singleShot(0, qApp, [] { std::raise(SIGSEGV); });
    else if (onAThread)
        QTimer::singleShot(
            0, qApp, [] { std::thread([] { throw std::runtime_error("kaputt"); }).detach(); });
    else
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    const int status = app.exec();

    std::printf("exit status %d, report: %s\n", status, qPrintable(reported));
    const bool ok = status == toolkit::Application::kFailureExitCode &&
                    reported.startsWith(QStringLiteral("Ventarion|Laufzeitfehler")) &&
                    reported.contains(QStringLiteral("kaputt"));
    return ok ? 0 : 1;
}
