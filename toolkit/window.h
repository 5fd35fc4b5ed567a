#pragma once

#include "toolkit/controls.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// A top-level menu of a window's menu bar. "&" in a caption marks the access key.
class Menu {
public:
    class Native;

    explicit Menu(std::unique_ptr<Native> native);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Adds an item at the menu's end; click runs when the user chooses it.
    void addItem(std::string_view name, std::string_view caption, std::function<void()> click);

    Native& native() const noexcept { return *m_native; }

private:
    std::unique_ptr<Native> m_native;
};

// A program window with a fixed single border and the close box only (no minimise or
// maximise box, no resizing), its menu bar and its controls, and the program's icon. It opens
// centred on the screen. Closing it, by close() or by the close box, unloads it; unloading
// the program's last window ends the program.
class Window {
public:
    class Native;

    // The client area below the menu bar has this size in twips; controls without a font of
    // their own use the window's.
    Window(std::string_view name, std::string_view caption, int clientWidth, int clientHeight,
           const Font& font);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Each control is created in the client area, at its place in twips, named as given. A
    // control created without a font uses the window's.
    Label& addLabel(std::string_view name, std::string_view caption, Twips place,
                    LabelSizing sizing, const Font* font = nullptr);
    TextBox& addTextBox(std::string_view name, Twips place, const Font* font = nullptr);
    CommandButton& addCommandButton(std::string_view name, std::string_view caption, Twips place);
    ComboBox& addComboBox(std::string_view name, Twips place);
    Menu& addMenu(std::string_view name, std::string_view caption);

    // The order in which Tab moves the focus; controls not named take no focus by Tab.
    void setTabOrder(const std::vector<Control*>& order);

    // Shows the window, centred on the screen, with the focus where the program put it (by
    // default the first control of the tab order). Call once.
    void show();
    // Unloads the window.
    void close();

    // Tells a screen reader the text as news of the control that has the focus, which takes
    // it as its description for as long as it keeps the focus: screen readers speak a change
    // of the focused control's description, where they would not speak a change of a box
    // without the focus. Once the focus leaves the control, its own description is back.
    // Nothing happens where none of the window's controls has the focus.
    void announce(std::string_view text);

    Native& native() const noexcept { return *m_native; }

private:
    std::unique_ptr<Native> m_native;
};

} // namespace toolkit
