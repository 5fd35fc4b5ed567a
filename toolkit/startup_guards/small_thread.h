#pragma once

#include <cstddef>

#include <pthread.h>

namespace toolkit::guards {

// Starts work(argument) on a thread of its own with a stack of the size given, which the
// helpers of the start choose far below the C library's default: under a tight limit on the
// address space the default alone might not fit. Given a place for it, the thread is
// joinable and named there; else it is detached. Returns whether the thread started.
bool startSmallThread(std::size_t stackSize, void* (*work)(void*), void* argument,
                      pthread_t* joinable = nullptr) noexcept;

} // namespace toolkit::guards
