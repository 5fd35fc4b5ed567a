#pragma once

#include <QPointer>
#include <QPushButton>

#include <functional>

class QLineEdit;

namespace toolkit::qt {

// A push button that is never the window's default button. With the focus, Space and Enter
// press it; Esc does not; Strg+C and Strg+Einfg copy the text of the box it was given.
class CommandButton : public QPushButton {
public:
    using ClickHandler = std::function<void()>;

    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    void setClickHandler(ClickHandler handler);
    void setCopySource(QLineEdit& box);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClickHandler m_click;
    QPointer<QLineEdit> m_copySource;
};

} // namespace toolkit::qt
