// The operations that cut their range into slices on several threads give, slice for slice,
// what one thread gives: each runs on a few hundred lines with the split forced to 2, 3 and 4
// slices and is compared with the same operation on one slice.
#include "../engineops.h"

#include "support/collation.h"
#include "support/parallel.h"

namespace {

// Deterministic lines with what the operations look for: words, commas, spaces at both ends,
// mixed case, repeats (also repeats that differ only in case) and, unless aAscii, tabs and text
// outside printable ASCII, which sorting hands to the collator instead of the rank table.
QStringList sampleLines(bool aAscii, int aCount = 300)
{
    static const char16_t *const words[] = {u"apple", u"Apple", u"pear", u"PEAR", u"fig",
                                            u"a,b",   u"x=1",   u"zeta", u"Zeta", u"kiwi"};
    static const char16_t *const foreign[] = {u"\u00e9clair", u"stra\u00dfe", u"\u03b1\u03b2",
                                              u"\u00c9CLAIR", u"na\u00efve"};
    QStringList result;
    TFixedRandom random(12345);
    auto next = [&random](quint32 aBound) { return random.below(aBound); };
    for (int i = 0; i < aCount; ++i) {
        if (i > 0 && next(5) == 0) { // an earlier line again
            result.append(result.at(qsizetype(next(quint32(i)))));
            continue;
        }
        QString line;
        line.append(QString(qsizetype(next(3)), u' '));
        const int parts = int(next(4));
        for (int p = 0; p <= parts; ++p) {
            if (p > 0)
                line.append(next(2) ? u',' : aAscii ? u' ' : u'\t');
            if (!aAscii && next(4) == 0)
                line.append(QStringView(foreign[next(5)]));
            else
                line.append(QStringView(words[next(10)]));
        }
        line.append(QString(qsizetype(next(3)), u' '));
        result.append(line);
    }
    return result;
}

// Runs op on lines 3 .. count - 4 of aInput (so that a slice's place in the range, not in the
// document, counts), split as the override says.
QStringList runSplit(const EngineOp &aOp, const QStringList &aInput, qsizetype aSlices)
{
    const TParallelOverride split(aSlices, 0);
    TStringList doc(aInput);
    TTTSEngine engine;
    engine.setStrings(&doc);
    aOp(engine, TRange{3, qint32(aInput.size()) - 4});
    return doc.Strings();
}

} // namespace

class TestThreaded : public QObject
{
    Q_OBJECT

private slots:
    void slicedEqualsWhole_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<bool>("ascii");
        auto row = [](const char *aName, EngineOp aOp) {
            for (bool ascii : {true, false})
                QTest::addRow("%s, %s", aName, ascii ? "ASCII" : "not ASCII") << aOp << ascii;
        };
        row("prefix", [](TTTSEngine &e, TRange r) { e.TTSPrefix(r, "> "); });
        row("trim", [](TTTSEngine &e, TRange r) { e.TTSTrim(r, {}); });
        row("rshave", [](TTTSEngine &e, TRange r) { e.TTSRShave(r, 3); });
        row("delete from line start",
            [](TTTSEngine &e, TRange r) { e.TTSDeleteFOL(r, ",", 1, false); });
        row("toggle case", [](TTTSEngine &e, TRange r) { e.TTSToggleCase(r); });
        row("mixed case", [](TTTSEngine &e, TRange r) { e.TTSMixedCase(r); });
        row("single char", [](TTTSEngine &e, TRange r) { e.TTSSingleChar(r, u' '); });
        row("fixed tab", [](TTTSEngine &e, TRange r) { e.TTSFixedTab(r, 4); });
        row("replace", [](TTTSEngine &e, TRange r) { e.TTSReplace(r, "pe", "[PE]", false); });
        for (int action = 0; action < 4; ++action)
            row(qPrintable(QStringLiteral("parse, action %1").arg(action)),
                [action](TTTSEngine &e, TRange r) { e.TTSParse(r, ",", false, action); });
        row("number in front",
            [](TTTSEngine &e, TRange r) { e.TTSNumber(r, 5, 3, false, 0, "#", ": ", 10, 4); });
        row("number behind, counting down",
            [](TTTSEngine &e, TRange r) { e.TTSNumber(r, 7, 2, true, 1, "[", "]", 16, 0); });
        row("delete by expression",
            [](TTTSEngine &e, TRange r) { e.TTSDeleteLinesByRegEx(r, false, "^\\s*[aA]", false); });
        row("keep by expression, blanks kept",
            [](TTTSEngine &e, TRange r) { e.TTSDeleteLinesByRegEx(r, true, "e,|\\t", true); });
        row("replace by expression", [](TTTSEngine &e, TRange r) {
            e.TTSReplaceRegEx(r, "(\\w)(\\w*)|\\s*", "\\2\\1.", false);
        });
        for (bool matchCase : {true, false}) {
            const char *mc = matchCase ? "match case" : "ignore case";
            row(qPrintable(QStringLiteral("no dupes, %1").arg(mc)),
                [=](TTTSEngine &e, TRange r) { e.TTSNoDupes(r, matchCase); });
            row(qPrintable(QStringLiteral("keep unique, %1").arg(mc)),
                [=](TTTSEngine &e, TRange r) { e.TTSKeepUnique(r, matchCase); });
            row(qPrintable(QStringLiteral("keep multiples, %1").arg(mc)),
                [=](TTTSEngine &e, TRange r) { e.TTSKeepMultiples(r, matchCase); });
            row(qPrintable(QStringLiteral("keep all multiples, %1").arg(mc)),
                [=](TTTSEngine &e, TRange r) { e.TTSKeepAllMultiples(r, matchCase); });
        }
        row("sort", [](TTTSEngine &e, TRange r) { e.TTSSort(r); });
        row("batch replace", [](TTTSEngine &e, TRange r) {
            e.TTSBatchReplace(r, {"apple=APPLE", "x=y", "pear=apple"}, 0, false, true);
        });
    }
    void slicedEqualsWhole()
    {
        QFETCH(EngineOp, op);
        QFETCH(bool, ascii);
        const QStringList input = sampleLines(ascii);
        const QStringList whole = runSplit(op, input, 1);
        QVERIFY(whole != input); // the operation has work to do on this input
        for (qsizetype slices : {2, 3, 4}) {
            const QStringList sliced = runSplit(op, input, slices);
            QVERIFY2(sliced == whole, qPrintable(QStringLiteral("%1 slices").arg(slices)));
        }
    }

    // Every slice's text ends up in the sorted lines in collation order, ties in their order.
    void sortedSlicesAreInOrder_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::newRow("ASCII") << true;
        QTest::newRow("not ASCII") << false;
    }
    void sortedSlicesAreInOrder()
    {
        QFETCH(bool, ascii);
        const QStringList input = sampleLines(ascii, 500);
        QStringList expected = input;
        std::stable_sort(
            expected.begin() + 3, expected.end() - 3,
            [](const QString &a, const QString &b) { return DefaultCompare(a, b) < 0; });
        for (qsizetype slices : {1, 2, 3, 4}) {
            const QStringList sorted =
                runSplit([](TTTSEngine &e, TRange r) { e.TTSSort(r); }, input, slices);
            QVERIFY2(sorted == expected, qPrintable(QStringLiteral("%1 slices").arg(slices)));
        }
    }
};

QTEST_APPLESS_MAIN(TestThreaded)
#include "tst_threaded.moc"
