#include "toolkit/qt/twips.h"

#include <QWidget>

namespace toolkit::qt {

void placeTwips(QWidget* control, Twips place)
{
    control->setGeometry(twipsRect(place));
}

void placeAutoSize(QWidget* control, Twips place)
{
    control->move(twipsToPixels(place.left), twipsToPixels(place.top));
    // A pixel more each way: at a fractional scale, such as 1.75, a descender's smoothed edge
    // reaches into the device pixel below the font's height, which the text's own extent
    // would cut off.
    control->resize(control->sizeHint() + QSize(1, 1));
}

} // namespace toolkit::qt
