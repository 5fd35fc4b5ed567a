// The toolkit's combo box on Qt, alone in a window with a text box and its label: when it
// reports a pick, how the mouse wheel reaches it, and what a screen reader finds in it.
#include "tests/support/window_controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/combo_box.h"
#include "toolkit/qt/native.h"
#include "toolkit/window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <string>

class ToolkitComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { toolkit::qt::setUpApplication(*qApp); }
    void init();
    void cleanup();

    void wheelPicksOnlyInTheFocusedList();
    void typingAnItemTextPicksNothing();
    void screenReaderNamesTheFocusedList();

private:
    std::unique_ptr<toolkit::Window> form;
    QComboBox* list = nullptr;
    QLineEdit* entry = nullptr;
    QLabel* label = nullptr;
    int picks = 0;
    std::string picked; // the text part when the last pick was reported
};

void ToolkitComboBoxTest::init()
{
    form = std::make_unique<toolkit::Window>("frmTest", "Test", 4000, 2000,
                                             toolkit::Font{"Tahoma", 8.25, false});
    toolkit::TextBox& box = form->addTextBox("txtEntry", {360, 240, 1455, 390});
    toolkit::Label& caption = form->addLabel("lblList", "Gespeicherte Farben", {360, 960, 0, 0},
                                             toolkit::LabelSizing::AutoSize);
    toolkit::ComboBox& combo = form->addComboBox("cmbList", {360, 1200, 3135, 315});
    for (const char* item : {"Rot", "Grün", "Blau"})
        combo.insertItem(combo.native().as<QComboBox>().count(), item);
    combo.setText("Farbe auswählen...");
    caption.setBuddy(combo);
    picks = 0;
    picked.clear();
    combo.setClickHandler([this, &combo] {
        ++picks;
        picked = combo.text();
    });
    form->setTabOrder({&box, &combo});
    entry = &box.native().as<QLineEdit>();
    list = &combo.native().as<QComboBox>();
    label = &caption.native().as<QLabel>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(&form->native().window()));
}

void ToolkitComboBoxTest::cleanup()
{
    form.reset();
}

void ToolkitComboBoxTest::wheelPicksOnlyInTheFocusedList()
{
    QTest::keyClicks(entry, QStringLiteral("12"));
    QCOMPARE(QApplication::focusWidget(), entry);
    for (int notch = 0; notch < 3; ++notch) {
        testsupport::turnWheel(list, 1);
        testsupport::turnWheel(list->lineEdit(), 1);
    }
    QCOMPARE(QApplication::focusWidget(), entry);
    QCOMPARE(list->currentText(), QStringLiteral("Farbe auswählen..."));
    QCOMPARE(picks, 0);
    QCOMPARE(entry->text(), QStringLiteral("12"));

    // Once the list has the focus, the wheel steps through it as the arrow keys do.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(list->hasFocus());
    testsupport::turnWheel(list, 1);
    QCOMPARE(list->currentText(), QStringLiteral("Rot"));
    QCOMPARE(picks, 1);
    QCOMPARE(picked, "Rot");
    testsupport::turnWheel(list, 1);
    QCOMPARE(picks, 2);
    QCOMPARE(picked, "Grün");
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(picks, 3);
    QCOMPARE(picked, "Rot");
}

void ToolkitComboBoxTest::typingAnItemTextPicksNothing()
{
    list->setFocus();
    list->lineEdit()->clear();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("Blau"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(picks, 0);
    // Leaving the text part finishes the edit as well.
    QTest::keyClick(list->lineEdit(), Qt::Key_Tab);
    QCOMPARE(picks, 0);
    QCOMPARE(list->count(), 3);
}

void ToolkitComboBoxTest::screenReaderNamesTheFocusedList()
{
    // When the list takes the focus, its text part is the focus that a screen reader is told
    // of and announces, by the name of the label that names the list.
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(list)->focusChild();
    QVERIFY(part);
    QCOMPARE(part->object(), list->lineEdit());
    QCOMPARE(part->text(QAccessible::Name), QStringLiteral("Gespeicherte Farben"));
    const auto relations = part->relations();
    QCOMPARE(relations.size(), 1);
    QCOMPARE(relations.front().second, QAccessible::Label);
    QCOMPARE(relations.front().first->object(), label);
    // Its text reads, and edits, as any text box's.
    QVERIFY(part->state().editable);
    QAccessibleTextInterface* text = part->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Farbe auswählen..."));
    QCOMPARE(part->text(QAccessible::Value), QStringLiteral("Farbe auswählen..."));
    QVERIFY(part->editableTextInterface());
    part->editableTextInterface()->replaceText(0, 5, QStringLiteral("Eine"));
    QCOMPARE(list->currentText(), QStringLiteral("Eine auswählen..."));
    QCOMPARE(picks, 0); // an edit is no pick
}

QTEST_MAIN(ToolkitComboBoxTest)
#include "combo_box_test.moc"
