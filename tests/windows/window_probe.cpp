// Finds a top-level window by its caption and reports it as Windows sees it: its caption,
// its client size, where its frame and its client area lie on the screen and its window
// styles; then its child windows in their Z order (the order Tab visits them), each with its
// class, place in the client area, styles and text; and where the other visible top-level
// windows of its program lie (its open menus and lists).
//   window_probe.exe CAPTION [SECONDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Owner {
    HWND window;
    DWORD process;
};

// Prints "popup LEFT TOP WIDTH HEIGHT" for a visible top-level window of the same program.
BOOL CALLBACK reportPopup(HWND candidate, LPARAM ownerParameter)
{
    const auto* owner = reinterpret_cast<const Owner*>(ownerParameter);
    DWORD process = 0;
    GetWindowThreadProcessId(candidate, &process);
    RECT frame;
    if (candidate != owner->window && process == owner->process && IsWindowVisible(candidate) &&
        GetWindowRect(candidate, &frame))
        printf("popup %ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top);
    return TRUE;
}

// Windows 10 1703's per-monitor awareness where there is one, else the system's DPI (the
// screen's, with one monitor).
void becomeDpiAware()
{
    using SetContext = BOOL WINAPI(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (auto* setContext = reinterpret_cast<SetContext*>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext"))))
        if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))))
            return;
    SetProcessDPIAware();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: window_probe CAPTION [SECONDS]\n");
        return 2;
    }
    becomeDpiAware();
    const int tenths = argc > 2 ? atoi(argv[2]) * 10 : 300;
    HWND window = nullptr;
    for (int i = 0; i < tenths && !(window = FindWindowA(nullptr, argv[1])); ++i)
        Sleep(100);
    if (!window) {
        printf("no window captioned \"%s\"\n", argv[1]);
        return 1;
    }
    wchar_t caption[256];
    char utf8[1024];
    GetWindowTextW(window, caption, 256);
    WideCharToMultiByte(CP_UTF8, 0, caption, -1, utf8, sizeof utf8, nullptr, nullptr);
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    printf("caption %s\n", utf8);
    printf("client %ld %ld\n", client.right - client.left, client.bottom - client.top);
    printf("origin %ld %ld\n", origin.x, origin.y);
    printf("style 0x%08lx\n", static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)));
    RECT frame;
    GetWindowRect(window, &frame);
    printf("frame %ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left,
           frame.bottom - frame.top);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        wchar_t text[512] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 2000, &copied);
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        char className[256];
        WideCharToMultiByte(CP_UTF8, 0, name, -1, className, sizeof className, nullptr, nullptr);
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
        printf("child %s %ld %ld %ld %ld 0x%08lx %s\n", className, place.left, place.top,
               place.right - place.left, place.bottom - place.top,
               static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)), utf8);
    }
    Owner owner{window, 0};
    GetWindowThreadProcessId(window, &owner.process);
    EnumWindows(reportPopup, reinterpret_cast<LPARAM>(&owner));
    fflush(stdout);
    return 0;
}
