// The window driver over Win32: frmMain on its own message loop, driven with the window
// messages that a keyboard and a mouse send. The window runs on a fiber of its own, so that
// the test can look at a message box or an open menu while the window's modal loop waits
// for input: the window's fiber hands back to the test whenever its loop has nothing left to
// do (WM_ENTERIDLE in a modal loop).
#include "tests/windows/win32_window_driver.h"

#include "shell/frm_main.h"
#include "toolkit/win32/native.h"

#include <commctrl.h>
#include <oleacc.h>

#include <chrono>
#include <cstdio>
#include <cwctype>
#include <stdexcept>

namespace testsupport {

namespace {

using toolkit::win32::utf8;
using toolkit::win32::wide;

constexpr UINT_PTR kIdleSubclass = 7;
constexpr DWORD kBoxWait = 3000; // ms

// Both fibers belong to the test's thread, so they share its message queue, focus, key state and
// windows. All drivers of the process share this one pair, which the first driver creates.
void* testFiber = nullptr;
void* windowFiber = nullptr;
// True while the window's fiber runs. The two callbacks below can also be reached from a loop that
// the test's fiber runs itself, as when a test sends WM_CONTEXTMENU; they must not switch then,
// since the test's fiber would switch to itself.
bool onWindowFiber = false;

// Returns when some later call switches back to the fiber that called it. The flag is therefore
// set before the switch: a line after SwitchToFiber would run too late for the other side.
void switchTo(void* fiber)
{
    onWindowFiber = fiber == windowFiber;
    SwitchToFiber(fiber);
}

// Runs the window's messages until there are none, then hands back to the test; for ever.
void CALLBACK runWindow(void*)
{
    // The loop has no exit because a fiber whose procedure returns ends its thread, and the test
    // runs on that same thread.
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message is dropped, so a form that ends the program's loop leaves this one
            // running for the next form.
            if (message.message != WM_QUIT)
                toolkit::win32::dispatch(message);
        }
        // The next settle() resumes here and looks at the queue afresh.
        switchTo(testFiber);
    }
}

// In a modal loop that sends no WM_ENTERIDLE (a message box's, under Wine), a timer finds the
// loop waiting.
void CALLBACK handBackFromModalLoop(HWND, UINT, UINT_PTR, DWORD)
{
    // The high word tells what is still in the queue. Anything left there must be handled first,
    // or the test would look at a window that is halfway through its input.
    if (onWindowFiber && HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0)
        switchTo(testFiber);
}

LRESULT CALLBACK handBackWhenIdle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR)
{
    if (message == WM_ENTERIDLE && onWindowFiber)
        switchTo(testFiber);
    // Reached after the test has switched back, when the hand-back took place: the message then
    // goes on as if nothing had held it up.
    return DefSubclassProc(window, message, wParam, lParam);
}

struct Found {
    DWORD thread;
    HWND box = nullptr;
    HWND menu = nullptr;
};

// Keeps the first visible window of each class: #32770 is the class of dialogs and message boxes,
// #32768 that of menus. It returns TRUE throughout, so that the search goes on for the other kind.
BOOL CALLBACK findPopups(HWND window, LPARAM parameter)
{
    auto* found = reinterpret_cast<Found*>(parameter);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t windowClass[32] = {};
    GetClassNameW(window, windowClass, 32);
    const std::wstring_view name(windowClass);
    if (name == L"#32770" && !found->box)
        found->box = window;
    else if (name == L"#32768" && !found->menu)
        found->menu = window;
    return TRUE;
}

// Looks through this thread's windows alone, so another program's message box or menu is not
// mistaken for the form's.
Found popups()
{
    Found found{GetCurrentThreadId()};
    EnumThreadWindows(GetCurrentThreadId(), findPopups, reinterpret_cast<LPARAM>(&found));
    return found;
}

toolkit::MessageIcon iconOf(HWND box)
{
    // A message box shows Windows' own shared icon in a STATIC control: number 20 on
    // Windows, 0x440 under Wine.
    auto shown = reinterpret_cast<HICON>(SendDlgItemMessageW(box, 20, STM_GETICON, 0, 0));
    if (!shown)
        shown = reinterpret_cast<HICON>(SendDlgItemMessageW(box, 0x440, STM_GETICON, 0, 0));
    // System icons are shared, so loading one again gives the same handle and comparing handles is
    // enough. Whatever matches neither icon, no icon included, counts as Information.
    if (shown == LoadIconW(nullptr, MAKEINTRESOURCEW(32515))) // IDI_WARNING
        return toolkit::MessageIcon::Warning;
    if (shown == LoadIconW(nullptr, MAKEINTRESOURCEW(32513))) // IDI_ERROR
        return toolkit::MessageIcon::Critical;
    return toolkit::MessageIcon::Information;
}

