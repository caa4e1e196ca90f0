// Parse, unparse, unparse 2 and rotate, and the field splitter.
#include "../engineops.h"

class TestParse : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("discard") << "a,b"
                                 << "," << 0 << true << QStringList{"a", "b"};
        QTest::newRow("keep on top") << "a,b"
                                     << "," << 1 << true << QStringList{"a,", "b"};
        QTest::newRow("move to bottom") << "a,b"
                                        << "," << 2 << true << QStringList{"a", ",b"};
        QTest::newRow("own line") << "a,b"
                                  << "," << 3 << true << QStringList{"a", ",", "b"};
        QTest::newRow("other action discards") << "a,b"
                                               << "," << 7 << true << QStringList{"a", "b"};
        QTest::newRow("trailing delimiter") << "a,b,"
                                            << "," << 0 << true << QStringList{"a", "b", ""};
        QTest::newRow("trailing, move to bottom")
            << "a,b,"
            << "," << 2 << true << QStringList{"a", ",b", ","};
        QTest::newRow("overlapping occurrences") << "a---b"
                                                 << "--" << 0 << true << QStringList{"a", "", "b"};
        QTest::newRow("case sensitive") << "aXb"
                                        << "x" << 0 << true << QStringList{"aXb"};
        QTest::newRow("ascii folding") << "aXb"
                                       << "x" << 1 << false << QStringList{"aX", "b"};
        QTest::newRow("empty delimiter") << "abc"
                                         << "" << 0 << true << QStringList{"", "a", "b", "c"};
        QTest::newRow("empty delimiter, own line")
            << "abc"
            << "" << 3 << true << QStringList{"", "", "a", "", "b", "", "c"};
        QTest::newRow("empty line") << ""
                                    << "," << 0 << true << QStringList{""};
        QTest::newRow("quotes are not special")
            << "\"a,b\",c"
            << "," << 0 << true << QStringList{"\"a", "b\"", "c"};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(int, action);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, fields);
        QStringList result{"stale"};
        TTTSEngine::SplitByDelimiter(line, delimiter, action, matchCase, result);
        QCOMPARE(result, fields);
    }

    void rules_data()
    {
        addEngineColumns();
        auto parse = [](QString d, int a) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSParse(r, d, true, a); });
        };
        auto unparse = [](QString d) {
            return EngineOp([d](TTTSEngine &e, TRange r) { e.TTSUnParse(r, d); });
        };
        auto unparse2 = [](QString d) {
            return EngineOp([d](TTTSEngine &e, TRange r) { e.TTSUnparse2(r, d); });
        };
        auto rotate = [](QString d, int i, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSRotate(r, d, i, mc); });
        };
        QTest::newRow("parse every line") << parse(",", 0) << QStringList{"a,b", "c", "d,"}
                                          << QStringList{"a", "b", "c", "d", ""};
        QTest::newRow("parse matches case")
            << parse("x", 0) << QStringList{"aXb"} << QStringList{"aXb"};
        QTest::newRow("unparse") << unparse(", ") << QStringList{"x", "y", "z"}
                                 << QStringList{"x, y, z"};
        QTest::newRow("unparse one line") << unparse(", ") << QStringList{"x"} << QStringList{"x"};
        QTest::newRow("unparse empty delimiter")
            << unparse("") << QStringList{"a", "", "b"} << QStringList{"ab"};
        QTest::newRow("unparse2 joins runs")
            << unparse2(",") << QStringList{"a,", "b,", "c", "d"} << QStringList{"a,b,c", "d"};
        QTest::newRow("unparse2 last line stays")
            << unparse2(",") << QStringList{"a", "b,"} << QStringList{"a", "b,"};
        QTest::newRow("unparse2 case sensitive")
            << unparse2("X") << QStringList{"ax", "b"} << QStringList{"ax", "b"};
        QTest::newRow("unparse2 empty delimiter")
            << unparse2("") << QStringList{"a", "b", "c"} << QStringList{"abc"};
        QTest::newRow("unparse2 several groups")
            << unparse2(";") << QStringList{"a;", "b", "c;", "d;", "e", "f"}
            << QStringList{"a;b", "c;d;e", "f"};
        QTest::newRow("rotate 1") << rotate(",", 1, true) << QStringList{"a,b,c"}
                                  << QStringList{"b,c,a"};
        QTest::newRow("rotate 2") << rotate(",", 2, true) << QStringList{"a,b,c"}
                                  << QStringList{"c,a,b"};
        QTest::newRow("rotate beyond")
            << rotate(",", 3, true) << QStringList{"a,b,c"} << QStringList{"a,b,c"};
        QTest::newRow("rotate keeps the found case")
            << rotate("x", 1, false) << QStringList{"aXb"} << QStringList{"bXa"};
        QTest::newRow("rotate empty delimiter")
            << rotate("", 2, true) << QStringList{"abcd"} << QStringList{"bcda"};
    }
    void rules() { checkEngineRow(); }

    void parseReplacesOnlyTheRange()
    {
        TStringList doc{"top", "a,b", "c,d", "bottom"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSParse({1, 2}, ",", false, 0);
        QCOMPARE(QStringList(doc), (QStringList{"top", "a", "b", "c", "d", "bottom"}));
        engine.TTSUnParse({1, 4}, "+");
        QCOMPARE(QStringList(doc), (QStringList{"top", "a+b+c+d", "bottom"}));
    }
};

QTEST_APPLESS_MAIN(TestParse)
#include "tst_parse.moc"
