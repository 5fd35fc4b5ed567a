#pragma once

#include <QPushButton>

#include <functional>

namespace toolkit::qt {

// A push button that is never the window's default button. With the focus, Space and Enter
// press it; Esc does not.
class CommandButton : public QPushButton {
public:
    using ClickHandler = std::function<void()>;

    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    void setClickHandler(ClickHandler handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClickHandler m_click;
};

} // namespace toolkit::qt
