#pragma once

#include <windows.h>

namespace toolkit::win32 {

// Opens an EDIT window's edit menu at a point on the screen (-1, -1: from the keyboard, in
// the middle of the box) and does what the user chooses; its Paste has the paste's deadline.
void showEditMenu(HWND edit, LPARAM at);

// Opens a disabled box's menu at a point on the screen: "Kopieren" puts the box's whole text
// on the clipboard.
void showCopyMenu(HWND edit, LPARAM at);

} // namespace toolkit::win32
