// Parse, unparse, unparse 2 and rotate, and the field splitter.
#include "../engineops.h"
#include "support/documentfile.h"
#include "support/linereader.h"

#include <QBuffer>

class TestParse : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a line, a delimiter, an action code, the match-case flag and the fields
    // expected. As the rows show, action 0 drops the delimiter, 1 leaves it at the end of the
    // field before it, 2 puts it at the start of the field after it, and 3 makes it a field of its
    // own; code 7 acts as 0.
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
        // A delimiter at the end of the line leaves an empty last field; with action 2 that last
        // field is the delimiter alone.
        QTest::newRow("trailing delimiter") << "a,b,"
                                            << "," << 0 << true << QStringList{"a", "b", ""};
        QTest::newRow("trailing, move to bottom")
            << "a,b,"
            << "," << 2 << true << QStringList{"a", ",b", ","};
        // Occurrences may overlap: "--" is found at index 1 and again at index 2 of "a---b", so
        // the text between them is empty and the fields are "a", "" and "b".
        QTest::newRow("overlapping occurrences") << "a---b"
                                                 << "--" << 0 << true << QStringList{"a", "", "b"};
        QTest::newRow("case sensitive") << "aXb"
                                        << "x" << 0 << true << QStringList{"aXb"};
        // With matchCase false the lowercase "x" finds the "X", and action 1 keeps the delimiter
        // as found, giving "aX".
        QTest::newRow("ascii folding") << "aXb"
                                       << "x" << 1 << false << QStringList{"aX", "b"};
        // An empty delimiter is found before every character, so the first field is empty and each
        // character becomes a field; with action 3 each found delimiter adds an empty field in
        // between.
        QTest::newRow("empty delimiter") << "abc"
                                         << "" << 0 << true << QStringList{"", "a", "b", "c"};
        QTest::newRow("empty delimiter, own line")
            << "abc"
            << "" << 3 << true << QStringList{"", "", "a", "", "b", "", "c"};
        // An empty line still yields one empty field, not an empty list.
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
        // The list starts with a stale entry, so the comparison also shows that the splitter
        // replaces the list's contents rather than appending to them.
        QStringList result{"stale"};
        TTTSEngine::SplitByDelimiter(line, delimiter, action, matchCase, result);
        QCOMPARE(result, fields);
    }

    // Each row holds an engine operation, the document's lines and the lines expected after the
    // operation runs over them; the lambdas turn the arguments of each engine method into such an
    // operation, which takes the engine and the range only when it runs.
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
        // Every line is parsed: a line without the delimiter stays as one field, and "d," ends in
        // an empty line.
        QTest::newRow("parse every line") << parse(",", 0) << QStringList{"a,b", "c", "d,"}
                                          << QStringList{"a", "b", "c", "d", ""};
        QTest::newRow("parse matches case")
            << parse("x", 0) << QStringList{"aXb"} << QStringList{"aXb"};
        QTest::newRow("unparse") << unparse(", ") << QStringList{"x", "y", "z"}
                                 << QStringList{"x, y, z"};
        QTest::newRow("unparse one line") << unparse(", ") << QStringList{"x"} << QStringList{"x"};
        // With an empty delimiter the lines are joined directly, and an empty line adds nothing,
        // so "a", "" and "b" become "ab".
        QTest::newRow("unparse empty delimiter")
            << unparse("") << QStringList{"a", "", "b"} << QStringList{"ab"};
        // Unparse 2 joins a line that ends in the delimiter to the next one, keeping the
        // delimiter, and goes on while the joined text still ends in it: "a," and "b," pull in
        // "c", while "d" stays on its own.
        QTest::newRow("unparse2 joins runs")
            << unparse2(",") << QStringList{"a,", "b,", "c", "d"} << QStringList{"a,b,c", "d"};
        // A last line that ends in the delimiter has nothing after it to join, so it stays as it
        // is.
        QTest::newRow("unparse2 last line stays")
            << unparse2(",") << QStringList{"a", "b,"} << QStringList{"a", "b,"};
        QTest::newRow("unparse2 case sensitive")
            << unparse2("X") << QStringList{"ax", "b"} << QStringList{"ax", "b"};
        // Every line ends in the empty delimiter, so all the lines become one.
        QTest::newRow("unparse2 empty delimiter")
            << unparse2("") << QStringList{"a", "b", "c"} << QStringList{"abc"};
        QTest::newRow("unparse2 several groups")
            << unparse2(";") << QStringList{"a;", "b", "c;", "d;", "e", "f"}
            << QStringList{"a;b", "c;d;e", "f"};
        // Rotating by n moves the first n fields to the end: 1 on "a,b,c" gives "b,c,a", 2 gives
        // "c,a,b", and 3, the count of fields, gives the line back.
        QTest::newRow("rotate 1") << rotate(",", 1, true) << QStringList{"a,b,c"}
                                  << QStringList{"b,c,a"};
        QTest::newRow("rotate 2") << rotate(",", 2, true) << QStringList{"a,b,c"}
                                  << QStringList{"c,a,b"};
        QTest::newRow("rotate beyond")
            << rotate(",", 3, true) << QStringList{"a,b,c"} << QStringList{"a,b,c"};
        // The delimiter is matched without case, and the fields are joined again with the "X"
        // found in the line, not with the "x" given.
        QTest::newRow("rotate keeps the found case")
            << rotate("x", 1, false) << QStringList{"aXb"} << QStringList{"bXa"};
        // With an empty delimiter the fields are "", "a", "b", "c" and "d", as the split rows
        // give, so moving the first two to the end and joining with nothing yields "bcda".
        QTest::newRow("rotate empty delimiter")
            << rotate("", 2, true) << QStringList{"abcd"} << QStringList{"bcda"};
    }
    void rules() { checkEngineRow(); }

    // A range is its first and last line index, both included: {1, 2} covers "a,b" and "c,d", and
    // after the parse adds two lines, {1, 4} covers the four fields; the lines outside each range
    // stay.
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

    // Parse cuts the fields from the stored bytes: on text of every kind, with every action and
    // delimiters that overlap, are not ASCII or are a pair, the lines are the fields the text
    // splitter gives, and each is stored as its text would be.
    void parseCutsTheStoredBytes_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("action");
        // The delimiters cover a single comma, a pair that can overlap itself, a non-ASCII
        // character, a letter that also occurs in the text and a character stored as a surrogate
        // pair.
        for (const char *delimiter : {",", ",,", "\u2192", "a", "\U0001F600"}) {
            for (int action = 0; action < 4; ++action)
                QTest::addRow("'%s', action %d", delimiter, action)
                    << QString::fromUtf8(delimiter) << action;
        }
    }
    void parseCutsTheStoredBytes()
    {
        QFETCH(QString, delimiter);
        QFETCH(int, action);
        const QStringList pieces{"a", "\u00e9", "\U0001F600", ",", ",,", "\u2192", " ", "b"};
        // The fixed seed gives the same 300 lines on every run, built from pieces that include the
        // delimiters themselves and accented and astral characters.
        QRandomGenerator random(5);
        QStringList lines;
        for (int i = 0; i < 300; ++i) {
            // About one line in nine starts with U+FEFF, so a byte-order mark can sit in front of
            // the fields.
            QString line = random.bounded(9) == 0 ? QStringLiteral("\uFEFF") : QString();
            for (int k = int(random.bounded(7)); k > 0; --k)
                line += pieces[int(random.bounded(int(pieces.size())))];
            lines << line;
        }
        // The first and last lines are outside the parsed range and are expected unchanged; each
        // line between them is replaced by the fields the text splitter gives for it, with case
        // matched.
        QStringList expected{lines.first()};
        for (qsizetype i = 1; i + 1 < lines.size(); ++i)
            TTTSEngine::AppendFields(lines[i], delimiter, action, true, expected);
        expected << lines.last();
        TStringList doc(lines);
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSParse({1, qint32(lines.size()) - 2}, delimiter, false, action);
        QCOMPARE(QStringList(doc), expected);
        // Besides the text, each stored line must have the same kind and bytes that EncodeLineText
        // gives for its expected text.
        for (qsizetype k = 0; k < doc.size(); ++k) {
            QByteArray bytes;
            QCOMPARE(doc.Line(k).Kind, EncodeLineText(expected[k], bytes));
            QCOMPARE(doc.Line(k).Bytes(), QByteArrayView(bytes));
        }
    }

    // A field takes the break of the line at its place, as any changed line does; a line
    // without the delimiter keeps its own.
    void parseKeepsTheBreaksByPlace()
    {
        TStringList doc;
        // The three stored lines end in CRLF, LF and CRLF.
        StoreTextLines("a,b\r\nc\nd,e\r\n", 0, TFileEncoding::Utf8, TLineCut::Source, doc);
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSParse({0, 2}, ",", false, 0);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteLines(buffer, doc, TFileEncoding::Utf8, false);
        // "a" takes the CRLF of place 0 and "b" the LF of place 1; "c" has no comma and keeps its
        // own LF; "d" and "e", past the three original places, end in CRLF, as the last original
        // line did.
        QCOMPARE(buffer.data(), QByteArray("a\r\nb\nc\nd\r\ne\r\n"));
    }
};

// Runs every slot of the class without creating an application object.
QTEST_APPLESS_MAIN(TestParse)
#include "tst_parse.moc"
