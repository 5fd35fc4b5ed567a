// The menus of the boxes: an entry box's edit menu in German, whatever the language of
// Windows, whose EDIT window brings its own in that, and a disabled box's "Kopieren".
#include "toolkit/win32/edit_menu.h"

#include "toolkit/common/texts.h"
#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/native.h"

namespace toolkit::win32 {

void showEditMenu(HWND edit, LPARAM at)
{
    enum : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = end > start;
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(edit));
    const auto add = [menu](UINT command, std::string_view text, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), command, wide(text).c_str());
    };
    const common::EditMenuEntries& entries = common::kEditMenu;
    add(kUndo, entries.undo, SendMessageW(edit, EM_CANUNDO, 0, 0) != 0);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kCut, entries.cut, selected);
    add(kCopy, entries.copy, selected);
    add(kPaste, entries.paste, IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
    add(kDelete, entries.erase, selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kSelectAll, entries.selectAll, length > 0 && (start > 0 || end < length));

    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: in the middle of the box, as Windows places its own.
        RECT box;
        GetWindowRect(edit, &box);
        point = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    SetFocus(edit);
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, edit, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case kUndo:
        SendMessageW(edit, WM_UNDO, 0, 0);
        break;
    case kCut:
        SendMessageW(edit, WM_CUT, 0, 0);
        break;
    case kCopy:
        SendMessageW(edit, WM_COPY, 0, 0);
        break;
    case kPaste:
        pasteWithDeadline(edit);
        break;
    case kDelete:
        SendMessageW(edit, WM_CLEAR, 0, 0);
        break;
    case kSelectAll:
        SendMessageW(edit, EM_SETSEL, 0, -1);
        break;
    default:
        break;
    }
}

// A disabled box cannot be selected, so its menu copies its whole text.
void showCopyMenu(HWND edit, LPARAM at)
{
    enum : UINT { kCopy = 1 };
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kCopy, wide(common::kEditMenu.copy).c_str());
    const POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    HWND owner = GetAncestor(edit, GA_ROOT);
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (chosen == kCopy)
        copyToClipboard(owner, windowText(edit));
}

} // namespace toolkit::win32
