#include "toolkit/win32/clipboard.h"

#include "toolkit/common/paste.h"
#include "toolkit/common/typing.h"

#include <string>
#include <string_view>

namespace toolkit::win32 {

namespace {

// Shared by the window's thread and the thread that asks the clipboard; the last one done
// with it frees it, since the asking thread may still wait when the window has given up.
struct ClipboardRequest {
    std::wstring text;
    bool read = false;
    LONG users = 2;

    void release()
    {
        if (InterlockedDecrement(&users) == 0)
            delete this;
    }
};

DWORD WINAPI readClipboard(void* parameter)
{
    auto* request = static_cast<ClipboardRequest*>(parameter);
    try {
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                    request->text = text;
                    request->read = true;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
    } catch (...) {
        request->read = false; // no memory for the text: nothing to paste
    }
    request->release();
    return 0;
}

} // namespace

void pasteWithDeadline(HWND edit)
{
    if (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY)
        return;
    auto* request = new ClipboardRequest;
    HANDLE thread = CreateThread(nullptr, 0, readClipboard, request, 0, nullptr);
    if (!thread) {
        delete request; // without a thread to ask, no paste
        return;
    }
    const bool done =
        WaitForSingleObject(thread, static_cast<DWORD>(common::kPasteDeadline.count())) ==
        WAIT_OBJECT_0;
    CloseHandle(thread);
    std::wstring text;
    if (done && request->read)
        text = std::move(request->text);
    request->release();
    if (text.empty())
        return;
    // A single-line box takes the first line, as its own paste does.
    const auto lineEnd = text.find_first_of(L"\r\n");
    if (lineEnd != std::wstring::npos)
        text.resize(lineEnd);
    // What the box cannot hold is left out here, before the EDIT window reads it all, as the
    // typing limit leaves it out: between characters.
    const auto limit = static_cast<int>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int room = common::roomForTyping(static_cast<std::size_t>(GetWindowTextLengthW(edit)),
                                           end > start ? end - start : 0, limit);
    if (room > 0) {
        static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' text is UTF-16");
        const std::u16string_view pasted(reinterpret_cast<const char16_t*>(text.data()),
                                         text.size());
        text.resize(common::typedThatFits(pasted, room).size());
    }
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool copyToClipboard(HWND owner, std::wstring_view text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory)
        return false;
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    text.copy(copy, text.size());
    copy[text.size()] = L'\0';
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it took it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!taken)
        GlobalFree(memory);
    return taken;
}

bool isCopyKey(WPARAM key)
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool others = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0;
    return control && !others && (key == 'C' || key == VK_INSERT);
}

} // namespace toolkit::win32
