#pragma once

#include <chrono>
#include <functional>

namespace toolkit::guards {

// Runs work on a thread of its own and waits for it until the deadline; returns whether it
// finished. Work that overruns goes on alone and is never joined, so it must own what it
// touches (by value or through a shared pointer) and report through that. Where no thread
// can start, the work runs here, without a deadline.
bool finishedWithin(std::chrono::milliseconds deadline, std::function<void()> work);

} // namespace toolkit::guards
