// Upper, lower, toggle and mixed case: ASCII letters only.
#include "../engineops.h"
#include "support/linereader.h"

#include <random>

using namespace Qt::StringLiterals;

class TestCasing : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        const EngineOp upper = [](TTTSEngine &e, TRange r) { e.TTSUpperCase(r); };
        const EngineOp lower = [](TTTSEngine &e, TRange r) { e.TTSLowerCase(r); };
        const EngineOp toggle = [](TTTSEngine &e, TRange r) { e.TTSToggleCase(r); };
        const EngineOp mixed = [](TTTSEngine &e, TRange r) { e.TTSMixedCase(r); };
        QTest::newRow("upper leaves non-ASCII")
            << upper << QStringList{"stra\u00dfe caf\u00e9 1a", ""}
            << QStringList{"STRA\u00dfE CAF\u00e9 1A", ""};
        QTest::newRow("lower") << lower << QStringList{"\u00c9COLE ABC-xyz"}
                               << QStringList{"\u00c9cole abc-xyz"};
        QTest::newRow("toggle") << toggle << QStringList{"Hello World!", ""}
                                << QStringList{"hELLO wORLD!", ""};
        QTest::newRow("mixed keeps double blanks")
            << mixed << QStringList{"THE quick  bROWN fox"} << QStringList{"The Quick  Brown Fox"};
        QTest::newRow("mixed: punctuation starts no word")
            << mixed << QStringList{"o'NEIL-SMITH"} << QStringList{"O'neil-smith"};
        QTest::newRow("mixed: leading blank")
            << mixed << QStringList{" abc DEF"} << QStringList{" Abc Def"};
        QTest::newRow("mixed: tab starts no word")
            << mixed << QStringList{"alpha\tbeta"} << QStringList{"Alpha\tbeta"};
        QTest::newRow("mixed: non-ASCII first letter")
            << mixed << QStringList{"\u00e9t\u00c9 AB"} << QStringList{"\u00e9t\u00c9 Ab"};
        QTest::newRow("mixed: empty") << mixed << QStringList{"", " "} << QStringList{"", " "};
    }
    void rules() { checkEngineRow(); }

    // The conversions work on the stored bytes, in place, into a copy of the block that holds
    // the lines, or into new text for the lines that change. On every way the lines read as
    // the UTF-16 rule makes them, keep their size, kind and break, and the list they came
    // from (an undo snapshot) stays as it was, through later changes to either.
    void storedBytesAgreeWithTheTextRule_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("layout");
        const char *const rules[] = {"upper", "lower", "toggle", "mixed"};
        // A file's lines lie in one block, also once reordered or copied before, and in a
        // UTF-16 file (with a lone surrogate): the block is copied. A range, a file with lines
        // that are not UTF-8 (stored beside the others), a list with shared bytes and a file
        // where few lines change get new text. The runner's list that alone holds its text is
        // changed in place, but not while another list holds it too.
        const char *const layouts[] = {"file",     "reordered",     "twice",        "UTF-16",
                                       "part",     "not all UTF-8", "shared bytes", "few letters",
                                       "in place", "in place, held"};
        for (int rule = 0; rule < 4; ++rule) {
            for (const char *layout : layouts)
                QTest::addRow("%s, %s", rules[rule], layout) << rule << QString(layout);
        }
    }
    void storedBytesAgreeWithTheTextRule()
    {
        QFETCH(int, rule);
        QFETCH(QString, layout);
        const TParallelOverride split(3, 0); // each way on several threads
        const bool utf16 = layout == "UTF-16";
        auto encoded = [utf16](const QString &aText) {
            return utf16
                       ? QByteArray(reinterpret_cast<const char *>(aText.utf16()), aText.size() * 2)
                       : aText.toUtf8();
        };
        // Mixed breaks, no final one; letters, blanks, a tab, accented and astral characters
        // and a byte-order mark.
        QList<QByteArray> pieces;
        for (const QString &piece : {u"a"_s, u"Zq"_s, u"mIx"_s, u" "_s, u"  "_s, u"\t"_s, u"-"_s,
                                     u"1"_s, u"\u00e9"_s, u"\U0001F600"_s, u"\uFEFF"_s})
            pieces << encoded(piece);
        if (utf16)
            pieces << encoded(QString(QChar(char16_t(0xD800))));
        if (layout == "not all UTF-8")
            pieces << "\xe9";
        const QList<QByteArray> breaks{encoded("\n"), encoded("\r\n")};
        std::mt19937 random(11);
        QByteArray bytes;
        const bool fewLetters = layout == "few letters";
        for (int line = 0; line < 3000; ++line) {
            if (line > 0)
                bytes += breaks[int(random() % 2)];
            const int n = int(random() % 12);
            for (int i = 0; i < n; ++i) {
                const QByteArray &piece = pieces[int(random() % pieces.size())];
                if (!fewLetters || line % 50 == 0 || !std::isalpha(uchar(piece.at(0))))
                    bytes += piece;
            }
        }
        auto read = [&] {
            TStringList list; // on bytes of its own, as the runner reads them
            StoreTextLines(QByteArray(bytes.constData(), bytes.size()), 0,
                           utf16 ? TFileEncoding::Utf16LE : TFileEncoding::Utf8, TLineCut::File,
                           list);
            return list;
        };
        TStringList doc = read();
        if (layout == "reordered") {
            std::vector<qsizetype> order(size_t(doc.size()));
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = qsizetype(order.size() - 1 - i);
            doc.Permute(0, order);
        }
        if (layout == "shared bytes")
            doc.append(doc.mid(0, 500));
        const TStringList before = doc;
        const QStringList original = before;

        const EngineOp ops[] = {[](TTTSEngine &e, TRange r) { e.TTSUpperCase(r); },
                                [](TTTSEngine &e, TRange r) { e.TTSLowerCase(r); },
                                [](TTTSEngine &e, TRange r) { e.TTSToggleCase(r); },
                                [](TTTSEngine &e, TRange r) { e.TTSMixedCase(r); }};
        const TRange range = layout == "part" ? TRange{700, 2100} : TRange{0, doc.Count() - 1};
        TTTSEngine engine;
        engine.setStrings(&doc);
        if (layout == "twice")
            ops[(rule + 1) % 4](engine, range); // a copied block copied again
        const QStringList input = doc;
        const TStringList unchanged = doc;
        TStringList held;
        QStringList heldText;
        if (layout.startsWith("in place")) {
            TStringList alone = read();
            if (layout == "in place, held") {
                held = alone;
                heldText = held;
            }
            std::vector<const char *> places;
            for (qsizetype i = 0; i < alone.size(); ++i)
                places.push_back(alone.Line(i).Text);
            engine.setStrings(&alone);
            engine.setWorkInPlace(true);
            ops[rule](engine, range);
            for (qsizetype i = 0; i < alone.size() && held.isEmpty(); ++i)
                QVERIFY(alone.Line(i).Text == places[size_t(i)]); // changed where it lay
            doc = alone;
        } else {
            ops[rule](engine, range);
        }

        QStringList expected = input;
        for (qsizetype i = range.First; i <= range.Last; ++i)
            expected[i] = textRule(rule, input.at(i));
        QCOMPARE(QStringList(doc), expected);
        for (qsizetype i = 0; i < doc.size(); ++i) {
            QCOMPARE(doc.Line(i).Size, before.Line(i).Size);
            QCOMPARE(doc.Line(i).Kind, before.Line(i).Kind);
            QCOMPARE(doc.Line(i).Break, before.Line(i).Break);
        }
        QCOMPARE(QStringList(unchanged), input);
        QCOMPARE(QStringList(before), original);
        QCOMPARE(QStringList(held), heldText);
        // The way taken: a copied block keeps the lines' places one to another; where few
        // lines change, the others keep their text where it lay.
        const bool copied =
            layout == "file" || layout == "reordered" || layout == "twice" || layout == "UTF-16";
        qsizetype first = 0;
        while (first < doc.size() && doc.Line(first).Size == 0)
            ++first;
        for (qsizetype i = 0; i < doc.size(); ++i) {
            if (doc.Line(i).Size == 0)
                continue;
            if (copied)
                QCOMPARE(doc.Line(i).Text - doc.Line(first).Text,
                         before.Line(i).Text - before.Line(first).Text);
            if (fewLetters && expected.at(i) == input.at(i))
                QVERIFY(doc.Line(i).Text == before.Line(i).Text);
        }
        // Later changes to the result leave the lists it came from alone, and the reverse.
        TStringList later = doc;
        later.removeAt(0);
        later.replace(5, "new");
        TStringList earlier = before;
        earlier.replace(3, "old");
        QCOMPARE(QStringList(doc), expected);
        expected.removeAt(0);
        expected[5] = "new";
        QCOMPARE(QStringList(later), expected);
        QCOMPARE(QStringList(before), original);
    }

private:
    // The conversions as they read on UTF-16 text.
    static QString textRule(int aRule, QString aText)
    {
        char16_t previous = u' ';
        for (qsizetype i = 0; i < aText.size(); ++i) {
            const char16_t c = aText[i].unicode();
            const bool lower = c >= u'a' && c <= u'z';
            const bool upper = c >= u'A' && c <= u'Z';
            const bool toUpper = aRule == 0 || aRule == 2 || (aRule == 3 && previous == u' ');
            char16_t m = c;
            if (lower && toUpper)
                m = char16_t(c - 32);
            else if (upper && (aRule == 1 || aRule == 2 || (aRule == 3 && previous != u' ')))
                m = char16_t(c + 32);
            aText[i] = QChar(m);
            previous = c;
        }
        return aText;
    }
};

QTEST_APPLESS_MAIN(TestCasing)
#include "tst_casing.moc"