std::string joinedLines(std::wstring text)
{
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only where a line feed follows: "a\r\nb" becomes "a\nb", while a
        // lone one stays.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        lines += text[i];
    }
    return utf8(lines);
}

// Posted key messages do not change the thread's key state, which GetKeyState and TranslateMessage
// read, so held keys are entered here by hand. The high bit, 0x80, means down; keys not listed
// keep their state.
void setKeys(std::initializer_list<BYTE> keys, bool down)
{
    BYTE state[256];
    GetKeyboardState(state);
    for (const BYTE key : keys)
        state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

// Builds the lParam of a key message: repeat count 1, scan code from bit 16, extended key at bit
// 24, Alt at bit 29, and bits 30 and 31 for a key that was down and is let go. With scan code
// 0x1C, Enter is 0x001C0001 down and 0xC01C0001 up; the keypad's Enter is 0x011C0001 down.
LPARAM keyFlags(UINT virtualKey, bool up, bool alt = false, bool extended = false)
{
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM flags = 1 | static_cast<LPARAM>(scan) << 16;
    if (extended)
        flags |= 1 << 24;
    if (alt)
        flags |= 1 << 29;
    if (up)
        flags |= static_cast<LPARAM>(3) << 30;
    return flags;
}

} // namespace

std::string accessibleText(HWND window, bool description)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          toolkit::win32::kAccessibleId,
                                          reinterpret_cast<void**>(&object))))
        return "(no accessible object)";
    // CHILDID_SELF asks about the object itself and not one of its children.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT result =
        description ? object->get_accDescription(self, &text) : object->get_accName(self, &text);
    // A call can succeed and still give no text, so the pointer is checked too. Both cases end as
    // an empty string, which a caller can tell from the failure text above.
    std::string said = SUCCEEDED(result) && text ? utf8(text) : std::string();
    SysFreeString(text);
    object->Release();
    return said;
}

// The application, the fibers and the timer are made once, by the first driver, and kept for those
// that follow. The thread must be a fiber before anything may switch, so this comes before any
// settle().
Win32WindowDriver::Win32WindowDriver()
{
    // The program's own run: its DPI awareness, the common controls and COM, which the
    // accessible objects need.
    static int argc = 1;
    static char name[] = "ventarion";
    static char* argv[] = {name, nullptr};
    static toolkit::Application application(argc, argv);
    if (!testFiber)
        testFiber = ConvertThreadToFiber(nullptr);
    if (!windowFiber) {
        windowFiber = CreateFiber(1 << 20, runWindow, nullptr);
        // A timer without a window calls its function from whichever loop dispatches this thread's
        // messages, a message box's own loop included.
        SetTimer(nullptr, 0, 10, handBackFromModalLoop);
    }
}

Win32WindowDriver::~Win32WindowDriver()
{
    closeWindow();
}

// Destroys the form on the test's fiber, then lets the window's loop clear what is left in the
// queue, so that the next form starts without it.
void Win32WindowDriver::closeWindow()
{
    m_form.reset();
    settle();
}

void Win32WindowDriver::openWithRows(const conversion::NumberFormat& format,
                                     std::span<const shell::frmMain::Row> rows)
{
    closeWindow();
    m_form = std::make_unique<shell::frmMain>(format, rows);
    toolkit::Window::Native& window = m_form->window().native();
    // Set before the window shows, so that the first modal loop it owns can already hand back.
    SetWindowSubclass(window.hwnd, handBackWhenIdle, kIdleSubclass, 0);
    m_form->window().show();
    settle();
}

// Settles first, so that a close still in the queue counts. The form object can outlive its
// window, hence the check of the handle as well.
bool Win32WindowDriver::isOpen()
{
    settle();
    return m_form && m_form->window().native().hwnd && IsWindow(m_form->window().native().hwnd);
}

toolkit::Window::Native& Win32WindowDriver::window() const
{
    if (!m_form)
        throw std::logic_error("no window open");
    return m_form->window().native();
}

