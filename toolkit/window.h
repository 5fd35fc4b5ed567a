#pragma once

class QWidget;

namespace toolkit {

// A fixed single border with the close box only: no minimise or maximise box, no resizing.
// Call once the window has its final size.
void fixWindowFrame(QWidget* window);

// Moves the window to the centre of the screen it will open on.
void centreOnScreen(QWidget* window);

} // namespace toolkit
