#include "toolkit/regional_format.h"

#include <QLocale>

namespace toolkit {

RegionalNumberFormat systemNumberFormat()
{
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint(), locale.groupSeparator()};
}

} // namespace toolkit
