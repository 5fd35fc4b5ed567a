#include "program.h"

#include "application.h"
#include "frm_main.h"
#include "regional_format.h"

#include <QIcon>

namespace shell {

namespace {

conversion::NumberFormat userNumberFormat()
{
    const toolkit::RegionalNumberFormat regional = toolkit::systemNumberFormat();
    return {regional.decimalSeparator.toStdString(), regional.groupSeparator.toStdString()};
}

} // namespace

int runProgram(int argc, char* argv[])
{
    toolkit::Application app(argc, argv);
    // Creating the window runs outside any event handler; a failure there is reported alike.
    return app.guarded(
        [&app] {
            frmMain window(userNumberFormat());
            // The message boxes show the window's icon too.
            QApplication::setWindowIcon(window.windowIcon());
            window.show();
            window.activateWindow();
            return app.exec();
        },
        toolkit::Application::kFailureExitCode);
}

} // namespace shell
