// The program's window on Qt: the CFM and the m³/h row as the user meets them: their start,
// what typing and the buttons do, how a bad entry is reported, and what a screen reader
// reads. What the text boxes themselves do with keys is the text box's own test.
#include "tests/qt/frm_main_window.h"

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

using testsupport::boxTexts;

// Checks the CFM and m³/h rows of a German frmMain by working its boxes and buttons and reading
// what they show afterwards. The base class opens a new window before each test and each data row,
// so nothing carries over from one to the next. A conversion test fills an entry box by keys,
// paste or setText(), clicks cmdCFM or cmdKubik and reads the result box. After a bad entry it
// reads the message record, which the base class's watcher fills before it answers the box with
// OK. The screen reader tests question Qt's accessibility interfaces as well as the widgets.
class FrmMainRowsTest : public testsupport::FrmMainWindowTest {
    Q_OBJECT

private slots:
    void startsWithZerosAndFocusInCfm();
    void hasNoDefaultButton();
    void typingStopsAtNineButProgramTextsStayWhole();
    void writtenBoxesShowTheirBeginning();
    void badEntryIsReportedAndTheProgramGoesOn_data();
    void badEntryIsReportedAndTheProgramGoesOn();
    void pastedTextIsReportedAsTyped();
    void pastedNulIsLeftOut_data();
    void pastedNulIsLeftOut();
    void keypadDecimalKeyTypesTheUserSeparator_data();
    void keypadDecimalKeyTypesTheUserSeparator();
    void screenReaderTellsControlsApart();
    void screenReaderReadsResults();
    void spaceAndEnterPressTheFocusedButton_data();
    void spaceAndEnterPressTheFocusedButton();
};

void FrmMainRowsTest::startsWithZerosAndFocusInCfm()
{
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"})
        QCOMPARE(find<QLineEdit>(name)->text(), QStringLiteral("0"));
    QCOMPARE(find<QComboBox>("cmbLüfter")->currentText(), QStringLiteral("Lüfter auswählen..."));
    QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("txtCFM"));
    QCOMPARE(window->windowTitle(), QStringLiteral(VENTARION_CAPTION));
    // The sizes are compared as an ordered list, so 32 pixels has to come before 64.
    QCOMPARE(window->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    // A disabled box takes neither focus nor typing, so the result boxes change through the
    // program alone and drop out of the Tab order.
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
    // A conversion of 100 would write 170 into txtCFM2. The 0 that is still there afterwards shows
    // that neither Return nor Esc in the entry box started one.
    auto* entry = find<QLineEdit>("txtCFM");
    entry->setText(QStringLiteral("100"));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_Escape);
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("0"));
}

void FrmMainRowsTest::typingStopsAtNineButProgramTextsStayWhole()
{
    auto* entry = find<QLineEdit>("txtCFM");
    // The box starts with a 0, which would take up one of the nine places if it were not cleared
    // first.
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("123456789012"));
    QCOMPARE(entry->text(), QStringLiteral("123456789"));

    // A conversion rewrites the entry box as well as the result. 12345678 comes back with seven
    // significant digits as 1,234568E+07, which is twelve characters: the limit of nine holds for
    // typing and must not cut what the program writes.
    entry->setText(QStringLiteral("12345678"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("2,096296E+07"));

    // Twelve characters already: typing adds nothing (the text box's own test), and the
    // text converts again to the same.
    entry->setFocus();
    // End puts the caret behind the exponent. If the 5 were taken, the text would become
    // 1,234568E+075, far out of range, and the second click would report it instead of giving the
    // same result again.
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_5);
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("2,096296E+07"));
}

// Both entries are typed rather than set, which leaves the caret at the end of the text, and both
// results are too long for plain digits. QLineEdit puts the caret at the end on setText() too, so
// a box that shows its beginning needs the caret moved back after each write.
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
    QCOMPARE(boxTexts(window),
             (QStringList{"1,234568E+07", "2,096296E+07", "9,876543E+08", "5,817284E+08"}));
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"}) {
        auto* box = find<QLineEdit>(name);
        // The caret at the text's first character, at the box's left edge: nothing scrolled out.
        const int caretX = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        // Both conditions are needed to describe the view: position 0 is the place in the text,
        // and the pixel value shows where that place is drawn. The 8 pixels leave room for the
        // box's own frame and margin.
        QVERIFY2(box->cursorPosition() == 0 && caretX < 8,
                 qPrintable(QStringLiteral("%1: caret at %2, %3 px from the left")
                                .arg(QString::fromUtf8(name))
                                .arg(box->cursorPosition())
                                .arg(caretX)));
    }
}

void FrmMainRowsTest::badEntryIsReportedAndTheProgramGoesOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("says");
    const QStringList notANumber{QStringLiteral("keine Zahl")};
    const QStringList outOfRange{QStringLiteral("Die Zahl liegt außerhalb des Bereichs."),
                                 QStringLiteral("zwischen -2.147.483.648 und 2.147.483.647")};
    QTest::newRow("lone comma") << QStringLiteral(",") << notANumber;
    QTest::newRow("two commas") << QStringLiteral("1,,2") << notANumber;
    QTest::newRow("English decimal below one") << QStringLiteral("0.589") << notANumber;
    QTest::newRow("too large") << QStringLiteral("1E+0912") << outOfRange;
    QTest::newRow("just too large") << QStringLiteral("2147483648") << outOfRange;
    QTest::newRow("just too small") << QStringLiteral("-2147483649") << outOfRange;
}

