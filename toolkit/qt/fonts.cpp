#include "toolkit/qt/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace toolkit::qt {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

#ifdef Q_OS_WIN

namespace {

bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The desktop's dots per inch as set for the user (96 unless set), where Wine reads it too.
DWORD desktopDpi()
{
    DWORD dpi = 0;
    DWORD size = sizeof dpi;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", RRF_RT_REG_DWORD,
                     nullptr, &dpi, &size) != ERROR_SUCCESS &&
        RegGetValueW(HKEY_CURRENT_CONFIG, L"Software\\Fonts", L"LogPixels", RRF_RT_REG_DWORD,
                     nullptr, &dpi, &size) != ERROR_SUCCESS)
        return USER_DEFAULT_SCREEN_DPI;
    return dpi;
}

} // namespace

QString wineFontFolder()
{
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    const QString system =
        QString::fromWCharArray(windows, static_cast<qsizetype>(length)) + QStringLiteral("/Fonts");
    if (QFile::exists(system + QStringLiteral("/tahoma.ttf")))
        return system;
    return QStringLiteral("Z:/usr/share/wine/fonts");
}

void chooseFontEngine()
{
    if (runsUnderWine() && desktopDpi() > USER_DEFAULT_SCREEN_DPI &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

#else

QString wineFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

void chooseFontEngine() {}

#endif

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

QFont tahoma(double pointSize, bool bold)
{
    QFont font(kTahoma);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace toolkit::qt
