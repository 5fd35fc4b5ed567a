#include "toolkit/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace toolkit {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

QString wineFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

void provideTahoma(const QString& wineFonts)
{
    if (QFontDatabase::families().contains(kTahoma))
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

QFont tahoma(double pointSize, bool bold)
{
    QFont font(kTahoma);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace toolkit
