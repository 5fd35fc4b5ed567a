/*
 * Converts places from twips to pixels and applies them to widgets, with sizeHint() setting the
 * size of auto-size controls.
 */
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
    control->resize(control->sizeHint());
}

} // namespace toolkit::qt
