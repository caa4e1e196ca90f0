// Merge in its six ways, and piggyback front and back.
#include "../engineops.h"

class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // TYPE is passed as a quint8, so the rows can reach the unknown type 6 through an int.
        auto merge = [](QString text, int type, int skip) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSMerge(r, text, quint8(type), skip); });
        };
        auto back = [](QStringList m) { return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSPiggyBack(r, m); }); };
        auto front = [](QStringList m) { return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSPiggyFront(r, m); }); };
        const QStringList abcd{"A", "B", "C", "D"};
        // CR LF after each of three lines, the last included, gives exactly three merge lines with
        // no empty fourth.
        const QString m123 = "1\r\n2\r\n3\r\n";
        // Type 0 puts one merge line after each document line until either runs out; nothing
        // follows the last line D here.
        QTest::newRow("alternating, skip 0") << merge(m123, 0, 0) << abcd << lines("A|1|B|2|C|3|D");
        // With skip 1 a merge line follows every second line: 1 after B, 2 after D, and the
        // leftover 3 is added at the end.
        QTest::newRow("alternating, skip 1") << merge(m123, 0, 1) << abcd << lines("A|B|1|C|D|2|3");
        // A negative skip acts as 0, giving the same result as the skip 0 row.
        QTest::newRow("alternating, negative skip is 0") << merge(m123, 0, -4) << abcd << lines("A|1|B|2|C|3|D");
        // With one merge line, only A is followed by one; the rest of the document is unchanged.
        QTest::newRow("alternating, merge runs out") << merge("1", 0, 0) << abcd << lines("A|1|B|C|D");
        // Type 1 puts the whole merge text after each line except the last, D.
        QTest::newRow("iterative, skip 0") << merge(m123, 1, 0) << abcd
                                           << lines("A|1|2|3|B|1|2|3|C|1|2|3|D");
        // With skip 1 the block follows only B; D is the last line and gets none.
        QTest::newRow("iterative, skip 1") << merge(m123, 1, 1) << abcd << lines("A|B|1|2|3|C|D");
        // Type 2 fills blank lines in turn: "" takes 1, " " takes 2, and the leftover 3 is added
        // at the end.
        QTest::newRow("alternate in blanks") << merge(m123, 2, 0) << QStringList{"A", "", "B", " ", "C"}
                                             << lines("A|1|B|2|C|3");
        // A tab line counts as blank; with skip 1, every second blank is filled: "\t" takes 1 and
        // the last "" takes 2.
        QTest::newRow("alternate in blanks, skip 1") << merge("1\n2", 2, 1) << QStringList{"", "\t", "", ""}
                                                     << QStringList{"", "1", "", "2"};
        // Type 3 replaces each blank line with the whole merge text; an empty merge text leaves
        // nothing in its place.
        QTest::newRow("iterate in blanks") << merge("1\n2", 3, 0) << QStringList{"A", "", "B"} << lines("A|1|2|B");
        QTest::newRow("iterate in blanks, empty merge") << merge("", 3, 0) << QStringList{"A", "", "B"} << lines("A|B");
        // Overlay writes merge line i over line i; the empty first merge line leaves A, and "X"
        // replaces B.
        QTest::newRow("overlay") << merge("\nX", 4, 0) << QStringList{"A", "B", "C"} << lines("A|X|C");
        // A merge text longer than the document adds its extra lines at the end.
        QTest::newRow("overlay grows the range") << merge("\nX", 4, 0) << QStringList{"A"} << lines("A|X");
        // Underlay writes merge line i only where line i is blank: A and C stay, "" takes 2, and 4
        // goes past the end.
        QTest::newRow("underlay") << merge("1\n2\n3\n4", 5, 0) << QStringList{"A", "", "C"} << lines("A|2|C|4");
        // Whitespace-only lines take the empty merge text's nothing and become "".
        QTest::newRow("underlay of spaces by nothing") << merge("", 5, 0) << QStringList{"A", "  ", "\t"}
                                                       << QStringList{"A", "", ""};
        // An unknown type leaves the document as it was.
        QTest::newRow("unknown type") << merge(m123, 6, 0) << abcd << abcd;
        QTest::newRow("empty merge text, alternating") << merge("", 0, 0) << abcd << abcd;
        // The merge text is read as the text source is: a NUL is a character, and a CR ends a
        // line only in a text without LF or before an LF in a CR LF text.
        const QChar nul(0);
        // The NUL stays inside the first merge line instead of ending it.
        QTest::newRow("NUL in the merge text is a character")
            << merge(QString("1") + nul + "x\n2", 0, 0) << QStringList{"A", "B"}
            << QStringList{"A", QString("1") + nul + "x", "B", "2"};
        QTest::newRow("lone CR in an LF merge text is a character")
            << merge("1\r1\n2\n", 0, 0) << QStringList{"A", "B"} << lines("A|1\r1|B|2");
        QTest::newRow("lone CR in a CR LF merge text is a character")
            << merge("1\r1\r\n2\r\n", 0, 0) << QStringList{"A", "B"} << lines("A|1\r1|B|2");
        QTest::newRow("CR ends lines of a merge text without LF")
            << merge("1\r2\r", 0, 0) << QStringList{"A", "B"} << lines("A|1|B|2");
        // Piggyback appends merge line i to line i, and piggyfront puts it in front; D has no
        // partner and stays.
        QTest::newRow("piggyback") << back({"1", "2", "3"}) << abcd << lines("A1|B2|C3|D");
        QTest::newRow("piggyfront") << front({"1", "2", "3"}) << abcd << lines("1A|2B|3C|D");
        // Merge lines beyond the document's end become new lines of their own.
        QTest::newRow("piggyback, more merge lines") << back({"1", "2", "3"}) << QStringList{"A"} << lines("A1|2|3");
        QTest::newRow("piggyback, nothing to add") << back({}) << abcd << abcd;
    }
    void rules() { checkEngineRow(); }

    void mergeOnAnEmptyDocumentDoesNothing()
    {
        TStringList doc;
        TTTSEngine engine;
        engine.setStrings(&doc);
        // The range {0, 0} names no line of an empty document, yet neither merge nor piggyback
        // fails or adds lines.
        engine.TTSMerge({0, 0}, "1\n2", 0, 0);
        engine.TTSPiggyBack({0, 0}, {"1"});
        QVERIFY(doc.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestMerge)
#include "tst_merge.moc"
