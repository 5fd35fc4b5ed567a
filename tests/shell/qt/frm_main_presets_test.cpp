// The program's window on Qt: the fan list, and the values that picking a fan shows.
#include "tests/shell/qt/qt_window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <gtest/gtest.h>

#include <iterator>

using testsupport::boxTexts;

namespace {

using testsupport::waitUntil;

class FrmMainPresets : public testsupport::FrmMainWindowTest {};

TEST_F(FrmMainPresets, ListHoldsEveryFanInOrderBelowItsPrompt)
{
    auto* list = find<QComboBox>("cmbLüfter");
    EXPECT_EQ(list->count(), static_cast<int>(std::size(testsupport::kFanPicks)));
    int position = 0;
    for (const auto& pick : testsupport::kFanPicks)
        EXPECT_EQ(list->itemText(position++), QString::fromUtf8(pick.listText));
    EXPECT_EQ(list->currentText(), QStringLiteral("Lüfter auswählen..."));
    ASSERT_TRUE(list->isEditable());
}

TEST_F(FrmMainPresets, ArrowKeysPickFans)
{
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentText(), QStringLiteral("Delta FFB 0812 EHE 80x80x38mm"));
    EXPECT_EQ(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(boxTexts(window), (QStringList{"40", "68", "68", "40"}));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
}

TEST_F(FrmMainPresets, WheelPicksFansOnceTheListHasTheFocus)
{
    // Over the list without the focus the wheel picks nothing (the list's own test); once Tab
    // has brought the focus to it, the wheel steps through it as the arrow keys do.
    auto* list = find<QComboBox>("cmbLüfter");
    auto* entry = find<QLineEdit>("txtCFM");
    QTest::keyClicks(entry, QStringLiteral("12"));
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(boxTexts(window), (QStringList{"12", "0", "0", "0"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("Delta FFB 0812 EHE 80x80x38mm"));
    EXPECT_EQ(boxTexts(window), (QStringList{"80", "136", "136", "80"}));
    testsupport::turnWheel(list, 1);
    EXPECT_EQ(boxTexts(window), (QStringList{"40", "68", "68", "40"}));
}

TEST_F(FrmMainPresets, ScreenReaderNamesTheFocusedFanList)
{
    // The list's text part, which a screen reader is told has the focus (the list's own
    // test), reads the list's name and is labelled by lblWerte.
    auto* list = find<QComboBox>("cmbLüfter");
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list; }))
        << "expected the focus on the list within 5 s, saw it on "
        << testsupport::focusName().toStdString();
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(list)->focusChild();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->text(QAccessible::Name), QStringLiteral("Vorgespeicherte Werte"));
    const auto relations = part->relations(QAccessible::Label);
    EXPECT_EQ(relations.size(), 1);
    EXPECT_EQ(relations.front().first->object(), find<QLabel>("lblWerte"));
    part->editableTextInterface()->replaceText(0, 6, QStringLiteral("Ein"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Ein auswählen..."));
    EXPECT_EQ(find<QLineEdit>("txtCFM")->text(), QStringLiteral("0")); // no pick, no conversion
}

namespace {

// Where a line edit draws its text's first character, as it scrolls the text once drawn.
int firstCharacterX(QLineEdit* box)
{
    box->grab();
    const int caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    const double before = QFontMetricsF(box->font(), box)
                              .horizontalAdvance(box->displayText().left(box->cursorPosition()));
    return caret - qRound(before);
}

} // namespace

TEST_F(FrmMainPresets, EntriesAndFanNamesShowFromTheirFirstCharacter)
{
    auto* entry = find<QLineEdit>("txtCFM");
    auto* list = find<QComboBox>("cmbLüfter");
    QLineEdit* part = list->lineEdit();
    const int entryStart = firstCharacterX(entry);
    const int partStart = firstCharacterX(part);
    const auto fromStart = [](QLineEdit* box, int start, const char* after) {
        const int x = firstCharacterX(box);
        return qAbs(x - start) <= 1
                   ? QString()
                   : QStringLiteral("after %1, \"%2\" has its first character at %3 px, not %4")
                         .arg(QString::fromUtf8(after), box->text())
                         .arg(x)
                         .arg(start);
    };
    const auto check = [&](QLineEdit* box, int start, const char* after) {
        const QString fault = fromStart(box, start, after);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    };

    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("123456789"));
    check(entry, entryStart, "typing nine digits");
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234.567,5"));
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(entry->text(), QStringLiteral("1.234.567,5"));
    check(entry, entryStart, "a paste");
    QTest::keyClick(entry, Qt::Key_Tab);
    check(entry, entryStart, "Tab");

    // The longest name, picked with the arrow keys.
    QString longest;
    for (int item = 0; item < list->count(); ++item)
        if (list->itemText(item).size() > longest.size())
            longest = list->itemText(item);
    // In Tahoma the name fits the text part; a narrower list shows what a wider font would.
    while (QFontMetrics(part->font()).horizontalAdvance(longest) <= part->width() &&
           list->width() > 60)
        list->resize(list->width() - 20, list->height());
    list->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < list->count() && list->currentText() != longest; ++step)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentText(), longest);
    check(part, partStart, "picking the longest fan name");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(waitUntil([&] { return part->hasFocus(); }))
        << "expected the focus back on the list's text part within 5 s, saw it on "
        << testsupport::focusName().toStdString();
    check(part, partStart, "Tab away and back");
}

} // namespace
