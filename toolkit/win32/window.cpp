// The program's window: a top-level window of its own class with a fixed frame, its menu bar,
// and its controls as child windows. Tab, Umschalt+Tab, the access keys and F10 work through
// the dialog manager (IsDialogMessageW in the message loop), as in any dialog-style window.
#include "toolkit/win32/native.h"

#include "resources/build_facts.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace toolkit {

using win32::wide;

namespace {

const wchar_t* const kWindowClass = L"" VENTARION_APP_ID;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 100;
// The icon in the program file's resources (resources/ventarion.rc.in).
const wchar_t* const kIconResource = L"IDI_ICON1";
// Tells a control that the input it is handling has been handled (tellWhenSettled).
constexpr UINT kSettled = WM_APP + 1;

// Windows alive: the Native constructor adds one, WM_DESTROY takes one off, and the last to go
// ends the message loop.
int windowCount = 0;

// Null until windowProc has stored the pointer at WM_NCCREATE. Only meaningful for windows of
// kWindowClass, as other classes may keep anything in GWLP_USERDATA.
Window::Native* nativeOf(HWND hwnd)
{
    return reinterpret_cast<Window::Native*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Links each window to its Native during creation, then hands every message to it. The few
// messages that arrive before WM_NCCREATE get the default handling.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* native =
            static_cast<Window::Native*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here and not from CreateWindowExW's result, because handle() already needs the
        // handle for messages sent while that call is still running.
        native->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native));
    }
    if (Window::Native* native = nativeOf(hwnd))
        return native->handle(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The first Native registers the class for the whole process; later ones find it done.
void registerClass()
{
    static bool registered = false;
    if (registered)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background may be a system colour number plus 1 in place of a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, kIconResource, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, kIconResource, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    RegisterClassExW(&windowClass);
    registered = true;
}

// Windows 10 1607: the frame for a client area at a given DPI.
using AdjustForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);

// Grows a client rectangle to the outer one. TRUE reserves a single menu line, whether or not the
// menu bar is attached yet; fitFrame() corrects for more lines.
void frameFor(RECT& rect, UINT dpi)
{
    static auto* const forDpi = reinterpret_cast<AdjustForDpiFunction*>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (forDpi)
        forDpi(&rect, kStyle, TRUE, kExStyle, dpi);
    else
        AdjustWindowRectEx(&rect, kStyle, TRUE, kExStyle);
}

// Where a window of this size stands in a screen's free area (common::centredFrame).
POINT centredIn(HMONITOR screen, int outerWidth, int outerHeight)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(screen, &monitor);
    const RECT& area = monitor.rcWork;
    const common::Point corner =
        common::centredFrame(outerWidth, outerHeight,
                             {area.left, area.top, area.right - area.left, area.bottom - area.top});
    return {corner.x, corner.y};
}

} // namespace

// Moves a window only if its place differs, which spares the messages of a needless move. For a
// child the place is in its parent's client coordinates, for a top-level window in screen
// coordinates.
void win32::placeWindow(HWND window, const RECT& place, UINT flags)
{
    RECT now;
    GetWindowRect(window, &now);
    // GetWindowRect answers in screen coordinates, so a child's rectangle is mapped into its
    // parent before the two are compared.
    if (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&now), 2);
    if (EqualRect(&now, &place))
        return;
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, flags);
}

