#pragma once

#include <QFont>

namespace toolkit::qt {

// Where Wine's fonts are installed, whose Tahoma the window uses where the system has none.
QString wineFontFolder();

// Makes Tahoma available: the system's own, else the metric-compatible one that Wine's fonts
// ship in the folder outside fontconfig's path, else a substitute whose texts fit the same
// boxes.
void provideTahoma(const QString& wineFonts);

// Tahoma at a point size.
QFont tahoma(double pointSize, bool bold = false);

} // namespace toolkit::qt
