// The program's window on Qt: what the behaviour test that both toolkits share
// (frm_main_behaviour_test.cpp) leaves to each: the window's own frame, where a written box
// shows its text, how a warning and a result reach a screen reader, the labels' relations, a
// NUL in a paste and the keypad's Enter. What the text boxes themselves do with keys is the
// text box's own test.
#include "tests/shell/qt/qt_window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::waitUntil;

class FrmMainRows : public testsupport::FrmMainWindowTest {};

TEST_F(FrmMainRows, OpensWithItsCaptionIconAndDisabledResults)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral(VENTARION_CAPTION));
    EXPECT_EQ(window->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    EXPECT_FALSE(find<QLineEdit>("txtCFM2")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("txtKubik2")->isEnabled());
    // Tab passes the labels by.
    for (auto* label : window->findChildren<QLabel*>())
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

TEST_F(FrmMainRows, HasNoDefaultButton)
{
    for (auto* button : window->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(FrmMainRows, WrittenBoxesShowTheirBeginning)
{
    auto* cfm = find<QLineEdit>("txtCFM");
    QTest::keyClick(cfm, Qt::Key_Backspace);
    QTest::keyClicks(cfm, QStringLiteral("12345678"));
    auto* kubik = find<QLineEdit>("txtKubik");
    kubik->setFocus();
    QTest::keyClick(kubik, Qt::Key_Backspace);
    QTest::keyClicks(kubik, QStringLiteral("987654321"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"}) {
        auto* box = find<QLineEdit>(name);
        // The caret at the text's first character, at the box's left edge: nothing scrolled out.
        const int caretX = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        EXPECT_TRUE(box->cursorPosition() == 0 && caretX < 8)
            << qPrintable(QStringLiteral("%1 (\"%2\"): caret at %3, %4 px from the left")
                              .arg(QString::fromUtf8(name), box->text())
                              .arg(box->cursorPosition())
                              .arg(caretX));
    }
}

TEST_F(FrmMainRows, WarningIsReadAsAnAlert)
{
    find<QLineEdit>("txtKubik")->setText(QStringLiteral(","));
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    ASSERT_TRUE(messageBoxShown("Ventarion"));
    EXPECT_EQ(shown->seen.prompt.find('\r'), std::string::npos) << shown->seen.prompt;
    EXPECT_TRUE(shown->role == QAccessible::AlertMessage || shown->role == QAccessible::Dialog)
        << "read as role " << shown->role;
    EXPECT_EQ(shown->spoken, shown->seen.prompt);
}

// A screen reader's bus ends a text at a NUL: what the box holds is what it reads.
TEST_F(FrmMainRows, PastedNulIsLeftOut)
{
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "context menu" : "Umschalt+Einfg");
        openWindow();
        auto* entry = find<QLineEdit>("txtCFM");
        entry->setFocus();
        entry->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf16(u"4\0"
                                                                 "2",
                                                                 3));
        if (byMenu) {
            std::unique_ptr<QMenu> menu(entry->createStandardContextMenu());
            for (QAction* action : menu->actions())
                if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Einfügen")))
                    action->trigger();
        } else {
            QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
        }
        EXPECT_EQ(entry->text(), QStringLiteral("42"));
        EXPECT_EQ(entry->cursorPosition(), 2);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(entry);
        EXPECT_EQ(read->text(QAccessible::Value), entry->text());

        // The program reads the same number.
        QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
        EXPECT_FALSE(driver.messageWaiting()) << "a message box came up";
        EXPECT_EQ(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("71"));
    }
}

TEST_F(FrmMainRows, LabelsNameTheirControls)
{
    // On Linux Qt names a combo box by its text; the label relation carries its name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(find<QWidget>("cmbLüfter"));
    const auto labelledBy = list->relations(QAccessible::Label);
    EXPECT_FALSE(labelledBy.isEmpty());
    EXPECT_EQ(labelledBy.front().first->object(), find<QWidget>("lblWerte"));

    // The row labels and "Vorgespeicherte Werte" label their boxes; texts stay as they are.
    EXPECT_EQ(find<QLabel>("lblCFM")->buddy(), find<QWidget>("txtCFM"));
    EXPECT_EQ(find<QLabel>("lblKubik")->buddy(), find<QWidget>("txtKubik"));
    EXPECT_EQ(find<QLabel>("lblWerte")->buddy(), find<QWidget>("cmbLüfter"));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(find<QWidget>("lblCFM"));
    const auto labelled = label->relations(QAccessible::Labelled);
    EXPECT_FALSE(labelled.isEmpty());
    EXPECT_EQ(labelled.front().first->object(), find<QWidget>("txtCFM"));
}

TEST_F(FrmMainRows, ScreenReaderReadsResults)
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("5899"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(find<QWidget>("txtCFM2"));
    ASSERT_TRUE(result->state().disabled);
    ASSERT_TRUE(result->textInterface());
    EXPECT_EQ(result->textInterface()->text(0, result->textInterface()->characterCount()),
              QStringLiteral("10016"));
    EXPECT_EQ(result->text(QAccessible::Value), QStringLiteral("10016"));
}

TEST_F(FrmMainRows, KeypadEnterPressesTheFocusedButtonAsEnterDoes)
{
    // From txtCFM over txtKubik to cmdCFM.
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("cmdCFM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString byEnter = find<QLineEdit>("txtCFM2")->text();
    ASSERT_NE(byEnter, QStringLiteral("0"));
    find<QLineEdit>("txtCFM2")->setText(QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(find<QLineEdit>("txtCFM2")->text(), byEnter);
}

} // namespace
