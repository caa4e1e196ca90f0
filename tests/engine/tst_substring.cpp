// Substring tasks on a column block.
#include "../engineops.h"

class TestSubstring : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // The source is captured by copy, and the lambda is mutable because the engine takes the
        // source as a modifiable argument, as the copy test shows; each operation works on its own
        // copy.
        auto task = [](int type, int s, int e, QStringList source = {}) {
            return EngineOp([=](TTTSEngine &eng, TRange r) mutable {
                eng.TTSSubString(r, type, TRange{s, e}, source);
            });
        };
        // Positions are 1-based and inclusive, so 3..5 of 'abcdefg' is 'cde'. A line too short for
        // them becomes empty.
        QTest::newRow("isolate 3..5") << task(sstIsolate, 3, 5) << QStringList{"abcdefg", "ab"}
                                      << QStringList{"cde", ""};
        QTest::newRow("cut 3..5") << task(sstCut, 3, 5) << QStringList{"abcdefg"} << QStringList{"abfg"};
        // The end position is ignored here and everything from position 3 on is removed; cut to
        // beginning removes positions 1 to 3.
        QTest::newRow("cut to end") << task(sstCutToEnd, 3, 99) << QStringList{"abcdefg"} << QStringList{"ab"};
        QTest::newRow("cut to beginning") << task(sstCutToBeginning, 3, 0) << QStringList{"abcdefg"}
                                          << QStringList{"defg"};
        // Each line of the range takes the source line of the same index in place of positions
        // 2..3. Lines without a source line are left as they are.
        QTest::newRow("paste over") << task(sstPaste, 2, 3, {"1", "2"}) << QStringList{"abcd", "wxyz"}
                                    << QStringList{"a1d", "w2z"};
        QTest::newRow("paste, one source line") << task(sstPaste, 2, 3, {"1"}) << QStringList{"abcd", "wxyz", "k"}
                                                << QStringList{"a1d", "wxyz", "k"};
        QTest::newRow("paste, empty source") << task(sstPaste, 1, 1) << QStringList{"ab"} << QStringList{"ab"};
        // With end 2 before start 4, the line keeps 'abc' before position 4 and 'cdef' after
        // position 2, so 'c' appears twice.
        QTest::newRow("cut with end before start repeats") << task(sstCut, 4, 2) << QStringList{"abcdef"}
                                                           << QStringList{"abccdef"};
        QTest::newRow("isolate with end before start") << task(sstIsolate, 4, 2) << QStringList{"abcdef"}
                                                       << QStringList{""};
        // A start of 0 is moved to 1 while the length of three from 0..2 is kept, giving 'abc'.
        QTest::newRow("start of 0 counts as 1, count kept") << task(sstIsolate, 0, 2) << QStringList{"abcdef"}
                                                << QStringList{"abc"};
        QTest::newRow("past the end") << task(sstIsolate, 9, 12) << QStringList{"abc"} << QStringList{""};
        // An unknown task number leaves the lines alone.
        QTest::newRow("unknown task") << task(9, 1, 2) << QStringList{"abc"} << QStringList{"abc"};
    }
    void rules() { checkEngineRow(); }

    // Copy replaces what the source held, by nothing when the document is empty.
    void copyFillsTheSource_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("copied");
        QTest::newRow("two lines") << QStringList{"abc", "de"} << QStringList{"ab", "de"};
        QTest::newRow("empty document") << QStringList() << QStringList();
    }
    void copyFillsTheSource()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, copied);
        TStringList doc(before);
        TTTSEngine engine;
        engine.setStrings(&doc);
        QStringList source{"old", "lines", "here"};
        engine.TTSSubString({0, 1}, sstCopy, {1, 2}, source);
        QCOMPARE(source, copied);
        QCOMPARE(QStringList(doc), before);
    }

    void pasteWithMoreSourceLinesFails()
    {
        TStringList doc{"top", "abcd", "wxyz"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        QStringList source{"1", "2", "3"};
        // Three source lines for a two-line range raise an error, and the next check shows the
        // document left unchanged.
        QCOMPARE(errorOf([&] { engine.TTSSubString({1, 2}, sstPaste, {2, 3}, source); }),
                 QString("List index out of bounds (2)"));
        QCOMPARE(QStringList(doc), (QStringList{"top", "abcd", "wxyz"}));
    }
};

QTEST_APPLESS_MAIN(TestSubstring)
#include "tst_substring.moc"
