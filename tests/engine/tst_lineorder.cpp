// Sort, reverse, swap, compact and delete on ranges of a document.
#include "../testhelpers.h"
#include "engine/ttsengine.h"

#include <QtTest>

class TestLineOrder : public QObject
{
    Q_OBJECT

private:
    // Maps the name given in a data row to the one engine call it stands for; the names are the
    // five listed in emptyDocumentStaysEmpty_data.
    static void run(TTTSEngine &e, const QString &aOp, TRange aRange)
    {
        if (aOp == "sort")
            e.TTSSort(aRange);
        else if (aOp == "reverse")
            e.TTSReverse(aRange);
        else if (aOp == "swap")
            e.TTSSwap(aRange);
        else if (aOp == "compact")
            e.TTSCompact(aRange);
        else if (aOp == "delete")
            e.TTSDelete(aRange);
        else
            QFAIL("unknown operation");
    }

private slots:
    void operations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("expected");
        // Documents and expectations are written with "|" between lines; first and last are
        // zero-based and inclusive.
        QTest::newRow("sort ignores case") << "sort"
                                           << "b|A|c" << 0 << 2 << "A|b|c";
        QTest::newRow("sort middle range") << "sort"
                                           << "z|b|A|c|a" << 1 << 3 << "z|A|b|c|a";
        QTest::newRow("sort one line") << "sort"
                                       << "b|a" << 1 << 1 << "b|a";
        // Under collation e and E come before é, and é comes before f, rather than following
        // code-point order.
        QTest::newRow("sort accents by collation") << "sort"
                                                   << "f|\u00e9|e|E" << 0 << 3 << "e|E|\u00e9|f";
        QTest::newRow("reverse middle") << "reverse"
                                        << "a|b|c|d|e" << 1 << 3 << "a|d|c|b|e";
        QTest::newRow("reverse whole") << "reverse"
                                       << "a|b" << 0 << 1 << "b|a";
        QTest::newRow("swap two lines") << "swap"
                                        << "a|b" << 0 << 1 << "b|a";
        // Only the first and last lines of the range trade places; the lines between them stay.
        QTest::newRow("swap keeps the middle") << "swap"
                                               << "a|b|c|d" << 0 << 3 << "d|b|c|a";
        QTest::newRow("swap one line") << "swap"
                                       << "a|b" << 1 << 1 << "a|b";
        QTest::newRow("compact blank and control lines")
            << "compact" << QString("a| |\t|\u0001 \u0002||.|b") << 0 << 6 << "a|.|b";
        // U+00A0 is above U+0020, so its line stays; " x " has a visible character and stays; the
        // final empty line goes.
        QTest::newRow("compact keeps a non-blank above U+0020")
            << "compact" << QString("\u00a0| x |") << 0 << 2 << QString("\u00a0| x ");
        // Only the empty line inside 1..3 is removed; the empty first and last lines are outside
        // the range and stay.
        QTest::newRow("compact only the range") << "compact"
                                                << "|a||b|" << 1 << 3 << "|a|b|";
        QTest::newRow("delete middle") << "delete"
                                       << "a|b|c|d" << 1 << 2 << "a|d";
        QTest::newRow("delete all") << "delete"
                                    << "a|b" << 0 << 1 << "";
    }
    void operations()
    {
        QFETCH(QString, op);
        QFETCH(QString, document);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, expected);
        // The engine edits doc in place through the pointer it is given, so doc must outlive the
        // engine's use of it.
        TStringList doc(lines(document));
        TTTSEngine engine;
        engine.setStrings(&doc);
        run(engine, op, {first, last});
        QCOMPARE(QStringList(doc), lines(expected));
    }

    void emptyDocumentStaysEmpty_data()
    {
        QTest::addColumn<QString>("op");
        for (const char *op : {"sort", "reverse", "swap", "compact", "delete"})
            QTest::newRow(op) << QString(op);
    }
    void emptyDocumentStaysEmpty()
    {
        QFETCH(QString, op);
        TStringList doc;
        TTTSEngine engine;
        engine.setStrings(&doc);
        // Even the range {0, 0}, which names a line an empty document lacks, is expected to pass
        // without an error or a change.
        run(engine, op, {0, 0});
        QVERIFY(doc.isEmpty());
    }

    // Reuses the same five operation rows.
    void rangePastTheEndFailsWithoutChange_data() { emptyDocumentStaysEmpty_data(); }
    void rangePastTheEndFailsWithoutChange()
    {
        QFETCH(QString, op);
        TStringList doc{"c", "b", "a"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        // Index 3 is one past the last of three lines; the message names that index, and the
        // unchanged document shows the bounds are checked before any edit.
        QCOMPARE(errorOf([&] {
                     run(engine, op, {0, 3});
                 }),
                 QString("List index out of bounds (3)"));
        QCOMPARE(QStringList(doc), (QStringList{"c", "b", "a"}));
    }

    void swapOfAnEmptyRangeFails()
    {
        TStringList doc{"a", "b"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        // A range whose last line comes before its first is refused, naming its last index, 0.
        QCOMPARE(errorOf([&] { engine.TTSSwap({1, 0}); }), QString("List index out of bounds (0)"));
        QCOMPARE(QStringList(doc), (QStringList{"a", "b"}));
    }

    // Lines the operation does not touch, and lines it only moves, keep sharing their stored
    // text with an earlier copy, which is what keeps undo snapshots cheap.
    void untouchedLinesStayShared()
    {
        TStringList doc{"x", "b", "a", "y"};
        // The copy shares each line's stored text with doc until one of them changes it.
        const TStringList snapshot = doc;
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSReverse({1, 2});
        QCOMPARE(QStringList(doc), (QStringList{"x", "a", "b", "y"}));
        // The snapshot still reads in the old order, so moving lines in doc did not reach the
        // copy.
        QCOMPARE(QStringList(snapshot), (QStringList{"x", "b", "a", "y"}));
        QVERIFY(doc.Line(0).Text == snapshot.Line(0).Text); // the same bytes, not equal ones
        QVERIFY(doc.Line(1).Text == snapshot.Line(2).Text); // the same bytes, not equal ones
        QVERIFY(doc.Line(2).Text == snapshot.Line(1).Text); // the same bytes, not equal ones
    }
};

QTEST_APPLESS_MAIN(TestLineOrder)
#include "tst_lineorder.moc"
