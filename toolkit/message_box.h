#pragma once

#include <string_view>

namespace toolkit {

class Window;

// The icon codes of a message box, as the platform numbers them.
enum class MessageIcon : int {
    Critical = 16,
    Warning = 48,
    Information = 64,
};

// Shows a modal message box with one OK button over the owner (or none) and returns once it
// is dismissed. A carriage return with a line feed in the prompt breaks the line.
void showMessage(Window* owner, std::string_view prompt, std::string_view title, MessageIcon icon);

} // namespace toolkit