// Throws for an unknown name, so that a misspelt one stops the test instead of sending messages to
// a null window.
HWND Win32WindowDriver::control(std::string_view name) const
{
    for (const auto& control : window().controls)
        if (control->name() == name)
            return control->native().hwnd;
    throw std::invalid_argument("no control " + std::string(name));
}

// Runs the window's fiber until its queue is empty or a modal loop waits for input. Posted
// messages are handled only during this call, so whatever posts one settles before it looks at the
// outcome.
void Win32WindowDriver::settle()
{
    switchTo(windowFiber);
}

// Without a focused window the keys go to the active one, as Windows itself sends them.
HWND Win32WindowDriver::keyTarget() const
{
    HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

// Takes client coordinates. The messages are posted, so they pass through whatever loop is
// running, and all three are queued before the window runs: a control that tracks the mouse after
// the press finds the release waiting.
void Win32WindowDriver::clickAt(HWND target, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(target, WM_MOUSEMOVE, 0, at);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(target, WM_LBUTTONUP, 0, at);
    settle();
}

void Win32WindowDriver::clickControl(HWND target)
{
    RECT area;
    GetClientRect(target, &area);
    // Two pixels in from the right edge at half height: a client area of 97 by 24 is clicked at
    // (95, 12).
    clickAt(target, area.right - 2, area.bottom / 2);
}

void Win32WindowDriver::key(UINT virtualKey, std::initializer_list<BYTE> held, bool extended)
{
    HWND target = keyTarget();
    const bool alt = std::find(held.begin(), held.end(), BYTE{VK_MENU}) != held.end();
    // Windows reports F10, and keys pressed with Alt, as system keys; the menu bar answers to
    // those.
    const bool system = alt || virtualKey == VK_F10;
    setKeys(held, true);
    PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey,
                 keyFlags(virtualKey, false, alt, extended));
    settle();
    // The target is looked up again, because the press may have moved the focus, as Tab does, or
    // opened a message box.
    PostMessageW(keyTarget(), system ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
                 keyFlags(virtualKey, true, alt, extended));
    settle();
    // The held keys are let go only after both settles, since the handlers read them while they
    // run.
    setKeys(held, false);
}

void Win32WindowDriver::typeCharacter(wchar_t character)
{
    // The low byte is the key, the high byte the keys held with it: 1 Shift, 2 Ctrl, 4 Alt. On a
    // German layout "%" is Shift with 5, and "@" gives 6, Ctrl and Alt together, with Q.
    const SHORT mapped = VkKeyScanW(character);
    if (mapped == -1) {
        // A character that the keyboard layout has no key for comes as an input method types
        // it: as the character alone.
        PostMessageW(keyTarget(), WM_CHAR, character, 1);
        settle();
        return;
    }
    const auto virtualKey = static_cast<UINT>(LOBYTE(mapped));
    const int shifts = HIBYTE(mapped);
    std::vector<BYTE> held;
    if (shifts & 1)
        held.push_back(VK_SHIFT);
    if (shifts & 2)
        held.push_back(VK_CONTROL);
    if (shifts & 4)
        held.push_back(VK_MENU);
    setKeys({}, false);
    BYTE state[256];
    GetKeyboardState(state);
    for (const BYTE k : held)
        state[k] = 0x80;
    SetKeyboardState(state);
    // The window's loop turns the key into its character (TranslateMessage).
    PostMessageW(keyTarget(), WM_KEYDOWN, virtualKey, keyFlags(virtualKey, false));
    PostMessageW(keyTarget(), WM_KEYUP, virtualKey, keyFlags(virtualKey, true));
    settle();
    // Released after settle(), because the character is worked out from the key state while the
    // loop runs.
    for (const BYTE k : held)
        state[k] = 0;
    SetKeyboardState(state);
}

// The first character replaces the selected text. With no characters the box is left focused and
// selected, which paste() relies on.
void Win32WindowDriver::type(std::string_view name, std::string_view characters)
{
    // Focused with its whole text selected, as Tab leaves a box.
    HWND box = control(name);
    clickControl(box);
    // Sent once the click has been handled, or the click's caret would undo the selection.
    SendMessageW(box, EM_SETSEL, 0, -1);
    typeHere(characters);
}

void Win32WindowDriver::typeHere(std::string_view characters)
{
    // Converted first, so that "ü", two bytes in UTF-8, is typed as one character.
    for (const wchar_t character : wide(characters))
        typeCharacter(character);
}

