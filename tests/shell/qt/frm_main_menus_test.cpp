// The program's window on Qt: its names, its menus, and how it ends.
#include "tests/shell/qt/frm_main_window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

class FrmMainMenusTest : public testsupport::FrmMainWindowTest {
    Q_OBJECT

private slots:
    void namesTheProgram();
    void accessKeyOpensDatei();
    void menusLeaveTheBoxesAsTheyWere();
    void beendenEndsTheProgram();
    void closeBoxEndsTheProgram();
};

void FrmMainMenusTest::namesTheProgram()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Ventarion"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral(VENTARION_COMPANY));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(VENTARION_VERSION_TEXT));

    // The menu bar is the window's own, never a desktop-wide one.
    QVERIFY(!window->menuBar()->isNativeMenuBar());
    const auto menus = window->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("&Datei"));
    QCOMPARE(menus[0]->menu()->actions().value(0)->text(), QStringLiteral("Beenden"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&?"));
    QCOMPARE(menus[1]->menu()->actions().value(0)->text(), QStringLiteral("About"));
}

void FrmMainMenusTest::accessKeyOpensDatei()
{
    auto* datei = window->findChild<QMenu*>(QStringLiteral("cmdDatei"));
    QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(datei->isVisible());
    QTest::keyClick(datei, Qt::Key_Escape);
    QTRY_VERIFY(!datei->isVisible());
}

void FrmMainMenusTest::menusLeaveTheBoxesAsTheyWere()
{
    auto* entry = find<QLineEdit>("txtKubik");
    entry->setText(QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Right);
    QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(entry->selectedText(), QStringLiteral("23"));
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
    QTRY_VERIFY(datei->isVisible());
    // What the platform queued on opening the menu arrives while it is open, as on a desktop.
    QCoreApplication::processEvents();
    QTest::keyClick(datei, Qt::Key_Escape);
    QTRY_VERIFY(!datei->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY2(unchanged(), state().constData());

    // About from the "&?" menu, answered with OK.
    auto* frage = window->findChild<QMenu*>(QStringLiteral("cmdFrage"));
    QTest::keyClick(entry, Qt::Key_Question, Qt::AltModifier);
    QTRY_VERIFY(frage->isVisible());
    QCoreApplication::processEvents();
    QTest::keyClick(frage, Qt::Key_Return);
    VERIFY_MESSAGE_BOX("About");
    // Without a window manager nobody activates the window again once the box is gone.
    window->activateWindow();
    QTRY_VERIFY2(unchanged(), state().constData());
}

void FrmMainMenusTest::beendenEndsTheProgram()
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("123"));
    QTimer::singleShot(
        0, [this] { window->findChild<QAction*>(QStringLiteral("cmdBeenden"))->trigger(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("0"));
}

void FrmMainMenusTest::closeBoxEndsTheProgram()
{
    QTimer::singleShot(0, [this] { window->close(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(FrmMainMenusTest)
#include "frm_main_menus_test.moc"
