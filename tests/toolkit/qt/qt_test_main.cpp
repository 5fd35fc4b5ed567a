// The main of the Qt tests: GoogleTest's, in an application set up as the program sets up its
// own. Where the test's environment asks for it, without Wine's fonts, as on a system without
// Tahoma: the substitute must fit.
#include "toolkit/qt/application.h"
#include "toolkit/qt/fonts.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    const bool withoutTahoma = qEnvironmentVariableIsSet("VENTARION_TEST_WITHOUT_WINE_TAHOMA");
    toolkit::qt::setUpApplication(application, withoutTahoma ? QStringLiteral("/nonexistent")
                                                             : toolkit::qt::wineFontFolder());
    return RUN_ALL_TESTS();
}
