// The controls as Windows' own: STATIC, EDIT, BUTTON and COMBOBOX windows. A text box's typing
// goes through its key-press handler in a subclass of the EDIT window's WM_CHAR; the same
// subclass gives it its paste with a deadline and an edit menu in German.
#include "toolkit/win32/native.h"

#include "toolkit/common/fit.h"
#include "toolkit/common/texts.h"
#include "toolkit/win32/clipboard.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace toolkit {

using win32::wide;

namespace {

constexpr UINT_PTR kTextBoxSubclass = 1;

int selectedLength(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end > start ? end - start : 0);
}

// A typed unit of UTF-16 as the key-press handler and the typing limit leave it: passed on to
// the EDIT window as it came or as the handler changed it, or discarded.
LRESULT typed(Control::Native& box, HWND edit, WPARAM c, LPARAM flags)
{
    const int room =
        common::roomForTyping(static_cast<std::size_t>(GetWindowTextLengthW(edit)),
                              static_cast<std::size_t>(selectedLength(edit)), box.typingMaxLength);
    const auto keyPress = [&box](std::int16_t& code) {
        if (box.keyPress)
            win32::runGuarded([&] { box.keyPress(code); });
    };
    const auto passed = box.typing.pass(static_cast<char16_t>(c), keyPress, room);
    if (!passed)
        return 0;
    return DefSubclassProc(edit, WM_CHAR, static_cast<WPARAM>(*passed), flags);
}

// An EDIT window keeps the place it scrolled to while its text was wider than the box, also
// once a smaller font lets the whole text show: then only the text's end would be seen, and a
// number would read ten times too small. Shown from its first character, the selection kept.
void showFromStart(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    SendMessageW(edit, EM_SETSEL, start, end);
}

// An entry box's edit menu in German, whatever the language of Windows, whose EDIT window
// brings its own in that. Its Paste goes through the paste's deadline.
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
        win32::pasteWithDeadline(edit);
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

// Enter and the keypad's Enter as the key-press handler's 13; neither reaches the box, whatever
// the handler makes of it.
void enterPressed(Control::Native& box)
{
    if (!box.keyPress)
        return;
    std::int16_t code = 13;
    win32::runGuarded([&] { box.keyPress(code); });
}

// A disabled box's menu: it cannot be selected, so "Kopieren" copies its whole text.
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
        win32::copyToClipboard(owner, win32::windowText(edit));
}

LRESULT CALLBACK textBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR data)
{
    auto& box = *reinterpret_cast<Control::Native*>(data);
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter is the box's own, not the dialog manager's.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            return code | DLGC_WANTMESSAGE;
        return code;
    }
    case WM_CHAR:
        if (wParam == L'\r') {
            enterPressed(box);
            return 0;
        }
        return typed(box, edit, wParam, lParam);
    case WM_PASTE:
        win32::pasteWithDeadline(edit);
        return 0;
    case WM_CONTEXTMENU:
        if (IsWindowEnabled(edit))
            showEditMenu(edit, lParam);
        else if (lParam != -1)
            showCopyMenu(edit, lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            return 0; // its character follows

        // Umschalt+Einfg pastes without a WM_PASTE.
        if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
            win32::pasteWithDeadline(edit);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, textBoxProc, kTextBoxSubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

constexpr UINT_PTR kTextPartSubclass = 3;

// The fan list's text part: its pastes get the same deadline as a text box's.
LRESULT CALLBACK textPartProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR)
{
    const bool shiftInsert = message == WM_KEYDOWN && wParam == VK_INSERT &&
                             GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0;
    if (message == WM_PASTE || shiftInsert) {
        win32::pasteWithDeadline(edit);
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        showEditMenu(edit, lParam);
        return 0;
    }
    if (message == EM_SETSEL && wParam == 0 &&
        (static_cast<int>(lParam) < 0 ||
         lParam >= static_cast<LPARAM>(GetWindowTextLengthW(edit)))) {
        // The combo box selects its whole text after a pick and when it takes the focus. With
        // the caret at the text's start, a name wider than the text part shows from its first
        // character, the maker's name, rather than from its end.
        const auto length = static_cast<WPARAM>(GetWindowTextLengthW(edit));
        const LRESULT result = DefSubclassProc(edit, EM_SETSEL, length, 0);
        DefSubclassProc(edit, EM_SCROLLCARET, 0, 0);
        return result;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(edit, textPartProc, kTextPartSubclass);
    return DefSubclassProc(edit, message, wParam, lParam);
}

constexpr UINT_PTR kButtonSubclass = 4;

bool copyKey(WPARAM key)
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool others = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0;
    return control && !others && (key == 'C' || key == VK_INSERT);
}

