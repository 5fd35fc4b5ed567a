#pragma once

#include "toolkit/qt/fonts.h"
#include "toolkit/qt/warm_up.h"

#include "toolkit/application.h"

#include <QApplication>

namespace toolkit::qt {

// The program's application object: names the program for the platform, provides its fonts,
// and has the toolkit's Application report a failure that escapes an event handler.
class Application : private WarmUp, public QApplication {
public:
    Application(int& argc, char** argv, toolkit::Application& owner);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the report of a failure that no handler expected and ends the program.
    void reportUnhandledFailure(const QString& detail);

private:
    toolkit::Application& m_owner;
    bool m_failed = false;
};

// Everything the program sets up before its window: names, fonts (Wine's from the folder
// given), translation.
void setUpApplication(QCoreApplication& app, const QString& wineFonts = wineFontFolder());

} // namespace toolkit::qt
