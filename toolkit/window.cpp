/*
 * Gives a Qt widget a frame that cannot be resized and centres it on its screen.
 */
#include "toolkit/window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace toolkit {

void fixWindowFrame(QWidget* window)
{
    // On Windows, the fixed-size hint also drops the sizing border.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // Takes the size hint of this moment, so the contents should be complete before the call.
    window->setFixedSize(window->sizeHint());
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the widget's current size, so the size has to be settled first.
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            screen->availableGeometry()));
}

} // namespace toolkit