void Win32WindowDriver::press(Key pressed)
{
    switch (pressed) {
    case Key::Tab:
        key(VK_TAB);
        break;
    case Key::ShiftTab:
        key(VK_TAB, {VK_SHIFT});
        break;
    case Key::F10:
        key(VK_F10);
        break;
    case Key::Down:
        key(VK_DOWN);
        break;
    case Key::Enter:
        key(VK_RETURN);
        break;
    case Key::Escape:
        key(VK_ESCAPE);
        break;
    case Key::Space:
        key(VK_SPACE);
        break;
    case Key::KeypadDecimal:
        // Whatever the keyboard layout writes on it: nothing, or a point.
        key(VK_DECIMAL);
        break;
    case Key::KeypadEnter:
        // Enter with the flag of an extended key.
        key(VK_RETURN, {}, true);
        break;
    case Key::CtrlC:
        key('C', {VK_CONTROL});
        break;
    case Key::CtrlInsert:
        key(VK_INSERT, {VK_CONTROL});
        break;
    }
}

bool Win32WindowDriver::copyByContextMenu(std::string_view name)
{
    // A right click in the middle of the box goes to the window that the mouse finds there:
    // the window itself where the box is disabled.
    HWND box = control(name);
    RECT area;
    GetClientRect(box, &area);
    POINT at{area.right / 2, area.bottom / 2};
    ClientToScreen(box, &at);
    HWND target = WindowFromPoint(at);
    if (!target)
        return false;
    // The menu's right click needs coordinates of the window found, which may be the form and not
    // the box.
    ScreenToClient(target, &at);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, where);
    PostMessageW(target, WM_RBUTTONUP, 0, where);
    settle();
    HWND popup = openMenu();
    if (!popup)
        return false;
    // The item by its text; the menu's own loop chooses it by its access key.
    auto* menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        wchar_t caption[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(item), caption, 64, MF_BYPOSITION);
        std::wstring shown;
        wchar_t accessKey = 0;
        for (const wchar_t* c = caption; *c; ++c) {
            // Strips the access key's mark and notes the letter: "&Kopieren" reads "Kopieren" with
            // K, posted as "k".
            if (*c == L'&' && c[1])
                accessKey = *++c;
            shown += *c;
        }
        if (shown == L"Kopieren" && accessKey) {
            PostMessageW(popup, WM_CHAR, static_cast<WPARAM>(towlower(accessKey)), 0);
            settle();
            return true;
        }
    }
    // Closes a menu without a usable "Kopieren", so that its loop does not take the input meant
    // for the next step.
    EndMenu();
    settle();
    return false;
}

