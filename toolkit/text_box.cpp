#include "text_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace toolkit {

namespace {

constexpr std::int16_t kBackspace = 8;
constexpr std::int16_t kEnter = 13;
constexpr std::int16_t kEscape = 27;
constexpr std::int16_t kCtrlBackspace = 127;

std::int16_t codeOf(QChar c) noexcept
{
    return static_cast<std::int16_t>(c.unicode());
}

} // namespace

std::optional<std::int16_t> characterCode(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return modifiers & Qt::ControlModifier ? kCtrlBackspace : kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Escape:
        return kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    const bool ctrl = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::int16_t>(key - Qt::Key_A + 1);
    // Whatever else writes a character is typing, with any modifier: AltGr arrives as
    // Ctrl+Alt on some platforms, and QLineEdit would insert Alt+character too.
    const QString text = event.text();
    if (text.isEmpty() || text.front().unicode() < 32 || text.front().unicode() == 127)
        return std::nullopt;
    return codeOf(text.front());
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::setKeyPressHandler(KeyPressHandler handler)
{
    m_keyPress = std::move(handler);
}

void TextBox::setTypingMaxLength(int length)
{
    m_typingMaxLength = length;
}

int TextBox::roomForTyping() const
{
    if (m_typingMaxLength <= 0)
        return std::numeric_limits<int>::max();
    const auto kept = text().size() - selectedText().size();
    return std::max(0, m_typingMaxLength - static_cast<int>(kept));
}

QString TextBox::acceptTyped(const QString& typed)
{
    QString accepted;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // A character outside the basic plane arrives as a surrogate pair and counts once.
        const bool pair =
            typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate();
        std::int16_t code = codeOf(typed[i]);
        if (m_keyPress)
            m_keyPress(code);
        if (code == codeOf(typed[i])) {
            accepted += typed[i];
            if (pair)
                accepted += typed[i + 1];
        } else if (code != 0) {
            accepted += QChar(static_cast<char16_t>(code));
        }
        if (pair)
            ++i;
    }
    return accepted.left(roomForTyping());
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const auto typed = characterCode(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();

    const bool control = (*typed > 0 && *typed < 32) || *typed == kCtrlBackspace;
    if (!control) {
        insert(acceptTyped(event->text()));
        return;
    }
    // Editing keys and Ctrl shortcuts: the handler decides, the line edit acts.
    std::int16_t code = *typed;
    if (m_keyPress)
        m_keyPress(code);
    if (code == *typed)
        QLineEdit::keyPressEvent(event);
    else if (code >= 32 && roomForTyping() >= 1)
        insert(QChar(static_cast<char16_t>(code))); // a handler turned it into a character
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Text that an input method commits (dead keys, compose sequences) is typing as well.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(acceptTyped(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

} // namespace toolkit
