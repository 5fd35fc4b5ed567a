#include "toolkit/unix/bounded_wait.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#ifdef _WIN32
#include <system_error>
#include <thread>
#else
#include <pthread.h>
#endif

namespace toolkit::qt {

namespace {

struct Shared {
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

void runShared(const std::shared_ptr<Shared>& shared)
{
    try {
        shared->work();
    } catch (...) {
        // The work reports through what it owns; a failure leaves it unreported.
    }
    const std::lock_guard lock(shared->mutex);
    shared->done = true;
    shared->finished.notify_all();
}

#ifndef _WIN32
// A waiting thread needs little of the stack that a thread gets by default, and under a
// tight limit on the address space the default alone might not fit.
constexpr std::size_t kStackSize = 256 * 1024;

void* threadMain(void* argument)
{
    const std::unique_ptr<std::shared_ptr<Shared>> shared(
        static_cast<std::shared_ptr<Shared>*>(argument));
    runShared(*shared);
    return nullptr;
}

bool startThread(const std::shared_ptr<Shared>& shared)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* argument = new (std::nothrow) std::shared_ptr<Shared>(shared);
    pthread_t thread;
    const bool started =
        argument && pthread_create(&thread, &attributes, threadMain, argument) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        delete argument;
    return started;
}
#else
bool startThread(const std::shared_ptr<Shared>& shared)
{
    try {
        std::thread([shared] { runShared(shared); }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
#endif

} // namespace

bool finishedWithin(std::chrono::milliseconds deadline, std::function<void()> work)
{
    auto shared = std::make_shared<Shared>();
    shared->work = std::move(work);
    if (!startThread(shared)) {
        shared->work();
        return true;
    }
    std::unique_lock lock(shared->mutex);
    return shared->finished.wait_for(lock, deadline, [&] { return shared->done; });
}

} // namespace toolkit::qt