void FrmMainRowsTest::badEntryIsReportedAndTheProgramGoesOn()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, says);
    auto* entry = find<QLineEdit>("txtKubik");
    auto* result = find<QLineEdit>("txtKubik2");
    // A good conversion comes first so that the result box holds 59. Had it still shown its
    // starting 0, a box left alone could not be told from one reset to 0.
    entry->setText(QStringLiteral("100"));
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("59"));

    entry->setText(typed);
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    // The macro polls for up to five seconds and leaves the test on failure, so the checks below
    // read a filled record. By then the watcher has dealt with the box, and the record is all that
    // remains of it.
    VERIFY_MESSAGE_BOX("Ventarion");
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.buttons, 1);
    for (const QString& part : says)
        QVERIFY2(message.text.contains(part),
                 qPrintable(QStringLiteral("expected \"%1\" in: %2").arg(part, message.text)));
    // Line breaks in the text have to be plain line feeds; a carriage return kept from a CRLF pair
    // fails here.
    QVERIFY(!message.text.contains(QLatin1Char('\r')));
    QVERIFY(message.role == QAccessible::AlertMessage || message.role == QAccessible::Dialog);
    // The spoken text is the dialog's accessible description, so a screen reader gets the whole
    // message and not just the title.
    QCOMPARE(message.spoken, message.text);

    // A bad entry changes nothing: the typed text stays to be corrected and the earlier 59 stays
    // beside it.
    QCOMPARE(entry->text(), typed);
    QCOMPARE(result->text(), QStringLiteral("59"));
    // This asks the window for its focus widget, not the application, because the application has
    // none while the window is inactive. It retries since the focus may return only once the event
    // loop has run.
    QTRY_COMPARE(window->focusWidget(), entry);

    // The same window must still convert after the message: 500 gives 294.
    entry->setText(QStringLiteral("500"));
    QTest::mouseClick(find<QPushButton>("cmdKubik"), Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("294"));
}

void FrmMainRowsTest::pastedTextIsReportedAsTyped()
{
    // The context menu pastes unfiltered (the text box's own test); the row reports it.
    auto* entry = find<QLineEdit>("txtCFM");
    QGuiApplication::clipboard()->setText(QStringLiteral("zwölf"));
    // Selecting everything makes the paste replace the starting 0; otherwise the box would hold
    // the 0 as well.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(entry->text(), QStringLiteral("zwölf"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    VERIFY_MESSAGE_BOX("Ventarion");
    QVERIFY(message.text.contains(QStringLiteral("keine Zahl")));
    QCOMPARE(entry->text(), QStringLiteral("zwölf"));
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
    // The literal is split after \0 because "\02" would be read as one octal escape. The length of
    // 3 is given because fromUtf16() would otherwise stop at the NUL and put just "4" on the
    // clipboard.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"4\0"
                                                             "2",
                                                             3));
    if (byMenu) {
        // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(entry->createStandardContextMenu());
        // The item is found by its German text. The & marking its shortcut letter is removed
        // first, and startsWith() allows for a key hint after the word. If no item matches,
        // nothing is pasted and the comparison with "42" fails.
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Einfügen")))
                action->trigger();
    } else {
        QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    }
    QCOMPARE(entry->text(), QStringLiteral("42"));
    // The caret stands after two characters, so the NUL is gone from the text and not merely
    // invisible.
    QCOMPARE(entry->cursorPosition(), 2);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(entry);
    QCOMPARE(read->text(QAccessible::Value), entry->text());

    // The program reads the same number.
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    // An entry that was refused would have raised a message box; 42 converts to 71 without one.
    QCOMPARE(message.count, 0);
    QCOMPARE(find<QLineEdit>("txtCFM2")->text(), QStringLiteral("71"));
}

void FrmMainRowsTest::keypadDecimalKeyTypesTheUserSeparator_data()
{
    QTest::addColumn<QString>("decimal");
    // Whatever the keyboard layout writes on the keypad's decimal key (the text box's own
    // test), the window has it type the user's separator.
    QTest::newRow("German") << ",";
    QTest::newRow("English") << ".";
}

void FrmMainRowsTest::keypadDecimalKeyTypesTheUserSeparator()
{
    QFETCH(QString, decimal);
    // This replaces the German window that init() opened, so controls must be looked up after it:
    // pointers into the earlier window would dangle. The other of the two characters becomes the
    // second separator.
    openWindow(conversion::NumberFormat{decimal.toStdString(), decimal == "," ? "." : ","});
    auto* entry = find<QLineEdit>("txtCFM");
    testsupport::typeText(entry, QStringLiteral("1"));
    // Both keypad variants are sent, one carrying a comma and one a dot, and each must give the
    // user's separator. The German row therefore ends as "1,,5" and the English one as "1..5",
    // whatever character the key event brought.
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Comma, QStringLiteral(","),
                        Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Period, QStringLiteral("."),
                        Qt::KeypadModifier);
    testsupport::typeText(entry, QStringLiteral("5"));
    QCOMPARE(entry->text(), QStringLiteral("1") + decimal + decimal + QStringLiteral("5"));
}

