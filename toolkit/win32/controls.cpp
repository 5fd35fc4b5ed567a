// What every control has, whatever its kind: its window made at its place, its font and
// place at the window's DPI, its texts for a screen reader, the focus and being enabled.
#include "toolkit/win32/native.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace toolkit {

// A null font means the window's, copied here. No window exists yet: hwnd stays null until
// create() runs.
Control::Native::Native(Window::Native& owner, Twips at, const Font* given)
    : window(owner), place(at), font(given ? *given : owner.font), id(owner.nextControlId())
{
}

Control::Native::~Native() = default;

// Kept out of the constructor because placeFor() is virtual: only on a fully built object does a
// label's override size the window to its caption.
void Control::Native::create(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                             DWORD exStyle)
{
    // This font serves only to measure the place; the window itself gets its font from takeFont()
    // when the control is added.
    const RECT at = placeFor(window.fontFor(font, font.pointSize));
    // For a child window the menu parameter carries the control's id.
    hwnd = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                           at.left, at.top, at.right - at.left, at.bottom - at.top, window.hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw std::runtime_error("CreateWindowExW " + win32::utf8(windowClass) + ": error " +
                                 std::to_string(GetLastError()));
}

// Width and height are converted on their own and then added to the corner, so equal sizes in
// twips stay equal in pixels wherever they stand.
RECT Control::Native::placeFor(HFONT) const
{
    const UINT dpi = window.dpi;
    const int left = win32::twipsToPixels(place.left, dpi);
    const int top = win32::twipsToPixels(place.top, dpi);
    return {left, top, left + win32::twipsToPixels(place.width, dpi),
            top + win32::twipsToPixels(place.height, dpi)};
}

HFONT Control::Native::ownFont()
{
    return window.fontFor(font, font.pointSize);
}

void Control::Native::takeFont()
{
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ownFont()), FALSE);
}

// The font is set without a redraw and placeWindow() leaves a window already in place alone, so a
// visible window is invalidated here to show a changed font.
void Control::Native::layOut()
{
    HFONT own = ownFont();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    win32::placeWindow(hwnd, placeFor(own));
    if (window.shown)
        InvalidateRect(hwnd, nullptr, TRUE);
}

Control::Control(std::string name, std::unique_ptr<Native> native)
    : m_name(std::move(name)), m_native(std::move(native))
{
}

Control::~Control() = default;

// A combo box's focus lies in its text part, so the part and the box around it both get the name.
void Control::setAccessibleName(std::string_view text)
{
    win32::setAccessibleText(m_native->focusWindow(), false, win32::wide(text));
    if (m_native->focusWindow() != m_native->hwnd)
        win32::setAccessibleText(m_native->hwnd, false, win32::wide(text));
}

void Control::setAccessibleDescription(std::string_view text)
{
    win32::setAccessibleText(m_native->focusWindow(), true, win32::wide(text));
    if (m_native->focusWindow() != m_native->hwnd)
        win32::setAccessibleText(m_native->hwnd, true, win32::wide(text));
}

// Before the window is shown the choice is only remembered.
void Control::setFocus()
{
    m_native->window.focus = m_native->hwnd;
    if (m_native->window.shown)
        SetFocus(m_native->hwnd);
}

bool Control::hasFocus() const
{
    return GetFocus() == m_native->focusWindow();
}

void Control::setEnabled(bool enabled)
{
    EnableWindow(m_native->hwnd, enabled);
    m_native->enabledChanged(enabled);
}

} // namespace toolkit
