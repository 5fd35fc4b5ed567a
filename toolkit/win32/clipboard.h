#pragma once

#include <windows.h>

#include <string_view>

namespace toolkit::win32 {

// Pastes the clipboard's text into an EDIT window as its own paste would, replacing the
// selection with the text's first line. A clipboard owner that does not hand its text over
// within the paste's deadline (toolkit/common/paste.h) gets no longer: the paste then inserts
// nothing.
void pasteWithDeadline(HWND edit);

// Puts the text on the clipboard as Unicode text, owned by the window; false where the
// clipboard could not be opened or held no memory for it.
bool copyToClipboard(HWND owner, std::wstring_view text);

// Whether a key pressed now copies: C or Einfg with Strg alone held, as Windows' own controls
// and message boxes take it.
bool isCopyKey(WPARAM key);

} // namespace toolkit::win32