void FrmMainRowsTest::screenReaderTellsControlsApart()
{
    QStringList names;
    for (const char* control : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"}) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(find<QWidget>(control));
        QVERIFY(accessible);
        names << accessible->text(QAccessible::Name);
    }
    QCOMPARE(names,
             (QStringList{"CFM-Eingabe", "Ergebnis in m³/h", "m³/h-Eingabe", "Ergebnis in CFM"}));
    // On Linux Qt names a combo box by its text; the label relation carries its name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(find<QWidget>("cmbLüfter"));
    // Each relation pairs an interface with its role towards the list, so first is the label
    // itself and its name is what is read out for the list.
    const auto labelledBy = list->relations(QAccessible::Label);
    QVERIFY(!labelledBy.isEmpty());
    QCOMPARE(labelledBy.front().first->text(QAccessible::Name),
             QStringLiteral("Vorgespeicherte Werte"));

    // Both buttons read "Berechne"; their descriptions say which row they convert.
    QAccessibleInterface* cfm = QAccessible::queryAccessibleInterface(find<QWidget>("cmdCFM"));
    QAccessibleInterface* kubik = QAccessible::queryAccessibleInterface(find<QWidget>("cmdKubik"));
    QCOMPARE(cfm->text(QAccessible::Name), QStringLiteral("Berechne"));
    QCOMPARE(kubik->text(QAccessible::Name), QStringLiteral("Berechne"));
    QVERIFY(cfm->text(QAccessible::Description).contains(QStringLiteral("in m³/h")));
    QVERIFY(kubik->text(QAccessible::Description).contains(QStringLiteral("in CFM")));

    // The row labels and "Vorgespeicherte Werte" label their boxes; texts stay as they are.
    QCOMPARE(find<QLabel>("lblCFM")->buddy(), find<QWidget>("txtCFM"));
    QCOMPARE(find<QLabel>("lblKubik")->buddy(), find<QWidget>("txtKubik"));
    QCOMPARE(find<QLabel>("lblWerte")->buddy(), find<QWidget>("cmbLüfter"));
    QCOMPARE(find<QLabel>("lblWerte")->text(), QStringLiteral("Vorgespeicherte Werte"));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(find<QWidget>("lblCFM"));
    // The same link seen from the other end: the label has to name txtCFM as the control it
    // labels.
    const auto labelled = label->relations(QAccessible::Labelled);
    QVERIFY(!labelled.isEmpty());
    QCOMPARE(labelled.front().first->object(), find<QWidget>("txtCFM"));
}

void FrmMainRowsTest::screenReaderReadsResults()
{
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("5899"));
    QTest::mouseClick(find<QPushButton>("cmdCFM"), Qt::LeftButton);
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(find<QWidget>("txtCFM2"));
    // The box is disabled and cannot be reached with Tab, yet its content must stay readable both
    // through the text interface and as the value.
    QVERIFY(result->state().disabled);
    QVERIFY(result->textInterface());
    QCOMPARE(result->textInterface()->text(0, result->textInterface()->characterCount()),
             QStringLiteral("10016"));
    QCOMPARE(result->text(QAccessible::Value), QStringLiteral("10016"));
}

// Keys and modifiers travel as int and are cast back in the test. Keypad Enter carries the keypad
// modifier as the real key does, and Esc is the counterexample that must leave both results at 0.
void FrmMainRowsTest::spaceAndEnterPressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << false;
}

void FrmMainRowsTest::spaceAndEnterPressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, presses);
    // Both rows get the same 100, so the results tell the buttons apart: 170 comes from cmdCFM and
    // 59 from cmdKubik.
    find<QLineEdit>("txtCFM")->setText(QStringLiteral("100"));
    find<QLineEdit>("txtKubik")->setText(QStringLiteral("100"));
    // From txtCFM over txtKubik to cmdCFM, then cmdKubik.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("cmdCFM"));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                    Qt::KeyboardModifiers::fromInt(modifiers));
    // After the first key just the CFM row may have changed, so a pressing key gives 100, 170,
    // 100, 0. The m³/h result follows once the second button has had its key.
    QCOMPARE(boxTexts(window), (QStringList{"100", presses ? "170" : "0", "100", "0"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("cmdKubik"));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                    Qt::KeyboardModifiers::fromInt(modifiers));
    QCOMPARE(boxTexts(window),
             (QStringList{"100", presses ? "170" : "0", "100", presses ? "59" : "0"}));
    // Checked again here because focus has now passed over both buttons, and having had it must
    // not have turned either into a default button.
    for (auto* button : window->findChildren<QPushButton*>())
        QVERIFY(!button->isDefault());
}

QTEST_MAIN(FrmMainRowsTest)
#include "frm_main_rows_test.moc"
