// Progress and cancellation of long operations. An operation calls CheckProgress between slices
// of its work; the hook that the caller installed for its thread may show how far it got and
// may ask it to stop, and from then on CheckProgress throws TCancelledError on every thread
// that works for the operation, before anything was written back.
#pragma once

#include "support/error.h"

#include <QtGlobal>

#include <functional>

// The error of an operation that was asked to stop.
class TCancelledError : public StrandloomError
{
public:
    TCancelledError();
};

// Called on the thread that installed it with the work done so far out of aTotal (both in the
// operation's own unit); returns false to ask the operation to stop.
using TProgressHook = std::function<bool(qint64 aDone, qint64 aTotal)>;

struct TProgressState;

// Installs aHook for the operations run on this thread (and on the threads they start through
// ParallelFor) while the scope lives; the scope before it comes back at its end.
class TProgressScope
{
public:
    explicit TProgressScope(TProgressHook aHook);
    ~TProgressScope();
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;

    // True once the hook asked to stop.
    bool Cancelled() const;

private:
    TProgressState *fState;
    TProgressState *fPrevious;
};

// Reports aDone of aTotal to the hook when called on the thread that installed it; throws
// TCancelledError once a stop was asked for. Does nothing when no hook is installed.
void CheckProgress(qint64 aDone, qint64 aTotal);

// For a thread that waits for others working on its operation: calls the hook again with the
// last progress it heard, when called on the thread that installed it, so that a window keeps
// repainting and its Cancel stays live. True unless a stop was asked for; never throws.
bool PollProgress();

// Operations check between slices of this many lines (a power of two).
constexpr qint64 kProgressLines = 4096;

// CheckProgress at the first item of every slice of kProgressLines items of [aBegin, aEnd),
// reporting the items of that range done so far; costs a mask test elsewhere.
inline void CheckProgressAt(qint64 aIndex, qint64 aBegin, qint64 aEnd)
{
    if (((aIndex - aBegin) & (kProgressLines - 1)) == 0)
        CheckProgress(aIndex - aBegin, aEnd - aBegin);
}

// The progress state of this thread, for handing over to a worker thread.
TProgressState *CurrentProgress();

// Makes a worker thread report to (and stop with) the state of the thread that started it.
class TProgressAdopt
{
public:
    explicit TProgressAdopt(TProgressState *aState);
    ~TProgressAdopt();
    TProgressAdopt(const TProgressAdopt &) = delete;
    TProgressAdopt &operator=(const TProgressAdopt &) = delete;

private:
    TProgressState *fPrevious;
};
