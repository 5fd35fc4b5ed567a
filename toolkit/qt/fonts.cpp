#include "toolkit/qt/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace toolkit::qt {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

QString wineFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

void provideTahoma(const QString& wineFonts)
{
    // A family can be listed without a face to draw it: Qt's FreeType engine under Wine lists
    // the fonts that Windows knows, but finds files only for those in the registry.
    if (!QFontDatabase::styles(kTahoma).isEmpty())
        return;
    // Only the regular face: FreeType draws Wine's bold face with hairline strokes, so bold
    // text is emboldened from the regular outlines instead.
    const QString wineTahoma = wineFonts + QStringLiteral("/tahoma.ttf");
    if (QFile::exists(wineTahoma))
        QFontDatabase::addApplicationFont(wineTahoma);
    // Used only where neither exists; their widths come closest to Tahoma's.
    QFont::insertSubstitutions(kTahoma, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                         QStringLiteral("Arial"), QStringLiteral("Noto Sans"),
                                         QStringLiteral("DejaVu Sans Condensed")});
}

} // namespace toolkit::qt
