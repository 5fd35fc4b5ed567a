#include "shell/text_box_text.h"

#include <QLineEdit>

namespace shell {

std::string TextBoxText::text() const
{
    return m_box.text().toStdString();
}

void TextBoxText::setText(const std::string& text)
{
    m_box.setText(QString::fromStdString(text));
    // A text wider than its box shows its leading digits.
    m_box.setCursorPosition(0);
}

} // namespace shell
