// The toolkit's text box on Qt, alone in a window with another box and a button, given the
// entry boxes' settings: the entry filter as its key-press handler, typing limited to nine
// characters, and the decimal separator on the keypad's decimal key. What a key, an input
// method, the clipboard and the context menu do to its text.
#include "conversion/entry_filter.h"
#include "tests/support/window_controls.h"
#include "toolkit/qt/native.h"
#include "toolkit/window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

using testsupport::waitUntil;

// SetUp() gives each test a fresh window with the comma; a test may call open() again for another
// separator. The window owns both line edits, so other and entry are borrowed pointers that die
// with form and are set anew by open().
class ToolkitTextBox : public testing::Test {
protected:
    void SetUp() override { open(conversion::kComma); }

    // Opens the window anew, its entry box letting through this decimal separator.
    void open(std::int16_t decimal);

    std::unique_ptr<toolkit::Window> form;
    QLineEdit* other = nullptr; // before the entry in the tab order
    QLineEdit* entry = nullptr;
    int clicks = 0; // of the window's button
};

void ToolkitTextBox::open(std::int16_t decimal)
{
    // Destroys the old window before the new one is built; the assignment alone would build the
    // second frmTest while the first still exists. Until they are set again below, other and entry
    // must not be used.
    form.reset();
    form = std::make_unique<toolkit::Window>("frmTest", "Test", 4000, 2000,
                                             toolkit::Font{"Tahoma", 8.25, false});
    toolkit::TextBox& before = form->addTextBox("txtOther", {360, 240, 1455, 390});
    const toolkit::Font bold{"Tahoma", 11.25, true};
    toolkit::TextBox& box = form->addTextBox("txtEntry", {360, 840, 1455, 390}, &bold);
    // The handler outlives this call, so it holds the separator by value. It answers through its
    // reference: the filter's result overwrites the key code.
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
    // With the 0 selected, the first key replaces it: the keypad test types 1, the decimal key and
    // 5, and gets 1,5 rather than 01,5.
    box.focusWithTextSelected();
    form->show();
    // A failed ASSERT leaves only open() itself, which has to return void for it. When SetUp()
    // made the call, googletest then skips the test's body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form->native().window()));
}

TEST_F(ToolkitTextBox, TypingStopsAtTheLimitButWrittenTextsStayWhole)
{
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("123456789012"));
    EXPECT_EQ(entry->text(), QStringLiteral("123456789"));

    // Twelve characters written by the program: typing adds nothing, not even over a
    // selection.
    entry->setText(QStringLiteral("1,234568E+07"));
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_5);
    EXPECT_EQ(entry->text(), QStringLiteral("1,234568E+07"));
    // Selects the last 7. Replacing it would keep the length at twelve, still over nine, so the 5
    // is refused and the selection has to survive as well.
    QTest::keyClick(entry, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(entry, Qt::Key_5);
    EXPECT_EQ(entry->text(), QStringLiteral("1,234568E+07"));
    EXPECT_EQ(entry->selectedText(), QStringLiteral("7"));

    // Deleting still works.
    entry->end(false);
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(entry->text(), QStringLiteral("1,234568E+0"));
}

