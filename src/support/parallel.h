// Splitting work on many lines over the cores.
#pragma once

#include "support/progress.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

// Below this many lines a second thread costs more than it saves.
constexpr qsizetype kParallelLines = 20000;

// How many contiguous slices ParallelFor cuts aCount items into: one below aMinimum items,
// else one per core, at most four.
inline qsizetype ParallelSlices(qsizetype aCount, qsizetype aMinimum)
{
    if (aCount < aMinimum)
        return 1;
    return std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, 4);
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
    auto runSlice = [&](qsizetype s) {
        // Every slice stops when the operation is cancelled, not only the calling thread's.
        TProgressAdopt adopt(progress);
        try {
            aBody(s, bound(s), bound(s + 1));
        } catch (...) {
            failures[size_t(s)] = std::current_exception();
        }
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
    for (std::thread &worker : workers)
        worker.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// The lists that the slices of a ParallelFor made, one after the other, moved into one.
inline QStringList JoinParts(std::vector<QStringList> &aParts)
{
    if (aParts.size() == 1)
        return std::move(aParts.front());
    qsizetype total = 0;
    for (const QStringList &part : aParts)
        total += part.size();
    QStringList joined;
    joined.reserve(total);
    for (QStringList &part : aParts) {
        for (QString &line : part)
            joined.append(std::move(line));
        part = QStringList();
    }
    return joined;
}
