// Progress hooks and cancellation: what the hook is told, where it is called, and that a stop
// reaches every thread working for the operation.
#include "support/parallel.h"
#include "support/progress.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void withoutAHookNothingHappens()
    {
        CheckProgress(1, 2); // would throw if anything were installed
        QVERIFY(CurrentProgress() == nullptr);
    }

    // The hook hears every checkpoint until it asks to stop; from then on every checkpoint
    // throws, without asking the hook again.
    void hookIsToldAndStops()
    {
        QList<QPair<qint64, qint64>> heard;
        TProgressScope scope([&](qint64 aDone, qint64 aTotal) {
            heard.append({aDone, aTotal});
            return heard.size() < 2;
        });
        CheckProgress(0, 10);
        QVERIFY(!scope.Cancelled());
        bool threw = false;
        try {
            CheckProgress(5, 10);
        } catch (const TCancelledError &e) {
            threw = true;
            QCOMPARE(e.message(), QString("Cancelled."));
        }
        QVERIFY(threw);
        QVERIFY(scope.Cancelled());
        QVERIFY_THROWS_EXCEPTION(TCancelledError, CheckProgress(6, 10));
        QCOMPARE(heard, (QList<QPair<qint64, qint64>>{{0, 10}, {5, 10}}));
    }

    // Only the first item of each slice of kProgressLines items reaches the hook, counted from
    // the range's own start.
    void checkpointsEverySlice_data()
    {
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QList<qint64>>("done");
        QTest::newRow("empty") << qint64(0) << qint64(0) << QList<qint64>{};
        QTest::newRow("one item") << qint64(0) << qint64(1) << QList<qint64>{0};
        QTest::newRow("just over three slices")
            << qint64(0) << 3 * kProgressLines + 1
            << QList<qint64>{0, kProgressLines, 2 * kProgressLines, 3 * kProgressLines};
        QTest::newRow("range not at 0")
            << qint64(100) << 100 + kProgressLines + 1 << QList<qint64>{0, kProgressLines};
    }
    void checkpointsEverySlice()
    {
        QFETCH(qint64, begin);
        QFETCH(qint64, end);
        QFETCH(QList<qint64>, done);
        QList<qint64> heard;
        TProgressScope scope([&](qint64 aDone, qint64 aTotal) {
            heard.append(aDone);
            return aTotal == end - begin;
        });
        for (qint64 i = begin; i < end; ++i)
            CheckProgressAt(i, begin, end);
        QCOMPARE(heard, done);
    }

    // A scope inside another hides it while it lives and gives it back at its end.
    void scopesNest()
    {
        int outerCalls = 0, innerCalls = 0;
        TProgressScope outer([&](qint64, qint64) { return ++outerCalls, true; });
        {
            TProgressScope inner([&](qint64, qint64) { return ++innerCalls, false; });
            QVERIFY_THROWS_EXCEPTION(TCancelledError, CheckProgress(0, 1));
        }
        CheckProgress(0, 1); // the outer one did not stop
        QCOMPARE(innerCalls, 1);
        QCOMPARE(outerCalls, 1);
        QVERIFY(!outer.Cancelled());
    }

    // A worker that adopted the state never calls the hook (it belongs to the GUI thread) but
    // stops once the owner asked to; a thread that adopted nothing is not affected.
    void otherThreads()
    {
        std::atomic<int> calls{0};
        TProgressScope scope([&](qint64, qint64) { return ++calls, false; });
        TProgressState *state = CurrentProgress();
        bool workerThrewBefore = true, workerThrewAfter = false, strangerThrew = true;
        std::thread([&] {
            TProgressAdopt adopt(state);
            try {
                CheckProgress(0, 1);
                workerThrewBefore = false;
            } catch (const TCancelledError &) {
            }
        }).join();
        QCOMPARE(calls.load(), 0);
        QVERIFY(!workerThrewBefore);
        QVERIFY_THROWS_EXCEPTION(TCancelledError, CheckProgress(0, 1));
        QCOMPARE(calls.load(), 1);
        std::thread([&] {
            TProgressAdopt adopt(state);
            try {
                CheckProgress(0, 1);
            } catch (const TCancelledError &) {
                workerThrewAfter = true;
            }
        }).join();
        std::thread([&] {
            try {
                CheckProgress(0, 1);
                strangerThrew = false;
            } catch (const TCancelledError &) {
            }
        }).join();
        QVERIFY(workerThrewAfter);
        QVERIFY(!strangerThrew);
        QCOMPARE(calls.load(), 1);
    }

    // Cancelled on the calling thread, ParallelFor stops every slice and rethrows the cancel.
    void parallelForStopsEverySlice()
    {
        const qsizetype n = 4 * kParallelLines;
        const qsizetype slices = ParallelSlices(n, kParallelLines);
        TProgressScope scope([](qint64, qint64) { return false; });
        std::vector<int> stopped(size_t(slices), 0);
        bool threw = false;
        try {
            ParallelFor(n, kParallelLines, [&](qsizetype s, qsizetype begin, qsizetype end) {
                if (s != 0) {
                    while (!scope.Cancelled()) // the calling thread's slice asks first
                        std::this_thread::yield();
                }
                try {
                    for (qsizetype i = begin; i < end; ++i)
                        CheckProgressAt(i, begin, end);
                } catch (const TCancelledError &) {
                    stopped[size_t(s)] = 1;
                    throw;
                }
            });
        } catch (const TCancelledError &) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(std::count(stopped.begin(), stopped.end(), 1), std::ptrdiff_t(slices));
    }

    // The calling thread is done with its own slice long before the others: while it waits for
    // them its hook is still called, so a cancel there reaches the slices still working.
    void hookHeardWhileWaitingForOtherSlices()
    {
        const TParallelOverride twoSlices(2, 0);
        int calls = 0;
        TProgressScope scope([&calls](qint64, qint64) { return ++calls < 3; });
        std::atomic<bool> stoppedLate{false};
        bool threw = false;
        try {
            ParallelFor(2, 1, [&](qsizetype s, qsizetype, qsizetype) {
                if (s == 0)
                    return; // nothing to do here, and no checkpoint on this thread
                // A slow slice: it checks now and then, for at most ten seconds.
                for (int i = 0; i < 1000; ++i) {
                    try {
                        CheckProgress(i, 1000);
                    } catch (const TCancelledError &) {
                        stoppedLate = true;
                        throw;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
        } catch (const TCancelledError &) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(stoppedLate);
        QCOMPARE(calls, 3);
    }
};

QTEST_APPLESS_MAIN(TestProgress)
#include "tst_progress.moc"
