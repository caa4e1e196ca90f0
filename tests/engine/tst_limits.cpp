// Results too large to hold, the time budget of the regular expressions, and what a
// failed operation leaves behind: the document as it was and no work list.
#include "../engineops.h"

#include <climits>

namespace {

// Reads the engine's work list, which only matters while an operation runs.
class ProbeEngine : public TTTSEngine
{
public:
    // Empty and without memory kept for lines: let go of, not just cleared.
    bool WorkListReleased() const { return flst.isEmpty() && flst.capacity() == 0; }
};

// Builds the exact refusal text for a result of aCharacters characters, with the limit taken from
// the engine.
QString manyCharacters(qint64 aCharacters)
{
    return QStringLiteral("The result would have %1 characters; a document holds at most %2.")
        .arg(aCharacters)
        .arg(TTTSEngine::kMaxResultCharacters);
}

// The same text for a result counted in lines, against kMaxResultLines.
QString manyLines(qint64 aLines)
{
    return QStringLiteral("The result would have %1 lines; a document holds at most %2.")
        .arg(aLines)
        .arg(TTTSEngine::kMaxResultLines);
}

// Returns aCount identical copies of aText.
QStringList numbered(int aCount, const QString &aText)
{
    QStringList list;
    list.reserve(aCount);
    for (int i = 0; i < aCount; ++i)
        list.append(aText);
    return list;
}

} // namespace

