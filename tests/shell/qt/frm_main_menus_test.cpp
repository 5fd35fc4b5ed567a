// The program's window on Qt: its names, its menus, and how it ends.
#include "tests/shell/qt/qt_window_driver.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

// Drives the main window with synthesized keys and triggered actions, then checks what a user
// would notice: names and menu texts, menus that open and close, a text box left as it was, and an
// exit code of 0. Controls are looked up by object name in the window that the base fixture
// supplies. Menu states are polled with waitUntil before the next key is sent, so a key does not
// arrive before its menu is ready. The tests that end the program queue the ending first and then
// run the event loop themselves.
class FrmMainMenus : public testsupport::FrmMainWindowTest {};

TEST_F(FrmMainMenus, NamesTheProgram)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Ventarion"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral(VENTARION_COMPANY));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(VENTARION_VERSION_TEXT));

    // The menu bar is the window's own, never a desktop-wide one.
    EXPECT_FALSE(window->menuBar()->isNativeMenuBar());
    const auto menus = window->menuBar()->actions();
    EXPECT_EQ(menus.size(), 2);
    // text() keeps the "&" that marks the access key, here D; the tests below press it with Alt.
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&Datei"));
    EXPECT_EQ(menus[0]->menu()->actions().value(0)->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&?"));
    EXPECT_EQ(menus[1]->menu()->actions().value(0)->text(), QStringLiteral("About"));
}

TEST_F(FrmMainMenus, AccessKeyOpensDatei)
{
    auto* datei = window->findChild<QMenu*>(QStringLiteral("cmdDatei"));
    QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return datei->isVisible(); }))
        << "expected Datei's menu open within 5 s of Alt+D";
    QTest::keyClick(datei, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !datei->isVisible(); }))
        << "expected Datei's menu closed within 5 s of Esc";
}

TEST_F(FrmMainMenus, MenusLeaveTheBoxesAsTheyWere)
{
    auto* entry = find<QLineEdit>("txtKubik");
    entry->setText(QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Home puts the caret at 0 and Right at 1; two Shift+Right then select the characters at 1 and
    // 2, "23", and leave the caret at 3.
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Right);
    QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(entry->selectedText(), QStringLiteral("23"));
    // Reads the live state at each call, so waitUntil can poll it. The caret is checked too
    // because "23" selected backwards would leave it at 1.
    const auto unchanged = [&] {
        return QApplication::focusWidget() == entry && entry->text() == QStringLiteral("1234") &&
               entry->selectedText() == QStringLiteral("23") && entry->cursorPosition() == 3;
    };
    const auto state = [&] {
        return (QStringLiteral("focus %1, text %2, selected %3, caret %4")
                    .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                     : QStringLiteral("none"),
                         entry->text(), entry->selectedText())
                    .arg(entry->cursorPosition()))
            .toUtf8();
    };

    // Datei opened with its access key and closed again with Esc, Esc.
    auto* datei = window->findChild<QMenu*>(QStringLiteral("cmdDatei"));
    QTest::keyClick(entry, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return datei->isVisible(); }))
        << "expected Datei's menu open within 5 s of Alt+D";
    // What the platform queued on opening the menu arrives while it is open, as on a desktop.
    QCoreApplication::processEvents();
    QTest::keyClick(datei, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !datei->isVisible(); }))
        << "expected Datei's menu closed within 5 s of Esc";
    // Sent to whichever widget has the focus now, since closing the menu need not have given it
    // back to the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil(unchanged)) << state().constData();

    // About from the "&?" menu, answered with OK.
    auto* frage = window->findChild<QMenu*>(QStringLiteral("cmdFrage"));
    QTest::keyClick(entry, Qt::Key_Question, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return frage->isVisible(); }))
        << "expected the ? menu open within 5 s of Alt+?";
    QCoreApplication::processEvents();
    // Return runs the highlighted entry, so About must be the one highlighted on opening.
    QTest::keyClick(frage, Qt::Key_Return);
    ASSERT_TRUE(messageBoxShown("About"));
    // Without a window manager nobody activates the window again once the box is gone.
    window->activateWindow();
    EXPECT_TRUE(waitUntil(unchanged)) << state().constData();
}

TEST_F(FrmMainMenus, BeendenEndsTheProgram)
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("123"));
    // The timer fires only once exec() runs; a quit requested before that would be lost and exec()
    // would not return.
    QTimer::singleShot(
        0, [this] { window->findChild<QAction*>(QStringLiteral("cmdBeenden"))->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
    // Still "0" although txtCFM holds 123: ending the program converts nothing.
    EXPECT_EQ(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("0"));
}

TEST_F(FrmMainMenus, CloseBoxEndsTheProgram)
{
    // Closed from inside the running loop, because exec() ends when the last visible window
    // closes.
    QTimer::singleShot(0, [this] { window->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
