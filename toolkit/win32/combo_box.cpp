// A combo box: a drop-down COMBOBOX window with its text part, an EDIT window, which has the
// focus and whose pastes get the paste's deadline. A pick from the list comes as CBN_SELENDOK
// or CBN_SELCHANGE, often both, and runs the click handler once.
#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/edit_menu.h"
#include "toolkit/win32/native.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace toolkit {

namespace {

constexpr UINT_PTR kTextPartSubclass = 3;

class ComboBoxNative final : public Control::Native {
public:
    using Native::Native;
    ~ComboBoxNative() override;

    void attach();

    ComboBox::ClickHandler click;

    HWND focusWindow() const override { return m_textPart ? m_textPart : hwnd; }
    bool owns(HWND part) const override
    {
        return part == hwnd || (m_textPart && part == m_textPart);
    }
    void takeFont() override;
    void layOut() override;
    void notified(int code) override;
    void settled() override;

private:
    static LRESULT CALLBACK textPartProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR);

    HWND m_textPart = nullptr;
    // A pick is being handled; the notifications that follow it pick nothing.
    bool m_pickPending = false;
};

ComboBoxNative& own(const ComboBox& box)
{
    return static_cast<ComboBoxNative&>(box.native());
}

ComboBoxNative::~ComboBoxNative() = default;

void ComboBoxNative::attach()
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (GetComboBoxInfo(hwnd, &parts))
        m_textPart = parts.hwndItem;
    if (m_textPart)
        SetWindowSubclass(m_textPart, textPartProc, kTextPartSubclass, 0);
}

// Its pastes get the same deadline as a text box's, its edit menu is the same.
LRESULT CALLBACK ComboBoxNative::textPartProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR, DWORD_PTR)
{
    const bool shiftInsert = message == WM_KEYDOWN && wParam == VK_INSERT &&
                             GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0;
    if (message == WM_PASTE || shiftInsert) {
        win32::pasteWithDeadline(edit);
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        win32::showEditMenu(edit, lParam);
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

void ComboBoxNative::takeFont()
{
    // Its height follows from its font's.
    layOut();
}

void ComboBoxNative::layOut()
{
    HFONT own = ownFont();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    const RECT rect = placeFor(own);
    const int width = rect.right - rect.left;
    // The given height is the closed box's; the window's own height includes the list.
    const int closed = rect.bottom - rect.top;
    const auto items = std::max<LRESULT>(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), 1);
    const auto itemHeight = SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0);
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, width,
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
}

void ComboBoxNative::notified(int code)
{
    // A pick from the list: with the mouse or Enter in the open list (CBN_SELENDOK), or with
    // the arrow keys in the closed box (CBN_SELCHANGE alone). Moving through the open list
    // picks nothing yet; one pick that sends both runs the handler once.
    if (code != CBN_SELENDOK && code != CBN_SELCHANGE)
        return;
    const bool dropped = SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
    const auto index = SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
    if (index < 0 || (code == CBN_SELCHANGE && dropped) || m_pickPending)
        return;
    m_pickPending = true;
    window.tellWhenSettled(*this);
    if (!click)
        return;
    // The text part shows the pick before the handler reads it.
    const auto length = static_cast<std::size_t>(
        std::max<LRESULT>(SendMessageW(hwnd, CB_GETLBTEXTLEN, index, 0), 0));
    std::wstring item(length + 1, L'\0');
    SendMessageW(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
    item.resize(length);
    SetWindowTextW(hwnd, item.c_str());
    win32::runGuarded(click);
}

void ComboBoxNative::settled()
{
    m_pickPending = false;
}

} // namespace

ComboBox& Window::addComboBox(std::string_view name, Twips place)
{
    auto native = std::make_unique<ComboBoxNative>(*m_native, place, nullptr);
    native->create(L"COMBOBOX", L"",
                   CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP);
    native->attach();
    return m_native->add<ComboBox>(name, std::move(native));
}

void ComboBox::insertItem(int position, std::string_view text)
{
    SendMessageW(native().hwnd, CB_INSERTSTRING, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(win32::wide(text).c_str()));
}

std::string ComboBox::text() const
{
    return win32::utf8(win32::windowText(native().hwnd));
}

void ComboBox::setText(std::string_view text)
{
    SetWindowTextW(native().hwnd, win32::wide(text).c_str());
}

void ComboBox::setClickHandler(ClickHandler handler)
{
    own(*this).click = std::move(handler);
}

} // namespace toolkit