class TestLimits : public QObject
{
    Q_OBJECT

private slots:
    // Each row fails: with its message, the document unchanged and the work list let go of.
    void refused_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("message");
        // Held as qint64 so expected totals such as big + 1 + big do not overflow int.
        const qint64 big = INT_MAX;
        QTest::newRow("indent") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSIndent(r, INT_MAX);
        }) << QStringList{"a"} << manyCharacters(big + 1);
        // The old blanks are dropped: '   a' becomes INT_MAX blanks and a, and the line of two
        // blanks becomes INT_MAX blanks alone.
        QTest::newRow("fixed indent keeps no old blanks")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSFixedIndent(r, INT_MAX); })
            << QStringList{"   a", "  "} << manyCharacters(big + 1 + big);
        // Unlike the fixed indent, the line of two blanks keeps them, which adds 2 to the total.
        QTest::newRow("fixed tab keeps the blanks of an all-blank line")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSFixedTab(r, INT_MAX); })
            << QStringList{"   a", "  "} << manyCharacters(big + 1 + big + 2);
        // The two characters of ab, the two brackets and INT_MAX minimum digits.
        QTest::newRow("number, minimum digits") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSNumber(r, 1, 1, false, 1, "[", "]", 10, INT_MAX);
        }) << QStringList{"ab"} << manyCharacters(2 + 2 + big);
        // Each of the 2000 lines gets 600000 characters of prefix and keeps its x, and the numbers
        // 0 to 1999 add 6890 digits in all.
        QTest::newRow("number, many lines of long fixtures")
            << EngineOp([](TTTSEngine &e, TRange r) {
                   e.TTSNumber(r, 0, 1, false, 0, QString(600'000, u'<'), "", 10, 1);
               })
            << numbered(2000, "x")
            // Digits of 0 to 1999, at least one each: 1 + 9 + 90 * 2 + 900 * 3 + 1000 * 4.
            << manyCharacters(qint64(2000) * (600'000 + 1) + 6890);
        // All 30001 lines are padded to 40000 characters, the length of the last, so the empty
        // lines alone make the result too large.
        QTest::newRow("justify pads every line to the longest")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSJustify(r, 1, '.'); })
            << numbered(30'000, "") + QStringList{QString(40'000, u'x')}
            << manyCharacters(qint64(30'001) * 40'000);
        // The 10000 merged lines go into each of the 19999 gaps between the 20000 lines.
        QTest::newRow("merge, iterative insert") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSMerge(r, numbered(10'000, "m").join("\n"), 1, 0);
        }) << numbered(20'000, "l") << manyLines(20'000 + qint64(19'999) * 10'000);
        // Of the 40000 blank lines, 20000 give way to the 10000 merged lines each.
        QTest::newRow("merge, iterate in blanks") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSMerge(r, numbered(10'000, "m").join("\n"), 3, 1);
        }) << numbered(40'000, " ") << manyLines(40'000 - 20'000 + qint64(20'000) * 10'000);
        // The 1000 template lines are written out once for each of the 100001 data lines.
        QTest::newRow("expand template, lines") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSExpandTemplate(r, numbered(100'001, "d"), 1);
        }) << numbered(1000, "<:#0>") << manyLines(qint64(100'001) * 1000);
        // 1000 records of one line with 600 placeholders, each filled with 3000 characters
        // where a data line is left: record k fills those naming lines below 1000 - k.
        QStringList placeholders;
        // Record k fills placeholder n from data line k + n while that line exists and otherwise
        // keeps the placeholder text, so the sum adds 3000 or the placeholder's length for each of
        // the 600 placeholders in each of the 1000 records.
        for (int n = 0; n < 600; ++n)
            placeholders.append(QString("<:#%1>").arg(n));
        qint64 expandedSize = 0;
        for (qint64 offset = 0; offset < 1000; ++offset) {
            for (int n = 0; n < 600; ++n)
                expandedSize += offset + n < 1000 ? 3000 : placeholders[n].size();
        }
        QTest::newRow("expand template, characters") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSExpandTemplate(r, numbered(1000, QString(3000, u'd')), 1);
        }) << QStringList{placeholders.join("")} << manyCharacters(expandedSize);
        // 2000 lines of ab, each behind 600000 characters of prefix, joined with 1999 commas.
        QTest::newRow("advanced unparse, prefix on every line")
            << EngineOp([](TTTSEngine &e, TRange r) {
                   e.TTSUnParseEx(r, false, ",", "", QString(600'000, u'('), "");
               })
            << numbered(2000, "ab") << manyCharacters(qint64(2000) * 600'002 + 1999);
        // Every line gets 600000 characters and keeps its own 2.
        QTest::newRow("prefix") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSPrefix(r, QString(600'000, u'>'));
        }) << numbered(2000, "ab")
                                << manyCharacters(qint64(2000) * 600'002);
        QTest::newRow("suffix, only the range counts") << EngineOp([](TTTSEngine &e, TRange) {
            e.TTSSuffix(TRange{1, 1800}, QString(600'000, u'<'));
        }) << numbered(2000, "ab") << manyCharacters(qint64(1800) * 600'002);
        // Two lines times 1000000000 copies.
        QTest::newRow("duplicate")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSDuplicate(r, 1'000'000'000); })
            << QStringList{"a", "b"} << manyLines(2'000'000'000);
    }
    // Runs the row on the whole document and checks the message, the unchanged lines and the
    // released work list.
    void refused()
    {
        QFETCH(EngineOp, op);
        QFETCH(QStringList, input);
        QFETCH(QString, message);
        TStringList doc(input);
        ProbeEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] { op(engine, TRange{0, qint32(doc.size() - 1)}); }), message);
        QVERIFY(QStringList(doc) == input);
        QVERIFY(engine.WorkListReleased());
    }

    // Up to the limits the operations work as always, and nothing is refused on an empty
    // document, where there is nothing to make.
    void allowed_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        // Not refused, although INT_MAX blanks on any line would be too many.
        QTest::newRow("indent on an empty document")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSIndent(r, INT_MAX); }) << QStringList{}
            << QStringList{};
        QTest::newRow("number on an empty document") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSNumber(r, 1, 1, false, 0, "", "", 10, INT_MAX);
        }) << QStringList{} << QStringList{};
        // With location 2 the line stays a, so the INT_MAX minimum digits add nothing and nothing
        // is refused.
        QTest::newRow("number, location that changes nothing")
            << EngineOp([](TTTSEngine &e, TRange r) {
                   e.TTSNumber(r, 1, 1, false, 2, "", "", 10, INT_MAX);
               })
            << QStringList{"a"} << QStringList{"a"};
        // An unknown kind leaves the lines alone, though kind 1 on the same sizes is refused
        // above.
        QTest::newRow("merge of an unknown kind") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSMerge(r, numbered(10'000, "m").join("\n"), 9, 0);
        }) << numbered(20'000, "l") << numbered(20'000, "l");
        // With one blank line and two merged lines, the blank takes 1 and the leftover 2 goes at
        // the end.
        QTest::newRow("merge, alternate in blanks, few blanks")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSMerge(r, "1\n2", 2, 0); })
            << QStringList{"a", " ", "b"} << QStringList{"a", "1", "b", "2"};
        // Four data lines give four records, each starting one data line later; the last has
        // nothing left for <:#1> and keeps it as written.
        QTest::newRow("expand template, data lines left out")
            << EngineOp([](TTTSEngine &e, TRange r) {
                   e.TTSExpandTemplate(r, {"a", "1", "b", "2"}, 1);
               })
            << QStringList{"put <:#0> = <:#1>;"}
            << QStringList{"put a = 1;", "put 1 = b;", "put b = 2;", "put 2 = <:#1>;"};
    }
    void allowed()
    {
        QFETCH(EngineOp, op);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        TStringList doc(input);
        ProbeEngine engine;
        engine.setStrings(&doc);
        // The max keeps the range at 0..0 on an empty document rather than 0..-1.
        op(engine, TRange{0, std::max(qint32(doc.size()) - 1, 0)});
        QVERIFY(QStringList(doc) == expected);
        QVERIFY(engine.WorkListReleased());
    }

    // Other failures inside the frame let go of the work list as well.
    void failureReleasesWorkList_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QString>("message");
        // Sort over 1..9 on three lines fails naming the count, 3.
        QTest::newRow("range past the end") << EngineOp([](TTTSEngine &e, TRange) {
            e.TTSSort(TRange{1, 9});
        }) << "List index out of bounds (3)";
        // Swap on the empty range 2..1 is refused naming index 0.
        QTest::newRow("swap of no lines") << EngineOp([](TTTSEngine &e, TRange) {
            e.TTSSwap(TRange{2, 1});
        }) << "List index out of bounds (0)";
        // Only this row reads the placeholder of the second input line, whose number does not fit
        // an integer.
        QTest::newRow("placeholder number too large")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSExpandTemplate(r, {"d"}, 1); })
            << "'99999999999' is not a valid integer value";
    }
    void failureReleasesWorkList()
    {
        QFETCH(EngineOp, op);
        QFETCH(QString, message);
        const QStringList input{"c", "<:#99999999999>", "a"};
        TStringList doc(input);
        ProbeEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] { op(engine, TRange{0, 2}); }), message);
        QVERIFY(QStringList(doc) == input);
        QVERIFY(engine.WorkListReleased());
    }

    // An expression that backtracks heavily on every line, each line under the library's own
    // limit: the run stops once its budget is spent, with nothing deleted or replaced. The
    // budget is made small here; the default leaves ordinary runs alone.
    void regExBudget_data()
    {
        // 300 lines run as one slice and 40000 as slices on several threads, each once for
        // deletion and once for replacement.
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("replace"); // Replace (Regular Expression), else the deletion
        for (const bool replace : {false, true}) {
            const char *operation = replace ? "replace" : "delete";
            QTest::addRow("%s, one slice", operation) << 300 << replace;
            QTest::addRow("%s, slices on several threads", operation) << 40'000 << replace;
        }
    }
    void regExBudget()
    {
        QFETCH(int, lines);
        QFETCH(bool, replace);
        // Both operations use ^(a+)+$, which never matches eighteen a characters followed by ! and
        // backtracks at length on each such line.
        auto run = [replace](TTTSEngine &aEngine, TRange aRange) {
            if (replace)
                aEngine.TTSReplaceRegEx(aRange, "^(a+)+$", "x", true);
            else
                aEngine.TTSDeleteLinesByRegEx(aRange, false, "^(a+)+$", false);
        };
        const QStringList input = numbered(lines, QString(18, u'a') + "!");
        TStringList doc(input);
        ProbeEngine engine;
        engine.setStrings(&doc);
        // A budget of 0 is spent at once, so the run must stop on some line.
        engine.setRegExBudget(0);
        const QString message = errorOf([&] { run(engine, {0, qint32(doc.size() - 1)}); });
        const QString start =
            "The regular expression takes too long on this text (stopped at line ";
        const QString end = replace ? "); nothing was replaced." : "); nothing was deleted.";
        QVERIFY2(message.startsWith(start) && message.endsWith(end), qPrintable(message));
        // Reads the 1-based document line between the fixed start and the closing parenthesis; it
        // must lie within the document.
        const int line = message.mid(start.size()).section(u')', 0, 0).toInt();
        QVERIFY(line >= 1 && line <= lines);
        QVERIFY(QStringList(doc) == input);
        QVERIFY(engine.WorkListReleased());

        // The same expression within the default budget on a few lines.
        TStringList few(input.mid(0, 3) + QStringList{"aaa", "b"});
        engine.setStrings(&few);
        engine.setRegExBudget(TTTSEngine().RegExBudget());
        run(engine, {0, 4});
        QCOMPARE(QStringList(few), QStringList(input.mid(0, 3) + (replace ? QStringList{"x", "b"}
                                                                          : QStringList{"b"})));
    }
};

QTEST_APPLESS_MAIN(TestLimits)
#include "tst_limits.moc"
