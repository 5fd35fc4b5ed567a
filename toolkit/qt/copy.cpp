/*
 * Writes to the clipboard proper, leaving X11's primary selection as it was.
 */
#include "toolkit/qt/copy.h"

#include <QClipboard>
#include <QGuiApplication>

namespace toolkit::qt {

void copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace toolkit::qt
