#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit::common {

// What Strg+C in a message box puts on the clipboard, laid out as Windows' own message boxes
// lay it out: the title, the prompt and the buttons' captions, each part between lines of
// hyphens. The prompt's carriage returns with line feeds, and the end of every line, are
// written as `lineBreak`; the buttons stand on one line, each followed by three spaces, without
// their access keys' "&".
std::string copiedMessage(std::string_view title, std::string_view prompt,
                          const std::vector<std::string_view>& buttons, std::string_view lineBreak);

} // namespace toolkit::common
