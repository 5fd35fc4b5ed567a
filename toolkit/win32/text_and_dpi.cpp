// Text between the program's UTF-8 and Windows' UTF-16, and the DPI functions that Windows 8.1
// and 10 add, called where they exist so that the program starts on Windows 7 as well.
#include "toolkit/win32/native.h"

namespace toolkit::win32 {

// The first call, given no buffer, returns the length and the second fills the string. The size is
// passed along, so the view needs no terminator.
std::wstring wide(std::string_view text, UINT codePage)
{
    // MultiByteToWideChar takes a source size of 0 as an error, so empty text never gets that far.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), length);
    return result;
}

// Measures and then fills, as wide() does. For CP_UTF8 the last two arguments have to be null, or
// the call fails.
std::string utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring windowText(HWND window)
{
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // WM_GETTEXTLENGTH leaves out the terminator, while WM_GETTEXT counts it in the buffer size.
    // The reported length may exceed the text, so the count copied decides the final size.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

namespace {

// Null where the library or the function is missing. A library loaded here is never released, so
// the pointer stays valid in the callers' statics.
template <typename Function> Function* systemFunction(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Windows 10 1607.
using GetDpiForWindowFunction = UINT WINAPI(HWND);
// Windows 8.1: shcore's GetDpiForMonitor with MDT_EFFECTIVE_DPI (0).
using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);

UINT systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

// Asks the window, then its monitor, then the system, and takes the first usable answer.
UINT dpiOf(HWND window)
{
    static auto* const forWindow =
        systemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    // GetDpiForWindow returns 0 for an invalid window.
    if (forWindow && window)
        if (const UINT dpi = forWindow(window))
            return dpi;
    if (forWindow || !window)
        return systemDpi(); // before the window, the system's; the window tells its own
    static auto* const forMonitor =
        systemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    if (forMonitor) {
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), 0, &x, &y)) &&
            y > 0)
            return y;
    }
    return systemDpi();
}

} // namespace toolkit::win32
