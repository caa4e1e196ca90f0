// Progress hooks and cancellation, per thread.
#include "support/progress.h"

#include <atomic>
#include <thread>

struct TProgressState {
    TProgressHook hook;
    std::thread::id owner;
    std::atomic<bool> cancelled{false};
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

void CheckProgress(qint64 aDone, qint64 aTotal)
{
    TProgressState *state = tCurrent;
    if (!state)
        return;
    if (!state->cancelled.load(std::memory_order_relaxed) && state->hook &&
        state->owner == std::this_thread::get_id() && !state->hook(aDone, aTotal))
        state->cancelled.store(true, std::memory_order_relaxed);
    if (state->cancelled.load(std::memory_order_relaxed))
        throw TCancelledError();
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
