// The locale collation behind the default line comparison.
#include "support/collation.h"

#include <QLocale>

#include <algorithm>
#include <exception>
#include <numeric>
#include <thread>
#include <vector>

namespace {

QLocale collationLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English);
    return system;
}

// A collator of its own: one must not be shared between threads.
QCollator makeCollator()
{
    QCollator c(collationLocale());
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Below this many lines a second thread costs more than it saves.
constexpr qsizetype kParallelThreshold = 20000;

} // namespace

const QCollator &DefaultCollator()
{
    static const QCollator collator = makeCollator();
    return collator;
}

int DefaultCompare(const QString &a, const QString &b)
{
    return DefaultCollator().compare(a, b);
}

void SortByDefaultCompare(QStringList &aLines)
{
    const qsizetype n = aLines.size();
    if (n < 2)
        return;

    // One sort key per line, compared bytewise, is far cheaper than collating at every
    // comparison. Keys are made and sorted in contiguous slices, one thread per slice, and the
    // sorted slices merged; the merges keep equal lines in their order.
    const size_t slices =
        n < kParallelThreshold ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::vector<QCollatorSortKey>> sliceKeys(slices);
    std::vector<qsizetype> bounds(slices + 1);
    for (size_t s = 0; s <= slices; ++s)
        bounds[s] = qsizetype(n * qint64(s) / qint64(slices));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);

    const QStringList &lines = aLines;
    auto sortSlice = [&](size_t s) {
        const QCollator collator = slices == 1 ? DefaultCollator() : makeCollator();
        std::vector<QCollatorSortKey> &keys = sliceKeys[s];
        const qsizetype begin = bounds[s];
        keys.reserve(size_t(bounds[s + 1] - begin));
        for (qsizetype i = begin; i < bounds[s + 1]; ++i)
            keys.push_back(collator.sortKey(lines.at(i)));
        std::stable_sort(order.begin() + begin, order.begin() + bounds[s + 1],
                         [&keys, begin](qsizetype a, qsizetype b) {
                             return keys[size_t(a - begin)].compare(keys[size_t(b - begin)]) < 0;
                         });
    };

    std::vector<std::exception_ptr> failures(slices);
    std::vector<std::thread> workers;
    for (size_t s = 1; s < slices; ++s) {
        workers.emplace_back([&, s] {
            try {
                sortSlice(s);
            } catch (...) {
                failures[s] = std::current_exception();
            }
        });
    }
    try {
        sortSlice(0);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread &worker : workers)
        worker.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }

    if (slices > 1) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(n));
        for (std::vector<QCollatorSortKey> &slice : sliceKeys)
            std::move(slice.begin(), slice.end(), std::back_inserter(keys));
        for (size_t s = 1; s < slices; ++s) {
            std::inplace_merge(order.begin(), order.begin() + bounds[s],
                               order.begin() + bounds[s + 1], [&keys](qsizetype a, qsizetype b) {
                                   return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
                               });
        }
    }

    QStringList sorted;
    sorted.reserve(n);
    for (qsizetype i : order)
        sorted.append(std::move(aLines[i]));
    aLines = std::move(sorted);
}
