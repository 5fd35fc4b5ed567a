// The program's run on Win32: per-monitor DPI, the common controls, the message loop through
// the dialog manager, the mutex that tells the installer the program runs, and the German
// report of a failure that nothing expected, on whichever thread it happens.
#include "toolkit/application.h"

#include "resources/build_facts.h"
#include "toolkit/common/texts.h"
#include "toolkit/message_box.h"
#include "toolkit/win32/native.h"

#include <commctrl.h>

#include <cstdlib>
#include <exception>

namespace toolkit {

namespace {

Application* running = nullptr;
DWORD mainThread = 0;

// Windows 10 1703 and 8.1 name per-monitor awareness each in their own way; the manifest says
// it too, and where neither function exists the program scales at the system's DPI.
using SetAwarenessContextFunction = BOOL WINAPI(HANDLE);
using SetAwarenessFunction = HRESULT WINAPI(int);

void becomeDpiAware()
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (auto* setContext = reinterpret_cast<SetAwarenessContextFunction*>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; refused where the manifest has set it.
        setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
        return;
    }
    if (HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        if (auto* setAwareness = reinterpret_cast<SetAwarenessFunction*>(
                reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness"))))
            setAwareness(2); // PROCESS_PER_MONITOR_DPI_AWARE
    }
}

// The report, with the failure's own text (in the C library's, the ANSI code page's,
// encoding) below it.
std::wstring failurePrompt(std::string_view detail)
{
    std::wstring prompt = win32::wide(common::kFailureSentence.data());
    if (!detail.empty())
        prompt += L"\r\n\r\n" + win32::wide(detail, CP_ACP);
    return prompt;
}

LONG failedOnce = 0;

// Shows the report and ends the process: for failures outside the message loop's handlers.
[[noreturn]] void reportAndEnd(std::string_view detail)
{
    if (InterlockedExchange(&failedOnce, 1) != 0) {
        // Another thread is reporting already; it ends the program.
        Sleep(INFINITE);
    }
    const std::wstring prompt = failurePrompt(detail);
    MessageBoxW(nullptr, prompt.c_str(), L"" VENTARION_NAME,
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ExitProcess(Application::kFailureExitCode);
}

[[noreturn]] void terminated()
{
    std::string detail;
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& exception) {
            detail = exception.what();
        } catch (...) {
        }
    }
    reportAndEnd(detail);
}

LONG WINAPI unhandledException(EXCEPTION_POINTERS* exception)
{
    char detail[64];
    wsprintfA(detail, "Ausnahme 0x%08lX",
              exception && exception->ExceptionRecord
                  ? static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode)
                  : 0UL);
    reportAndEnd(detail);
}

} // namespace

void win32::runGuarded(const std::function<void()>& handler)
{
    if (running)
        running->guarded(
            [&] {
                handler();
                return true;
            },
            false);
    else
        handler();
}

Application::Application(int&, char**) : m_native(std::make_unique<Native>())
{
    running = this;
    mainThread = GetCurrentThreadId();
    std::set_terminate(terminated);
    SetUnhandledExceptionFilter(unhandledException);
    // Held until the process ends: the installer asks for it to know the program runs.
    m_native->runningMutex = CreateMutexW(nullptr, FALSE, L"Local\\" VENTARION_APP_ID);
    becomeDpiAware();
    // The controls of version 6, which the manifest asks for.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
}

Application::~Application()
{
    running = nullptr;
}

bool Application::started() const noexcept
{
    return true; // a Windows program always has its desktop
}

int Application::exec()
{
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got < 0)
            return kFailureExitCode;
        win32::dispatch(message);
    }
}

void Application::reportUnhandledFailure(std::string_view detail)
{
    if (m_native->failed)
        std::_Exit(kFailureExitCode); // failed again while reporting: nothing left to trust
    m_native->failed = true;
    if (GetCurrentThreadId() != mainThread)
        reportAndEnd(detail);
    InterlockedExchange(&failedOnce, 1);
    const std::wstring prompt = failurePrompt(detail);
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, prompt.c_str(), L"" VENTARION_NAME,
                MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
    PostQuitMessage(kFailureExitCode);
}

} // namespace toolkit
