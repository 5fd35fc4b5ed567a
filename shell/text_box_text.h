#pragma once

#include "conversion/conversion_row.h"
#include "toolkit/controls.h"

namespace shell {

// A window's text box as the conversion sees it. A text written into it shows its beginning.
class TextBoxText final : public conversion::TextHolder {
public:
    explicit TextBoxText(toolkit::TextBox& box) : m_box(box) {}
    std::string text() const override { return m_box.text(); }
    void setText(const std::string& text) override { m_box.setText(text); }

private:
    toolkit::TextBox& m_box;
};

} // namespace shell
