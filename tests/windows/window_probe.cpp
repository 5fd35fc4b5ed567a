// Finds a top-level window by its caption and reports it as Windows sees it: its caption,
// its client size, where its client area lies on the screen and its window styles, and then
// where the other visible top-level windows of its program lie (its open menus and lists).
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: window_probe CAPTION [SECONDS]\n");
        return 2;
    }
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
    Owner owner{window, 0};
    GetWindowThreadProcessId(window, &owner.process);
    EnumWindows(reportPopup, reinterpret_cast<LPARAM>(&owner));
    fflush(stdout);
    return 0;
}
