#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace toolkit {

// A single-line text box whose typing goes through a key-press handler and a maximum length.
// Neither touches what the program writes with setText(), nor a paste or a drop. A keystroke
// either inserts what passed, replacing the selection, or changes nothing at all.
class TextBox : public QLineEdit {
public:
    // Receives each typed character's code and may replace it; 0 discards the character.
    using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;

    explicit TextBox(QWidget* parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler);
    void setTypingMaxLength(int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What of the typed text passes the handler.
    QString filterTyped(const QString& typed);
    int roomForTyping() const;

    KeyPressHandler m_keyPress;
    int m_typingMaxLength = 0; // 0: no limit
};

} // namespace toolkit
