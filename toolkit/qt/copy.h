#pragma once

class QString;

namespace toolkit::qt {

// Puts the text on the clipboard for other programs to paste. It waits on none of them: a
// program asks for the text once it pastes, and the window answers from its event loop.
void copyToClipboard(const QString& text);

} // namespace toolkit::qt
