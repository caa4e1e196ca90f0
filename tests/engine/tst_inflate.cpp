// Duplicate, inflate and inflate by pattern.
#include "../engineops.h"

class TestInflate : public QObject
{
    Q_OBJECT

    static TIntegerList ints(IntegerArray aItems)
    {
        // Fills a TIntegerList from a brace list, for the count arguments of TTSInflatePattern.
        TIntegerList list;
        list.Add(aItems);
        return list;
    }

private slots:
    // Each row holds an engine operation, the input lines and the expected lines, and
    // checkEngineRow runs it.
    void rules_data()
    {
        addEngineColumns();
        auto duplicate = [](int n) { return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDuplicate(r, n); }); };
        auto inflate = [](int insert, int skip) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSInflate(r, insert, skip); });
        };
        auto pattern = [](IntegerArray skips, IntegerArray inserts) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSInflatePattern(r, ints(skips), ints(inserts)); });
        };
        QTest::newRow("duplicate 3") << duplicate(3) << lines("A|B") << lines("A|A|A|B|B|B");
        QTest::newRow("duplicate 1") << duplicate(1) << lines("A|B") << lines("A|B");
        // One blank goes in after every two lines, and also after a last group shorter than two: E
        // alone is still followed by a blank.
        QTest::newRow("inflate 1 after 2") << inflate(1, 2) << lines("A|B|C|D|E") << QStringList{"A", "B", "", "C", "D", "", "E", ""};
        QTest::newRow("inflate even") << inflate(1, 2) << lines("A|B|C|D") << QStringList{"A", "B", "", "C", "D", ""};
        QTest::newRow("inflate 0") << inflate(0, 1) << lines("A|B") << lines("A|B");
        QTest::newRow("pattern [1][1]") << pattern({1}, {1}) << lines("A|B") << QStringList{"A", "", "B", ""};
        // Skip and insert counts are taken in pairs and repeat in turn, skip 1 insert 1 then skip
        // 2 insert 0: A, blank, B C, D, blank, E F, G, blank.
        QTest::newRow("pattern [1][1] [2][0]") << pattern({1, 2}, {1, 0}) << lines("A|B|C|D|E|F|G")
                                               << QStringList{"A", "", "B", "C", "D", "", "E", "F", "G", ""};
        // A skip of 0 inserts before any line is taken, so the result starts with a blank: blank,
        // A, blank, B.
        QTest::newRow("pattern with a zero skip") << pattern({0, 1}, {1, 0}) << lines("A|B")
                                                  << QStringList{"", "A", "", "B"};
    }
    void rules() { checkEngineRow(); }

    // Each row must fail on A|B|C over 0..2 and leave the document as it was; counts beyond 32
    // bits are reported in full, such as 3 + 3 × 2000000000 = 6000000003 for inflate.
    void refusals_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QString>("message");
        QTest::newRow("skip 0") << EngineOp([](TTTSEngine &e, TRange r) { e.TTSInflate(r, 1, 0); })
                                << "The number of lines to skip must be 1 or more, not 0.";
        QTest::newRow("all skips 0") << EngineOp([](TTTSEngine &e, TRange r) { e.TTSInflatePattern(r, ints({0, 0}), ints({1, 1})); })
                                     << "The pattern must skip at least one line: every skip count is 0.";
        // The message reports 2000000001, one line plus its 2000000000 inserted lines, not the
        // total for all three lines.
        QTest::newRow("pattern inserting too much")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSInflatePattern(r, ints({1}), ints({2000000000})); })
            << "The result would have 2000000001 lines; a document holds at most 100000000.";
        // An empty pattern is refused with an index error naming 0.
        QTest::newRow("empty pattern") << EngineOp([](TTTSEngine &e, TRange r) { e.TTSInflatePattern(r, ints({}), ints({})); })
                                       << "List index out of bounds (0)";
        QTest::newRow("no copies")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSDuplicate(r, 0); })
            << "The number of copies must be 1 or more, not 0.";
        QTest::newRow("negative copies")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSDuplicate(r, -2); })
            << "The number of copies must be 1 or more, not -2.";
        QTest::newRow("too many copies") << EngineOp([](TTTSEngine &e, TRange r) { e.TTSDuplicate(r, 1000000000); })
                                         << "The result would have 3000000000 lines; a document holds at most 100000000.";
        QTest::newRow("too many inserted") << EngineOp([](TTTSEngine &e, TRange r) { e.TTSInflate(r, 2000000000, 1); })
                                           << "The result would have 6000000003 lines; a document holds at most 100000000.";
    }
    // The document must come out unchanged whatever the row's message.
    void refusals()
    {
        QFETCH(EngineOp, op);
        QFETCH(QString, message);
        TStringList doc{"A", "B", "C"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] { op(engine, TRange{0, 2}); }), message);
        QCOMPARE(QStringList(doc), (QStringList{"A", "B", "C"}));
    }
};

QTEST_APPLESS_MAIN(TestInflate)
#include "tst_inflate.moc"
