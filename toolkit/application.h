#pragma once

#include <exception>
#include <memory>
#include <string_view>

namespace toolkit {

// The program's run on its window toolkit: names the program for the platform, provides its
// fonts and its German toolkit texts, runs the event loop, and ends the program with a German
// report when a handler fails unexpectedly. Make one, first thing in main().
class Application {
public:
    class Native;

    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False where the platform offers no display to open a window on. The program has then
    // said so, in one German line that names the cause, and should end with
    // kFailureExitCode.
    bool started() const noexcept;

    // Runs the event loop until the last window is unloaded; returns the exit status.
    int exec();

    // Returns what body returns. A failure that escapes it is reported, the program is told
    // to end, and onFailure is returned instead.
    template <typename Body>
    auto guarded(Body&& body, decltype(body()) onFailure) -> decltype(body())
    {
        try {
            return body();
        } catch (const std::exception& failure) {
            reportUnhandledFailure(failure.what());
        } catch (...) {
            reportUnhandledFailure({});
        }
        return onFailure;
    }

    // Shows the report of a failure that no handler expected and ends the program with
    // kFailureExitCode. The detail is the failure's own text in the C library's encoding.
    void reportUnhandledFailure(std::string_view detail);

    static constexpr int kFailureExitCode = 1;

    Native& native() const noexcept { return *m_native; }

private:
    std::unique_ptr<Native> m_native;
};

} // namespace toolkit
