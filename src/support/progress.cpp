// Progress hooks and cancellation, per thread.
#include "support/progress.h"

#include <atomic>
#include <thread>

struct TProgressState {
    TProgressHook hook;
    std::thread::id owner;
    std::atomic<bool> cancelled{false};
    // What the hook heard last; only the owner's thread reads and writes these.
    qint64 lastDone = 0;
    qint64 lastTotal = 0;
};

namespace {
thread_local TProgressState *tCurrent = nullptr;
}

TCancelledError::TCancelledError() : StrandloomError(QStringLiteral("Cancelled.")) {}

TProgressScope::TProgressScope(TProgressHook aHook)
    : fState(new TProgressState), fPrevious(tCurrent)
{
    fState->hook = std::move(aHook);
    fState->owner = std::this_thread::get_id();
    tCurrent = fState;
}

TProgressScope::~TProgressScope()
{
    tCurrent = fPrevious;
    delete fState;
}

bool TProgressScope::Cancelled() const
{
    return fState->cancelled.load(std::memory_order_relaxed);
}

namespace {

// Calls the hook when this is its thread and no stop was asked for yet; false once one was.
bool callHook(TProgressState *aState, qint64 aDone, qint64 aTotal)
{
    if (!aState->cancelled.load(std::memory_order_relaxed) && aState->hook &&
        aState->owner == std::this_thread::get_id()) {
        aState->lastDone = aDone;
        aState->lastTotal = aTotal;
        if (!aState->hook(aDone, aTotal))
            aState->cancelled.store(true, std::memory_order_relaxed);
    }
    return !aState->cancelled.load(std::memory_order_relaxed);
}

} // namespace

void CheckProgress(qint64 aDone, qint64 aTotal)
{
    TProgressState *state = tCurrent;
    if (state && !callHook(state, aDone, aTotal))
        throw TCancelledError();
}

bool PollProgress()
{
    TProgressState *state = tCurrent;
    if (!state)
        return true;
    // What the hook heard last belongs to its own thread: another one only asks for a stop.
    if (state->owner != std::this_thread::get_id())
        return !state->cancelled.load(std::memory_order_relaxed);
    try {
        return callHook(state, state->lastDone, state->lastTotal);
    } catch (...) {
        // A hook that fails cannot stop the waiting thread from joining its workers.
        state->cancelled.store(true, std::memory_order_relaxed);
        return false;
    }
}

TProgressState *CurrentProgress()
{
    return tCurrent;
}

TProgressAdopt::TProgressAdopt(TProgressState *aState) : fPrevious(tCurrent)
{
    tCurrent = aState;
}

TProgressAdopt::~TProgressAdopt()
{
    tCurrent = fPrevious;
}
