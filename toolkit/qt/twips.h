#pragma once

#include <QRect>

class QWidget;

namespace toolkit {

// 1440 twips make an inch; at 96 dots per inch 15 twips make a device-independent pixel.
// Qt's high-DPI scaling maps those pixels to the screen.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) noexcept
{
    return twips / kTwipsPerPixel;
}

constexpr QRect twipsRect(int left, int top, int width, int height) noexcept
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Places a control in its parent's client area.
void placeTwips(QWidget* control, int left, int top, int width, int height);

// Places an auto-size control at its position; it takes the size of its text.
void placeAutoSize(QWidget* control, int left, int top);

} // namespace toolkit
