// The toolkit's text box on Qt, alone in a window with another box and a button, given the
// entry boxes' settings: the entry filter as its key-press handler, typing limited to nine
// characters, and the decimal separator on the keypad's decimal key. What a key, an input
// method, the clipboard and the context menu do to its text.
#include "conversion/entry_filter.h"
#include "tests/support/window_controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/native.h"
#include "toolkit/window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <memory>

class ToolkitTextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { toolkit::qt::setUpApplication(*qApp); }
    void init() { open(conversion::kComma); }
    void cleanup() { form.reset(); }

    void typingStopsAtTheLimitButWrittenTextsStayWhole();
    void keyThatTypesNothingChangesNothing_data();
    void keyThatTypesNothingChangesNothing();
    void keypadDecimalKeyTypesTheDecimalSeparator_data();
    void keypadDecimalKeyTypesTheDecimalSeparator();
    void editingKeysKeepWorking();
    void clipboardShortcutsAreDiscarded();
    void inputMethodTextIsFiltered();
    void contextMenuIsGermanAndItsPasteUnfiltered();
    void contextMenuShowsOnlyShortcutsThatWork();

private:
    // Opens the window anew, its entry box letting through this decimal separator.
    void open(std::int16_t decimal);

    std::unique_ptr<toolkit::Window> form;
    QLineEdit* other = nullptr; // before the entry in the tab order
    QLineEdit* entry = nullptr;
    int clicks = 0; // of the window's button
};

void ToolkitTextBoxTest::open(std::int16_t decimal)
{
    form.reset();
    form = std::make_unique<toolkit::Window>("frmTest", "Test", 4000, 2000,
                                             toolkit::Font{"Tahoma", 8.25, false});
    toolkit::TextBox& before = form->addTextBox("txtOther", {360, 240, 1455, 390});
    const toolkit::Font bold{"Tahoma", 11.25, true};
    toolkit::TextBox& box = form->addTextBox("txtEntry", {360, 840, 1455, 390}, &bold);
    box.setKeyPressHandler([decimal](std::int16_t& KeyAscii) {
        KeyAscii = conversion::filterEntryKey(KeyAscii, decimal);
    });
    box.setTypingMaxLength(9);
    box.setKeypadDecimalCode(decimal);
    toolkit::CommandButton& button = form->addCommandButton("cmdGo", "Los", {2040, 840, 1335, 495});
    clicks = 0;
    button.setClickHandler([this] { ++clicks; });
    form->setTabOrder({&before, &box, &button});
    other = &before.native().as<QLineEdit>();
    entry = &box.native().as<QLineEdit>();
    box.setText("0");
    box.focusWithTextSelected();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(&form->native().window()));
}

void ToolkitTextBoxTest::typingStopsAtTheLimitButWrittenTextsStayWhole()
{
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("123456789012"));
    QCOMPARE(entry->text(), QStringLiteral("123456789"));

    // Twelve characters written by the program: typing adds nothing, not even over a
    // selection.
    entry->setText(QStringLiteral("1,234568E+07"));
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_5);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QTest::keyClick(entry, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(entry, Qt::Key_5);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+07"));
    QCOMPARE(entry->selectedText(), QStringLiteral("7"));

    // Deleting still works.
    entry->end(false);
    QTest::keyClick(entry, Qt::Key_Backspace);
    QCOMPARE(entry->text(), QStringLiteral("1,234568E+0"));
}

