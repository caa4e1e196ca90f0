// The duplicate filters (equality by the locale collation) and replace.
#include "../engineops.h"

class TestDuplicates : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // which picks one of the four filters; mc set to true makes equality case-sensitive.
        auto op = [](int which, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) {
                switch (which) {
                case 0: e.TTSNoDupes(r, mc); break;
                case 1: e.TTSKeepUnique(r, mc); break;
                case 2: e.TTSKeepMultiples(r, mc); break;
                default: e.TTSKeepAllMultiples(r, mc); break;
                }
            });
        };
        auto replace = [](QString s, QString r, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange range) { e.TTSReplace(range, s, r, mc); });
        };
        const QStringList bab{"b", "a", "b", "c", "a"};
        // On b,a,b,c,a: no dupes keeps the first of each text, keep unique keeps only texts seen
        // once, keep multiples drops unique texts and the last copy of each repeat, and keep all
        // multiples keeps every copy of a repeat.
        QTest::newRow("no dupes") << op(0, true) << bab << lines("b|a|c");
        QTest::newRow("keep unique") << op(1, true) << bab << lines("c");
        QTest::newRow("keep multiples") << op(2, true) << bab << lines("b|a");
        QTest::newRow("keep multiples xxxy") << op(2, true) << lines("x|x|x|y") << lines("x|x");
        // Ignoring case the copies differ, which shows which one went: the last of each group.
        QTest::newRow("keep multiples drops the last copy")
            << op(2, false) << lines("Apple|x|apple|APPLE|X") << lines("Apple|x|apple");
        QTest::newRow("keep all multiples") << op(3, true) << bab << lines("b|a|b|a");
        QTest::newRow("case counts") << op(0, true) << lines("Apple|apple") << lines("Apple|apple");
        QTest::newRow("case ignored keeps the first") << op(0, false) << lines("Apple|apple|APPLE")
                                                      << lines("Apple");
        QTest::newRow("no repeats: unique keeps all") << op(1, true) << lines("a|b") << lines("a|b");
        QTest::newRow("no repeats: multiples remove all") << op(2, true) << lines("a|b") << QStringList{};
        QTest::newRow("accents differ") << op(0, false) << lines("e|\u00e9|E") << lines("e|\u00e9");
        // Replacement runs left to right without overlaps: aaaa gives bb, aaa gives ba.
        QTest::newRow("replace aa in aaaa") << replace("aa", "b", true) << lines("aaaa|aaa") << lines("bb|ba");
        QTest::newRow("replace ignoring case") << replace("cat", "dog", false) << lines("Cat CAT cat")
                                               << lines("dog dog dog");
        QTest::newRow("replace ignoring case, non-ASCII") << replace("\u00e9t\u00e9", "x", false)
                                                         << lines("\u00c9T\u00c9!") << lines("x!");
        QTest::newRow("replace with case") << replace("cat", "dog", true) << lines("Cat cat")
                                           << lines("Cat dog");
        // An empty search text changes nothing.
        QTest::newRow("replace empty search") << replace("", "x", true) << lines("abc") << lines("abc");
        QTest::newRow("replace by nothing") << replace("b", "", true) << lines("abcb") << lines("ac");
        // Inserted text is not searched again, so each a is replaced once and aa becomes aaaa.
        QTest::newRow("replacement not searched again") << replace("a", "aa", true) << lines("aa")
                                                        << lines("aaaa");
    }
    void rules() { checkEngineRow(); }
};

QTEST_APPLESS_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
