// The program's window on Qt: what the behaviour test that both toolkits share
// (frm_main_behaviour_test.cpp) leaves to each: the window's own frame, where a written box
// shows its text, how a warning and a result reach a screen reader, the labels' relations, a
// NUL in a paste and the keypad's Enter. What the text boxes themselves do with keys is the
// text box's own test.
#include "tests/shell/qt/frm_main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

class FrmMainRowsTest : public testsupport::FrmMainWindowTest {
    Q_OBJECT

private slots:
    void opensWithItsCaptionIconAndDisabledResults();
    void hasNoDefaultButton();
    void writtenBoxesShowTheirBeginning();
    void warningIsReadAsAnAlert();
    void pastedNulIsLeftOut_data();
    void pastedNulIsLeftOut();
    void labelsNameTheirControls();
    void screenReaderReadsResults();
    void keypadEnterPressesTheFocusedButtonAsEnterDoes();
};

void FrmMainRowsTest::opensWithItsCaptionIconAndDisabledResults()
{
    QCOMPARE(window->windowTitle(), QStringLiteral(VENTARION_CAPTION));
    QCOMPARE(window->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    QVERIFY(!find<QLineEdit>("txtCFM2")->isEnabled());
    QVERIFY(!find<QLineEdit>("txtKubik2")->isEnabled());
    // Tab passes the labels by.
    for (auto* label : window->findChildren<QLabel*>())
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void FrmMainRowsTest::hasNoDefaultButton()
{
    for (auto* button : window->findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void FrmMainRowsTest::writtenBoxesShowTheirBeginning()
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
        QVERIFY2(box->cursorPosition() == 0 && caretX < 8,
                 qPrintable(QStringLiteral("%1 (\"%2\"): caret at %3, %4 px from the left")
                                .arg(QString::fromUtf8(name), box->text())
                                .arg(box->cursorPosition())
                                .arg(caretX)));
    }
}

void FrmMainRowsTest::warningIsReadAsAnAlert()
{
    find<QLineEdit>("txtKubik")->setText(QStringLiteral(","));
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    VERIFY_MESSAGE_BOX("Ventarion");
    QVERIFY(!message.text.contains(QLatin1Char('\r')));
    QVERIFY(message.role == QAccessible::AlertMessage || message.role == QAccessible::Dialog);
    QCOMPARE(message.spoken, message.text);
}

void FrmMainRowsTest::pastedNulIsLeftOut_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Umschalt+Einfg") << false;
    QTest::newRow("context menu") << true;
}

// A screen reader's bus ends a text at a NUL: what the box holds is what it reads.
void FrmMainRowsTest::pastedNulIsLeftOut()
{
    QFETCH(bool, byMenu);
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
    QCOMPARE(entry->text(), QStringLiteral("42"));
    QCOMPARE(entry->cursorPosition(), 2);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(entry);
    QCOMPARE(read->text(QAccessible::Value), entry->text());

    // The program reads the same number.
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(message.count, 0);
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("71"));
}

void FrmMainRowsTest::labelsNameTheirControls()
{
    // On Linux Qt names a combo box by its text; the label relation carries its name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(find<QWidget>("cmbLüfter"));
    const auto labelledBy = list->relations(QAccessible::Label);
    QVERIFY(!labelledBy.isEmpty());
    QCOMPARE(labelledBy.front().first->object(), find<QWidget>("lblWerte"));

    // The row labels and "Vorgespeicherte Werte" label their boxes; texts stay as they are.
    QCOMPARE(find<QLabel>("lblCFM")->buddy(), find<QWidget>("txtCFM"));
    QCOMPARE(find<QLabel>("lblKubik")->buddy(), find<QWidget>("txtKubik"));
    QCOMPARE(find<QLabel>("lblWerte")->buddy(), find<QWidget>("cmbLüfter"));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(find<QWidget>("lblCFM"));
    const auto labelled = label->relations(QAccessible::Labelled);
    QVERIFY(!labelled.isEmpty());
    QCOMPARE(labelled.front().first->object(), find<QWidget>("txtCFM"));
}

void FrmMainRowsTest::screenReaderReadsResults()
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("5899"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(find<QWidget>("txtCFM2"));
    QVERIFY(result->state().disabled);
    QVERIFY(result->textInterface());
    QCOMPARE(result->textInterface()->text(0, result->textInterface()->characterCount()),
             QStringLiteral("10016"));
    QCOMPARE(result->text(QAccessible::Value), QStringLiteral("10016"));
}

void FrmMainRowsTest::keypadEnterPressesTheFocusedButtonAsEnterDoes()
{
    // From txtCFM over txtKubik to cmdCFM.
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("cmdCFM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString byEnter = find<QLineEdit>("txtCFM2")->text();
    QVERIFY(byEnter != QStringLiteral("0"));
    find<QLineEdit>("txtCFM2")->setText(QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), byEnter);
}

QTEST_MAIN(FrmMainRowsTest)
#include "frm_main_rows_test.moc"
