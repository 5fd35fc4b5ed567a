#pragma once

// What the tests of the program's window on Qt share: the application set up as the program
// does, a German frmMain opened anew for each test, its controls by name, and the message
// boxes it shows, each answered with OK as a user would. A test class derives from
// FrmMainWindowTest and declares its tests as private slots.

#include "conversion/number_text.h"
#include "shell/frm_main.h"
#include "tests/support/window_controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMainWindow>
#include <QMessageBox>
#include <QObject>
#include <QtTest>

#include <memory>
#include <utility>

namespace testsupport {

// What a message box showed, as the test's watcher found it.
struct MessageBoxSeen {
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QAccessible::Role role = QAccessible::NoRole;
    QString spoken; // what a screen reader reads with the dialog
};

class FrmMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Without Wine's fonts where the test's environment asks for it, as on a system without
    // Tahoma: the substitute must fit.
    void initTestCase()
    {
        toolkit::qt::watchMessageBoxes([this](QMessageBox& shown) { answerMessageBox(shown); });
        const bool withoutTahoma = qEnvironmentVariableIsSet("VENTARION_TEST_WITHOUT_WINE_TAHOMA");
        toolkit::qt::setUpApplication(*qApp, withoutTahoma ? QStringLiteral("/nonexistent")
                                                           : toolkit::qt::wineFontFolder());
    }

    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

protected:
    // Opens a new frmMain in the format, in place of the one before, and waits until it is
    // active.
    void openWindow(conversion::NumberFormat format = conversion::germanFormat())
    {
        message = {};
        form.reset();
        form = std::make_unique<shell::frmMain>(std::move(format));
        window = &form->window().native().window();
        form->window().show();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void closeWindow()
    {
        form.reset();
        window = nullptr;
    }

    template <typename T> T* find(const char* name) { return control<T>(window, name); }

    std::unique_ptr<shell::frmMain> form;
    QMainWindow* window = nullptr; // the form's
    MessageBoxSeen message;

private:
    // Records each message box and answers it with OK.
    void answerMessageBox(QMessageBox& shown)
    {
        ++message.count;
        message.title = shown.windowTitle();
        message.text = shown.text();
        message.icon = shown.icon();
        message.buttons = static_cast<int>(shown.buttons().size());
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&shown)) {
            message.role = accessible->role();
            message.spoken = accessible->text(QAccessible::Description);
        }
        if (QAbstractButton* ok = shown.button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            shown.reject();
    }
};

} // namespace testsupport

// Fails the test unless the last action showed a message box with this title.
#define VERIFY_MESSAGE_BOX(expectedTitle)                                                          \
    do {                                                                                           \
        QTRY_VERIFY2_WITH_TIMEOUT(                                                                 \
            message.count > 0, "expected a message box titled \"" expectedTitle "\" within 5 s",   \
            5000);                                                                                 \
        QCOMPARE(message.title, QStringLiteral(expectedTitle));                                    \
    } while (false)
