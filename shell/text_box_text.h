#pragma once

#include "conversion/conversion_row.h"

class QLineEdit;

namespace shell {

// A window's text box as the conversion sees it. A text written into it shows its beginning.
class TextBoxText final : public conversion::TextHolder {
public:
    explicit TextBoxText(QLineEdit& box) : m_box(box) {}
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QLineEdit& m_box;
};

} // namespace shell