// A command button copies the result of its row with Strg+C and Strg+Einfg.
LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data)
{
    const auto& native = *reinterpret_cast<const Control::Native*>(data);
    if (message == WM_KEYDOWN && native.copySource && copyKey(wParam)) {
        win32::copyToClipboard(native.window.hwnd,
                               win32::windowText(native.copySource->native().hwnd));
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(button, buttonProc, kButtonSubclass);
    return DefSubclassProc(button, message, wParam, lParam);
}

HWND focusTarget(const Control::Native& native)
{
    return native.edit ? native.edit : native.hwnd;
}

} // namespace

Control::Native::Native(Window::Native& owner, ControlKind ofKind, Twips at, const Font* given,
                        LabelSizing sizedAs)
    : window(owner), kind(ofKind), place(at), font(given ? *given : owner.font), sizing(sizedAs)
{
}

RECT Control::Native::placeFor(HFONT own, const std::wstring& caption) const
{
    const UINT dpi = window.dpi;
    const int left = win32::twipsToPixels(place.left, dpi);
    const int top = win32::twipsToPixels(place.top, dpi);
    if (kind == ControlKind::Label && sizing == LabelSizing::AutoSize) {
        // As large as the caption, from the given corner: its advances and the pixels its
        // glyphs set, whichever reach further.
        HDC dc = window.measuring();
        HGDIOBJ before = SelectObject(dc, own);
        RECT needed{0, 0, 0, 0};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed,
                  DT_CALCRECT | labelFormat());
        SelectObject(dc, before);
        const RECT ink = win32::drawnInk(own, caption, labelFormat(), needed.right, needed.bottom);
        return {left, top, left + std::max<LONG>(needed.right + 1, ink.right),
                top + std::max(needed.bottom, ink.bottom)};
    }
    return {left, top, left + win32::twipsToPixels(place.width, dpi),
            top + win32::twipsToPixels(place.height, dpi)};
}

UINT Control::Native::labelFormat() const
{
    // As a STATIC window of the label's style draws its text.
    return DT_LEFT | DT_EXPANDTABS | (sizing == LabelSizing::WrapInBox ? DT_WORDBREAK : 0);
}

HFONT Control::Native::ownFont()
{
    if (kind != ControlKind::Label || sizing != LabelSizing::WrapInBox)
        return window.fontFor(font, font.pointSize);
    // A label that wraps in its box: in its own font where its lines, as drawn, stay in the
    // box, else at the largest size at which they do.
    const std::wstring caption = win32::windowText(hwnd);
    const int width = win32::twipsToPixels(place.width, window.dpi);
    const int height = win32::twipsToPixels(place.height, window.dpi);
    const auto fits = [&](double size) {
        const RECT ink =
            win32::drawnInk(window.fontFor(font, size), caption, labelFormat(), width, height);
        return ink.left >= 0 && ink.top >= 0 && ink.right <= width && ink.bottom <= height;
    };
    return window.fontFor(font, common::fittedPointSize(font.pointSize, fits));
}

void Control::Native::takeFont()
{
    // A combo box's height follows from its font's.
    if (kind == ControlKind::ComboBox) {
        layOut();
        return;
    }
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ownFont()), FALSE);
    if (kind == ControlKind::TextBox)
        fittedPointSize = font.pointSize; // it is empty
}

void Control::Native::layOut()
{
    HFONT own = ownFont();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    const bool autoSized = kind == ControlKind::Label && sizing == LabelSizing::AutoSize;
    const RECT rect = placeFor(own, autoSized ? win32::windowText(hwnd) : std::wstring());
    const int left = rect.left;
    const int top = rect.top;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;

    if (kind == ControlKind::ComboBox) {
        // The given height is the closed box's; the window's own height includes the list.
        const int closed = height;
        const auto items = std::max<LRESULT>(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), 1);
        const auto itemHeight = SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0);
        SetWindowPos(hwnd, nullptr, left, top, width,
                     closed + static_cast<int>(std::min<LRESULT>(items, 12) * itemHeight) + 4,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        for (int tries = 0; tries < 3; ++tries) {
            RECT frame;
            GetWindowRect(hwnd, &frame);
            const auto field = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
            const auto wanted = field + (closed - (frame.bottom - frame.top));
            if (wanted <= 0 || wanted == field)
                break;
            SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
        }
        if (window.shown)
            InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    win32::placeWindow(hwnd, rect);
    if (kind == ControlKind::TextBox) {
        // It has its own font now; fitText makes it smaller where the text needs that.
        fittedPointSize = font.pointSize;
        fitText();
    }
    if (window.shown)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Control::Native::fitText()
{
    const std::wstring text = win32::windowText(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(hwnd, EM_GETMARGINS, 0, 0));
    // The text and the caret behind it.
    const int room = client.right - LOWORD(margins) - HIWORD(margins) - 2;
    HDC dc = window.measuring();
    // Whether the text's first `units` fit at a size.
    const auto beginningFitsAt = [&](double size, std::size_t units) {
        HGDIOBJ before = SelectObject(dc, window.fontFor(font, size));
        SIZE extent{0, 0};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(units), &extent);
        SelectObject(dc, before);
        return extent.cx <= room;
    };
    const auto fits = [&](double size) { return beginningFitsAt(size, text.size()); };
    // A text that cannot fit even at the smallest size needs no new font, and a new one would
    // have the EDIT window lay out the whole line again: the box scrolls it in the one it has.
    const auto beginningFits = [&](std::size_t units) {
        return beginningFitsAt(common::kSmallestPointSize, units);
    };
    if (common::tooWideAtAnySize(text.size(), beginningFits))
        return;
    // Down from the box's own size: each step measures the text once.
    const double size = common::fittedPointSize(font.pointSize, fits);
    if (size == fittedPointSize)
        return;
    fittedPointSize = size;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.fontFor(font, size)), TRUE);
    if (fits(size))
        showFromStart(hwnd);
}

