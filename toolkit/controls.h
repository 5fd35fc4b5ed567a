#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The controls of a window, as the program's window sees them. Each window toolkit that the
// program runs on (Qt on Linux, Win32 on Windows) implements them in its own folder below
// toolkit/; nothing here names that toolkit. All texts are UTF-8.

namespace toolkit {

// A place in a window's client area in twips: 1440 make an inch, 15 a pixel at 96 dpi.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A font by name, size in points and weight. A platform that lacks the font uses the nearest
// substitute that it has.
struct Font {
    std::string name;
    double pointSize = 0.0;
    bool bold = false;
};

// What every control has. A window creates its controls and owns them; they live as long as
// the window.
class Control {
public:
    // The toolkit's own object behind the control (a QWidget, a window handle). Each
    // implementation defines it; tests of that implementation reach it through its native
    // header.
    class Native;

    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The name the control was created with: "txtCFM", "cmdKubik".
    const std::string& name() const noexcept { return m_name; }

    // What a screen reader says of the control. A control's name otherwise comes from its
    // caption, or from the label it is a buddy of.
    void setAccessibleName(std::string_view text);
    void setAccessibleDescription(std::string_view text);

    void setFocus();
    bool hasFocus() const;

    // A disabled control is greyed and takes neither the focus nor typing; the program can
    // still write its text.
    void setEnabled(bool enabled);

    Native& native() const noexcept { return *m_native; }

    // Made by the window that owns the control.
    Control(std::string name, std::unique_ptr<Native> native);

private:
    std::string m_name;
    std::unique_ptr<Native> m_native;
};

// How a label takes its size.
enum class LabelSizing {
    WrapInBox, // the given box; the caption wraps at word boundaries inside it
    AutoSize,  // the size of its caption, from the given top-left corner
};

class Label : public Control {
public:
    using Control::Control;

    // The control that the label names for a screen reader and that its access key focuses.
    void setBuddy(Control& control);
};

// The most characters a text box holds: what a paste brings beyond that is left out. Far more
// than any number text; each one more costs the window time to lay the line out.
inline constexpr int kTextBoxCapacity = 1024;

// A single-line text box, holding up to kTextBoxCapacity characters.
class TextBox : public Control {
public:
    // Receives each typed character's code (a signed 16-bit value, backspace as 8, Enter and the
    // keypad's Enter as 13, Strg with a letter as 1 to 26) and may replace it; 0 discards the
    // character. Enter never reaches the box, whatever the handler does.
    using KeyPressHandler = std::function<void(std::int16_t& KeyAscii)>;

    using Control::Control;

    // The whole text.
    std::string text() const;
    // Replaces the whole text, neither filtered nor limited; the box shows its beginning.
    void setText(std::string_view text);

    void setKeyPressHandler(KeyPressHandler handler);
    // Limits typing to this many characters, never what the program writes; 0 is no limit.
    void setTypingMaxLength(int length);
    // The character code that the keypad's decimal key types, whatever the keyboard layout
    // writes on it; 0 leaves the key as the layout has it.
    void setKeypadDecimalCode(std::int16_t code);

    // A right click on a disabled box opens a small menu with "Kopieren", which puts the box's
    // whole text on the clipboard.

    // Makes this the window's focus with its whole text selected, as Tab leaves a box, so
    // that the first key typed replaces the text.
    void focusWithTextSelected();
};

class CommandButton : public Control {
public:
    using ClickHandler = std::function<void()>;

    using Control::Control;

    // Runs on a click, and on Space or Enter while the button has the focus. The button is
    // never the window's default or cancel button.
    void setClickHandler(ClickHandler handler);

    // Strg+C and Strg+Einfg while the button has the focus put the box's whole text on the
    // clipboard: the result of the button's row, which the user cannot select in its
    // disabled box.
    void setCopySource(const TextBox& box);
};

// A drop-down combo box with an editable text part over its list.
class ComboBox : public Control {
public:
    using ClickHandler = std::function<void()>;

    using Control::Control;

    // Adds an item to the list at the given position (0 the first).
    void insertItem(int position, std::string_view text);

    // The text part: after a pick from the list it holds the picked item's text.
    std::string text() const;
    void setText(std::string_view text);

    // Runs when the user picks an item from the list, with the mouse or the arrow keys, and
    // never when the user types into the text part.
    void setClickHandler(ClickHandler handler);
};

} // namespace toolkit
