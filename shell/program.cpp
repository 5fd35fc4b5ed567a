#include "shell/program.h"

#include "shell/frm_main.h"
#include "toolkit/application.h"
#include "toolkit/regional_format.h"

#include <algorithm>

namespace shell {

namespace {

// The user's format, with a decimal separator that can be typed.
conversion::NumberFormat userNumberFormat()
{
    const toolkit::RegionalNumberFormat regional = toolkit::systemNumberFormat();
    return conversion::typableFormat(regional.decimalSeparator, regional.groupSeparator,
                                     regional.grouping);
}

} // namespace

int runProgram(int argc, char* argv[])
{
    // The program takes no command line, so the toolkit's own options (-reverse,
    // -qwindowtitle...) must not change it either: the toolkit sees only the program's name.
    // Its environment variables stay.
    int toolkitArgc = std::min(argc, 1);
    toolkit::Application app(toolkitArgc, argv);
    if (!app.started())
        return toolkit::Application::kFailureExitCode;
    // Creating the window runs outside any event handler; a failure there is reported alike.
    return app.guarded(
        [&app] {
            frmMain form(userNumberFormat());
            form.window().show();
            return app.exec();
        },
        toolkit::Application::kFailureExitCode);
}

} // namespace shell
