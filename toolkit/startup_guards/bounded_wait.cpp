#include "toolkit/startup_guards/bounded_wait.h"

#include "toolkit/startup_guards/small_thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

namespace toolkit::guards {

namespace {

// A waiting thread needs little of the stack that a thread gets by default.
constexpr std::size_t kStackSize = 256 * 1024;

struct Shared {
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

void* threadMain(void* argument)
{
    const std::unique_ptr<std::shared_ptr<Shared>> owned(
        static_cast<std::shared_ptr<Shared>*>(argument));
    Shared& shared = **owned;
    try {
        shared.work();
    } catch (...) {
        // The work reports through what it owns; a failure leaves it unreported.
    }
    const std::lock_guard lock(shared.mutex);
    shared.done = true;
    shared.finished.notify_all();
    return nullptr;
}

} // namespace

bool finishedWithin(std::chrono::milliseconds deadline, std::function<void()> work)
{
    auto shared = std::make_shared<Shared>();
    shared->work = std::move(work);
    auto* argument = new (std::nothrow) std::shared_ptr<Shared>(shared);
    if (!argument || !startSmallThread(kStackSize, threadMain, argument)) {
        delete argument;
        shared->work();
        return true;
    }
    std::unique_lock lock(shared->mutex);
    return shared->finished.wait_for(lock, deadline, [&] { return shared->done; });
}

} // namespace toolkit::guards
