#pragma once

// The Win32 objects behind the toolkit's classes. The toolkit's own files and the Windows
// tests include this; the program's window does not.

#include "toolkit/application.h"
#include "toolkit/common/place.h"
#include "toolkit/controls.h"
#include "toolkit/window.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

namespace win32 {

// A text in UTF-8 (or in the code page given) as Windows' UTF-16.
std::wstring wide(std::string_view text, UINT codePage = CP_UTF8);
std::string utf8(std::wstring_view text);

// The whole text of a window, as WM_GETTEXT gives it.
std::wstring windowText(HWND window);

// One message of the loop: the keypad's decimal key where a text box types its own code for
// it, the dialog manager's keys (Tab, the access keys, Enter, Esc), then the window's own.
void dispatch(MSG& message);

// The program window that a window (the window itself or one of its controls) belongs to.
Window::Native* windowOf(HWND window);

// Runs a handler of the program; a failure that escapes it goes to the program's report.
void runGuarded(const std::function<void()>& handler);

// The dots per inch of a window's monitor, or of the system where Windows cannot tell.
UINT dpiOf(HWND window);
inline int twipsToPixels(int twips, UINT dpi)
{
    return common::twipsToPixels(twips, static_cast<int>(dpi));
}

// The pixels that DrawTextW sets when it draws the text in the font and format given, in a
// box of this size: the smallest rectangle around them, from the box's corner, which may
// reach beyond the box; empty where nothing is drawn.
RECT drawnInk(HFONT font, const std::wstring& text, UINT format, int width, int height);

// Moves and sizes a window where it is not already at that place: each move costs messages.
void placeWindow(HWND window, const RECT& place, UINT flags = SWP_NOZORDER | SWP_NOACTIVATE);

// IAccessible's interface id. MinGW's oleacc import library offers IID_IAccessible as an
// import thunk, not as the id's bytes.
inline constexpr IID kAccessibleId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// What a screen reader says of a window: set through the window's own accessible object (see
// accessibility.cpp).
void setAccessibleText(HWND window, bool description, std::wstring text);
// Says the text as the description of `told`, with the change event that screen readers
// speak, also where it is the same text again, until the focus leaves `focused`; then `told`
// says its own description again.
void announceAccessibly(HWND told, HWND focused, std::wstring text);

// Tests answer the message boxes here: the watcher gets each box once it is up and waiting
// for the user, from within the box's own message loop. An empty watcher watches nothing.
using MessageBoxWatcher = std::function<void(HWND box)>;
void watchMessageBoxes(MessageBoxWatcher watcher);

} // namespace win32

// What every control has over Win32: its window, its place and font, and the handlers of what
// Windows tells it, which each kind of control fills in for itself in its own file
// (label.cpp, text_box.cpp, command_button.cpp, combo_box.cpp). Nothing asks which kind a
// control is.
class Control::Native {
public:
    Native(Window::Native& owner, Twips at, const Font* given);
    virtual ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    Window::Native& window;
    const Twips place;
    // The font the control was given, or the window's.
    const Font font;
    HWND hwnd = nullptr;
    const int id;

    // Makes the control's window, of a system class, at its place at the window's DPI, so
    // that laying it out moves nothing.
    void create(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                DWORD exStyle = 0);

    // The window that has the keyboard focus while the control has it.
    virtual HWND focusWindow() const { return hwnd; }
    // Whether the window is the control's own or one of its parts.
    virtual bool owns(HWND part) const { return part == hwnd; }
    // The control that this one names for a screen reader and takes its place before in the
    // tab order: a label's buddy.
    virtual const Control* names() const { return nullptr; }

    // Where the control stands at the window's DPI, in the window's client area.
    virtual RECT placeFor(HFONT own) const;
    // The font the control draws in at the window's DPI.
    virtual HFONT ownFont();
    // Gives the control just made at its place its font.
    virtual void takeFont();
    // Places the control and gives it its font at the window's DPI.
    virtual void layOut();

    // A key for the control's window, before the dialog manager sees it; true where the
    // control has handled it.
    virtual bool preTranslate(const MSG&) { return false; }
    // A notification that the control's window sent (WM_COMMAND's code).
    virtual void notified(int) {}
    // What the control asked to be told once the input that it is handling has been
    // handled (Window::Native::tellWhenSettled).
    virtual void settled() {}
    // Enter, where the dialog manager hands it to the window while the control has the focus.
    virtual void enterPressed() {}
    // After the control was enabled or disabled.
    virtual void enabledChanged(bool) {}
    // A right click on the control while it is disabled, which Windows gives to the window;
    // `at` in screen coordinates, as WM_CONTEXTMENU has them.
    virtual void contextMenuWhileDisabled(LPARAM) {}
};

class Menu::Native {
public:
    Native(Window::Native& owner, HMENU menu) : window(owner), popup(menu) {}
    Window::Native& window;
    HMENU popup;
};

class Window::Native {
public:
    Native(std::string_view windowName, std::string_view caption, int width, int height,
           const Font& windowFont);
    ~Native();

    const std::string name;
    const int clientWidth;  // twips
    const int clientHeight; // twips
    const Font font;
    HWND hwnd = nullptr;
    HMENU menuBar = nullptr;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    bool shown = false;
    // The control that the focus goes to when the window is shown or activated again.
    HWND focus = nullptr;

    std::vector<std::unique_ptr<Control>> controls;
    std::vector<std::unique_ptr<Menu>> menus;
    std::vector<Control*> tabOrder;
    std::map<int, std::function<void()>> menuCommands;
    std::map<std::string, int, std::less<>> menuItems; // the command of each item, by name
    int nextMenuCommand = 1000;

    // Tahoma (or what the font names) at the window's DPI; the window keeps each one it made.
    HFONT fontFor(const Font& font, double pointSize);
    // A device context to measure texts in: one of the window's own would cost a round trip
    // to the window system each time it is fetched.
    HDC measuring();
    Control* controlOf(HWND hwnd) const;
    // The number the next control's window gets.
    int nextControlId() const;
    // Adds a control that its native made; it takes its font.
    template <typename Kind>
    Kind& add(std::string_view controlName, std::unique_ptr<Control::Native> native)
    {
        auto control = std::make_unique<Kind>(std::string(controlName), std::move(native));
        Kind& made = *control;
        controls.push_back(std::move(control));
        made.native().takeFont();
        return made;
    }
    // Has the control's settled() run once the messages that are waiting now are handled.
    void tellWhenSettled(const Control::Native& control);
    // Sizes the window for its client area at its DPI; centres it on its screen's work area
    // where asked.
    void fitFrame(bool centre);
    // Places every control and gives it its font at the window's DPI.
    void layOut();
    // The controls in the order Tab visits them, each label just before its buddy.
    void orderForTab();
    // The number of controls that orderForTab has put in order; a control added since
    // takes its place in the order when the window is shown.
    std::size_t orderedControls = 0;
    // Asks the window to end once the last window is gone.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::map<std::wstring, HFONT> m_fonts;
    HDC m_measuring = nullptr;
    void dropFonts();
};

class Application::Native {
public:
    HANDLE runningMutex = nullptr;
    bool failed = false;
};

} // namespace toolkit
