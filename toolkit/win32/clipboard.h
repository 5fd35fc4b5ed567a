#pragma once

#include <windows.h>

namespace toolkit::win32 {

// Pastes the clipboard's text into an EDIT window as its own paste would, replacing the
// selection with the text's first line. A clipboard owner that does not hand its text over
// within the paste's deadline (toolkit/common/paste.h) gets no longer: the paste then inserts
// nothing.
void pasteWithDeadline(HWND edit);

} // namespace toolkit::win32
