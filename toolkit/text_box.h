#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;

namespace toolkit {

// The character code that a key press types, as a key-press handler receives it: printable
// characters by their UTF-16 code, Backspace 8, Enter 13, Esc 27, Ctrl+letter 1 to 26.
// Keys that type no character (arrows, Home, End, Delete, Tab, function keys) have none.
std::optional<std::int16_t> characterCode(const QKeyEvent& event);

// A single-line text box whose typing goes through a key-press handler and a maximum length.
// Neither touches what the program writes with setText(), nor a paste from the context menu.
class TextBox : public QLineEdit {
public:
    // Receives each typed character's code and may replace it; 0 discards the character.
    using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;

    explicit TextBox(QWidget* parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler);
    void setTypingMaxLength(int length);
    int typingMaxLength() const { return m_typingMaxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What of the typed text passes the handler and still fits the maximum length.
    QString acceptTyped(const QString& typed);
    int roomForTyping() const;

    KeyPressHandler m_keyPress;
    int m_typingMaxLength = 0; // 0: no limit
};

} // namespace toolkit
