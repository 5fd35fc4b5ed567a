#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace toolkit::qt {

// The toolkit's texts are UTF-8.
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace toolkit::qt