TEST_F(ToolkitTextBox, KeyThatTypesNothingChangesNothing)
{
    // The text is given apart from the key, since layout and modifiers change what a key writes.
    // Rows such as Ctrl+1 carry a character that the filter lets through when typed plainly, so
    // there the modifiers alone decide.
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
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        const auto press = [&](QWidget* widget) {
            QTest::sendKeyEvent(QTest::Click, widget, key.key, QString::fromUtf8(key.text),
                                key.modifiers);
        };
        entry->setText(QStringLiteral("1,5"));

        // Tab selects the whole text of the box it enters.
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), entry);
        EXPECT_EQ(entry->selectedText(), QStringLiteral("1,5"));
        // First pass, with everything selected: a key that inserted even an empty text would wipe
        // the selection and leave the box empty.
        press(entry);
        EXPECT_EQ(entry->text(), QStringLiteral("1,5"));
        EXPECT_EQ(entry->selectedText(), QStringLiteral("1,5"));

        // Second pass, with nothing selected: Home and Right put the caret at 1, before the comma.
        // A letter let through would give 1a,5, and a key that merely moved the caret shows in its
        // position.
        QTest::keyClick(entry, Qt::Key_Home);
        QTest::keyClick(entry, Qt::Key_Right);
        press(entry);
        EXPECT_EQ(entry->text(), QStringLiteral("1,5"));
        EXPECT_FALSE(entry->hasSelectedText());
        EXPECT_EQ(entry->cursorPosition(), 1);
        // The count runs on through the rows: neither Enter nor an Alt combination may press the
        // button.
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ToolkitTextBox, KeypadDecimalKeyTypesTheDecimalSeparator)
{
    // The keypad's decimal key writes the point or the comma, as the keyboard layout has it.
    const struct {
        const char* name;
        QString decimal;
        Qt::Key key;
        QString text;
        QString arrives;
    } layouts[] = {
        {"German, point on the key", ",", Qt::Key_Period, ".", "1,5"},
        {"German, comma on the key", ",", Qt::Key_Comma, ",", "1,5"},
        {"English, comma on the key", ".", Qt::Key_Comma, ",", "1.5"},
        {"English, point on the key", ".", Qt::Key_Period, ".", "1.5"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The separator is fixed when the window is built, so each layout needs a new one. The
        // entry pointer is then a different widget, and a copy kept from the round before would
        // dangle.
        open(layout.decimal == "," ? conversion::kComma : std::int16_t{'.'});
        testsupport::typeText(entry, QStringLiteral("1"));
        QTest::sendKeyEvent(QTest::Click, entry, layout.key, layout.text, Qt::KeypadModifier);
        testsupport::typeText(entry, QStringLiteral("5"));
        EXPECT_EQ(entry->text(), layout.arrives);
        // The main keyboard's point and comma stay as they are: the one that is not the user's
        // separator is discarded.
        QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Period, QStringLiteral("."),
                            Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_Comma, QStringLiteral(","),
                            Qt::NoModifier);
        // Just one of the two keys adds a character: in a German row the point is dropped and 1,5
        // gets a second comma at its end. The filter is given a key and the separator, not the
        // text, so it does not refuse a repeat.
        EXPECT_EQ(entry->text(), layout.arrives + layout.decimal);
    }
}

