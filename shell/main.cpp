#include "application.h"
#include "display.h"
#include "frm_main.h"
#include "regional_format.h"

#include <QIcon>

#include <exception>

int main(int argc, char* argv[])
{
    if (toolkit::reportMissingDisplay())
        return toolkit::Application::kFailureExitCode;
    toolkit::Application app(argc, argv);
    try {
        shell::frmMain window(toolkit::systemNumberFormat());
        // The message boxes show the window's icon too.
        QApplication::setWindowIcon(window.windowIcon());
        window.show();
        window.activateWindow();
        return app.exec();
    } catch (const std::exception& failure) {
        app.reportUnhandledFailure(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        app.reportUnhandledFailure(QString());
    }
    return toolkit::Application::kFailureExitCode;
}
