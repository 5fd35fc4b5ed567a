#pragma once

#include <QComboBox>

#include <functional>

namespace toolkit {

// An editable drop-down combo box whose click handler runs when the user picks an item from
// the list, with the mouse or the arrow keys, and never when the user types into its text
// part: Qt would otherwise also report a typed item text once editing finishes.
class ComboBox : public QComboBox {
public:
    using ClickHandler = std::function<void()>;

    explicit ComboBox(QWidget* parent = nullptr);

    void setClickHandler(ClickHandler handler);

private:
    class TextPart;

    TextPart* m_textPart = nullptr;
    ClickHandler m_click;
};

} // namespace toolkit
