#include "toolkit/qt/application.h"

#include "resources/build_facts.h"
#include "toolkit/common/texts.h"
#include "toolkit/qt/font_warm_up.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_messages.h"
#include "toolkit/qt/window_system.h"
#include "toolkit/startup_guards/bus_check.h"
#include "toolkit/startup_guards/display_check.h"
#include "toolkit/startup_guards/lost_display.h"
#include "toolkit/startup_guards/process_setup.h"
#include "toolkit/startup_guards/runtime_folder.h"
#include "toolkit/startup_guards/say.h"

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
    guards::sayAndEnd("%s", common::kFailureSentence.data());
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

} // namespace

void reportFailuresOfOtherThreads()
{
    std::set_terminate(reportTermination);
}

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
    : QApplication(argc, argv), m_owner(owner)
{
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

    QString prompt = QString::fromUtf8(common::textOf(common::kFailureSentence));
    if (!detail.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + detail;
    showMessage(activeWindow(), prompt, applicationName(), MessageIcon::Critical);
    exit(toolkit::Application::kFailureExitCode);
}

} // namespace toolkit::qt

namespace toolkit {

// The start, step by step: each step needs what the steps before it have done, and none of
// them happens anywhere else.
Application::Native::Native(int& argc, char** argv, Application& owner)
{
    // 1. The process's settings, before any thread starts: room for the open files, one
    //    allocator arena and small thread stacks, the German report of a crash.
    guards::setUpProcess();
    // 2. Qt's words in German from now on, and held while its display plugin starts; no
    //    runtime folder for Qt to make. Both before Qt reads its environment.
    qt::QtMessages::install();
    guards::spareRuntimeFolder();
    // 3. The window system: where the Wayland compositor draws no title bars and the desktop
    //    has an X server too, the window opens there. It changes the environment that the
    //    display check reads.
    qt::chooseWindowSystem();
    // 4. A display that answers, or one German line and the end.
    if (!guards::displayAnswers())
        return;
    // 5. The buses that Qt would wait on: a silent one is named and hidden from Qt. This
    //    changes the environment, so it comes before any thread that reads it.
    guards::checkBuses();
    // 6. A failure on one of Qt's threads goes to the program's report.
    qt::reportFailuresOfOtherThreads();
    // 7. Fontconfig reads its configuration on a thread of its own while Qt connects to the
    //    display. The thread reads numbers in a locale of its own: Qt sets the process's
    //    meanwhile.
    m_fonts = std::make_unique<qt::FontWarmUp>();
    // 8. Qt's application object: its platform plugin, connected to the display. Without a
    //    screen the program ends here with a German line.
    m_application = std::make_unique<qt::Application>(argc, argv, owner);
    guards::requireScreen();
    // 9. The font list on the warm-up thread while Qt's accessibility bridge asks the session
    //    bus whether a screen reader runs: asked here, before the window, the window's first
    //    answer waits on no other program.
    m_fonts->readFontList();
#if QT_CONFIG(accessibility)
    QAccessible::isActive();
#endif
    m_fonts->finish();
    // 10. Qt has started: what it said meanwhile is passed on, and the window system chosen
    //     for it is not handed on to programs started from here.
    qt::QtMessages::platformStarted();
    qt::forgetWindowSystemChoice();
    // 11. The program's names, its fonts, Qt's German texts.
    qt::setUpApplication(*m_application);
}

// The end, in the start's reverse order.
Application::Native::~Native()
{
    m_application.reset();
    m_fonts.reset();
    guards::LostDisplay::close();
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
    if (!application) // without a display there is no window to say it in
        guards::sayAndEnd("%s: %.*s", common::kFailureHeading, static_cast<int>(detail.size()),
                          detail.data());
    application->reportUnhandledFailure(
        QString::fromLocal8Bit(detail.data(), static_cast<qsizetype>(detail.size())));
}

} // namespace toolkit
