#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;

namespace toolkit::qt {

// A single-line text box whose typing goes through a key-press handler and a maximum length.
// Neither touches what the program writes with setText(), nor a paste or a drop. A keystroke
// either inserts what passed, replacing the selection, or changes nothing at all. A visit to
// the menu bar keeps the selection and the caret. A paste never waits long on the program
// that owns the clipboard, and one that brings nothing changes nothing; no text of the box
// holds a NUL. Enter goes to the key-press handler alone. A right click on the box while it is
// disabled opens a menu whose one entry copies its whole text.
class TextBox : public QLineEdit {
public:
    // Receives each typed character's code and may replace it; 0 discards the character.
    using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;

    explicit TextBox(QWidget* parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler);
    void setTypingMaxLength(int length);
    // The character code that the numeric keypad's decimal key types, whatever the keyboard
    // layout writes with it, as spreadsheets let it type the regional decimal separator. The
    // code goes through the key-press handler like any other. 0 leaves the key as it is.
    void setKeypadDecimalCode(std::int16_t code);

    // Makes this the window's focus with its whole text selected, as Tab leaves a box, so that
    // the first key typed replaces the text.
    void focusWithTextSelected();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The clipboard's or the selection's text, read once; empty where their owner gave none in
    // time.
    static QString clipboardText(QClipboard::Mode mode);
    // Inserts the text of the clipboard or the selection in place of the selection; one that
    // brings nothing changes nothing.
    void pasteFrom(QClipboard::Mode mode);
    // The start of a paste that the box's maximum length takes in place of the selection.
    QString startThatFitsCapacity(const QString& pasted) const;
    // The line edit keeps an undo step for every character ever inserted or removed; before
    // more come, the steps are forgotten once they reach over more than a few thousand.
    void keepUndoBounded(qsizetype coming);
    // What of the typed text passes the handler.
    QString filterTyped(const QString& typed);
    int roomForTyping() const;
    // Whether the key-press handler lets this key through to the line edit's own editing.
    bool reachesEditing(QKeyCombination keys) const;
    // The menu of a disabled box, at a place on the screen.
    void showCopyMenu(const QPoint& where);
    // Shows behind each entry of the menu a shortcut of its command that works here, or none.
    void showWorkingShortcuts(QMenu& menu) const;
    // Draws the text of a disabled box readably, in the colours of the palette in force.
    void keepDisabledTextReadable();
    // Draws the text whole: in the box's own font where it fits, else at the largest size that
    // does.
    void fitText();
    // The width that the line edit leaves its text, the text's width in a font, and whether a
    // text of a width fits the room.
    int textRoom() const;
    double textWidth(const QFont& font, const QString& text) const;
    static bool fits(double width, int room);

    qsizetype m_undoReach = 0; // characters that the undo steps kept hold

    // What the box showed when the menu bar took the keyboard.
    struct Kept {
        QString text;
        int caret = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    std::optional<Kept> m_beforeMenu;

    QFont m_ownFont;
    bool m_fitting = false;

    KeyPressHandler m_keyPress;
    int m_typingMaxLength = 0; // 0: no limit
    std::int16_t m_keypadDecimal = 0;
};

} // namespace toolkit::qt
