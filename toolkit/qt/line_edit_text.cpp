/*
 * Answers a screen reader's questions about a QLineEdit straight from the box, keeping no copy of
 * its text. LineEditText works in character offsets with exclusive ends and turns them into the
 * lengths and pixels the box deals in. LineEditAccessible joins it to the widget's own interface,
 * and interface_cast() leads from one to the other.
 */
#include "toolkit/qt/line_edit_text.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace toolkit::qt {

void LineEditText::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so any index but 0 leaves both offsets at 0.
    if (selectionIndex == 0 && m_box.hasSelectedText()) {
        *startOffset = m_box.selectionStart();
        *endOffset = *startOffset + m_box.selectionLength();
    }
}

int LineEditText::selectionCount() const
{
    return m_box.hasSelectedText() ? 1 : 0;
}

void LineEditText::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditText::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        m_box.deselect();
}

void LineEditText::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The box wants a length: offsets 2 to 5 select three characters.
    if (selectionIndex == 0)
        m_box.setSelection(startOffset, endOffset - startOffset);
}

int LineEditText::cursorPosition() const
{
    return m_box.cursorPosition();
}

void LineEditText::setCursorPosition(int position)
{
    m_box.setCursorPosition(position);
}

QString LineEditText::text(int startOffset, int endOffset) const
{
    return m_box.text().mid(startOffset, endOffset - startOffset);
}

int LineEditText::characterCount() const
{
    return static_cast<int>(m_box.text().size());
}

QRect LineEditText::characterRect(int offset) const
{
    // Measured from the caret, which the line edit places with its scrolling.
    const QString shown = m_box.displayText();
    const QFontMetrics metrics(m_box.font());
    const QRect caret = m_box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the caret at 2, offset 5 lies to its right by the width of the first five characters
    // less that of the first two; an offset before the caret gives a negative difference.
    const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(m_box.cursorPosition()));
    const QRect local(x, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                      caret.height());
    return QRect(m_box.mapToGlobal(local.topLeft()), local.size());
}

int LineEditText::offsetAtPoint(const QPoint& point) const
{
    return m_box.cursorPositionAt(m_box.mapFromGlobal(point));
}

void LineEditText::scrollToSubstring(int startIndex, int endIndex)
{
    // Each move scrolls the caret into view. The start comes last, so it is what shows if the
    // range is wider than the box, and the caret stays there.
    m_box.setCursorPosition(endIndex);
    m_box.setCursorPosition(startIndex);
}

QString LineEditText::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The whole text is one run without attributes, whichever offset is asked for.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

LineEditAccessible::LineEditAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText), LineEditText(*box)
{
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast picks out the text base before the pointer becomes void*, which the caller turns
    // back into exactly that type.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(type);
}

QLineEdit* LineEditAccessible::box() const
{
    return static_cast<QLineEdit*>(widget());
}

} // namespace toolkit::qt
