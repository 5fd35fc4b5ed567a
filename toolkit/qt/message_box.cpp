#include "toolkit/qt/message_box.h"

#include "toolkit/common/message_copy.h"
#include "toolkit/qt/copy.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/text.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

namespace toolkit::qt {

namespace {

// A message box whose text Strg+C copies, as on Windows, where Qt's own box copies nothing.
class CopyableMessageBox final : public QMessageBox {
public:
    CopyableMessageBox(QWidget* parent, const QString& prompt)
        : QMessageBox(parent), m_prompt(toUtf8(prompt))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        event->accept();
        std::vector<std::string> captions;
        for (const QAbstractButton* button : buttons())
            captions.push_back(toUtf8(button->text()));
        const std::vector<std::string_view> shown(captions.begin(), captions.end());
        copyToClipboard(
            fromUtf8(common::copiedMessage(toUtf8(windowTitle()), m_prompt, shown, "\n")));
    }

private:
    const std::string m_prompt; // with its carriage returns
};

MessageBoxWatcher& installedWatcher()
{
    static MessageBoxWatcher watching;
    return watching;
}

} // namespace

void showMessage(QWidget* parent, const QString& prompt, const QString& title, MessageIcon icon)
{
    CopyableMessageBox box(parent, prompt);
    switch (icon) {
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    // A lone carriage return would show as a stray character; the pair means a line break.
    const QString lines = QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(lines);
    // A screen reader announces the dialog by its title and reads this with it.
    box.setAccessibleDescription(lines);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (installedWatcher()) {
        // The box is the shot's context: the shot dies with it if it never fires.
        QTimer::singleShot(0, &box, [&box] {
            if (installedWatcher())
                installedWatcher()(box);
        });
    }
    box.exec();
}

void watchMessageBoxes(MessageBoxWatcher watcher)
{
    installedWatcher() = std::move(watcher);
}

} // namespace toolkit::qt

namespace toolkit {

void showMessage(Window* owner, std::string_view prompt, std::string_view title, MessageIcon icon)
{
    qt::showMessage(owner ? &owner->native().window() : nullptr, qt::fromUtf8(prompt),
                    qt::fromUtf8(title), icon);
}

} // namespace toolkit