Control::Control(std::string name, std::unique_ptr<Native> native)
    : m_name(std::move(name)), m_native(std::move(native))
{
    if (m_native->kind == ControlKind::TextBox)
        SetWindowSubclass(m_native->hwnd, textBoxProc, kTextBoxSubclass,
                          reinterpret_cast<DWORD_PTR>(m_native.get()));
    if (m_native->kind == ControlKind::CommandButton)
        SetWindowSubclass(m_native->hwnd, buttonProc, kButtonSubclass,
                          reinterpret_cast<DWORD_PTR>(m_native.get()));
    if (m_native->edit)
        SetWindowSubclass(m_native->edit, textPartProc, kTextPartSubclass, 0);
}

Control::~Control() = default;

void Control::setAccessibleName(std::string_view text)
{
    win32::setAccessibleText(focusTarget(*m_native), false, wide(text));
    if (m_native->edit)
        win32::setAccessibleText(m_native->hwnd, false, wide(text));
}

void Control::setAccessibleDescription(std::string_view text)
{
    win32::setAccessibleText(focusTarget(*m_native), true, wide(text));
    if (m_native->edit)
        win32::setAccessibleText(m_native->hwnd, true, wide(text));
}

void Control::setFocus()
{
    m_native->window.focus = m_native->hwnd;
    if (m_native->window.shown)
        SetFocus(m_native->hwnd);
}

bool Control::hasFocus() const
{
    return GetFocus() == focusTarget(*m_native);
}

void Control::setEnabled(bool enabled)
{
    EnableWindow(m_native->hwnd, enabled);
    // A screen reader is told that a disabled box holds text to read, not to edit.
    if (m_native->kind == ControlKind::TextBox)
        SendMessageW(m_native->hwnd, EM_SETREADONLY, !enabled, 0);
}

void Label::setBuddy(Control& control)
{
    native().buddy = &control;
}

std::string TextBox::text() const
{
    return win32::utf8(win32::windowText(native().hwnd));
}

void TextBox::setText(std::string_view text)
{
    SetWindowTextW(native().hwnd, wide(text).c_str());
    // A text wider than its box shows its leading digits.
    SendMessageW(native().hwnd, EM_SETSEL, 0, 0);
    SendMessageW(native().hwnd, EM_SCROLLCARET, 0, 0);
    native().fitText();
}

void TextBox::setKeyPressHandler(KeyPressHandler handler)
{
    native().keyPress = std::move(handler);
}

void TextBox::setTypingMaxLength(int length)
{
    native().typingMaxLength = length;
}

void TextBox::setKeypadDecimalCode(std::int16_t code)
{
    native().keypadDecimalCode = code;
}

void TextBox::focusWithTextSelected()
{
    setFocus();
    SendMessageW(native().hwnd, EM_SETSEL, 0, -1);
}

void CommandButton::setClickHandler(ClickHandler handler)
{
    native().click = std::move(handler);
}

void CommandButton::setCopySource(const TextBox& box)
{
    native().copySource = &box;
}

void ComboBox::insertItem(int position, std::string_view text)
{
    SendMessageW(native().hwnd, CB_INSERTSTRING, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(wide(text).c_str()));
}

std::string ComboBox::text() const
{
    return win32::utf8(win32::windowText(native().hwnd));
}

void ComboBox::setText(std::string_view text)
{
    SetWindowTextW(native().hwnd, wide(text).c_str());
}

void ComboBox::setClickHandler(ClickHandler handler)
{
    native().click = std::move(handler);
}

} // namespace toolkit
