#include "shell/program.h"

#include "shell/frm_main.h"
#include "toolkit/application.h"
#include "toolkit/regional_format.h"

#include <QIcon>

#include <algorithm>

namespace shell {

namespace {

// The user's format, with a decimal separator that can be typed.
conversion::NumberFormat userNumberFormat()
{
    const toolkit::RegionalNumberFormat regional = toolkit::systemNumberFormat();
    return conversion::typableFormat(regional.decimalSeparator.toStdString(),
                                     regional.groupSeparator.toStdString(), regional.grouping);
}

} // namespace

int runProgram(int argc, char* argv[])
{
    // The program takes no command line, so Qt's own options (-reverse, -qwindowtitle...) must
    // not change it either: Qt sees only the program's name. Its environment variables stay.
    int qtArgc = std::min(argc, 1);
    toolkit::Application app(qtArgc, argv);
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
