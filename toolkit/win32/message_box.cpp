#include "toolkit/message_box.h"

#include "toolkit/win32/native.h"

#include <utility>

namespace toolkit {

namespace win32 {

namespace {

MessageBoxWatcher& installedWatcher()
{
    static MessageBoxWatcher watching;
    return watching;
}

HHOOK boxHook = nullptr;

void CALLBACK answerBox(HWND box, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(box, timer);
    if (installedWatcher())
        installedWatcher()(box);
}

// Hands each message box to the watcher once its own message loop runs.
LRESULT CALLBACK watchBoxes(int code, WPARAM wParam, LPARAM lParam)
{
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

void watchMessageBoxes(MessageBoxWatcher watcher)
{
    installedWatcher() = std::move(watcher);
    if (installedWatcher() && !boxHook)
        boxHook = SetWindowsHookExW(WH_CBT, watchBoxes, nullptr, GetCurrentThreadId());
    else if (!installedWatcher() && boxHook)
        UnhookWindowsHookEx(std::exchange(boxHook, nullptr));
}

} // namespace win32

void showMessage(Window* owner, std::string_view prompt, std::string_view title, MessageIcon icon)
{
    HWND parent = owner ? owner->native().hwnd : nullptr;
    // Windows' own box, in the system's message font, with its own icon and sound.
    MessageBoxW(parent, win32::wide(prompt).c_str(), win32::wide(title).c_str(),
                MB_OK | static_cast<UINT>(icon) | (parent ? 0 : MB_TASKMODAL));
}

} // namespace toolkit
