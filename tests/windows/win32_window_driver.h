#pragma once

#include "tests/support/window_driver.h"
#include "toolkit/win32/native.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

// The window driver of the Win32 toolkit, with what only the Win32 tests look at: the window
// handles and the menu mode.
class Win32WindowDriver final : public WindowDriver {
public:
    Win32WindowDriver();
    ~Win32WindowDriver() override;

    void openWithRows(const conversion::NumberFormat& format,
                      std::span<const shell::frmMain::Row> rows) override;
    bool isOpen() override;
    void type(std::string_view control, std::string_view characters) override;
    void typeHere(std::string_view characters) override;
    void press(Key key) override;
    void click(std::string_view control) override;
    void pickFan(std::string_view listText) override;
    void paste(std::string_view control, std::string_view text) override;
    std::string text(std::string_view control) override;
    std::string focus() override;
    std::string accessibleName(std::string_view control) override;
    std::string accessibleDescription(std::string_view control) override;
    TextDrawn drawn(std::string_view control) override;
    std::optional<MessageSeen> answerMessage() override;
    bool messageWaiting() override;
    bool copyByContextMenu(std::string_view control) override;
    std::string clipboardText() override;
    bool copyMessage() override;

    toolkit::Window::Native& window() const;
    HWND control(std::string_view name) const;
    // Presses a key with the given keys held (VK_SHIFT, VK_CONTROL, VK_MENU); an extended key
    // (the keypad's Enter) carries its flag.
    void key(UINT virtualKey, std::initializer_list<BYTE> held = {}, bool extended = false);
    // Lets the window handle what it was sent, until it waits for input again.
    void settle();
    // The open menu's window, if a menu is open; whether the menu bar has the keyboard.
    HWND openMenu();
    bool inMenuMode();

private:
    HWND keyTarget() const;
    void clickAt(HWND target, int x, int y);
    void clickControl(HWND target);
    void typeCharacter(wchar_t character);
    // The message box that is up, waiting a few seconds for one; null if none came up.
    HWND waitForBox();
    void closeWindow();

    std::unique_ptr<shell::frmMain> m_form;
};

// What the window's accessible object says: its name, or its description; empty if none.
std::string accessibleText(HWND window, bool description);

// Puts the text on the clipboard as another program's copy would; false where the clipboard
// could not be opened.
bool putOnClipboard(std::wstring_view text);

} // namespace testsupport
