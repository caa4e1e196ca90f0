// The signals that ask a process to stop (SIGINT, SIGTERM, SIGHUP, SIGPIPE), and the one stretch
// of work that they have to wait for: new content going into an existing file in place, which
// a stop half-way would leave neither old nor new.
#pragma once

#include <csignal>

// SIGINT, SIGTERM, SIGHUP and SIGPIPE.
sigset_t StopSignals();

// While it lives, the stop signals are blocked on this thread and HoldingStopSignals() is true.
// At its end, the stop signals that came meanwhile and that only this block held back are
// taken, the thread's mask comes back, and the first of them (by number) is sent to the process
// once more: a handler then sees one stop, not a second one that ends at once, and a process
// without handlers ends only now, with the file whole.
class THoldStopSignals
{
public:
    THoldStopSignals();
    ~THoldStopSignals();
    THoldStopSignals(const THoldStopSignals &) = delete;
    THoldStopSignals &operator=(const THoldStopSignals &) = delete;

private:
    sigset_t fPrevious;
};

// True while some thread holds the stop signals. Safe to call in a signal handler.
bool HoldingStopSignals();
