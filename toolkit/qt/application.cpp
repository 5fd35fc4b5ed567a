#include "toolkit/qt/application.h"

#include "toolkit/qt/fonts.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"

#include <QAccessible>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace toolkit::qt {

namespace {

// Application name, organisation and version as the platform and Qt's dialogs show them.
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral(VENTARION_NAME));
    QCoreApplication::setOrganizationName(QStringLiteral(VENTARION_COMPANY));
    QCoreApplication::setApplicationVersion(QStringLiteral(VENTARION_VERSION_TEXT));
    // Lets Wayland compositors match the window with the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VENTARION_APP_ID));
}

// Qt's own texts (context menus, dialog buttons) in German, whatever the system language.
void installGermanTranslation(QCoreApplication& app)
{
    // Built into the program, so it does not depend on the translations being installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/i18n/qtbase_de.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void setUpApplication(QCoreApplication& app, const QString& wineFonts)
{
    // The menu bar belongs in the window. This also spares the start the D-Bus round trip
    // that looks for a desktop-wide menu.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    nameApplication();
    provideTahoma(wineFonts);
    installGermanTranslation(app);
}

// WarmUp is the first base, so its work starts before Qt's.
Application::Application(int& argc, char** argv, toolkit::Application& owner)
    : WarmUp(), QApplication(argc, argv), m_owner(owner)
{
    // Qt lists the fonts on the first use of one, and its accessibility bridge asks the
    // session bus whether a screen reader runs on the first change of a text. Neither needs
    // the other, so they overlap here.
    readFontDatabase();
#if QT_CONFIG(accessibility)
    QAccessible::isActive();
#endif
    WarmUp::wait();
    setUpApplication(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return m_owner.guarded([&] { return QApplication::notify(receiver, event); }, false);
}

void Application::reportUnhandledFailure(const QString& detail)
{
    if (m_failed)
        std::_Exit(toolkit::Application::kFailureExitCode); // failed again while reporting: nothing
                                                            // left to trust
    m_failed = true;

    QString prompt = QStringLiteral("Laufzeitfehler: Im Programm ist ein unerwarteter Fehler "
                                    "aufgetreten. Das Programm wird beendet.");
    if (!detail.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + detail;
    showMessage(activeWindow(), prompt, applicationName(), MessageIcon::Critical);
    exit(toolkit::Application::kFailureExitCode);
}

} // namespace toolkit::qt

namespace toolkit {

Application::Native::Native(int& argc, char** argv, Application& owner)
{
    if (!m_display.missing())
        m_application = std::make_unique<qt::Application>(argc, argv, owner);
}

Application::Application(int& argc, char** argv)
    : m_native(std::make_unique<Native>(argc, argv, *this))
{
}

Application::~Application() = default;

bool Application::started() const noexcept
{
    return m_native->application() != nullptr;
}

int Application::exec()
{
    return QApplication::exec();
}

void Application::reportUnhandledFailure(std::string_view detail)
{
    qt::Application* application = m_native->application();
    if (!application) {
        // Without a display there is no window to say it in.
        std::fprintf(stderr, "ventarion: Laufzeitfehler: %.*s\n", static_cast<int>(detail.size()),
                     detail.data());
        std::_Exit(kFailureExitCode);
    }
    application->reportUnhandledFailure(
        QString::fromLocal8Bit(detail.data(), static_cast<qsizetype>(detail.size())));
}

} // namespace toolkit
