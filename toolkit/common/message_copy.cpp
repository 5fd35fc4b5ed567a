/*
 * Builds a message box's clipboard text by appending line after line to one string. The prompt is
 * split at its own breaks, and the captions are gathered into one line first.
 */
#include "toolkit/common/message_copy.h"

namespace toolkit::common {

namespace {

constexpr std::string_view kRule = "---------------------------";
constexpr std::string_view kPromptBreak = "\r\n";
constexpr std::string_view kButtonGap = "   ";

// "&&" writes an ampersand; a lone "&" marks the access key.
std::string withoutAccessKey(std::string_view caption)
{
    std::string shown;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        // The increment skips the mark and takes the next character as it is: "&Ja && Nein" gives
        // "Ja & Nein". A mark at the very end is dropped.
        if (caption[at] == '&' && ++at == caption.size())
            break;
        shown += caption[at];
    }
    return shown;
}

} // namespace

std::string copiedMessage(std::string_view title, std::string_view prompt,
                          const std::vector<std::string_view>& buttons, std::string_view lineBreak)
{
    std::string copied;
    const auto line = [&](std::string_view text) { copied.append(text).append(lineBreak); };
    line(kRule);
    line(title);
    line(kRule);
    for (std::size_t from = 0;;) {
        const std::size_t end = prompt.find(kPromptBreak, from);
        // An empty prompt still writes one empty line, and a break at its end adds one.
        line(prompt.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos)
            break;
        from = end + kPromptBreak.size();
    }
    line(kRule);
    std::string captions;
    for (const std::string_view button : buttons)
        captions.append(withoutAccessKey(button)).append(kButtonGap);
    line(captions);
    line(kRule);
    return copied;
}

} // namespace toolkit::common
