// Justify, align and align all.
#include "../engineops.h"

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

class TestJustify : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        auto justify = [](int type, int pad) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSJustify(r, type, pad); });
        };
        auto align = [](QString s, int n, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSAlign(r, s, n, mc); });
        };
        auto alignAll = [](QString s, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSAlignAll(r, s, mc); });
        };
        const QStringList abc{"ab", "abcd", "a"};
        QTest::newRow("left") << justify(1, '.') << abc << lines("ab..|abcd|a...");
        QTest::newRow("right") << justify(2, '.') << abc << lines("..ab|abcd|...a");
        QTest::newRow("centre") << justify(3, '.') << abc << lines(".ab.|abcd|.a..");
        QTest::newRow("pad code above 255 pads with its character")
            << justify(1, 0x12E) << abc << lines("ab\u012E\u012E|abcd|a\u012E\u012E\u012E");
        QTest::newRow("euro sign")
            << justify(2, 0x20AC) << abc << lines("\u20AC\u20ACab|abcd|\u20AC\u20AC\u20ACa");
        QTest::newRow("no-break space")
            << justify(1, 0xA0) << QStringList{"a", "abc"} << lines("a\u00A0\u00A0|abc");
        QTest::newRow("unknown type") << justify(4, '.') << abc << abc;
        QTest::newRow("align =") << align("=", 1, true) << lines("a=1|bb=2|ccc=3|none")
                                 << lines("a  =1|bb =2|ccc=3|none");
        QTest::newRow("align second comma")
            << align(",", 2, true) << lines("x,y,z|xx,yy,zz") << lines("x,y  ,z|xx,yy,zz");
        QTest::newRow("align folded")
            << align("and", 1, false) << lines("x AND|xyz and") << lines("x   AND|xyz and");
        QTest::newRow("align case kept")
            << align("and", 1, true) << lines("x AND|xyz and") << lines("x AND|xyz and");
        QTest::newRow("align empty symbol")
            << align("", 1, true) << lines("a|bbb") << lines("a|bbb");
        QTest::newRow("align all")
            << alignAll(",", true) << lines("a,b,c|aaa,bb,c") << lines("a  ,b ,c|aaa,bb,c");
        QTest::newRow("align all, symbol with a blank")
            << alignAll(" =", true) << lines("a =1|bbb =2 =3|c") << lines("a   =1|bbb =2 =3|c");
        QTest::newRow("align all empty symbol")
            << alignAll("", true) << lines("a|bbb") << lines("a|bbb");
        // Each pass finds its occurrence afresh in the lines as the passes before left them.
        // Symbol aa, case folded; occurrences (1-based starts) may overlap.
        //   Aaaaa: aa at 1, 2, 3, 4.        AA aAA: aa at 1, 4, 5.   So 4 passes.
        //   pass 1: both at 1; nothing moves.
        //   pass 2: 2 and 4; two blanks go in front of position 2 of the first line:
        //           A  aaaa, which breaks the occurrence at 1 (A + blank): now aa at 4, 5, 6.
        //   pass 3: the third occurrences are at 6 and 5; one blank in front of position 5 of
        //           the second line: AA a AA (aa at 1 and 6; the one at 4 is broken).
        //   pass 4: neither line has a fourth occurrence any more.
        QTest::newRow("align all, blanks break an overlapping occurrence")
            << alignAll("aa", false) << lines("Aaaaa|AA aAA") << lines("A  aaaa|AA a AA");
        QTest::newRow("align all, case kept")
            << alignAll("aa", true) << lines("xaa|AAaa") << lines("x aa|AAaa");
        QTest::newRow("align all, lines without the symbol stay")
            << alignAll(",", true) << lines("x|a,b,c|aaa,b,cc,d|")
            << lines("x|a  ,b,c|aaa,b,cc,d|");
        // Blanks put in can form new occurrences of a symbol that holds one, and the next
        // pass must see them. Symbol "a ": aa b has it at 2, xxa a  at 3 and 5.
        //   pass 1: one blank in front of position 2 of the first line: a a b, which now has
        //           it at 1 and 3.
        //   pass 2: the second occurrences are at 3 and 5: two blanks in front of position 3.
        QTest::newRow("align all, blanks make a new occurrence")
            << alignAll("a ", true) << lines("aa b|xxa a ") << lines("a   a b|xxa a ");
        QTest::newRow("align third instance only")
            << align("x", 3, true) << lines("xxxx|axxx|x") << lines("xx xx|axxx|x");
        QTest::newRow("align instance past every line")
            << align(",", 4, true) << lines("a,b|,") << lines("a,b|,");
        QTest::newRow("align instance 0")
            << align(",", 0, true) << lines("a,b|,") << lines("a,b|,");
    }
    void rules() { checkEngineRow(); }

    // A code that makes no printable character of one unit is refused, also on an empty
    // document, and the lines stay as they were.
    void padCodesThatAreNoCharacter_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("NUL") << 0 << "code 0 (U+0000) is a control character or a line break";
        QTest::newRow("tab") << 9 << "code 9 (U+0009) is a control character";
        QTest::newRow("line feed") << 10 << "code 10 (U+000A) is a control character";
        QTest::newRow("carriage return") << 13 << "code 13 (U+000D) is a control character";
        QTest::newRow("DEL") << 127 << "code 127 (U+007F) is a control character";
        QTest::newRow("next line") << 0x85 << "code 133 (U+0085) is a control character";
        QTest::newRow("line separator")
            << 0x2028 << "code 8232 (U+2028) is a control character or a line break";
        QTest::newRow("soft hyphen")
            << 0xAD << "code 173 (U+00AD) is not a printable character of its own";
        QTest::newRow("combining acute")
            << 0x301 << "code 769 (U+0301) is not a printable character of its own";
        QTest::newRow("unassigned")
            << 0x378 << "code 888 (U+0378) is not a printable character of its own";
        QTest::newRow("surrogate") << 0xD800 << "code 55296 (U+D800) is half of a surrogate pair";
        QTest::newRow("beyond U+FFFF") << 0x1F600 << "code 128512 (U+1F600) takes two UTF-16 units";
        QTest::newRow("beyond Unicode") << 0x110000 << "no character has the code 1114112";
        QTest::newRow("negative") << -1 << "no character has the code -1";
    }
    void padCodesThatAreNoCharacter()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        const QString message = "Justify pads with one printable character: " + reason;
        for (const QStringList &before : {QStringList{"ab", "abcd"}, QStringList()}) {
            TStringList doc(before);
            TTTSEngine engine;
            engine.setStrings(&doc);
            const QString error = errorOf([&] { engine.TTSJustify({0, 1}, 2, code); });
            QVERIFY2(error.startsWith(message), qPrintable(error));
            QCOMPARE(QStringList(doc), before);
        }
    }

    // Inputs on which passes times lines, or passes times the line length, is billions of
    // steps: they must finish well within the test's timeout.
    void alignAllLarge_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("expected");
        const int n = 60000;
        QStringList commas{QString(n, u',')};
        for (int i = 0; i < n; ++i)
            commas.append("a,b");
        // Only the first comma of the first line lags behind; nothing else moves.
        QStringList commasAligned = commas;
        commasAligned[0] = " " + commas[0];
        QTest::newRow("a line of commas over many short lines") << commas << "," << commasAligned;
        // The k-th blank of the first line stands one column before the k-th of the second in
        // every pass, so every pass puts one more blank into the first line.
        const int b = 40000;
        QTest::newRow("lines of blanks aligned on a blank")
            << QStringList{QString(b, u' '), "x" + QString(b, u' ')} << " "
            << QStringList{QString(2 * b, u' '), "x" + QString(b, u' ')};
        QTest::newRow("one line of blanks")
            << QStringList{QString(128000, u' ')} << " " << QStringList{QString(128000, u' ')};
    }
    void alignAllLarge()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, symbol);
        QFETCH(QStringList, expected);
        TStringList doc(input);
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSAlignAll({0, qint32(doc.size() - 1)}, symbol, true);
        QVERIFY(QStringList(doc) == expected);
    }

    // Align All against the rule taken literally, on random lines: each pass finds the n-th
    // occurrence of every line afresh and puts the blanks in front of it.
    void alignAllMatchesPassByPass()
    {
        auto passByPass = [](QStringList aLines, const QString &aSymbol, bool aMatchCase) {
            qint32 passes = 0;
            for (const QString &line : aLines) {
                qint32 count = 0;
                while (TTTSEngine::FindInstance(line, aSymbol, count + 1, aMatchCase) > 0)
                    ++count;
                passes = std::max(passes, count);
            }
            for (qint32 n = 1; n <= passes; ++n) {
                std::vector<qint32> at;
                for (const QString &line : aLines)
                    at.push_back(TTTSEngine::FindInstance(line, aSymbol, n, aMatchCase));
                const qint32 column = *std::max_element(at.begin(), at.end());
                for (qsizetype i = 0; i < aLines.size(); ++i) {
                    if (at[size_t(i)] > 0)
                        aLines[i].insert(at[size_t(i)] - 1, QString(column - at[size_t(i)], u' '));
                }
            }
            return aLines;
        };
        QRandomGenerator random(20240611);
        const QString letters = "aA b";
        auto text = [&](int aMax) {
            QString t;
            for (int k = int(random.bounded(aMax + 1)); k > 0; --k)
                t += letters[int(random.bounded(letters.size()))];
            return t;
        };
        for (int round = 0; round < 3000; ++round) {
            QStringList input;
            for (int k = 1 + int(random.bounded(4)); k > 0; --k)
                input.append(text(12));
            QString symbol = text(3);
            if (symbol.isEmpty())
                symbol = "a";
            const bool matchCase = random.bounded(2) == 1;
            TStringList doc(input);
            TTTSEngine engine;
            engine.setStrings(&doc);
            engine.TTSAlignAll({0, qint32(doc.size() - 1)}, symbol, matchCase);
            const QStringList expected = passByPass(input, symbol, matchCase);
            if (QStringList(doc) != expected)
                QFAIL(qPrintable(
                    QString("symbol '%1' (match case %2) on '%3': '%4', not '%5'")
                        .arg(symbol)
                        .arg(matchCase)
                        .arg(input.join("|"), QStringList(doc).join("|"), expected.join("|"))));
        }
    }
};

QTEST_APPLESS_MAIN(TestJustify)
#include "tst_justify.moc"
