// Holding the stop signals back while a file is written in place.
#include "support/stopsignals.h"

#include <atomic>
#include <ctime>
#include <initializer_list>
#include <pthread.h>
#include <unistd.h>

namespace {
std::atomic<int> gHolds{0};
static_assert(std::atomic<int>::is_always_lock_free);
} // namespace

sigset_t StopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&stops, signal);
    return stops;
}

THoldStopSignals::THoldStopSignals()
{
    ++gHolds;
    const sigset_t stops = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, &fPrevious);
}

THoldStopSignals::~THoldStopSignals()
{
    // Only what this block held back is taken: a thread that blocks the stop signals anyway
    // leaves them to the thread that handles them.
    sigset_t pending;
    sigpending(&pending);
    int first = 0;
    for (int signal = 1; signal < NSIG; ++signal) {
        const sigset_t stops = StopSignals();
        if (sigismember(&stops, signal) != 1 || sigismember(&fPrevious, signal) == 1 ||
            sigismember(&pending, signal) != 1)
            continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        const timespec now{0, 0};
        if (sigtimedwait(&one, nullptr, &now) == signal && first == 0)
            first = signal;
    }
    pthread_sigmask(SIG_SETMASK, &fPrevious, nullptr);
    // Still held while it is delivered, so that a handler takes it for what it is: the stop
    // asked for during the write, not a second one after it.
    if (first != 0)
        ::kill(::getpid(), first);
    --gHolds;
}

bool HoldingStopSignals()
{
    return gHolds.load() > 0;
}
