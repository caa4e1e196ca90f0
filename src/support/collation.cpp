// The locale collation behind the default line comparison.
#include "support/collation.h"

#include <QHash>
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
QCollator makeCollator(bool aCaseSensitive = false)
{
    QCollator c(collationLocale());
    c.setCaseSensitivity(aCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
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

namespace {

// The positions of the lines in ascending collation order (equal lines keep their order), with
// the sort keys that ordered them. Keys are made and sorted in contiguous slices, one thread
// per slice, and the slices merged: comparing keys bytewise is far cheaper than collating at
// every comparison.
std::vector<qsizetype> sortedOrder(const QStringList &aLines, bool aCaseSensitive,
                                   std::vector<QCollatorSortKey> &aKeys)
{
    const qsizetype n = aLines.size();
    const size_t slices = n < kParallelThreshold
                              ? 1
                              : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::vector<QCollatorSortKey>> sliceKeys(slices);
    std::vector<qsizetype> bounds(slices + 1);
    for (size_t s = 0; s <= slices; ++s)
        bounds[s] = qsizetype(n * qint64(s) / qint64(slices));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);

    auto sortSlice = [&](size_t s) {
        const QCollator collator = makeCollator(aCaseSensitive);
        std::vector<QCollatorSortKey> &keys = sliceKeys[s];
        const qsizetype begin = bounds[s];
        keys.reserve(size_t(bounds[s + 1] - begin));
        for (qsizetype i = begin; i < bounds[s + 1]; ++i)
            keys.push_back(collator.sortKey(aLines.at(i)));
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

    aKeys.clear();
    aKeys.reserve(size_t(n));
    for (std::vector<QCollatorSortKey> &slice : sliceKeys)
        std::move(slice.begin(), slice.end(), std::back_inserter(aKeys));
    for (size_t s = 1; s < slices; ++s) {
        std::inplace_merge(order.begin(), order.begin() + bounds[s], order.begin() + bounds[s + 1],
                           [&aKeys](qsizetype a, qsizetype b) {
                               return aKeys[size_t(a)].compare(aKeys[size_t(b)]) < 0;
                           });
    }
    return order;
}

} // namespace

void SortByDefaultCompare(QStringList &aLines)
{
    if (aLines.size() < 2)
        return;
    std::vector<QCollatorSortKey> keys;
    const std::vector<qsizetype> order = sortedOrder(aLines, false, keys);
    QStringList sorted;
    sorted.reserve(aLines.size());
    for (qsizetype i : order)
        sorted.append(std::move(aLines[i]));
    aLines = std::move(sorted);
}

std::vector<qsizetype> EqualityClasses(const QStringList &aLines, bool aCaseSensitive)
{
    const qsizetype n = aLines.size();
    std::vector<qsizetype> classes(static_cast<size_t>(n));
    if (n == 0)
        return classes;
    // Identical lines are equal under any collation: only the distinct texts need collating.
    QHash<QString, qsizetype> firstOfText;
    firstOfText.reserve(n);
    QStringList distinct;
    std::vector<qsizetype> distinctLine; // the first line of each distinct text
    std::vector<qsizetype> textOf(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        auto it = firstOfText.find(aLines.at(i));
        if (it == firstOfText.end()) {
            it = firstOfText.insert(aLines.at(i), distinct.size());
            distinct.append(aLines.at(i));
            distinctLine.push_back(i);
        }
        textOf[size_t(i)] = *it;
    }

    std::vector<QCollatorSortKey> keys;
    const std::vector<qsizetype> order = sortedOrder(distinct, aCaseSensitive, keys);
    // Equal texts stand together in the sorted order, the first of them first (the sort is
    // stable): each run is one class, named after the first line of its first text.
    std::vector<qsizetype> classOfText(static_cast<size_t>(distinct.size()));
    qsizetype runStart = 0;
    for (qsizetype k = 0; k < distinct.size(); ++k) {
        if (k > 0 && keys[size_t(order[k - 1])].compare(keys[size_t(order[k])]) != 0)
            runStart = k;
        classOfText[size_t(order[k])] = distinctLine[size_t(order[runStart])];
    }
    for (qsizetype i = 0; i < n; ++i)
        classes[size_t(i)] = classOfText[size_t(textOf[size_t(i)])];
    return classes;
}
