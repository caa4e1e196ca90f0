// The engine frame (load, transform, splice back) and the shared helpers.
#include "../testhelpers.h"
#include "engine/ttsengine.h"

#include <QtTest>

#include <functional>

// Exposes the frame so that it can be driven with any work-list result.
class FrameProbe : public TTTSEngine
{
public:
    // Runs the engine's frame on aRange with a transform that throws away whatever was loaded and
    // puts aResult in its place, so a test sees only how the frame stores a work list back into
    // the document.
    void replaceRangeWith(TRange aRange, const QStringList &aResult)
    {
        RunFrame(aRange, [&](QStringList &work) { work = aResult; });
    }
    // Fills the work list through LoadRange alone and returns flst as LoadRange left it, without
    // running a transform or storing anything.
    QStringList loaded(TRange aRange)
    {
        LoadRange(aRange);
        return flst;
    }
};

class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a document and a result as lines joined by |, and an inclusive range
    // First..Last whose lines the result replaces; for example grows removes b and c from a|b|c|d
    // and puts four lines at index 1, giving a|X|Y|Z|W|d.
    void storeRangeSplices_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same size") << "a|b|c|d" << 1 << 2 << "X|Y"
                                   << "a|X|Y|d";
        QTest::newRow("grows") << "a|b|c|d" << 1 << 2 << "X|Y|Z|W"
                               << "a|X|Y|Z|W|d";
        QTest::newRow("shrinks") << "a|b|c|d" << 1 << 2 << "X"
                                 << "a|X|d";
        QTest::newRow("vanishes") << "a|b|c|d" << 0 << 3 << ""
                                  << "";
        QTest::newRow("at the end") << "a|b|c" << 2 << 2 << "X|Y"
                                    << "a|b|X|Y";
        // A range with Last one below First removes nothing: the result goes in front of line
        // First, here between a and b.
        QTest::newRow("empty range inserts at First") << "a|b" << 1 << 0 << "X"
                                                      << "a|X|b";
        // First may equal the line count when the range is empty, which appends: First 2 on the
        // two lines a|b puts X after b.
        QTest::newRow("empty range at the end") << "a|b" << 2 << 1 << "X"
                                                << "a|b|X";
    }
    void storeRangeSplices()
    {
        QFETCH(QString, document);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        TStringList doc(lines(document));
        FrameProbe engine;
        engine.setStrings(&doc);
        engine.replaceRangeWith({first, last}, lines(result));
        QCOMPARE(QStringList(doc), lines(expected));
    }

    // The message names First when First lies outside 0..count, and otherwise the count when Last
    // reaches past the end: on the three lines a|b|c, 1..5 reports 3 and 7..9 reports 7, and even
    // the empty range 5..4 is refused because First exceeds the count.
    void badRangesChangeNothing_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("last past the end") << 1 << 5 << "List index out of bounds (3)";
        QTest::newRow("whole range past the end") << 7 << 9 << "List index out of bounds (7)";
        QTest::newRow("negative first") << -2 << 1 << "List index out of bounds (-2)";
        QTest::newRow("empty range beyond the end") << 5 << 4 << "List index out of bounds (5)";
        QTest::newRow("empty negative range") << -1 << -2 << "List index out of bounds (-1)";
    }
    void badRangesChangeNothing()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, message);
        TStringList doc{"a", "b", "c"};
        FrameProbe engine;
        engine.setStrings(&doc);
        // The failed call must leave the document exactly as it was, not partly spliced.
        QCOMPARE(errorOf([&] { engine.replaceRangeWith({first, last}, {"X"}); }), message);
        QCOMPARE(QStringList(doc), (QStringList{"a", "b", "c"}));
        // The frames that read the stored lines themselves check the range alike.
        const TRange range{first, last};
        // Each of these operations reads the stored lines itself and makes a different kind of
        // result, yet each must refuse the same range with the same message and change nothing.
        const std::vector<std::function<void()>> frames{
            [&] { engine.TTSSort(range); },                                   // reorders
            [&] { engine.TTSNoDupes(range, false); },                         // keeps some
            [&] { engine.TTSCountDuplicates(range, false); },                 // replaces
            [&] { engine.TTSUpperCase(range); },                              // rewrites
            [&] { engine.TTSNumber(range, 1, 1, false, 0, "", "", 10, 0); }}; // with indexes
        for (const auto &frame : frames) {
            QCOMPARE(errorOf(frame), message);
            QCOMPARE(QStringList(doc), (QStringList{"a", "b", "c"}));
        }
    }

    // On an empty document no range is refused, not even {3, 9}, and nothing is inserted.
    void emptyDocumentIsLeftAlone()
    {
        TStringList doc;
        FrameProbe engine;
        engine.setStrings(&doc);
        engine.replaceRangeWith({0, 0}, {"X"});
        engine.replaceRangeWith({3, 9}, {"X"});
        QVERIFY(doc.isEmpty());
        // An engine given no document at all must return from the frame quietly, with no error.
        FrameProbe unset;
        unset.replaceRangeWith({0, 0}, {"X"}); // no Strings at all: nothing to do
    }

    void loadRangeCopiesTheRange()
    {
        TStringList doc{"a", "b", "c"};
        FrameProbe engine;
        engine.setStrings(&doc);
        QCOMPARE(engine.loaded({1, 2}), (QStringList{"b", "c"}));
        // An empty range loads no lines.
        QCOMPARE(engine.loaded({2, 1}), QStringList());
    }

    // A fresh engine holds no document and no log callback; setLogProc stores the callable that
    // LogProc then returns, which the test shows by calling it and catching the text.
    void propertiesStartEmpty()
    {
        TTTSEngine engine;
        QCOMPARE(engine.Strings(), nullptr);
        QVERIFY(!engine.LogProc());
        QString logged;
        engine.setLogProc([&](const QString &t) { logged = t; });
        engine.LogProc()("hello");
        QCOMPARE(logged, QString("hello"));
    }

    // FindInstance gives the 1-based start of the instance-th occurrence, or 0 when there are
    // fewer; in a,b,c the commas start at 2 and 4, so instance 3 gives 0.
    void findInstance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("position");
        QTest::newRow("first") << "a,b,c"
                               << "," << 1 << true << 2;
        QTest::newRow("second") << "a,b,c"
                                << "," << 2 << true << 4;
        QTest::newRow("beyond the occurrences") << "a,b,c"
                                                << "," << 3 << true << 0;
        // Occurrences may overlap: in aaa the second aa starts at 2.
        QTest::newRow("overlapping") << "aaa"
                                     << "aa" << 2 << true << 2;
        QTest::newRow("case folded") << "xAbx"
                                     << "aB" << 1 << false << 2;
        QTest::newRow("case kept") << "xAbx"
                                   << "aB" << 1 << true << 0;
        // Without match case only ASCII letters fold, so the accented small e does not match its
        // capital.
        QTest::newRow("only ASCII folds") << "\u00e9"
                                          << "\u00c9" << 1 << false << 0;
        // An empty symbol occurs at each of the L + 1 positions of a text of length L: in ab at 1,
        // 2 and 3, so instance 4 gives 0.
        QTest::newRow("empty symbol matches everywhere") << "ab"
                                                         << "" << 3 << true << 3;
        QTest::newRow("empty symbol past L+1") << "ab"
                                               << "" << 4 << true << 0;
        QTest::newRow("symbol longer than text") << "ab"
                                                 << "abc" << 1 << true << 0;
        QTest::newRow("symbol is the text") << "abc"
                                            << "abc" << 1 << true << 1;
    }
    void findInstance()
    {
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        QFETCH(int, instance);
        QFETCH(bool, matchCase);
        QFETCH(int, position);
        QCOMPARE(TTTSEngine::FindInstance(text, symbol, instance, matchCase), position);
    }

    // Each helper removes every copy of the char at its own end only; a text of nothing else
    // becomes empty.
    void stripChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("trailing");
        QTest::newRow("both ends") << "--a-b--"
                                   << "a-b--"
                                   << "--a-b";
        QTest::newRow("only the char") << "---"
                                       << ""
                                       << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("none") << "a-"
                              << "a-"
                              << "a";
    }
    void stripChars()
    {
        QFETCH(QString, text);
        QFETCH(QString, leading);
        QFETCH(QString, trailing);
        QCOMPARE(TTTSEngine::StripLeadingChar(text, '-'), leading);
        QCOMPARE(TTTSEngine::StripTrailingChar(text, '-'), trailing);
    }

    // Operations on large ranges work in slices on several threads: every line must come out
    // changed as alone, in its place, with the lines outside the range untouched.
    void largeRangesAreSlicedInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("uppercase (per-line rule)") << "uppercase";
        QTest::newRow("number (counter from the position)") << "number";
        QTest::newRow("parse (one list per slice, joined)") << "parse";
    }
    // Builds 60000 lines of the form line i,x and works on 100..59899, leaving 100 lines untouched
    // at each end; the expected list applies each operation's rule to every line alone.
    void largeRangesAreSlicedInOrder()
    {
        QFETCH(QString, operation);
        const int count = 60000;
        TStringList document;
        for (int i = 0; i < count; ++i)
            document.append(QStringLiteral("line %1,x").arg(i));
        const TRange range{100, count - 101};
        TTTSEngine engine;
        engine.setStrings(&document);
        // For number the counter is 7 on line First and goes down by 3 per line (7:, 4:, 1:, -2:),
        // so a line's number depends on its place in the whole range; for parse each line splits
        // at the comma into two, so the results of the slices must be joined in order.
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const QString line = QStringLiteral("line %1,x").arg(i);
            if (i < range.First || i > range.Last)
                expected << line;
            else if (operation == "uppercase")
                expected << QStringLiteral("LINE %1,X").arg(i);
            else if (operation == "number")
                expected << QStringLiteral("%1:").arg(7 - 3 * (i - range.First)) + line;
            else
                expected << QStringLiteral("line %1").arg(i) << "x";
        }
        if (operation == "uppercase")
            engine.TTSUpperCase(range);
        else if (operation == "number")
            engine.TTSNumber(range, 7, 3, true, 0, "", ":", 10, 0);
        else
            engine.TTSParse(range, ",", true, 0);
        QCOMPARE(QStringList(document), expected);
    }

    // HasFlags holds when every bit of the second value is set in the first, so a mask of 0 always
    // holds, while 0b1001 lacks bit 1 of 0b0011; the enum values are pinned as numbers.
    void smallHelpers()
    {
        QVERIFY(TTTSEngine::HasFlags(0b1011, 0b0011));
        QVERIFY(!TTTSEngine::HasFlags(0b1001, 0b0011));
        QVERIFY(TTTSEngine::HasFlags(0, 0));
        QCOMPARE(int(lfContains), 0);
        QCOMPARE(int(lfEndsWith), 2);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