// Passing this to CreateWindowExW makes windowProc call handle() while the constructor is still
// running, at a time when menuBar has not been created.
Window::Native::Native(std::string_view windowName, std::string_view caption, int width, int height,
                       const Font& windowFont)
    : name(windowName), clientWidth(width), clientHeight(height), font(windowFont)
{
    registerClass();
    const UINT systemDpi = win32::dpiOf(nullptr);
    dpi = systemDpi;
    // Made where show() puts it, at the system's DPI, centred on the main screen: each move
    // and resize of a window costs messages. Its menu bar joins it when it is shown.
    RECT frame{0, 0, win32::twipsToPixels(clientWidth, dpi),
               win32::twipsToPixels(clientHeight, dpi)};
    frameFor(frame, dpi);
    const int outerWidth = frame.right - frame.left;
    const int outerHeight = frame.bottom - frame.top;
    const POINT corner =
        centredIn(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), outerWidth, outerHeight);
    CreateWindowExW(kExStyle, kWindowClass, wide(caption).c_str(), kStyle, corner.x, corner.y,
                    outerWidth, outerHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // windowProc fills hwnd at WM_NCCREATE and handle() clears it at WM_NCDESTROY, so null here
    // means that no window came of the call.
    if (!hwnd)
        throw std::runtime_error("CreateWindowExW: error " + std::to_string(GetLastError()));
    ++windowCount;
    // The window may have landed on a screen whose DPI is not the system's. The frame above was
    // computed for the system's, so it is fitted again below if the two differ.
    dpi = win32::dpiOf(hwnd);
    // Neither sized nor maximised: the system menu offers what the frame allows.
    if (HMENU system = GetSystemMenu(hwnd, FALSE)) {
        for (const UINT command : {SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE})
            DeleteMenu(system, command, MF_BYCOMMAND);
    }
    // Filled by addMenu() while detached; show() attaches it.
    menuBar = CreateMenu();
    if (dpi != systemDpi)
        fitFrame(true);
}

// If the user has already closed the window, hwnd is null and only the drawing resources are left.
// Otherwise DestroyWindow runs handle() once more, which works because the members still exist.
// The fonts go last, after the child windows that use them.
Window::Native::~Native()
{
    if (hwnd)
        DestroyWindow(hwnd);
    if (m_measuring)
        DeleteDC(m_measuring);
    dropFonts();
}

// A memory device context made on first use and kept until the destructor.
HDC Window::Native::measuring()
{
    if (!m_measuring)
        m_measuring = CreateCompatibleDC(nullptr);
    return m_measuring;
}

// Every handle that fontFor() has given out becomes invalid here, so no control may still be using
// one.
void Window::Native::dropFonts()
{
    for (auto& [key, made] : m_fonts)
        DeleteObject(made);
    m_fonts.clear();
}

// Fonts are cached by size, weight, DPI and face, and the cache owns them: callers must not delete
// a handle. After a DPI change the keys differ, so new fonts are made and the old ones stay until
// dropFonts().
HFONT Window::Native::fontFor(const Font& wanted, double pointSize)
{
    wchar_t key[128];
    // Regular 8.25 point at 96 DPI gives "8.25 0 96 " followed by the face name. Sizes that agree
    // to two decimals share one font.
    swprintf(key, 128, L"%.2f %d %u ", pointSize, wanted.bold ? 1 : 0, dpi);
    const std::wstring face = wide(wanted.name);
    const std::wstring fullKey = key + face;
    if (const auto found = m_fonts.find(fullKey); found != m_fonts.end())
        return found->second;
    LOGFONTW description{};
    // A negative height asks for the character height without internal leading. 8.25 points give
    // -11 at 96 DPI, and at 144 DPI 16.5 rounds to -17.
    description.lfHeight = -static_cast<LONG>(std::lround(pointSize * dpi / 72.0));
    description.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfOutPrecision = OUT_TT_PRECIS;
    // At most 31 characters are copied; the zeroed structure supplies the terminator.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&description);
    m_fonts.emplace(fullKey, made);
    return made;
}

Control* Window::Native::controlOf(HWND child) const
{
    for (const auto& control : controls)
        if (control->native().owns(child))
            return control.get();
    return nullptr;
}

int Window::Native::nextControlId() const
{
    return kFirstControlId + static_cast<int>(controls.size());
}

void Window::Native::tellWhenSettled(const Control::Native& control)
{
    PostMessageW(hwnd, kSettled, 0, reinterpret_cast<LPARAM>(control.hwnd));
}

