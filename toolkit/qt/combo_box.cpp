#include "toolkit/qt/combo_box.h"

#include "toolkit/qt/line_edit_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

    // A name wider than the text part shows from its first character, the maker's name, rather
    // than from its end: the caret goes to the start, and a whole text selected stays selected.
    void showFromStart()
    {
        const auto length = static_cast<int>(text().size());
        if (hasSelectedText() && selectionLength() == length)
            setSelection(length, -length);
        else
            setCursorPosition(0);
    }

    // What a screen reader meets when the combo box takes the focus, since the text part is
    // what then has it.
    class Accessible;
    static QAccessibleInterface* accessibleFor(const QString& className, QObject* object);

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

    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Tab selects the whole text; a click or a return from the menu bar keeps the caret.
        if (hasSelectedText() && selectionLength() == text().size())
            showFromStart();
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

// The text part speaks for the combo box: it bears the combo box's name and is labelled by
// the combo box's label. Qt's own line edit interface would leave it nameless and name the
// combo box as its controller once for each of the combo box's internal connections.
class ComboBox::TextPart::Accessible final : public QAccessibleWidget,
                                             public LineEditText,
                                             public QAccessibleEditableTextInterface {
public:
    explicit Accessible(TextPart* part)
        : QAccessibleWidget(part, QAccessible::EditableText), LineEditText(*part)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using LineEditText::text;
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return part()->text();
        if (type == QAccessible::Name) {
            if (QWidget* combo = part()->parentWidget();
                combo && !combo->accessibleName().isEmpty())
                return combo->accessibleName();
            const auto labels = relations(QAccessible::Label);
            if (!labels.isEmpty())
                return labels.front().first->text(QAccessible::Name);
        }
        return QAccessibleWidget::text(type);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(part()->parentWidget());
        if (!combo || !(match & QAccessible::Label))
            return {};
        return combo->relations(QAccessible::Label);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !part()->isReadOnly();
        state.readOnly = part()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    void deleteText(int start, int end) override
    {
        part()->setSelection(start, end - start);
        part()->del();
    }
    void insertText(int offset, const QString& text) override
    {
        part()->setCursorPosition(offset);
        part()->insert(text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        part()->setSelection(start, end - start);
        part()->insert(text);
    }

private:
    TextPart* part() const { return static_cast<TextPart*>(widget()); }
};

QAccessibleInterface* ComboBox::TextPart::accessibleFor(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* part = dynamic_cast<TextPart*>(object))
        return new Accessible(part);
    return nullptr;
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(&TextPart::accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    // Handing over the text part makes the combo box editable. setEditable(true) first would
    // also build a default line edit, its completer and the list's view, all at start.
    m_textPart = new TextPart(this);
    setLineEdit(m_textPart);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion would pick an item from typing as well
    // Qt's default lets a wheel notch over the closed box take the focus and pick a fan.
    setFocusPolicy(Qt::StrongFocus);

    connect(this, &QComboBox::activated, this, [this] {
        if (m_textPart->finishingEdit())
            return;
        m_textPart->showFromStart();
        if (m_click)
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
