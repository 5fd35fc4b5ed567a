#pragma once

#include "toolkit/common/place.h"
#include "toolkit/controls.h"

#include <QRect>

class QWidget;

namespace toolkit::qt {

// Qt's high-DPI scaling maps device-independent pixels, 15 twips each, to the screen.
constexpr int twipsToPixels(int twips) noexcept
{
    return common::twipsToPixels(twips, common::kStandardDpi);
}

constexpr QRect twipsRect(Twips place) noexcept
{
    return {twipsToPixels(place.left), twipsToPixels(place.top), twipsToPixels(place.width),
            twipsToPixels(place.height)};
}

// Places a control in its parent's client area.
void placeTwips(QWidget* control, Twips place);

// Places an auto-size control at the place's corner; it takes the size of its text.
void placeAutoSize(QWidget* control, Twips place);

} // namespace toolkit::qt
