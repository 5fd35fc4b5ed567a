#pragma once

#include <QtGlobal>

namespace toolkit::qt {

// Qt waits 5 s for the program that owns the clipboard or the selection to answer a request
// for their content, and asks up to three times: a window frozen for 15 s where that program
// never answers. While one of these lives, such a request is answered in time instead: once
// it has waited the paste's deadline (toolkit/common/paste.h), Qt hears that the owner
// refused, and the request gives nothing. Make one around each call that may ask (a paste, a
// context menu with its Paste entry). Outside X11 it does nothing.
class ClipboardDeadline {
public:
    ClipboardDeadline();
    ~ClipboardDeadline();
    Q_DISABLE_COPY_MOVE(ClipboardDeadline)

private:
    bool m_armed = false;
};

} // namespace toolkit::qt
