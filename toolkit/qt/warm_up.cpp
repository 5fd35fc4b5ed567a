#include "toolkit/qt/warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef VENTARION_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace toolkit::qt {

WarmUp::WarmUp()
{
#ifdef VENTARION_HAVE_FONTCONFIG
    // Joined before Qt reads fonts; fontconfig would keep one configuration even if not.
    m_fonts = std::thread([] { FcInit(); });
#endif
}

void WarmUp::readFontDatabase()
{
    wait();
    // QFontDatabase is thread-safe; the main thread finds the list made when it needs a font.
    m_fonts = std::thread([] { QFontDatabase::families(); });
}

WarmUp::~WarmUp()
{
    wait();
}

void WarmUp::wait()
{
    if (m_fonts.joinable())
        m_fonts.join();
}

} // namespace toolkit::qt
