// Prefix, suffix, trims, shaves and deleting to the front or end of the line.
#include "../engineops.h"

class TestLineEdits : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        // The rows below give, in order, the operation to run, the lines it starts from and the
        // lines it must leave.
        addEngineColumns();
        // Each factory captures its argument by value, so every row's operation keeps its own text
        // or count after the factory returns.
        auto prefix = [](QString t) {
            return EngineOp([t](TTTSEngine &e, TRange r) { e.TTSPrefix(r, t); });
        };
        auto suffix = [](QString t) {
            return EngineOp([t](TTTSEngine &e, TRange r) { e.TTSSuffix(r, t); });
        };
        // All three trims take " ", yet the rows expect trim to remove tabs and control characters
        // too, while ltrim and rtrim remove spaces only and leave a tab in place.
        const EngineOp trim = [](TTTSEngine &e, TRange r) { e.TTSTrim(r, " "); };
        const EngineOp ltrim = [](TTTSEngine &e, TRange r) { e.TTSLTrim(r, " "); };
        const EngineOp rtrim = [](TTTSEngine &e, TRange r) { e.TTSRTrim(r, " "); };
        auto lshave = [](int n) {
            return EngineOp([n](TTTSEngine &e, TRange r) { e.TTSLShave(r, n); });
        };
        auto rshave = [](int n) {
            return EngineOp([n](TTTSEngine &e, TRange r) { e.TTSRShave(r, n); });
        };
        // The delimiter, the instance and the match-case flag are captured by value; the rows
        // trace the instance as counted from the front for both ends, with overlapping matches
        // counted.
        auto fol = [](QString d, int i, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDeleteFOL(r, d, i, mc); });
        };
        auto eol = [](QString d, int i, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDeleteEOL(r, d, i, mc); });
        };
        // An empty line still gets the prefix, so "" becomes "> ".
        QTest::newRow("prefix") << prefix("> ") << QStringList{"a", ""} << QStringList{"> a", "> "};
        QTest::newRow("prefix empty") << prefix("") << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("suffix") << suffix(";") << QStringList{"a", ""} << QStringList{"a;", ";"};
        QTest::newRow("trim tabs and controls")
            << trim << QStringList{"\t a b \t", " \u0001x\u001f", "   ", ""}
            << QStringList{"a b", "x", "", ""};
        // U+00A0 is above U+0020 and is kept on both sides.
        QTest::newRow("trim keeps U+00A0")
            << trim << QStringList{"\u00a0x\u00a0"} << QStringList{"\u00a0x\u00a0"};
        QTest::newRow("ltrim blanks only")
            << ltrim << QStringList{"\t a", "  b ", "   "} << QStringList{"\t a", "b ", ""};
        QTest::newRow("rtrim blanks only")
            << rtrim << QStringList{"a \t", " b  ", "  "} << QStringList{"a \t", " b", ""};
        // Shaving more characters than a line holds leaves it empty rather than failing, so "a"
        // and "" both end as "".
        QTest::newRow("lshave 1") << lshave(1) << QStringList{"a", "", "abc"}
                                  << QStringList{"", "", "bc"};
        QTest::newRow("lshave 3") << lshave(3) << QStringList{"abcdef", "ab"}
                                  << QStringList{"def", ""};
        // A count of zero or below leaves the line as it was.
        QTest::newRow("lshave 0 and negative")
            << lshave(-2) << QStringList{"abc"} << QStringList{"abc"};
        QTest::newRow("rshave 3") << rshave(3) << QStringList{"abcdef", "ab"}
                                  << QStringList{"abc", ""};
        QTest::newRow("rshave 0") << rshave(0) << QStringList{"abc"} << QStringList{"abc"};
        // "a,b,c,d" has commas at 1, 3 and 5; the second is at 3, so the front up to and including
        // it goes, leaving "c,d".
        QTest::newRow("del fol instance 2")
            << fol(",", 2, true) << QStringList{"a,b,c,d"} << QStringList{"c,d"};
        // The same second comma at 3 starts the cut toward the end, leaving "a,b".
        QTest::newRow("del eol instance 2")
            << eol(",", 2, true) << QStringList{"a,b,c,d"} << QStringList{"a,b"};
        // Only two commas exist, so asking for the third changes nothing.
        QTest::newRow("del fol beyond the occurrences")
            << fol(",", 3, true) << QStringList{"a,b,c"} << QStringList{"a,b,c"};
        // With match case off, "x" matches "X", so "aX" goes and "b" is left.
        QTest::newRow("del fol ascii folding")
            << fol("x", 1, false) << QStringList{"aXb"} << QStringList{"b"};
        QTest::newRow("del fol match case")
            << fol("x", 1, true) << QStringList{"aXb"} << QStringList{"aXb"};
        // Folding covers ASCII only: é does not match É, so the line stays.
        QTest::newRow("del fol accents do not fold")
            << fol("\u00e9", 1, false) << QStringList{"a\u00c9b"} << QStringList{"a\u00c9b"};
        // The whole two-character delimiter is removed along with what comes before it.
        QTest::newRow("del fol long delimiter")
            << fol("--", 1, true) << QStringList{"a--b--c"} << QStringList{"b--c"};
        // An empty delimiter matches at each position: the third match in "abcd" is at 2, so "ab"
        // goes; "a" has too few positions and stays.
        QTest::newRow("del fol empty delimiter")
            << fol("", 3, true) << QStringList{"abcd", "a"} << QStringList{"cd", "a"};
        QTest::newRow("del eol empty delimiter")
            << eol("", 3, true) << QStringList{"abcd", "a"} << QStringList{"ab", "a"};
        // "aa" matches "xaaa" at 1 and at 2, overlapping; the second match is at 2, so everything
        // from 2 on goes, leaving "xa".
        QTest::newRow("del eol overlapping")
            << eol("aa", 2, true) << QStringList{"xaaa"} << QStringList{"xa"};
    }
    void rules() { checkEngineRow(); }
};

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestLineEdits)
#include "tst_lineedits.moc"
