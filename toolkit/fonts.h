#pragma once

#include <QFont>

namespace toolkit {

// Where Wine's fonts are installed: on Linux Wine's own folder; on Windows the system's font
// folder, else the Linux folder as Wine shows it, whichever holds Tahoma.
QString wineFontFolder();

// Before the application object: under Wine, Qt's FreeType font engine for the window. Wine's
// GDI draws a glyph under a scaling transform a column left of where it reports it, and Qt's
// native engine cuts the glyph's image to the reported box, so at 120 and 144 dpi hyphens and
// the left strokes of letters vanish; FreeType draws them whole. Qt's platform options from
// the environment (QT_QPA_PLATFORM) take precedence. Elsewhere nothing.
void chooseFontEngine();

// Makes Tahoma available: the system's own, else the metric-compatible one that Wine's fonts
// ship in the folder outside fontconfig's path, else a substitute whose texts fit the same
// boxes.
void provideTahoma(const QString& wineFonts);

// Tahoma at a point size.
QFont tahoma(double pointSize, bool bold = false);

} // namespace toolkit
