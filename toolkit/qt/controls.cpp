/*
 * Implements the toolkit's controls by forwarding each call to the Qt widget that a control's
 * Native holds. Text is UTF-8 on the toolkit's side and QString on Qt's, converted at this
 * boundary. A method names the widget class it expects in as<>(), so a control has to be built
 * with a native of that class. More than plain forwarding happens where Qt's own behaviour has to
 * be undone or steps need an order.
 */
#include "toolkit/controls.h"

#include "toolkit/qt/combo_box.h"
#include "toolkit/qt/command_button.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/read_only_accessible.h"
#include "toolkit/qt/text.h"
#include "toolkit/qt/text_box.h"

#include <QLabel>

namespace toolkit {

Control::Control(std::string name, std::unique_ptr<Native> native)
    : m_name(std::move(name)), m_native(std::move(native))
{
}

// Defined where native.h makes Native complete, which the unique_ptr needs to delete it.
Control::~Control() = default;

void Control::setAccessibleName(std::string_view text)
{
    m_native->widget().setAccessibleName(qt::fromUtf8(text));
}

void Control::setAccessibleDescription(std::string_view text)
{
    m_native->widget().setAccessibleDescription(qt::fromUtf8(text));
}

void Control::setFocus()
{
    m_native->widget().setFocus();
}

bool Control::hasFocus() const
{
    return m_native->widget().hasFocus();
}

void Control::setEnabled(bool enabled)
{
    // A screen reader is told that a disabled box holds text to read, not to edit; before it
    // hears of the box's new state.
    if (auto* box = qobject_cast<QLineEdit*>(&m_native->widget())) {
        // Other widgets skip this and only change their enabled state; enabling a box makes it
        // editable again.
        box->setReadOnly(!enabled);
        if (!enabled)
            qt::describeAsReadOnly(*box);
    }
    m_native->widget().setEnabled(enabled);
}

void Label::setBuddy(Control& control)
{
    native().as<QLabel>().setBuddy(&control.native().widget());
}

std::string TextBox::text() const
{
    return qt::toUtf8(native().as<qt::TextBox>().text());
}

void TextBox::setText(std::string_view text)
{
    auto& box = native().as<qt::TextBox>();
    box.setText(qt::fromUtf8(text));
    // A text wider than its box shows its leading digits.
    box.setCursorPosition(0);
}

void TextBox::setKeyPressHandler(KeyPressHandler handler)
{
    native().as<qt::TextBox>().setKeyPressHandler(std::move(handler));
}

void TextBox::setTypingMaxLength(int length)
{
    native().as<qt::TextBox>().setTypingMaxLength(length);
}

void TextBox::setKeypadDecimalCode(std::int16_t code)
{
    native().as<qt::TextBox>().setKeypadDecimalCode(code);
}

void TextBox::focusWithTextSelected()
{
    native().as<qt::TextBox>().focusWithTextSelected();
}

void CommandButton::setClickHandler(ClickHandler handler)
{
    native().as<qt::CommandButton>().setClickHandler(std::move(handler));
}

void CommandButton::setCopySource(const TextBox& box)
{
    // Hands over the widget itself, so the text copied is what the box holds at the key press.
    native().as<qt::CommandButton>().setCopySource(box.native().as<qt::TextBox>());
}

void ComboBox::insertItem(int position, std::string_view text)
{
    auto& box = native().as<qt::ComboBox>();
    // Qt selects the first item put into an empty list; the text part stays as it was.
    const bool first = box.count() == 0;
    // Read before the insertion, which can replace the text part's content with the new item.
    const QString shown = box.currentText();
    box.insertItem(position, qt::fromUtf8(text));
    if (first) {
        // The index goes first, since -1 empties the text part. With "abc" typed and "X" inserted,
        // the text runs abc, X, empty, abc.
        box.setCurrentIndex(-1);
        box.setEditText(shown);
    }
}

std::string ComboBox::text() const
{
    return qt::toUtf8(native().as<qt::ComboBox>().currentText());
}

void ComboBox::setText(std::string_view text)
{
    native().as<qt::ComboBox>().setEditText(qt::fromUtf8(text));
}

void ComboBox::setClickHandler(ClickHandler handler)
{
    native().as<qt::ComboBox>().setClickHandler(std::move(handler));
}

} // namespace toolkit
