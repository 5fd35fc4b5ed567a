#pragma once

// The Win32 objects behind the toolkit's classes. The toolkit's own files and the Windows
// tests include this; the program's window does not.

#include "toolkit/application.h"
#include "toolkit/common/place.h"
#include "toolkit/common/typing.h"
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

enum class ControlKind { Label, TextBox, CommandButton, ComboBox };

class Control::Native {
public:
    Native(Window::Native& owner, ControlKind ofKind, Twips at, const Font* given,
           LabelSizing sizedAs = LabelSizing::WrapInBox);

    Window::Native& window;
    const ControlKind kind;
    const Twips place;
    // The font the control was given, or the window's.
    const Font font;
    const LabelSizing sizing;
    HWND hwnd = nullptr;
    int id = 0;

    // A label's buddy; a text box's typing; a button's or a combo box's click.
    Control* buddy = nullptr;
    TextBox::KeyPressHandler keyPress;
    int typingMaxLength = 0;
    std::int16_t keypadDecimalCode = 0;
    std::function<void()> click;
    // The box whose text a button copies.
    const TextBox* copySource = nullptr;
    // What of the typing passes the key-press handler and the typing limit.
    common::TypingFilter typing;
    // A combo box's pick is being handled; the notifications that follow it pick nothing.
    bool pickPending = false;
    // The point size that a text box's text is drawn in to fit the box.
    double fittedPointSize = 0.0;
    // The combo box's text part.
    HWND edit = nullptr;

    // Where the control stands at the window's DPI, in the window's client area: an
    // auto-sized label as large as its caption in the font given.
    RECT placeFor(HFONT own, const std::wstring& caption) const;
    // Places the control and gives it its font at the window's DPI.
    void layOut();
    // The font the control draws in at the window's DPI (a wrapped label's as large as fits).
    HFONT ownFont();
    // The DrawTextW format that a label's STATIC window draws its caption in.
    UINT labelFormat() const;
    // Gives a control just made at its place its font.
    void takeFont();
    // A text box's text in its own font where it fits, else at the largest size that does.
    void fitText();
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
