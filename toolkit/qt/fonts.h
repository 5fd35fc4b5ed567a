#pragma once

#include <QFont>

namespace toolkit::qt {

// Where Wine's fonts are installed: on Linux Wine's own folder; on Windows the system's font
// folder, else the Linux folder as Wine shows it, whichever holds Tahoma.
QString wineFontFolder();

// Before the application object: under Wine above 96 dpi, Qt's FreeType font engine for the
// window. There Qt's native engine has GDI draw each glyph scaled, Wine draws it a column left
// of where it reports it, and Qt cuts the glyph's image to the reported box: at 120 and 144
// dpi hyphens and the left strokes of letters vanish. FreeType draws them whole. At 96 dpi,
// and on Windows itself, the native engine stays. Qt's platform options from the environment
// (QT_QPA_PLATFORM) take precedence.
void chooseFontEngine();

// Makes Tahoma available: the system's own, else the metric-compatible one that Wine's fonts
// ship in the folder outside fontconfig's path, else a substitute whose texts fit the same
// boxes.
void provideTahoma(const QString& wineFonts);

// Tahoma at a point size.
QFont tahoma(double pointSize, bool bold = false);

} // namespace toolkit::qt
