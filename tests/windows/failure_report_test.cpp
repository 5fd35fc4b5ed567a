// A failure that nothing expected ends the program with its German report and status 1,
// whether it escapes a handler of the window or happens on a thread of its own. A watcher
// thread reads the report as the user sees it and answers it.
//   failure_report_test.exe handler|thread|crash
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/win32/native.h"
#include "toolkit/window.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

BOOL CALLBACK findReport(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t windowClass[16] = {};
    GetClassNameW(window, windowClass, 16);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        std::wstring_view(windowClass) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Prints the report's title and text, then presses its OK button.
DWORD WINAPI answerReport(void*)
{
    for (int tries = 0; tries < 1000; ++tries) {
        HWND box = nullptr;
        EnumWindows(findReport, reinterpret_cast<LPARAM>(&box));
        if (box) {
            std::printf(
                "title: %s\nreport: %s\n",
                toolkit::win32::utf8(toolkit::win32::windowText(box)).c_str(),
                toolkit::win32::utf8(toolkit::win32::windowText(GetDlgItem(box, 0xffff))).c_str());
            std::fflush(stdout);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            return 0;
        }
        Sleep(10);
    }
    std::printf("no report within 10 s\n");
    std::fflush(stdout);
    ExitProcess(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    toolkit::Application app(argc, argv);
    CloseHandle(CreateThread(nullptr, 0, answerReport, nullptr, 0, nullptr));
    toolkit::Window window("frmTest", "Fehlertest", 3000, 1500, {"Tahoma", 8.25, false});
    toolkit::CommandButton& button =
        window.addCommandButton("cmdFehler", "Fehler", {120, 120, 1335, 495});
    if (std::strcmp(argv[1], "handler") == 0) {
        button.setClickHandler([] { throw std::runtime_error("Testfehler im Handler"); });
        window.setTabOrder({&button});
        window.show();
        PostMessageW(button.native().hwnd, BM_CLICK, 0, 0);
    } else if (std::strcmp(argv[1], "thread") == 0) {
        window.show();
        std::thread([] { throw std::runtime_error("Testfehler im Faden"); }).detach();
    } else {
        // A fault that is no C++ exception: a write through a null pointer.
        window.show();
        CloseHandle(CreateThread(
            nullptr, 0,
            [](void* target) -> DWORD {
                *static_cast<volatile int*>(target) = 1;
                return 0;
            },
            nullptr, 0, nullptr));
    }
    const int status = app.exec();
    std::printf("exec returned %d\n", status);
    return status;
}
