#include "toolkit/qt/combo_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace toolkit::qt {

// The text part; it knows when it is finishing an edit, which is when QComboBox would match
// the typed text against the list.
class ComboBox::TextPart : public QLineEdit {
public:
    explicit TextPart(QWidget* parent) : QLineEdit(parent) {}

    bool finishingEdit() const { return m_finishing; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool commit = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const FinishingScope scope(m_finishing, commit);
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        const FinishingScope scope(m_finishing, true);
        QLineEdit::focusOutEvent(event);
    }

private:
    struct FinishingScope {
        FinishingScope(bool& flag, bool on) : m_flag(flag), m_was(flag) { m_flag = m_flag || on; }
        ~FinishingScope() { m_flag = m_was; }
        FinishingScope(const FinishingScope&) = delete;
        FinishingScope& operator=(const FinishingScope&) = delete;
        bool& m_flag;
        bool m_was;
    };

    bool m_finishing = false;
};

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    // Handing over the text part makes the combo box editable. setEditable(true) first would
    // also build a default line edit, its completer and the list's view, all at start.
    m_textPart = new TextPart(this);
    setLineEdit(m_textPart);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion would pick an item from typing as well
    // Qt's default lets a wheel notch over the closed box take the focus and pick a fan.
    setFocusPolicy(Qt::StrongFocus);

    connect(this, &QComboBox::activated, this, [this] {
        if (m_click && !m_textPart->finishingEdit())
            m_click();
    });
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void ComboBox::setClickHandler(ClickHandler handler)
{
    m_click = std::move(handler);
}

} // namespace toolkit::qt
