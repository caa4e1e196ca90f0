// Threads of strandloom-batch that leave the stop signals (Ctrl+C, SIGTERM, SIGHUP, SIGPIPE) to
// the main thread, so that those interrupt what the main thread waits for and no worker's read
// is cut short.
#pragma once

#include "support/stopsignals.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <utility>

template <typename Body> std::thread StartQuietThread(Body aBody)
{
    const sigset_t stops = StopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    std::thread thread;
    try {
        thread = std::thread(std::move(aBody));
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}
