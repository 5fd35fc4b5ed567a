// The toolkit's combo box on Qt, alone in a window with a text box and its label: when it
// reports a pick, how the mouse wheel reaches it, and what a screen reader finds in it.
#include "tests/support/window_controls.h"
#include "toolkit/qt/combo_box.h"
#include "toolkit/qt/native.h"
#include "toolkit/window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::waitUntil;

class ToolkitComboBox : public testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<toolkit::Window> form;
    QComboBox* list = nullptr;
    QLineEdit* entry = nullptr;
    QLabel* label = nullptr;
    int picks = 0;
    std::string picked; // the text part when the last pick was reported
};

void ToolkitComboBox::SetUp()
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form->native().window()));
}

TEST_F(ToolkitComboBox, WheelPicksOnlyInTheFocusedList)
{
    QTest::keyClicks(entry, QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), entry);
    for (int notch = 0; notch < 3; ++notch) {
        testsupport::turnWheel(list, 1);
        testsupport::turnWheel(list->lineEdit(), 1);
    }
    EXPECT_EQ(QApplication::focusWidget(), entry);
    EXPECT_EQ(list->currentText(), QStringLiteral("Farbe auswählen..."));
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(entry->text(), QStringLiteral("12"));

    // Once the list has the focus, the wheel steps through it as the arrow keys do.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("Rot"));
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picked, "Rot");
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(picked, "Grün");
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(picks, 3);
    EXPECT_EQ(picked, "Rot");
}

TEST_F(ToolkitComboBox, TypingAnItemTextPicksNothing)
{
    list->setFocus();
    list->lineEdit()->clear();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("Blau"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(picks, 0);
    // Leaving the text part finishes the edit as well.
    QTest::keyClick(list->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(list->count(), 3);
}

TEST_F(ToolkitComboBox, ScreenReaderNamesTheFocusedList)
{
    // When the list takes the focus, its text part is the focus that a screen reader is told
    // of and announces, by the name of the label that names the list.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list; }))
        << "expected the focus on the list within 5 s, saw it on "
        << testsupport::focusName().toStdString();
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(list)->focusChild();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->object(), list->lineEdit());
    EXPECT_EQ(part->text(QAccessible::Name), QStringLiteral("Gespeicherte Farben"));
    const auto relations = part->relations();
    EXPECT_EQ(relations.size(), 1);
    EXPECT_EQ(relations.front().second, QAccessible::Label);
    EXPECT_EQ(relations.front().first->object(), label);
    // Its text reads, and edits, as any text box's.
    ASSERT_TRUE(part->state().editable);
    QAccessibleTextInterface* text = part->textInterface();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("Farbe auswählen..."));
    EXPECT_EQ(part->text(QAccessible::Value), QStringLiteral("Farbe auswählen..."));
    ASSERT_TRUE(part->editableTextInterface());
    part->editableTextInterface()->replaceText(0, 5, QStringLiteral("Eine"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Eine auswählen..."));
    EXPECT_EQ(picks, 0); // an edit is no pick
}

} // namespace
