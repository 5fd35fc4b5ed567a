/*
 * Turns a press by mouse, Space or Enter into one call of the click handler: Enter goes through
 * click(), so it arrives by the clicked signal like the others.
 */
#include "toolkit/qt/command_button.h"

#include <QKeyEvent>

namespace toolkit::qt {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_click)
            m_click();
    });
}

void CommandButton::setClickHandler(ClickHandler handler)
{
    m_click = std::move(handler);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Enter with Shift or
    // Ctrl goes on to QPushButton.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Held down, it presses once, as Space does.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace toolkit::qt
