#pragma once

// What a person does at the program's window and what they see there, as the behaviour test
// of both window toolkits describes it. Each toolkit's test provides a driver that presses
// real keys and reads the real controls: the Qt one on the offscreen platform, the Win32 one
// with window messages under Wine. Controls are named as the program names them ("txtCFM",
// "cmdKubik", "cmbLüfter", the menu items "cmdBeenden" and "cmdAbout"); all texts are UTF-8.

#include "conversion/number_text.h"
#include "shell/frm_main.h"
#include "toolkit/message_box.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace testsupport {

// Keys that type no character and move the focus or act on the window.
enum class Key {
    Tab,
    ShiftTab,
    F10,
    Down,
    Enter,
    Escape,
    Space,
    // The decimal key of the numeric keypad, as a keyboard layout writes it.
    KeypadDecimal,
    // The keypad's Enter.
    KeypadEnter,
    // Strg+C and Strg+Einfg.
    CtrlC,
    CtrlInsert,
};

// A message box as the user saw it. The prompt's lines are joined by "\n".
struct MessageSeen {
    std::string title;
    std::string prompt;
    toolkit::MessageIcon icon = toolkit::MessageIcon::Information;
    int buttons = 0; // how many buttons it offered
};

// How a text box draws its text, in the box's pixels.
struct TextDrawn {
    double points = 0; // the size of the font it is drawn in
    int textWidth = 0; // the whole text's
    int roomWidth = 0; // what the box has for it inside its frame and margins
};

class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    // Opens a new frmMain in the format, active and with the focus where the program puts it;
    // the window opened before, if still open, is closed first.
    void open(const conversion::NumberFormat& format)
    {
        openWithRows(format, shell::frmMain::kRows);
    }
    // The same with the table of rows given instead of the program's.
    virtual void openWithRows(const conversion::NumberFormat& format,
                              std::span<const shell::frmMain::Row> rows) = 0;
    // Whether the window opened last is still open (Beenden closes it). Once it is closed,
    // only open(), isOpen() and messageWaiting() are called.
    virtual bool isOpen() = 0;

    // Gives the named text box the focus with its whole text selected, as Tab leaves it, then
    // types each character as a key press of the keyboard, one after the other: the first
    // character that passes replaces the text. A control character from U+0001 to U+001A is
    // typed as Strg with its letter ("\x16" is Strg+V).
    virtual void type(std::string_view control, std::string_view characters) = 0;
    // Types into whatever has the focus.
    virtual void typeHere(std::string_view characters) = 0;
    // Presses and releases a key where the focus is, or in the menu that is open.
    virtual void press(Key key) = 0;
    // Clicks a command button, or opens a menu item's menu with the mouse and chooses the item
    // from it. A click that shows a message box returns once the box is up, or once it was
    // answered.
    virtual void click(std::string_view control) = 0;
    // Opens the fan list and clicks the item with this text.
    virtual void pickFan(std::string_view listText) = 0;
    // Puts the text on the clipboard as another program's copy would, then pastes it into the
    // named text box with Umschalt+Einfg, over its whole text.
    virtual void paste(std::string_view control, std::string_view text) = 0;

    // Right-clicks the named text box and chooses "Kopieren" from the menu that opens; false
    // when no menu with that item opened.
    virtual bool copyByContextMenu(std::string_view control) = 0;
    // The text on the clipboard, as another program would paste it; empty when it holds none.
    virtual std::string clipboardText() = 0;

    // What the control shows: a text box's text, the text part of the fan list.
    virtual std::string text(std::string_view control) = 0;
    // The control that has the keyboard focus, by name; empty where none of the window's has.
    virtual std::string focus() = 0;
    // What a screen reader says the control is: its name (where the platform names a control
    // by its text, the name of the label that labels it) and its description, empty if none.
    virtual std::string accessibleName(std::string_view control) = 0;
    virtual std::string accessibleDescription(std::string_view control) = 0;
    // How the named text box draws the text it shows.
    virtual TextDrawn drawn(std::string_view control) = 0;

    // Answers the next message box with OK, waiting a few seconds for it to show, and tells
    // what it showed; nothing if none came up.
    virtual std::optional<MessageSeen> answerMessage() = 0;
    // Presses Strg+C in the message box that is up, waiting a few seconds for it to show, and
    // leaves the box up; false if none came up.
    virtual bool copyMessage() = 0;
    // Whether a message box came up that answerMessage() has not answered yet.
    virtual bool messageWaiting() = 0;
};

// The driver of the toolkit that the test is built with.
std::unique_ptr<WindowDriver> makeWindowDriver();

} // namespace testsupport
