#pragma once

#include <QFont>

namespace toolkit {

// Makes Tahoma available: the system's own, else the metric-compatible one that Wine's fonts
// ship outside fontconfig's path, else a substitute whose texts fit the same boxes.
void provideTahoma(const QString& wineFonts = QStringLiteral("/usr/share/wine/fonts"));

// Tahoma at a point size.
QFont tahoma(double pointSize, bool bold = false);

} // namespace toolkit