void ToolkitTextBoxTest::keyThatTypesNothingChangesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"letter", Qt::Key_A, "a", Qt::NoModifier},
        {"point", Qt::Key_Period, ".", Qt::NoModifier},
        {"minus", Qt::Key_Minus, "-", Qt::NoModifier},
        {"space", Qt::Key_Space, " ", Qt::NoModifier},
        {"umlaut", Qt::Key_Adiaeresis, "ä", Qt::NoModifier},
        {"Alt+X", Qt::Key_X, "x", Qt::AltModifier},
        {"Alt+Shift+?", Qt::Key_Question, "?", Qt::AltModifier | Qt::ShiftModifier},
        {"keypad minus", Qt::Key_Minus, "-", Qt::KeypadModifier},
        {"keypad plus", Qt::Key_Plus, "+", Qt::KeypadModifier},
        {"AltGr+Q as X reports it", Qt::Key_At, "@", Qt::NoModifier},
        {"AltGr+Q as Ctrl+Alt", Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier},
        {"AltGr+E as Ctrl+Alt", Qt::Key_E, "€", Qt::ControlModifier | Qt::AltModifier},
        {"Enter", Qt::Key_Return, "\r", Qt::NoModifier},
        {"Ctrl+1", Qt::Key_1, "1", Qt::ControlModifier},
        {"Ctrl+9", Qt::Key_9, "9", Qt::ControlModifier},
        {"Ctrl+0", Qt::Key_0, "0", Qt::ControlModifier},
        {"Ctrl+comma", Qt::Key_Comma, ",", Qt::ControlModifier},
        {"Ctrl+keypad 1", Qt::Key_1, "1", Qt::ControlModifier | Qt::KeypadModifier},
        {"Ctrl+Alt+comma", Qt::Key_Comma, ",", Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Alt+3", Qt::Key_3, "3", Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Shift+1", Qt::Key_Exclam, "!", Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& k : keys)
        QTest::newRow(k.name) << static_cast<int>(k.key) << QString::fromUtf8(k.text)
                              << static_cast<int>(k.modifiers.toInt());
}

void ToolkitTextBoxTest::keyThatTypesNothingChangesNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    auto press = [&](QWidget* widget) {
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(key), text,
                            Qt::KeyboardModifiers::fromInt(modifiers));
    };
    entry->setText(QStringLiteral("1,5"));

    // Tab selects the whole text of the box it enters.
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), entry);
    QCOMPARE(entry->selectedText(), QStringLiteral("1,5"));
    press(entry);
    QCOMPARE(entry->text(), QStringLiteral("1,5"));
    QCOMPARE(entry->selectedText(), QStringLiteral("1,5"));

    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Right);
    press(entry);
    QCOMPARE(entry->text(), QStringLiteral("1,5"));
    QVERIFY(!entry->hasSelectedText());
    QCOMPARE(entry->cursorPosition(), 1);
    QCOMPARE(clicks, 0);
}

void ToolkitTextBoxTest::keypadDecimalKeyTypesTheDecimalSeparator_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("arrives");
    // The keypad's decimal key writes the point or the comma, as the keyboard layout has it.
    QTest::newRow("German, point on the key") << "," << int(Qt::Key_Period) << "."
                                              << "1,5";
    QTest::newRow("German, comma on the key") << "," << int(Qt::Key_Comma) << ","
                                              << "1,5";
    QTest::newRow("English, comma on the key") << "." << int(Qt::Key_Comma) << ","
                                               << "1.5";
    QTest::newRow("English, point on the key") << "." << int(Qt::Key_Period) << "."
                                               << "1.5";
}

void ToolkitTextBoxTest::keypadDecimalKeyTypesTheDecimalSeparator()
{
    QFETCH(QString, decimal);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, arrives);
    open(decimal == "," ? conversion::kComma : std::int16_t{'.'});
    testsupport::typeText(entry, QStringLiteral("1"));
    QTest::sendKeyEvent(QTest::Click, entry, static_cast<Qt::Key>(key), text, Qt::KeypadModifier);
    testsupport::typeText(entry, QStringLiteral("5"));
    QCOMPARE(entry->text(), arrives);
    // The main keyboard's point and comma stay as they are: the one that is not the user's
    // separator is discarded.
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Period, QStringLiteral("."), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Comma, QStringLiteral(","), Qt::NoModifier);
    QCOMPARE(entry->text(), arrives + decimal);
}

void ToolkitTextBoxTest::editingKeysKeepWorking()
{
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("1234"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    QCOMPARE(entry->text(), QStringLiteral("123"));
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Delete);
    QCOMPARE(entry->text(), QStringLiteral("23"));
    QTest::keyClick(entry, Qt::Key_Right);
    QTest::keyClick(entry, Qt::Key_Comma);
    QCOMPARE(entry->text(), QStringLiteral("2,3"));
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(entry->text(), QStringLiteral("2,3"));
    QCOMPARE(clicks, 0);
}

void ToolkitTextBoxTest::clipboardShortcutsAreDiscarded()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("77"));
    entry->setText(QStringLiteral("12"));
    entry->setCursorPosition(2);
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("12"));
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!entry->hasSelectedText());
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("12"));
    QCOMPARE(clipboard->text(), QStringLiteral("77"));

    // Pasting is not typing: Shift+Insert replaces the selection, unfiltered and uncut.
    clipboard->setText(QStringLiteral("1.234.567,5 m³"));
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(entry->text(), QStringLiteral("1.234.567,5 m³"));
}

