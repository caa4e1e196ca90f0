// The token operations and what copy and cut send to the clipboard.
#include "../engineops.h"

// Tokens are found by splitting each line on a delimiter and counted from 0; the rows below pin
// down which token each operation reads, removes or inserts, and what copy and cut send to the
// clipboard.
class TestTokens : public QObject
{
    Q_OBJECT

private slots:
    // Each factory captures its arguments by value, so the EngineOp outlives this function;
    // checkEngineRow then runs it over every line of the row's input.
    void rules_data()
    {
        addEngineColumns();
        auto isolate = [](int n, QString d, bool mc = true) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSIsolateToken(r, {}, n, d, mc); });
        };
        auto del = [](int n, QString d, bool mc = true) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDeleteToken(r, {}, n, d, mc); });
        };
        auto insert = [](QStringList t, int n, QString d) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSInsertToken(r, {}, t, n, d, true); });
        };
        // Two lines with three tokens and one token, so "d" answers index 0 but no higher index.
        const QStringList lines2{"a,b,c", "d"};
        // Token 1 of "a,b,c" is "b"; "d" has no token 1, so that line becomes empty.
        QTest::newRow("isolate 1") << isolate(1, ",") << lines2 << QStringList{"b", ""};
        QTest::newRow("isolate 0") << isolate(0, ",") << lines2 << QStringList{"a", "d"};
        QTest::newRow("isolate negative") << isolate(-1, ",") << lines2 << QStringList{"", ""};
        QTest::newRow("delete 1") << del(1, ",") << lines2 << QStringList{"a,c", "d"};
        // Deleting the only token of "d" leaves an empty line.
        QTest::newRow("delete 0") << del(0, ",") << lines2 << QStringList{"b,c", ""};
        // With case ignored, "X" in the line counts as the delimiter "x"; after token 0 goes, the
        // remaining delimiter is written as the given "x", which gives "bxc".
        QTest::newRow("delete rewrites folded delimiters") << del(0, "x", false) << QStringList{"aXbXc"}
                                                           << QStringList{"bxc"};
        QTest::newRow("delete, overlapping delimiter") << del(5, "--") << QStringList{"a---b"}
                                                       << QStringList{"a----b"};
        // Line i receives token i of the list: "X" lands at index 1 of "a,b,c", while "d" has one
        // token, so index 1 equals its count and "Y" is not appended.
        QTest::newRow("insert 1") << insert({"X", "Y"}, 1, ",") << lines2 << QStringList{"a,X,b,c", "d"};
        QTest::newRow("insert at the count does not append") << insert({"X"}, 2, ",") << QStringList{"a,b"}
                                                              << QStringList{"a,b"};
        // A token with no line left ("Z") is unused; a line with no token left stays as it is, as
        // the next row shows.
        QTest::newRow("insert, more tokens than lines") << insert({"X", "Y", "Z"}, 0, ",")
                                                        << QStringList{"a", "b"} << QStringList{"X,a", "Y,b"};
        QTest::newRow("insert, fewer tokens than lines") << insert({"X"}, 0, ";") << QStringList{"a", "b"}
                                                         << QStringList{"X;a", "b"};
    }
    void rules() { checkEngineRow(); }

    void copyAndCutFillTheClipboard_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("clipboard");
        const QStringList doc{"a,b,c", "d"};
        // The clipboard gets each line's token followed by a newline; "d" has no token 2 and adds
        // nothing, not even an empty line.
        QTest::newRow("cut 2") << doc << true << 2 << QStringList{"a,b", "d"} << "c\n";
        QTest::newRow("copy 0") << doc << false << 0 << QStringList{"a,b,c", "d"} << "a\nd\n";
        QTest::newRow("copy beyond every line")
            << doc << false << 7 << QStringList{"a,b,c", "d"} << "";
        // No lines, no tokens: the clipboard gets the empty text, not what it held.
        QTest::newRow("copy from an empty document")
            << QStringList() << false << 0 << QStringList() << "";
        QTest::newRow("cut from an empty document")
            << QStringList() << true << 1 << QStringList() << "";
    }
    void copyAndCutFillTheClipboard()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, cut);
        QFETCH(int, number);
        QFETCH(QStringList, after);
        QFETCH(QString, clipboard);
        TStringList doc(before);
        TTTSEngine engine;
        engine.setStrings(&doc);
        // The sentinel differs from every expected text, so a row expecting "" proves that the
        // callback ran with empty text.
        QString received = "<nothing>";
        engine.setClipboardProc([&](const QString &t) { received = t; });
        // The range {0, 1} is used even for an empty document, and those rows expect no error.
        if (cut)
            engine.TTSCutToken({0, 1}, doc.Strings(), number, ",", true);
        else
            engine.TTSCopyToken({0, 1}, doc.Strings(), number, ",", true);
        QCOMPARE(QStringList(doc), after);
        QCOMPARE(received, clipboard);
    }

    void copyOnABadRangeLeavesTheClipboard()
    {
        TStringList doc{"a"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        bool called = false;
        engine.setClipboardProc([&](const QString &) { called = true; });
        QCOMPARE(errorOf([&] {
                     engine.TTSCopyToken({0, 4}, doc.Strings(), 0, ",", true);
                 }),
                 QString("List index out of bounds (1)"));
        QVERIFY(!called);
    }
};

QTEST_APPLESS_MAIN(TestTokens)
#include "tst_tokens.moc"
