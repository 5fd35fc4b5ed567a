// A text box: an EDIT window. Its typing goes through its key-press handler in a subclass of
// its WM_CHAR, Enter included, which the dialog manager would otherwise take; the same
// subclass gives it its paste with a deadline and its menus in German. A text it gets is
// drawn in its own font where it fits, else at the largest size that does.
#include "toolkit/common/fit.h"
#include "toolkit/common/typing.h"
#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/edit_menu.h"
#include "toolkit/win32/native.h"

#include <commctrl.h>

#include <utility>

namespace toolkit {

namespace {

constexpr UINT_PTR kTextBoxSubclass = 1;

class TextBoxNative final : public Control::Native {
public:
    using Native::Native;
    ~TextBoxNative() override;

    void attach();

    TextBox::KeyPressHandler keyPress;
    int typingMaxLength = 0;
    std::int16_t keypadDecimalCode = 0;

    void takeFont() override;
    void layOut() override;
    bool preTranslate(const MSG& message) override;
    void notified(int code) override;
    void enabledChanged(bool enabled) override;
    void contextMenuWhileDisabled(LPARAM at) override;
    void enterPressed() override;

private:
    static LRESULT CALLBACK proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data);
    LRESULT typed(WPARAM c, LPARAM flags);
    // Its text in its own font where it fits, else at the largest size that does.
    void fitText();

    // What of the typing passes the key-press handler and the typing limit.
    common::TypingFilter m_typing;
    // The point size that the text is drawn in to fit the box.
    double m_fittedPointSize = 0.0;
};

TextBoxNative& own(const TextBox& box)
{
    return static_cast<TextBoxNative&>(box.native());
}

int selectedLength(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end > start ? end - start : 0);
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

TextBoxNative::~TextBoxNative() = default;

void TextBoxNative::attach()
{
    SendMessageW(hwnd, EM_SETLIMITTEXT, kTextBoxCapacity, 0);
    SetWindowSubclass(hwnd, proc, kTextBoxSubclass, reinterpret_cast<DWORD_PTR>(this));
}

// A typed unit of UTF-16 as the key-press handler and the typing limit leave it: passed on to
// the EDIT window as it came or as the handler changed it, or discarded.
LRESULT TextBoxNative::typed(WPARAM c, LPARAM flags)
{
    const int room =
        common::roomForTyping(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)),
                              static_cast<std::size_t>(selectedLength(hwnd)), typingMaxLength);
    const auto handler = [this](std::int16_t& code) {
        if (keyPress)
            win32::runGuarded([&] { keyPress(code); });
    };
    const auto passed = m_typing.pass(static_cast<char16_t>(c), handler, room);
    if (!passed)
        return 0;
    return DefSubclassProc(hwnd, WM_CHAR, static_cast<WPARAM>(*passed), flags);
}

// Enter and the keypad's Enter as the key-press handler's 13; neither reaches the box, whatever
// the handler makes of it.
void TextBoxNative::enterPressed()
{
    if (!keyPress)
        return;
    std::int16_t code = 13;
    win32::runGuarded([&] { keyPress(code); });
}

LRESULT CALLBACK TextBoxNative::proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data)
{
    auto& box = *reinterpret_cast<TextBoxNative*>(data);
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
            box.enterPressed();
            return 0;
        }
        return box.typed(wParam, lParam);
    case WM_PASTE:
        win32::pasteWithDeadline(edit);
        return 0;
    case WM_CONTEXTMENU:
        if (IsWindowEnabled(edit))
            win32::showEditMenu(edit, lParam);
        else if (lParam != -1)
            win32::showCopyMenu(edit, lParam);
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
        RemoveWindowSubclass(edit, proc, kTextBoxSubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

bool TextBoxNative::preTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_DECIMAL || !keypadDecimalCode)
        return false;
    // Typed as the code the box asks for, whatever the keyboard layout writes on the key.
    const auto code = static_cast<std::uint16_t>(keypadDecimalCode);
    SendMessageW(hwnd, WM_CHAR, code, message.lParam);
    return true;
}

void TextBoxNative::notified(int code)
{
    // Whoever wrote the text, the user or the program.
    if (code == EN_CHANGE)
        fitText();
}

void TextBoxNative::enabledChanged(bool enabled)
{
    // A screen reader is told that a disabled box holds text to read, not to edit.
    SendMessageW(hwnd, EM_SETREADONLY, !enabled, 0);
}

void TextBoxNative::contextMenuWhileDisabled(LPARAM at)
{
    win32::showCopyMenu(hwnd, at);
}

void TextBoxNative::takeFont()
{
    Native::takeFont();
    m_fittedPointSize = font.pointSize; // it is empty
}

void TextBoxNative::layOut()
{
    Native::layOut();
    // It has its own font now; fitText makes it smaller where the text needs that.
    m_fittedPointSize = font.pointSize;
    fitText();
}

void TextBoxNative::fitText()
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
    if (size == m_fittedPointSize)
        return;
    m_fittedPointSize = size;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.fontFor(font, size)), TRUE);
    if (fits(size))
        showFromStart(hwnd);
}

} // namespace

TextBox& Window::addTextBox(std::string_view name, Twips place, const Font* font)
{
    auto native = std::make_unique<TextBoxNative>(*m_native, place, font);
    native->create(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE);
    native->attach();
    return m_native->add<TextBox>(name, std::move(native));
}

std::string TextBox::text() const
{
    return win32::utf8(win32::windowText(native().hwnd));
}

void TextBox::setText(std::string_view text)
{
    // The box fits the text as it changes (EN_CHANGE).
    SetWindowTextW(native().hwnd, win32::wide(text).c_str());
    // A text wider than its box shows its leading digits.
    SendMessageW(native().hwnd, EM_SETSEL, 0, 0);
    SendMessageW(native().hwnd, EM_SCROLLCARET, 0, 0);
}

void TextBox::setKeyPressHandler(KeyPressHandler handler)
{
    own(*this).keyPress = std::move(handler);
}

void TextBox::setTypingMaxLength(int length)
{
    own(*this).typingMaxLength = length;
}

void TextBox::setKeypadDecimalCode(std::int16_t code)
{
    own(*this).keypadDecimalCode = code;
}

void TextBox::focusWithTextSelected()
{
    setFocus();
    SendMessageW(native().hwnd, EM_SETSEL, 0, -1);
}

} // namespace toolkit