void ToolkitTextBoxTest::inputMethodTextIsFiltered()
{
    entry->clear();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ä1€2,😀3"));
    QApplication::sendEvent(entry, &composed);
    QCOMPARE(entry->text(), QStringLiteral("12,3"));

    QInputMethodEvent tooLong;
    tooLong.setCommitString(QStringLiteral("456789"));
    QApplication::sendEvent(entry, &tooLong);
    QCOMPARE(entry->text(), QStringLiteral("12,345678"));
}

void ToolkitTextBoxTest::contextMenuIsGermanAndItsPasteUnfiltered()
{
    entry->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("zwölf"));
    std::unique_ptr<QMenu> menu(entry->createStandardContextMenu());
    QStringList texts;
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        texts << action->text().remove(QLatin1Char('&'));
        if (texts.back().startsWith(QStringLiteral("Einfügen")))
            paste = action;
    }
    for (const char* german : {"Rückgängig", "Ausschneiden", "Kopieren", "Alles auswählen"})
        QVERIFY2(texts.join(QLatin1Char('|')).contains(QString::fromUtf8(german)),
                 qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(paste);
    paste->trigger();
    QCOMPARE(entry->text(), QStringLiteral("zwölf"));
}

namespace {

// What an edit did: the box's text and selection, and the clipboard.
QString editState(QLineEdit* box)
{
    return QStringLiteral("text \"%1\", selected \"%2\", clipboard \"%3\"")
        .arg(box->text(), box->selectedText(), QGuiApplication::clipboard()->text());
}

// The box with "1234" written, a 5 typed behind it (something to undo), "23" selected, and
// "77" on the clipboard.
void prepareEdit(QLineEdit* box)
{
    box->setFocus();
    box->setText(QStringLiteral("1234"));
    QTest::keyClick(box, Qt::Key_5);
    box->setSelection(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
}

// The box's context menu, opened with the right mouse button.
QMenu* openContextMenu(QLineEdit* box)
{
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

void ToolkitTextBoxTest::contextMenuShowsOnlyShortcutsThatWork()
{
    prepareEdit(entry);
    QMenu* menu = openContextMenu(entry);
    QVERIFY(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    menu->close();
    QVERIFY(entries.size() >= 6);
    // Shift+Insert pastes wherever Qt runs; the menu says so.
    const auto pasteEntry = std::find_if(entries.begin(), entries.end(), [](const QString& e) {
        return QString(e).remove(QLatin1Char('&')).startsWith(QStringLiteral("Einfügen\t"));
    });
    QVERIFY2(pasteEntry != entries.end(), qPrintable(entries.join(QLatin1Char('|'))));

    // Each entry does from the mouse what its shortcut, where it shows one, does from the
    // keyboard; the clipboard shortcuts that the entry filter discards are not shown.
    for (const QString& shown : entries) {
        const QString label = shown.section(QLatin1Char('\t'), 0, 0);
        const QString shortcut = shown.section(QLatin1Char('\t'), 1);
        prepareEdit(entry);
        menu = openContextMenu(entry);
        QVERIFY(menu);
        QAction* action = nullptr;
        for (QAction* candidate : menu->actions())
            if (candidate->text() == shown)
                action = candidate;
        QVERIFY2(action, qPrintable(shown));
        if (!action->isEnabled()) {
            menu->close();
            continue;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        const QString byMouse = editState(entry);
        if (shortcut.isEmpty())
            continue;

        const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::NativeText);
        QVERIFY2(keys.count() == 1, qPrintable(shortcut));
        const QKeyCombination combination = keys[0];
        QVERIFY2(!(combination.keyboardModifiers() == Qt::ControlModifier &&
                   combination.key() >= Qt::Key_A && combination.key() <= Qt::Key_Z),
                 qPrintable(label + QStringLiteral(" shows ") + shortcut +
                            QStringLiteral(", which the box discards")));
        prepareEdit(entry);
        QTest::keyClick(entry, combination.key(), combination.keyboardModifiers());
        const QString byKey = editState(entry);
        QVERIFY2(byKey == byMouse, qPrintable(QStringLiteral("%1: from the menu %2, with %3 %4")
                                                  .arg(label, byMouse, shortcut, byKey)));
    }
}

QTEST_MAIN(ToolkitTextBoxTest)
#include "text_box_test.moc"
