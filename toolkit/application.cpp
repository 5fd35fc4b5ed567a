/*
 * Names the program and provides its font as the Qt application object is built, then guards event
 * delivery. An exception that leaves a handler is caught in notify, reported in a message and
 * turned into a failure exit code.
 */
#include "application.h"

#include "fonts.h"
#include "message_box.h"

#include <cstdlib>
#include <exception>

namespace toolkit {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral(VENTARION_NAME));
    QCoreApplication::setOrganizationName(QStringLiteral(VENTARION_COMPANY));
    QCoreApplication::setApplicationVersion(QStringLiteral(VENTARION_VERSION_TEXT));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    nameApplication();
    provideTahoma();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportUnhandledFailure(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        reportUnhandledFailure(QString());
    }
    return false;
}

void Application::reportUnhandledFailure(const QString& detail)
{
    if (m_failed)
        std::_Exit(kFailureExitCode); // failed again while reporting: nothing left to trust
    // Set before the message is shown, so a failure raised while showing it takes the immediate
    // exit above.
    m_failed = true;

    QString prompt = QStringLiteral("Laufzeitfehler: Im Programm ist ein unerwarteter Fehler "
                                    "aufgetreten. Das Programm wird beendet.");
    if (!detail.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + detail;
    showMessage(activeWindow(), prompt, applicationName(), MessageIcon::Critical);
    // Only asks the event loop to stop; control still returns to the caller.
    exit(kFailureExitCode);
}

} // namespace toolkit
