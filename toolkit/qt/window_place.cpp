#include "toolkit/qt/window_place.h"

#include "toolkit/common/place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace toolkit::qt {

namespace {

const QScreen* screenOf(const QWidget* window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void moveFrameToCentre(QWidget* window)
{
    if (const QScreen* screen = screenOf(window))
        window->move(
            centredFramePosition(window->frameGeometry().size(), screen->availableGeometry()));
}

// Centres the window again once its frame is known. Before the window is shown, the frame that
// the window manager draws around it is not, and the window was centred without it.
class CentreOnceFramed : public QObject {
public:
    explicit CentreOnceFramed(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool placedOrShown = type == QEvent::Move || type == QEvent::Resize ||
                                   type == QEvent::Show || type == QEvent::WindowActivate;
        if (watched == m_window && placedOrShown && m_window->isVisible() &&
            m_window->frameGeometry().size() != m_window->size()) {
            m_window->removeEventFilter(this);
            moveFrameToCentre(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

QPoint centredFramePosition(QSize frame, QRect area) noexcept
{
    const common::Point corner = common::centredFrame(
        frame.width(), frame.height(), {area.left(), area.top(), area.width(), area.height()});
    return {corner.x, corner.y};
}

void fixWindowFrame(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(window->sizeHint());
}

void centreOnScreen(QWidget* window)
{
    // Before the window exists on the screen, a move places its frame's corner.
    moveFrameToCentre(window);
    new CentreOnceFramed(window);
}

} // namespace toolkit::qt
