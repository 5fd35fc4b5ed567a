#include "toolkit/twips.h"

#include <QWidget>

namespace toolkit {

void placeTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

void placeAutoSize(QWidget* control, int left, int top)
{
    control->move(twipsToPixels(left), twipsToPixels(top));
    control->resize(control->sizeHint());
}

} // namespace toolkit
