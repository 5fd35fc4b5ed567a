#include "toolkit/qt/read_only_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

namespace toolkit::qt {

namespace {

class ReadOnlyLineEdit final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyLineEdit(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.focusable = box()->isEnabled() && box()->focusPolicy() != Qt::NoFocus;
        state.selectableText = true;
        return state;
    }

    // The text, as Qt's own interface gives it.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = static_cast<int>(box()->selectionStart());
            *end = *start + static_cast<int>(box()->selectionLength());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from the caret, which the line edit places with its scrolling.
        const QString shown = box()->displayText();
        const QFontMetrics metrics(box()->font());
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(box()->cursorPosition()));
        const QRect local(x, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                          caret.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override
    {
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        Q_UNUSED(offset);
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* readOnlyLineEdit(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    auto* box = qobject_cast<QLineEdit*>(object);
    if (box && box->isReadOnly())
        return new ReadOnlyLineEdit(box);
    return nullptr;
}

} // namespace

void describeAsReadOnly(QLineEdit& box)
{
    static const bool installed = [] {
        QAccessible::installFactory(&readOnlyLineEdit);
        return true;
    }();
    Q_UNUSED(installed);
    // An interface made while the box could still be edited (as its first text was written)
    // makes way for the read-only one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&box);
        made && !dynamic_cast<ReadOnlyLineEdit*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace toolkit::qt