// Sizes the window so that the client area has the wanted size even when the menu bar wraps.
// Windows wraps the bar to the actual width, so the frame is set first, the client area is
// measured, and the shortfall is added. Without centring, the top left corner stays where it is.
void Window::Native::fitFrame(bool centre)
{
    const int width = win32::twipsToPixels(clientWidth, dpi);
    const int height = win32::twipsToPixels(clientHeight, dpi);
    RECT frame{0, 0, width, height};
    frameFor(frame, dpi);
    RECT place;
    GetWindowRect(hwnd, &place);
    if (place.right - place.left != frame.right - frame.left ||
        place.bottom - place.top != frame.bottom - frame.top)
        SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps takes more than the one line the frame allows for.
    RECT client;
    GetClientRect(hwnd, &client);
    const int outerWidth = frame.right - frame.left;
    // If 400 pixels are wanted and a second menu line leaves 380, the window grows by 20.
    const int outerHeight = frame.bottom - frame.top + (height - client.bottom);
    int left = place.left;
    int top = place.top;
    if (centre) {
        const POINT corner =
            centredIn(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), outerWidth, outerHeight);
        left = corner.x;
        top = corner.y;
    }
    win32::placeWindow(hwnd, {left, top, left + outerWidth, top + outerHeight});
}

void Window::Native::layOut()
{
    for (const auto& control : controls)
        control->native().layOut();
}

void Window::Native::orderForTab()
{
    std::vector<Control*> order;
    const auto labelsOf = [&](Control* control) {
        for (const auto& candidate : controls)
            if (candidate->native().names() == control)
                order.push_back(candidate.get());
    };
    for (Control* control : tabOrder) {
        labelsOf(control);
        order.push_back(control);
    }
    for (const auto& control : controls)
        if (std::find(order.begin(), order.end(), control.get()) == order.end())
            order.push_back(control.get());
    HWND after = HWND_TOP;
    for (Control* control : order) {
        HWND child = control->native().hwnd;
        const bool stop = std::find(tabOrder.begin(), tabOrder.end(), control) != tabOrder.end();
        const auto style = GetWindowLongW(child, GWL_STYLE);
        const auto wanted = stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        if (wanted != style)
            SetWindowLongW(child, GWL_STYLE, wanted);
        // Only the controls out of place move.
        if (GetWindow(child, GW_HWNDPREV) != (after == HWND_TOP ? nullptr : after))
            SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = child;
    }
    orderedControls = controls.size();
}

