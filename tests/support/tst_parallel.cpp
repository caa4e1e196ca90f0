// Splitting work over threads: the slices that ParallelFor hands out, the setting that forces a
// split on small inputs, the stable sort in slices, and the threaded sorts under it, which must
// give what one thread gives.
#include "../testhelpers.h"
#include "support/collation.h"
#include "support/error.h"
#include "support/parallel.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

namespace {

// Lines of three random words each; repeats, and repeats that differ only in case, are many.
QStringList randomLines(const QStringList &aWords, int aCount, quint32 aSeed)
{
    QRandomGenerator rng(aSeed);
    QStringList lines;
    for (int i = 0; i < aCount; ++i) {
        QString line;
        for (int w = 0; w < 3; ++w)
            line += aWords[rng.bounded(int(aWords.size()))];
        lines.append(line);
    }
    return lines;
}

const QStringList kAsciiWords{"delta", "Alpha", "alpha", "a-b", "ab", "a b", "A,", "'a", "_",  "~",
                              "1",     "10",    "9",     "Z",   "z",  "$x",  "X$", "aB", "Ab", ""};
const QStringList kForeignWords{"delta", "Alpha", "alpha", "\u00e9cho", "echo",
                                "ECHO",  "b",     " ",     "\u00c9CHO", "stra\u00dfe"};

} // namespace

