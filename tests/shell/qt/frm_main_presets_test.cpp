// The program's window on Qt: the fan list, and the values that picking a fan shows.
#include "tests/shell/qt/frm_main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <iterator>

using testsupport::boxTexts;

class FrmMainPresetsTest : public testsupport::FrmMainWindowTest {
    Q_OBJECT

private slots:
    void listHoldsEveryFanInOrderBelowItsPrompt();
    void arrowKeysPickFans();
    void wheelPicksFansOnceTheListHasTheFocus();
    void screenReaderNamesTheFocusedFanList();
};

void FrmMainPresetsTest::listHoldsEveryFanInOrderBelowItsPrompt()
{
    auto* list = find<QComboBox>("cmbLüfter");
    QCOMPARE(list->count(), static_cast<int>(std::size(testsupport::kFanPicks)));
    int position = 0;
    for (const auto& pick : testsupport::kFanPicks)
        QCOMPARE(list->itemText(position++), QString::fromUtf8(pick.listText));
    QCOMPARE(list->currentText(), QStringLiteral("Lüfter auswählen..."));
    QVERIFY(list->isEditable());
}

void FrmMainPresetsTest::arrowKeysPickFans()
{
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("Delta FFB 0812 EHE 80x80x38mm"));
    QCOMPARE(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(boxTexts(window), (QStringList{"40", "68", "68", "40"}));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
}

void FrmMainPresetsTest::wheelPicksFansOnceTheListHasTheFocus()
{
    // Over the list without the focus the wheel picks nothing (the list's own test); once Tab
    // has brought the focus to it, the wheel steps through it as the arrow keys do.
    auto* list = find<QComboBox>("cmbLüfter");
    auto* entry = find<QLineEdit>("txtCFM");
    QTest::keyClicks(entry, QStringLiteral("12"));
    testsupport::turnWheel(list, 1);
    QCOMPARE(boxTexts(window), (QStringList{"12", "0", "0", "0"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(list->hasFocus());
    testsupport::turnWheel(list, 1);
    QCOMPARE(list->currentText(), QStringLiteral("Delta FFB 0812 EHE 80x80x38mm"));
    QCOMPARE(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
    testsupport::turnWheel(list, 1);
    QCOMPARE(boxTexts(window), (QStringList{"40", "68", "68", "40"}));
}

void FrmMainPresetsTest::screenReaderNamesTheFocusedFanList()
{
    // The list's text part, which a screen reader is told has the focus (the list's own
    // test), reads the list's name and is labelled by lblWerte.
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(list)->focusChild();
    QVERIFY(part);
    QCOMPARE(part->text(QAccessible::Name), QStringLiteral("Vorgespeicherte Werte"));
    const auto relations = part->relations(QAccessible::Label);
    QCOMPARE(relations.size(), 1);
    QCOMPARE(relations.front().first->object(), find<QLabel>("lblWerte"));
    part->editableTextInterface()->replaceText(0, 6, QStringLiteral("Ein"));
    QCOMPARE(list->currentText(), QStringLiteral("Ein auswählen..."));
    QCOMPARE(find<QLineEdit>("txtCFM")->text(), QStringLiteral("0")); // no pick, no conversion
}

QTEST_MAIN(FrmMainPresetsTest)
#include "frm_main_presets_test.moc"
