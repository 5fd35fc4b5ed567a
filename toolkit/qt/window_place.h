#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace toolkit::qt {

// A fixed single border with the close box only: no minimise or maximise box, no resizing.
// Call once the window has its final size.
void fixWindowFrame(QWidget* window);

// Where a frame of this size goes in the screen's free area: in the middle, or at the area's
// left or top edge where it is wider or taller than the area, so that the title bar and the
// menu bar stay within reach.
QPoint centredFramePosition(QSize frame, QRect area) noexcept;

// Opens the window with its whole frame, title bar included, centred on the screen it opens
// on. Call before the window is shown; once the window manager has framed it, it is centred
// again with the frame's real size.
void centreOnScreen(QWidget* window);

} // namespace toolkit::qt