class TestParallel : public QObject
{
    Q_OBJECT

private slots:
    void slicesCoverTheItemsOnce_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("slices");
        QTest::addColumn<qsizetype>("minimum");
        QTest::addColumn<qsizetype>("expected");
        QTest::newRow("two slices")
            << qsizetype(301) << qsizetype(2) << qsizetype(0) << qsizetype(2);
        QTest::newRow("three slices")
            << qsizetype(301) << qsizetype(3) << qsizetype(0) << qsizetype(3);
        QTest::newRow("four slices")
            << qsizetype(7) << qsizetype(4) << qsizetype(0) << qsizetype(4);
        QTest::newRow("more slices than items")
            << qsizetype(2) << qsizetype(4) << qsizetype(0) << qsizetype(4);
        QTest::newRow("no items") << qsizetype(0) << qsizetype(3) << qsizetype(0) << qsizetype(3);
        QTest::newRow("at the minimum")
            << qsizetype(100) << qsizetype(3) << qsizetype(100) << qsizetype(3);
        QTest::newRow("below the minimum")
            << qsizetype(99) << qsizetype(3) << qsizetype(100) << qsizetype(1);
        QTest::newRow("one slice")
            << qsizetype(500) << qsizetype(1) << qsizetype(0) << qsizetype(1);
    }
    void slicesCoverTheItemsOnce()
    {
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, slices);
        QFETCH(qsizetype, minimum);
        QFETCH(qsizetype, expected);
        const TParallelOverride split(slices, minimum);
        QCOMPARE(ParallelSlices(count, kParallelLines), expected);
        std::vector<int> visits(size_t(count), 0);
        std::mutex guard;
        std::vector<std::pair<qsizetype, qsizetype>> bounds(size_t(expected), {-1, -1});
        std::set<std::thread::id> threads;
        std::thread::id firstSliceThread;
        ParallelFor(count, kParallelLines, [&](qsizetype s, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                ++visits[size_t(i)]; // each slice owns its items
            const std::lock_guard<std::mutex> lock(guard);
            bounds[size_t(s)] = {begin, end};
            threads.insert(std::this_thread::get_id());
            if (s == 0)
                firstSliceThread = std::this_thread::get_id();
        });
        QCOMPARE(firstSliceThread, std::this_thread::get_id());
        QVERIFY(std::all_of(visits.begin(), visits.end(), [](int v) { return v == 1; }));
        // Contiguous and in order: slice s starts where slice s - 1 ended.
        qsizetype at = 0;
        for (const auto &[begin, end] : bounds) {
            QCOMPARE(begin, at);
            QVERIFY(end >= begin);
            at = end;
        }
        QCOMPARE(at, count);
        QCOMPARE(qsizetype(threads.size()), expected);
    }

    // A failing slice does not stop the others, and its error reaches the caller after all
    // have ended.
    void aFailureComesBackAfterEverySlice()
    {
        const TParallelOverride split(4, 0);
        std::atomic<int> ended{0};
        const QString message = errorOf([&] {
            ParallelFor(400, kParallelLines, [&](qsizetype s, qsizetype, qsizetype) {
                if (s == 2)
                    throw StrandloomError(QStringLiteral("slice 2 failed"));
                ++ended;
            });
        });
        QCOMPARE(message, QStringLiteral("slice 2 failed"));
        QCOMPARE(ended.load(), 3);
    }

    void overridesNestAndEnd()
    {
        const qsizetype cores = ParallelThreads();
        QVERIFY(cores >= 1 && cores <= 4);
        QCOMPARE(ParallelSlices(kParallelLines - 1, kParallelLines), qsizetype(1));
        QCOMPARE(ParallelSlices(kParallelLines, kParallelLines), cores);
        QCOMPARE(ParallelThreshold(kParallelSortPart), kParallelSortPart);
        {
            const TParallelOverride outer(3, 10);
            QCOMPARE(ParallelSlices(10, kParallelLines), qsizetype(3));
            QCOMPARE(ParallelThreshold(kParallelSortPart), qsizetype(10));
            {
                const TParallelOverride inner(2, 50);
                QCOMPARE(ParallelSlices(10, kParallelUnits), qsizetype(1));
                QCOMPARE(ParallelSlices(50, kParallelUnits), qsizetype(2));
            }
            QCOMPARE(ParallelSlices(10, kParallelLines), qsizetype(3));
            QCOMPARE(ParallelThreads(), qsizetype(3));
        }
        QCOMPARE(ParallelThreads(), cores);
        QCOMPARE(ParallelSlices(kParallelLines - 1, kParallelLines), qsizetype(1));
        QCOMPARE(ParallelThreshold(kParallelSortPart), kParallelSortPart);
    }

    // The slices are sorted apart and merged: positions with equal keys keep their order, up or
    // down, whether or not the count reaches the threshold that splits it. The keys are made
    // by each slice's own preparation, which has to come before that slice is sorted.
    void stableOrderKeepsTiesInOrder_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("slices");
        QTest::addColumn<qsizetype>("minimum");
        QTest::addColumn<bool>("descending");
        QTest::newRow("empty") << qsizetype(0) << qsizetype(3) << qsizetype(0) << false;
        QTest::newRow("one") << qsizetype(1) << qsizetype(3) << qsizetype(0) << true;
        QTest::newRow("fewer than the slices")
            << qsizetype(2) << qsizetype(4) << qsizetype(0) << false;
        QTest::newRow("below the minimum")
            << qsizetype(99) << qsizetype(3) << qsizetype(100) << false;
        QTest::newRow("at the minimum")
            << qsizetype(100) << qsizetype(3) << qsizetype(100) << false;
        QTest::newRow("above the minimum, descending")
            << qsizetype(101) << qsizetype(3) << qsizetype(100) << true;
        QTest::newRow("below the lines threshold")
            << kParallelLines - 1 << qsizetype(4) << kParallelLines << false;
        QTest::newRow("at the lines threshold, descending")
            << kParallelLines << qsizetype(4) << kParallelLines << true;
        QTest::newRow("one slice, descending")
            << qsizetype(500) << qsizetype(1) << qsizetype(0) << true;
    }
    void stableOrderKeepsTiesInOrder()
    {
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, slices);
        QFETCH(qsizetype, minimum);
        QFETCH(bool, descending);
        // Seven keys over many positions: most of them tie.
        auto keyOf = [](qsizetype i) { return int((i * 7919 + 13) % 7); };
        std::vector<qsizetype> expected(static_cast<size_t>(count));
        std::iota(expected.begin(), expected.end(), qsizetype(0));
        std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
            return descending ? keyOf(b) < keyOf(a) : keyOf(a) < keyOf(b);
        });
        std::vector<int> keys(size_t(count), 0);
        std::vector<int> prepared(size_t(count), 0);
        const TParallelOverride split(slices, minimum);
        const std::vector<qsizetype> order = ParallelStableOrder(
            count, descending,
            [&](qsizetype a, qsizetype b) { return keys[size_t(a)] - keys[size_t(b)]; },
            [&](qsizetype aBegin, qsizetype aEnd) {
                for (qsizetype i = aBegin; i < aEnd; ++i) {
                    keys[size_t(i)] = keyOf(i);
                    ++prepared[size_t(i)];
                }
            });
        QVERIFY(std::all_of(prepared.begin(), prepared.end(), [](int n) { return n == 1; }));
        QVERIFY(order == expected);
    }

    // The sort splits a few hundred lines as it would millions: the rank table's radix sort
    // hands parts to other threads, the collator's sort sorts slices and merges them. Either
    // way the result is the stable order of the collation.
    void splitSortsAreStableAndOrdered_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::newRow("printable ASCII (rank table)") << randomLines(kAsciiWords, 400, 3);
        QTest::newRow("not ASCII (sort keys)") << randomLines(kForeignWords, 400, 5);
        QTest::newRow("long shared starts")
            << randomLines({"prefix-shared-by-all-lines-", "a", "B", "b", "c"}, 400, 9);
    }
    void splitSortsAreStableAndOrdered()
    {
        QFETCH(QStringList, input);
        QStringList expected = input;
        std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return DefaultCompare(a, b) < 0;
        });
        QVERIFY(expected != input);
        for (qsizetype slices : {1, 2, 3, 4}) {
            for (qsizetype minimum : {0, 50}) {
                const TParallelOverride split(slices, minimum);
                QStringList sorted = input;
                SortByDefaultCompare(sorted);
                QVERIFY2(
                    sorted == expected,
                    qPrintable(QStringLiteral("%1 slices, minimum %2").arg(slices).arg(minimum)));
            }
        }
    }

    // Equality classes hash in slices and sort the distinct texts split the same way.
    void splitEqualityClassesMatchOneThread_data() { splitSortsAreStableAndOrdered_data(); }
    void splitEqualityClassesMatchOneThread()
    {
        QFETCH(QStringList, input);
        for (bool caseSensitive : {false, true}) {
            std::vector<qsizetype> whole;
            {
                const TParallelOverride split(1, 0);
                whole = EqualityClasses(input, caseSensitive);
            }
            // The classes are the collator's: a line's class is the first line equal to it.
            QCollator collator(QLocale(QLocale::English));
            collator.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            for (qsizetype i = 0; i < input.size(); ++i) {
                const qsizetype c = whole[size_t(i)];
                QVERIFY(c <= i);
                QCOMPARE(collator.compare(input[c], input[i]), 0);
            }
            for (qsizetype slices : {2, 3, 4}) {
                const TParallelOverride split(slices, 0);
                QVERIFY2(EqualityClasses(input, caseSensitive) == whole,
                         qPrintable(QStringLiteral("%1 slices").arg(slices)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestParallel)
#include "tst_parallel.moc"
