// Splitting work on many lines over the cores, and the stable sort that does so.
#pragma once

#include "support/progress.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

// Below this many lines a second thread costs more than it saves.
constexpr qsizetype kParallelLines = 20000;
// The same for the bytes (or UTF-16 units) of a document being decoded into lines.
constexpr qsizetype kParallelUnits = 1 << 20;
// A part of a sort smaller than this is not worth a thread of its own.
constexpr qsizetype kParallelSortPart = 50000;

namespace parallel_detail {
// What a TParallelOverride set; 0 slices and a negative minimum mean that none is in force.
inline std::atomic<qsizetype> gSlices{0};
inline std::atomic<qsizetype> gMinimum{-1};
} // namespace parallel_detail

// Makes the threaded paths reachable on small inputs while it lives: every split uses
// aSlices threads (1 to switch threading off) whatever the machine has, and every threshold
// above (a ParallelFor's minimum, a sort's part) becomes aMinimum. Process-wide; meant for tests,
// set while no operation runs. The setting before it comes back at its end.
class TParallelOverride
{
public:
    TParallelOverride(qsizetype aSlices, qsizetype aMinimum)
        : fSlices(parallel_detail::gSlices.exchange(std::max<qsizetype>(aSlices, 1))),
          fMinimum(parallel_detail::gMinimum.exchange(std::max<qsizetype>(aMinimum, 0)))
    {}
    ~TParallelOverride()
    {
        parallel_detail::gSlices = fSlices;
        parallel_detail::gMinimum = fMinimum;
    }
    TParallelOverride(const TParallelOverride &) = delete;
    TParallelOverride &operator=(const TParallelOverride &) = delete;

private:
    qsizetype fSlices;
    qsizetype fMinimum;
};

// How many threads may work on one job at once: one per core, at most four.
inline qsizetype ParallelThreads()
{
    const qsizetype forced = parallel_detail::gSlices;
    if (forced > 0)
        return forced;
    return std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, 4);
}

// aThreshold, or the minimum a TParallelOverride put in its place.
inline qsizetype ParallelThreshold(qsizetype aThreshold)
{
    const qsizetype forced = parallel_detail::gMinimum;
    return forced >= 0 ? forced : aThreshold;
}

// How many contiguous slices ParallelFor cuts aCount items into: one below aMinimum items,
// else ParallelThreads().
inline qsizetype ParallelSlices(qsizetype aCount, qsizetype aMinimum)
{
    if (aCount < ParallelThreshold(aMinimum))
        return 1;
    return ParallelThreads();
}

// Calls aBody(slice, begin, end) for the ParallelSlices(aCount, aMinimum) contiguous slices of
// [0, aCount), each slice on a thread of its own (the first on this one). Returns when all have
// ended; an exception from any slice is then rethrown here. aBody must only touch what its
// slice owns, or what no slice changes.
template <typename Body> void ParallelFor(qsizetype aCount, qsizetype aMinimum, Body aBody)
{
    const qsizetype slices = ParallelSlices(aCount, aMinimum);
    auto bound = [&](qsizetype s) { return qsizetype(qint64(aCount) * s / slices); };
    if (slices == 1) {
        aBody(qsizetype(0), qsizetype(0), aCount);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<size_t>(slices));
    TProgressState *progress = CurrentProgress();
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    qsizetype done = 0;
    auto runSlice = [&](qsizetype s) {
        // Every slice stops when the operation is cancelled, not only the calling thread's.
        TProgressAdopt adopt(progress);
        try {
            aBody(s, bound(s), bound(s + 1));
        } catch (...) {
            failures[size_t(s)] = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(doneMutex);
        ++done;
        doneChanged.notify_all();
    };
    std::vector<std::thread> workers;
    workers.reserve(size_t(slices - 1));
    for (qsizetype s = 1; s < slices; ++s) {
        try {
            workers.emplace_back(runSlice, s);
        } catch (...) {
            runSlice(s); // no thread to be had: this one does the slice
        }
    }
    runSlice(0);
    // While the other slices still work, the hook of whoever started the operation keeps being
    // called from here, so that a window stays live and can cancel them.
    if (progress) {
        std::unique_lock<std::mutex> lock(doneMutex);
        while (!doneChanged.wait_for(lock, std::chrono::milliseconds(20),
                                     [&] { return done == slices; })) {
            lock.unlock();
            PollProgress();
            lock.lock();
        }
    }
    for (std::thread &worker : workers)
        worker.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// Sorts aItems by aLess, which must be a strict total order (ties broken by position, so that
// the sort is stable): in the contiguous slices of a ParallelFor, each sorted on its own
// thread, then merged in order. aPrepare(begin, end) first fills aItems[begin, end) on that
// slice's thread. A sort of a million items takes a good part of a second with no place to
// stop: now and then the comparisons let a waiting window repaint (PollProgress), and a cancel
// takes effect once the sort is done.
template <typename T, typename Less, typename Prepare>
void ParallelSort(std::vector<T> &aItems, Less aLess, Prepare aPrepare)
{
    const qsizetype n = qsizetype(aItems.size());
    const qsizetype slices = ParallelSlices(n, kParallelLines);
    auto polling = [&aLess](quint64 &aCalls) {
        return [&aLess, &aCalls](const T &a, const T &b) {
            if ((++aCalls & 0x3FFFF) == 0)
                PollProgress();
            return aLess(a, b);
        };
    };
    ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        aPrepare(begin, end);
        quint64 calls = 0;
        std::sort(aItems.begin() + begin, aItems.begin() + end, polling(calls));
    });
    quint64 calls = 0;
    for (qsizetype s = 1; s < slices; ++s)
        std::inplace_merge(aItems.begin(), aItems.begin() + qint64(n) * s / slices,
                           aItems.begin() + qint64(n) * (s + 1) / slices, polling(calls));
    CheckProgress(n, n);
}

template <typename T, typename Less> void ParallelSort(std::vector<T> &aItems, Less aLess)
{
    ParallelSort(aItems, aLess, [](qsizetype, qsizetype) {});
}

// The positions 0..aCount-1 ordered by aCompare (a three-way comparison of two positions),
// reversed when aDescending; positions that compare equal keep their order either way.
// aPrepare(begin, end) first makes what aCompare reads of the positions [begin, end), on the
// thread that sorts them.
template <typename Compare, typename Prepare>
std::vector<qsizetype> ParallelStableOrder(qsizetype aCount, bool aDescending, Compare aCompare,
                                           Prepare aPrepare)
{
    std::vector<qsizetype> order(static_cast<size_t>(aCount));
    ParallelSort(
        order,
        [&](qsizetype a, qsizetype b) {
            const int c = aDescending ? aCompare(b, a) : aCompare(a, b);
            return c < 0 || (c == 0 && a < b);
        },
        [&](qsizetype aBegin, qsizetype aEnd) {
            std::iota(order.begin() + aBegin, order.begin() + aEnd, aBegin);
            aPrepare(aBegin, aEnd);
        });
    return order;
}

template <typename Compare>
std::vector<qsizetype> ParallelStableOrder(qsizetype aCount, bool aDescending, Compare aCompare)
{
    return ParallelStableOrder(aCount, aDescending, aCompare, [](qsizetype, qsizetype) {});
}