TEST_F(ToolkitTextBox, EditingKeysKeepWorking)
{
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("1234"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(entry->text(), QStringLiteral("123"));
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClick(entry, Qt::Key_Delete);
    EXPECT_EQ(entry->text(), QStringLiteral("23"));
    // The caret stands before the 23; one step right puts the comma inside the text, which shows
    // that typing inserts at the caret.
    QTest::keyClick(entry, Qt::Key_Right);
    QTest::keyClick(entry, Qt::Key_Comma);
    EXPECT_EQ(entry->text(), QStringLiteral("2,3"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(entry->text(), QStringLiteral("2,3"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ToolkitTextBox, ClipboardShortcutsAreDiscarded)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Differs from the box's text, so that a copy or cut that got through would show as 12 on the
    // clipboard. A paste would turn the box's 12 into 1277.
    clipboard->setText(QStringLiteral("77"));
    entry->setText(QStringLiteral("12"));
    entry->setCursorPosition(2);
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry->text(), QStringLiteral("12"));
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(entry->hasSelectedText());
    // Cutting and copying do nothing without a selection, so the program makes one; otherwise the
    // checks below would pass even if both shortcuts worked.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(entry->text(), QStringLiteral("12"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("77"));

    // Pasting is not typing: Shift+Insert replaces the selection, unfiltered and uncut.
    clipboard->setText(QStringLiteral("1.234.567,5 m³"));
    entry->selectAll();
    // Fourteen characters with points, a space and a letter: neither the filter nor the limit of
    // nine would leave them whole if this counted as typing.
    QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(entry->text(), QStringLiteral("1.234.567,5 m³"));
}

TEST_F(ToolkitTextBox, InputMethodTextIsFiltered)
{
    entry->clear();
    QInputMethodEvent composed;
    // The filter has to go through the committed text character by character. The emoji is a
    // surrogate pair in a QString, and both halves have to go.
    composed.setCommitString(QStringLiteral("ä1€2,😀3"));
    QApplication::sendEvent(entry, &composed);
    EXPECT_EQ(entry->text(), QStringLiteral("12,3"));

    QInputMethodEvent tooLong;
    // The box holds four characters, so five of these six fit under nine: 45678 is added and the 9
    // dropped. A text that is too long is cut, not refused whole.
    tooLong.setCommitString(QStringLiteral("456789"));
    QApplication::sendEvent(entry, &tooLong);
    EXPECT_EQ(entry->text(), QStringLiteral("12,345678"));
}

TEST_F(ToolkitTextBox, ContextMenuIsGermanAndItsPasteUnfiltered)
{
    entry->clear();
    // Filled before the menu is made: Qt enables the paste entry by what the clipboard holds at
    // that moment, and trigger() does nothing on a disabled action.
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
        EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QString::fromUtf8(german)))
            << "no " << german << " in " << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(paste);
    paste->trigger();
    EXPECT_EQ(entry->text(), QStringLiteral("zwölf"));
}

// What an edit did: the box's text and selection, and the clipboard.
QString editState(QLineEdit* box)
{
    // This arg() with three texts fills all places in one pass, so a percent sign in the box or on
    // the clipboard is not taken for another place.
    return QStringLiteral("text \"%1\", selected \"%2\", clipboard \"%3\"")
        .arg(box->text(), box->selectedText(), QGuiApplication::clipboard()->text());
}

// The box with "1234" written, a 5 typed behind it (something to undo), "23" selected, and
// "77" on the clipboard.
void prepareEdit(QLineEdit* box)
{
    box->setFocus();
    // setText() clears the undo history, so undoing the 5 typed next leads back to 1234.
    box->setText(QStringLiteral("1234"));
    QTest::keyClick(box, Qt::Key_5);
    // Start 1, length 2. Cutting then gives 145 with 23 on the clipboard, and pasting gives 17745,
    // so the entries' effects can be told apart.
    box->setSelection(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
}

// The box's context menu, opened with the right mouse button.
QMenu* openContextMenu(QLineEdit* box)
{
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    // sendEvent() returns once the box has handled the event, so the menu has to be open by then
    // without blocking. The result is null if there is no popup or it is no menu, which callers
    // check.
    QApplication::sendEvent(box, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST_F(ToolkitTextBox, ContextMenuShowsOnlyShortcutsThatWork)
{
    prepareEdit(entry);
    QMenu* menu = openContextMenu(entry);
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    // Only the texts are kept: the actions belong to this menu, and each round below opens the
    // menu again and finds its action by text.
    menu->close();
    ASSERT_GE(entries.size(), 6) << entries.join(QLatin1Char('|')).toStdString();
    // Shift+Insert pastes wherever Qt runs; the menu says so.
    const auto pasteEntry = std::find_if(entries.begin(), entries.end(), [](const QString& e) {
        return QString(e).remove(QLatin1Char('&')).startsWith(QStringLiteral("Einfügen\t"));
    });
    EXPECT_NE(pasteEntry, entries.end()) << entries.join(QLatin1Char('|')).toStdString();

    // Each entry does from the menu what its shortcut, where it shows one, does in the box;
    // the clipboard shortcuts that the entry filter discards are not shown.
    for (const QString& shown : entries) {
        const QString label = shown.section(QLatin1Char('\t'), 0, 0);
        const QString shortcut = shown.section(QLatin1Char('\t'), 1);
        // The entry chosen in the round before may have changed the text, the selection or the
        // clipboard.
        prepareEdit(entry);
        menu = openContextMenu(entry);
        ASSERT_TRUE(menu);
        QAction* action = nullptr;
        for (QAction* candidate : menu->actions())
            if (candidate->text() == shown)
                action = candidate;
        ASSERT_TRUE(action) << "no entry " << shown.toStdString() << " the second time";
        if (!action->isEnabled()) {
            menu->close();
            continue;
        }
        ASSERT_TRUE(testsupport::chooseFromMenu(menu, action))
            << "the menu stayed open after choosing " << label.toStdString();
        const QString byMenu = editState(entry);
        if (shortcut.isEmpty())
            continue;

        // The menu shows shortcuts in the platform's own notation, so they are read back the same
        // way.
        const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::NativeText);
        ASSERT_EQ(keys.count(), 1) << shortcut.toStdString();
        const QKeyCombination combination = keys[0];
        // Compares the modifiers as a whole: Ctrl+Z falls under this check, Ctrl+Shift+Z does not.
        EXPECT_FALSE(combination.keyboardModifiers() == Qt::ControlModifier &&
                     combination.key() >= Qt::Key_A && combination.key() <= Qt::Key_Z)
            << label.toStdString() << " shows " << shortcut.toStdString()
            << ", which the box discards";
        // Back to the state the menu entry started from, so that a difference between the two
        // results comes from the shortcut alone.
        prepareEdit(entry);
        QTest::keyClick(entry, combination.key(), combination.keyboardModifiers());
        const QString byKey = editState(entry);
        EXPECT_EQ(byKey, byMenu) << label.toStdString() << ": with " << shortcut.toStdString()
                                 << " as against from the menu";
    }
}
} // namespace
