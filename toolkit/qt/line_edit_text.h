#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>

class QLineEdit;

namespace toolkit::qt {

// A line edit's text as a screen reader reads it: its characters, the caret, the selection and
// where each character stands on the screen. For the accessible interfaces that the toolkit
// gives its line edits in place of Qt's own, which must offer the text as Qt's does.
class LineEditText : public QAccessibleTextInterface {
public:
    explicit LineEditText(QLineEdit& box) noexcept : m_box(box) {}

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QLineEdit& m_box;
};

// An accessible line edit that offers its text through LineEditText, with the box's text as
// its value: the part that the toolkit's own interfaces for line edits share.
class LineEditAccessible : public QAccessibleWidget, public LineEditText {
public:
    explicit LineEditAccessible(QLineEdit* box);

    void* interface_cast(QAccessible::InterfaceType type) override;

    using LineEditText::text;
    QString text(QAccessible::Text type) const override;

protected:
    QLineEdit* box() const;
};

} // namespace toolkit::qt
