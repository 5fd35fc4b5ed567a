#pragma once

#include <QString>

namespace toolkit::qt {

// Where Debian's fonts-wine installs Wine's fonts, Tahoma among them.
QString wineFontFolder();

// Makes Tahoma available: the system's own, else the metric-compatible one that Wine's fonts
// ship in the folder outside fontconfig's path, else a substitute whose texts fit the same
// boxes.
void provideTahoma(const QString& wineFonts);

} // namespace toolkit::qt
