/*
 * Has read-only line edits described by an interface of their own. describeAsReadOnly() first
 * registers the factory and then discards an interface made earlier, so that the next query
 * reaches the factory and gets a ReadOnlyLineEdit.
 */
#include "toolkit/qt/read_only_accessible.h"

#include "toolkit/qt/line_edit_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace toolkit::qt {

namespace {

class ReadOnlyLineEdit final : public LineEditAccessible {
public:
    using LineEditAccessible::LineEditAccessible;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Only these four flags are overridden; the rest stay as the widget reports them.
        state.readOnly = true;
        state.editable = false;
        state.focusable = box()->isEnabled() && box()->focusPolicy() != Qt::NoFocus;
        state.selectableText = true;
        return state;
    }
};

QAccessibleInterface* readOnlyLineEdit(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    auto* box = qobject_cast<QLineEdit*>(object);
    // Null leaves the object to Qt's other factories, so boxes that can be edited keep their usual
    // interface.
    if (box && box->isReadOnly())
        return new ReadOnlyLineEdit(box);
    return nullptr;
}

} // namespace

void describeAsReadOnly(QLineEdit& box)
{
    // A static local is initialised once, so one factory serves every box.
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
