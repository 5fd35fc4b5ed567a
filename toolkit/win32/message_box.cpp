/*
 * Shows Windows' message box and, through two hooks on the calling thread, lets a watcher answer
 * it and the keyboard copy it. The activation hook stays for as long as a watcher is set and
 * reaches it by way of a timer; the message filter hook lasts only while showMessage() runs. Both
 * recognise a box by the dialog class, and each handle is null while its hook is not installed.
 */
#include "toolkit/message_box.h"

#include "toolkit/common/message_copy.h"
#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/native.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolkit {

namespace win32 {

namespace {

MessageBoxWatcher& installedWatcher()
{
    static MessageBoxWatcher watching;
    return watching;
}

HHOOK boxHook = nullptr;

// The timer would fire again and again, so it is stopped before the watcher runs. The watcher may
// have been emptied since the timer was set, hence the check.
void CALLBACK answerBox(HWND box, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(box, timer);
    if (installedWatcher())
        installedWatcher()(box);
}

// Hands each message box to the watcher once its own message loop runs.
LRESULT CALLBACK watchBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    // Activation comes before the box waits for input; the timer's message is handled only once
    // the box's loop dispatches it.
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t windowClass[16] = {};
        GetClassNameW(box, windowClass, 16);
        if (std::wstring_view(windowClass) == L"#32770")
            SetTimer(box, 1, 0, answerBox);
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

} // namespace

// Replacing one watcher by another keeps the hook. It covers only the calling thread, so call this
// on the thread that shows the boxes.
void watchMessageBoxes(MessageBoxWatcher watcher)
{
    installedWatcher() = std::move(watcher);
    if (installedWatcher() && !boxHook)
        boxHook = SetWindowsHookExW(WH_CBT, watchBoxes, nullptr, GetCurrentThreadId());
    else if (!installedWatcher() && boxHook)
        UnhookWindowsHookEx(std::exchange(boxHook, nullptr));
}

namespace {

// Strg+C and Strg+Einfg copy a message box's title, text and buttons, laid out as Windows'
// own message boxes copy them; Wine's copy nothing.
HHOOK copyHook = nullptr;

std::wstring copiedText(HWND box)
{
    std::string prompt;
    std::vector<std::string> buttons;
    // Children without text or not visible add nothing; several texts are joined without a
    // separator.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t windowClass[16] = {};
        GetClassNameW(child, windowClass, 16);
        const std::wstring shown = windowText(child);
        if (!IsWindowVisible(child) || shown.empty())
            continue;
        if (std::wstring_view(windowClass) == L"Static")
            prompt += utf8(shown);
        else if (std::wstring_view(windowClass) == L"Button")
            buttons.push_back(utf8(shown));
    }
    // These views point into the strings of buttons, so they are made only after the last one is
    // added.
    const std::vector<std::string_view> captions(buttons.begin(), buttons.end());
    return wide(common::copiedMessage(utf8(windowText(box)), prompt, captions, "\r\n"));
}

LRESULT CALLBACK copyFromBox(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // The code is tested first, since lParam is read as a dialog's message only for that code.
    // Returning 1 keeps the key from the box.
    if (code == MSGF_DIALOGBOX && message->message == WM_KEYDOWN && isCopyKey(message->wParam)) {
        HWND box = GetAncestor(message->hwnd, GA_ROOT);
        wchar_t windowClass[16] = {};
        GetClassNameW(box, windowClass, 16);
        if (std::wstring_view(windowClass) == L"#32770") {
            copyToClipboard(box, copiedText(box));
            return 1;
        }
    }
    return CallNextHookEx(copyHook, code, wParam, lParam);
}

} // namespace

} // namespace win32

void showMessage(Window* owner, std::string_view prompt, std::string_view title, MessageIcon icon)
{
    HWND parent = owner ? owner->native().hwnd : nullptr;
    // Windows' own box, in the system's message font, with its own icon and sound.
    const bool hooked = !win32::copyHook;
    // A box opened while another is up finds the hook set and shares it; only the call that
    // installed it removes it.
    if (hooked)
        win32::copyHook =
            SetWindowsHookExW(WH_MSGFILTER, win32::copyFromBox, nullptr, GetCurrentThreadId());
    MessageBoxW(parent, win32::wide(prompt).c_str(), win32::wide(title).c_str(),
                MB_OK | static_cast<UINT>(icon) | (parent ? 0 : MB_TASKMODAL));
    if (hooked && win32::copyHook)
        UnhookWindowsHookEx(std::exchange(win32::copyHook, nullptr));
}

} // namespace toolkit
