/*
 * Wraps pthread_create() with attributes that live only for the call and carry the stack size and,
 * where wanted, the detached state.
 */
#include "toolkit/startup_guards/small_thread.h"

namespace toolkit::guards {

bool startSmallThread(std::size_t stackSize, void* (*work)(void*), void* argument,
                      pthread_t* joinable) noexcept
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, stackSize);
    if (!joinable)
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // pthread_create() must have somewhere to write the handle, even for a thread nobody will
    // join.
    pthread_t detached;
    const bool started =
        pthread_create(joinable ? joinable : &detached, &attributes, work, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

} // namespace toolkit::guards