LRESULT Window::Native::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        HWND from = reinterpret_cast<HWND>(lParam);
        if (!from && (id == IDOK || id == IDCANCEL)) {
            // Enter and Esc, as the dialog manager hands them on: Enter goes to the control
            // that has the focus; there is no default or cancel button.
            if (Control* focused = controlOf(GetFocus()); focused && id == IDOK)
                focused->native().enterPressed();
            return 0;
        }
        if (!from && code == 0) {
            if (const auto command = menuCommands.find(id); command != menuCommands.end())
                win32::runGuarded(command->second);
            return 0;
        }
        Control* control = controlOf(from);
        if (!control)
            break;
        control->native().notified(code);
        return 0;
    }
    case kSettled:
        if (Control* control = controlOf(reinterpret_cast<HWND>(lParam)))
            control->native().settled();
        return 0;
    case WM_CONTEXTMENU: {
        // A disabled control gets no mouse input: its right click comes to the window.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (lParam == -1 || reinterpret_cast<HWND>(wParam) != hwnd)
            break;
        ScreenToClient(hwnd, &at);
        HWND child = ChildWindowFromPointEx(hwnd, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        Control* control = child && child != hwnd ? controlOf(child) : nullptr;
        if (!control || IsWindowEnabled(child))
            break;
        control->native().contextMenuWhileDisabled(lParam);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The focus comes back here when the window is active again.
            if (Control* focused = controlOf(GetFocus()))
                focus = focused->native().hwnd;
        } else if (focus && IsWindowEnabled(focus)) {
            SetFocus(focus);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (focus && IsWindowEnabled(focus))
            SetFocus(focus);
        return 0;
    case WM_DPICHANGED: {
        dpi = HIWORD(wParam);
        layOut();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        fitFrame(false);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        if (--windowCount == 0)
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        // The last message the window gets: Windows still frees its parts with it.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        hwnd = nullptr;
        return result;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Finds the Native behind a window or any child of it. The class is compared first because the
// user data of another class's window is not a Native pointer.
Window::Native* win32::windowOf(HWND window)
{
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    // Room for 63 characters: a longer class name would be cut short and never match kWindowClass.
    wchar_t windowClass[64] = {};
    if (!root || !GetClassNameW(root, windowClass, 64) ||
        std::wstring_view(windowClass) != kWindowClass)
        return nullptr;
    return nativeOf(root);
}

void win32::dispatch(MSG& message)
{
    Window::Native* window = windowOf(message.hwnd);
    if (window && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        if (Control* control = window->controlOf(message.hwnd);
            control && control->native().preTranslate(message))
            return;
    }
    if (window && window->hwnd && IsDialogMessageW(window->hwnd, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

Menu::Menu(std::unique_ptr<Native> native) : m_native(std::move(native)) {}

Menu::~Menu() = default;

// The running number ties the parts together: Windows reports it in WM_COMMAND, and handle() looks
// up the click function under it in menuCommands.
void Menu::addItem(std::string_view name, std::string_view caption, std::function<void()> click)
{
    Window::Native& window = m_native->window;
    const int id = window.nextMenuCommand++;
    window.menuItems.emplace(name, id);
    AppendMenuW(m_native->popup, MF_STRING, static_cast<UINT_PTR>(id), wide(caption).c_str());
    window.menuCommands.emplace(id, std::move(click));
}

Window::Window(std::string_view name, std::string_view caption, int clientWidth, int clientHeight,
               const Font& font)
    : m_native(std::make_unique<Native>(name, caption, clientWidth, clientHeight, font))
{
}

Window::~Window() = default;

Menu& Window::addMenu(std::string_view, std::string_view caption)
{
    HMENU popup = CreatePopupMenu();
    // With MF_POPUP the argument that otherwise holds the command id holds the popup's handle.
    AppendMenuW(m_native->menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                wide(caption).c_str());
    // Before the window is shown, show() gives it the whole menu bar at once.
    if (m_native->shown) {
        // A window shown without menus has no bar yet, so its first menu attaches it. Later ones
        // change a bar already in place, which Windows redraws only on request.
        if (!GetMenu(m_native->hwnd))
            SetMenu(m_native->hwnd, m_native->menuBar);
        else
            DrawMenuBar(m_native->hwnd);
    }
    m_native->menus.push_back(
        std::make_unique<Menu>(std::make_unique<Menu::Native>(*m_native, popup)));
    return *m_native->menus.back();
}

void Window::setTabOrder(const std::vector<Control*>& order)
{
    m_native->tabOrder.assign(order.begin(), order.end());
    m_native->orderForTab();
}

// The order of the steps matters: the menu bar is attached before fitFrame() measures the client
// area, and the window is sized and centred before it becomes visible.
void Window::show()
{
    Native& native = *m_native;
    if (native.orderedControls != native.controls.size())
        native.orderForTab();
    if (!native.menus.empty() && !GetMenu(native.hwnd))
        SetMenu(native.hwnd, native.menuBar);
    native.fitFrame(true);
    // Without a remembered focus, the first control in the tab order gets it.
    if (!native.focus && !native.tabOrder.empty())
        native.focus = native.tabOrder.front()->native().hwnd;
    native.shown = true;
    ShowWindow(native.hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(native.hwnd);
    if (native.focus)
        SetFocus(native.focus);
    // Paints at once instead of waiting for the message loop to get to WM_PAINT.
    UpdateWindow(native.hwnd);
}

// Destroys the window directly, without WM_CLOSE. A second call finds hwnd null and does nothing.
void Window::close()
{
    if (m_native->hwnd)
        DestroyWindow(m_native->hwnd);
}

void Window::announce(std::string_view text)
{
    HWND focused = GetFocus();
    if (!focused || win32::windowOf(focused) != m_native.get())
        return;
    // Through the control's own accessible object, whose description screen readers read
    // again on the change event; also where the text is the same as before. The fan list's
    // text part has the focus, and a reader may present the list itself once it closes.
    const std::wstring said = wide(text);
    HWND whole = nullptr;
    if (Control* control = m_native->controlOf(focused);
        control && control->native().hwnd != focused)
        whole = control->native().hwnd;
    for (HWND told : {focused, whole})
        if (told)
            win32::announceAccessibly(told, focused, said);
}

} // namespace toolkit
