#include "regional_format.h"

#include <QLocale>

namespace toolkit {

conversion::NumberFormat systemNumberFormat()
{
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace toolkit
