#pragma once

#include <QComboBox>

#include <functional>

namespace toolkit::qt {

// An editable drop-down combo box whose click handler runs when the user picks an item from
// the list, with the mouse or the arrow keys, and never when the user types into its text
// part: Qt would otherwise also report a typed item text once editing finishes. The mouse
// wheel steps through the list only while the combo box has the focus; it never takes it.
// Where the desktop's style cannot draw its arrow and frame in the box's fixed size, it is
// drawn with Fusion, in the same palette. A pick from the open list is reported once, also
// where a screen reader's bridge hands the picking key back after the list closed.
class ComboBox : public QComboBox {
public:
    using ClickHandler = std::function<void()>;

    explicit ComboBox(QWidget* parent = nullptr);

    void setClickHandler(ClickHandler handler);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class TextPart;

    void keepDrawnWhole();

    TextPart* m_textPart = nullptr;
    QObject* m_closedListKeys = nullptr; // made as the list first opens
    bool m_choosingStyle = false;
    ClickHandler m_click;
};

} // namespace toolkit::qt
