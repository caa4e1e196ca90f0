// Batch replace by a key list.
#include "../engineops.h"

class TestSymbols : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        auto batch = [](QStringList table, bool mc, bool ww) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSBatchReplace(r, table, 0, mc, ww); });
        };
        QTest::newRow("whole word") << batch({"cat=dog"}, true, true) << lines("cat catalog cat")
                                    << lines("dog catalog dog");
        QTest::newRow("not whole word") << batch({"cat=dog"}, true, false) << lines("cat catalog cat")
                                        << lines("dog dogalog dog");
        QTest::newRow("every occurrence") << batch({"xx=Y"}, true, false) << lines("xx.xx.xx.xx") << lines("Y.Y.Y.Y");
        QTest::newRow("case folded") << batch({"cat=dog"}, false, false) << lines("CAT Cat cat") << lines("dog dog dog");
        QTest::newRow("case kept") << batch({"cat=dog"}, true, false) << lines("CAT Cat cat") << lines("CAT Cat dog");
        QTest::newRow("replacement holds the key") << batch({"ab=abab"}, true, false) << lines("ab") << lines("abab");
        QTest::newRow("entries in order") << batch({"a1=b1", "b1=c1"}, true, false) << lines("a1") << lines("c1");
        QTest::newRow("later entry on earlier result") << batch({"b1=c1", "a1=b1"}, true, false) << lines("a1")
                                                       << lines("b1");
        QTest::newRow("one-character key") << batch({"x=y", "=y"}, true, false) << lines("x=") << lines("x=");
        QTest::newRow("no equals deletes") << batch({"tmp"}, true, true) << lines("tmp tmpx tmp") << lines(" tmpx ");
        QTest::newRow("extra fields ignored") << batch({"ab=cd=ef"}, true, false) << lines("ab") << lines("cd");
        QTest::newRow("quotes belong to the key") << batch({"\"a=b\"=x"}, true, false) << lines("\"a=b\" a=b")
                                                  << lines("x a=b");
        QTest::newRow("ASCII word boundary") << batch({"cat=dog"}, true, true) << lines("\u00e9cat") << lines("\u00e9dog");
        QTest::newRow("skipped occurrence, overlapping retry") << batch({"aa=X"}, true, true) << lines("baa aa")
                                                               << lines("baa X");
        QTest::newRow("empty lines are no entries") << batch({"", "ab=c"}, true, false) << lines("ab") << lines("c");
    }
    void rules() { checkEngineRow(); }

    void xmlIsRefused()
    {
        TStringList doc{"a"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] { engine.TTSBatchReplace({0, 0}, {"a=b"}, 1, true, false); }),
                 QString("OpenXMl not provided."));
        QCOMPARE(QStringList(doc), QStringList{"a"});
    }

    void splitOutsideQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("plain") << "a=b" << QStringList{"a", "b"};
        QTest::newRow("trailing") << "a=" << QStringList{"a", ""};
        QTest::newRow("quoted") << "\"a=b\"=c" << QStringList{"\"a=b\"", "c"};
    }
    void splitOutsideQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QStringList result{"stale"};
        TTTSEngine::SplitOutsideQuotes(text, '=', result);
        QCOMPARE(result, fields);
    }
};

QTEST_APPLESS_MAIN(TestSymbols)
#include "tst_symbols.moc"
