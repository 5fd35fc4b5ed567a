/*
 * Routes key presses in order: a copy key takes the copy source's text, an unmodified Enter goes
 * to click(), and the rest to QPushButton. Mouse, Space and Enter all reach the handler through
 * the clicked signal.
 */
#include "toolkit/qt/command_button.h"

#include "toolkit/qt/copy.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace toolkit::qt {

namespace {

// Strg+C, Strg+Einfg (the keypad's too), and whatever else the platform copies with.
bool copies(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Copy))
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Exactly Ctrl once the keypad flag is gone, so Ctrl+Shift+C does not pass this test.
    return modifiers == Qt::ControlModifier &&
           (event.key() == Qt::Key_C || event.key() == Qt::Key_Insert);
}

} // namespace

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

void CommandButton::setCopySource(QLineEdit& box)
{
    m_copySource = &box;
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    // The QPointer turns null when the box is destroyed; copy keys then go on to QPushButton.
    if (m_copySource && copies(*event)) {
        copyToClipboard(m_copySource->text());
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries the keypad flag, which must not count as a modifier here.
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