// Gives an empty string for a clipboard that cannot be opened, holds no text or holds empty text.
// The data stays the clipboard's own, so it is unlocked but not freed.
std::string Win32WindowDriver::clipboardText()
{
    settle();
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* held = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = utf8(held);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Leaves the box open; answerMessage() closes it.
bool Win32WindowDriver::copyMessage()
{
    if (!waitForBox())
        return false;
    // Strg+C where the box has its focus, as a person presses it.
    key('C', {VK_CONTROL});
    return true;
}

void Win32WindowDriver::click(std::string_view name)
{
    toolkit::Window::Native& form = window();
    // Menu items are looked up before controls, as they have no window to click.
    if (const auto item = form.menuItems.find(name); item != form.menuItems.end()) {
        // Chosen from its menu: the menu bar opens the item's menu, which sends its command.
        PostMessageW(form.hwnd, WM_COMMAND, MAKEWPARAM(item->second, 0), 0);
        settle();
        return;
    }
    clickControl(control(name));
}

void Win32WindowDriver::pickFan(std::string_view listText)
{
    HWND list = control("cmbLüfter");
    // A click into the text part, F4 opens the list, a click on the item picks it.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(list, &parts);
    clickControl(parts.hwndItem);
    key(VK_F4);
    // Searches the whole list from its start; a text that is not there gives a negative index,
    // which the next check reports.
    const auto index = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(wide(listText).c_str()));
    if (index < 0 || !parts.hwndList || !IsWindowVisible(parts.hwndList))
        throw std::runtime_error("the fan list did not open on " + std::string(listText) +
                                 ": dropped " +
                                 std::to_string(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0)) +
                                 ", index " + std::to_string(index));
    RECT item;
    SendMessageW(parts.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    // Scrolls the item into view. That moves its rectangle, so it is read again before its middle
    // is clicked.
    SendMessageW(parts.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessageW(parts.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    clickAt(parts.hwndList, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

void Win32WindowDriver::paste(std::string_view name, std::string_view text)
{
    if (!putOnClipboard(wide(text)))
        throw std::runtime_error("the clipboard could not be opened");
    // Focuses the box and selects its text without typing, so that the paste replaces all of it.
    type(name, {});
    key(VK_INSERT, {VK_SHIFT});
}

std::string Win32WindowDriver::accessibleName(std::string_view name)
{
    settle();
    return accessibleText(control(name), false);
}

std::string Win32WindowDriver::accessibleDescription(std::string_view name)
{
    settle();
    return accessibleText(control(name), true);
}

TextDrawn Win32WindowDriver::drawn(std::string_view name)
{
    settle();
    HWND box = control(name);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    LOGFONTW shape{};
    GetObjectW(font, sizeof shape, &shape);
    HDC dc = GetDC(box);
    const HGDIOBJ before = SelectObject(dc, font);
    SIZE extent{};
    const std::wstring shown = toolkit::win32::windowText(box);
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    RECT client;
    GetClientRect(box, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(box, EM_GETMARGINS, 0, 0));
    const double dpi = toolkit::win32::dpiOf(window().hwnd);
    // A negative height is the character height in pixels: -15 at 96 dpi is 15 * 72 / 96 = 11.25
    // points. The room for the text is the client width less the left margin (low word) and the
    // right one (high word).
    return {-shape.lfHeight * 72.0 / dpi, static_cast<int>(extent.cx),
            static_cast<int>(client.right - LOWORD(margins) - HIWORD(margins))};
}

std::string Win32WindowDriver::text(std::string_view name)
{
    settle();
    return utf8(toolkit::win32::windowText(control(name)));
}

std::string Win32WindowDriver::focus()
{
    settle();
    HWND focused = GetFocus();
    // Without a form window() would throw; here that simply means no control has the focus, as
    // does a focused window that is none of the form's controls.
    if (!m_form)
        return {};
    if (toolkit::Control* control = window().controlOf(focused))
        return control->name();
    return {};
}

// Looks before it waits, so a box already up is returned at once. Otherwise it lets the window run
// every 10 ms until the deadline.
HWND Win32WindowDriver::waitForBox()
{
    const auto deadline = GetTickCount64() + kBoxWait;
    HWND box = nullptr;
    while (!(box = popups().box) && GetTickCount64() < deadline) {
        settle();
        Sleep(10);
    }
    return box;
}

std::optional<MessageSeen> Win32WindowDriver::answerMessage()
{
    HWND box = waitForBox();
    if (!box)
        return std::nullopt;
    MessageSeen seen;
    seen.title = utf8(toolkit::win32::windowText(box));
    // The message's text is the child with the id 0xffff; its line breaks become plain line feeds,
    // so tests can compare them simply.
    seen.prompt = joinedLines(toolkit::win32::windowText(GetDlgItem(box, 0xffff)));
    seen.icon = iconOf(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t windowClass[16] = {};
        GetClassNameW(child, windowClass, 16);
        if (IsWindowVisible(child) && std::wstring_view(windowClass) == L"Button")
            ++seen.buttons;
    }
    HWND ok = GetDlgItem(box, IDOK);
    // Posted last, when all has been read, because the answer destroys the box and its children.
    // The settle() after it lets the code that was waiting for the answer go on.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    settle();
    return seen;
}

// Settles once and looks, without waitForBox()'s wait, so a test that expects no message loses no
// time.
bool Win32WindowDriver::messageWaiting()
{
    settle();
    return popups().box != nullptr;
}

HWND Win32WindowDriver::openMenu()
{
    settle();
    return popups().menu;
}

bool Win32WindowDriver::inMenuMode()
{
    settle();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    return (info.flags & GUI_INMENUMODE) != 0;
}

std::unique_ptr<WindowDriver> makeWindowDriver()
{
    return std::make_unique<Win32WindowDriver>();
}

bool putOnClipboard(std::wstring_view text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The clipboard takes movable memory, and its text must end in a null character, hence one
    // more: "12" needs 3 characters, 6 bytes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    text.copy(copy, text.size());
    copy[text.size()] = L'\0';
    GlobalUnlock(memory);
    // From here on the memory belongs to the system, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return true;
}

} // namespace testsupport
