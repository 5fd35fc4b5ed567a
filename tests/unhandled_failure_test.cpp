// A failure that no handler expected is reported in German and ends the program.
#include "application.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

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

} // namespace

int main(int argc, char* argv[])
{
    toolkit::Application app(argc, argv);
    Throwing target;
    QString reported;
    QTimer poll;
    // A message box runs an event loop of its own, in which this timer goes on firing; that is how
    // the box is read and closed while app.exec() is still waiting for it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reported = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        }
    });
    poll.start(10);
    // Only queued here: the throw comes when app.exec() delivers the event, not in main().
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    const int status = app.exec();

    std::printf("exit status %d, report: %s\n", status, qPrintable(reported));
    // If no box was ever seen, reported is still empty and the test fails.
    const bool ok = status == toolkit::Application::kFailureExitCode &&
                    reported.startsWith(QStringLiteral("Ventarion|Laufzeitfehler")) &&
                    reported.contains(QStringLiteral("kaputt"));
    return ok ? 0 : 1;
}
