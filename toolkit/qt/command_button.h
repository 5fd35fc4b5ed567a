#pragma once

#include <QPushButton>

namespace toolkit {

// A push button that is never the window's default button. With the focus, Space and Enter
// press it; Esc does not.
class CommandButton : public QPushButton {
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace toolkit
