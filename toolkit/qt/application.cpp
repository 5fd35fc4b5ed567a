#include "toolkit/qt/application.h"

#include "resources/build_facts.h"
#include "toolkit/common/texts.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"

#include <QAccessible>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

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

constexpr int kReportDeadlineSeconds = 10;

// The report's last resort: one line on stderr, for a failure that no window can show.
[[noreturn]] void sayFailedAndEnd()
{
    static constexpr auto line = common::joined("ventarion: ", common::kFailureSentence, "\n");
    std::fputs(line.data(), stderr);
    std::_Exit(toolkit::Application::kFailureExitCode);
}

// A thread of Qt's that fails would end the program without a word; the failure goes to the
// program's report instead, which the main thread shows.
[[noreturn]] void reportTermination()
{
    const std::exception_ptr failure = std::current_exception();
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    if (app && QThread::currentThread() != app->thread()) {
        app->reportOnMainThread(failure);
        // Once the main thread shows the report, it ends the program when the report is
        // read; a main thread that does not come to it is waited for only so long.
        for (int second = 0; second < kReportDeadlineSeconds || app->isReporting(); ++second)
            QThread::sleep(1);
    }
    sayFailedAndEnd(); // nothing left to show a report with
}

// Settings that Qt reads when its application object is made; passes argc on.
int& beforeQt(int& argc)
{
    std::set_terminate(reportTermination);
    return argc;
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

Application::Application(int& argc, char** argv, toolkit::Application& owner)
    : QApplication(beforeQt(argc), argv), m_owner(owner)
{
    WindowSystemChoice::forget();
    readFontList();
#if QT_CONFIG(accessibility)
    // Qt's accessibility bridge asks the session bus whether a screen reader runs on the first
    // change of a text; asked here, before the window, the window's first answer waits on no
    // other program.
    QAccessible::isActive();
#endif
    finish();
    setUpApplication(*this);
}

void Application::reportOnMainThread(std::exception_ptr failure)
{
    // Handed to the event loop, whose handlers' failures are reported.
    QMetaObject::invokeMethod(
        this,
        [failure] {
            if (failure)
                std::rethrow_exception(failure);
            throw std::runtime_error("std::terminate");
        },
        Qt::QueuedConnection);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return m_owner.guarded([&] { return QApplication::notify(receiver, event); }, false);
}

void Application::reportUnhandledFailure(const QString& detail)
{
    // Failed again while reporting (out of memory, where the report cannot be drawn): nothing
    // left to trust, and the report may never have been seen.
    if (m_failed.exchange(true))
        sayFailedAndEnd();

    QString prompt = QString::fromUtf8(common::kFailureSentence.data());
    if (!detail.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + detail;
    showMessage(activeWindow(), prompt, applicationName(), MessageIcon::Critical);
    exit(toolkit::Application::kFailureExitCode);
}

} // namespace toolkit::qt

namespace toolkit {

Application::Native::Native(int& argc, char** argv, Application& owner)
{
    if (m_display.missing())
        return;
    m_buses.emplace();
    m_application = std::make_unique<qt::Application>(argc, argv, owner);
    qt::DisplayCheck::platformStarted();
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
        std::fprintf(stderr, "ventarion: %s: %.*s\n", common::kFailureHeading,
                     static_cast<int>(detail.size()), detail.data());
        std::_Exit(kFailureExitCode);
    }
    application->reportUnhandledFailure(
        QString::fromLocal8Bit(detail.data(), static_cast<qsizetype>(detail.size())));
}

} // namespace toolkit
