// Numbering and the column ruler.
#include "../engineops.h"
#include "support/linereader.h"

#include <climits>
#include <random>

class TestNumbering : public QObject
{
    Q_OBJECT

private slots:
    // The digits of one number: radix 2 and 16 write the 32-bit pattern, any other radix is
    // decimal with its sign, zeros pad to the width (before the sign), and 0 has no digits.
    void digits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("radix");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal width 3") << 1 << 10 << 3 << "001";
        QTest::newRow("zero width 1") << 0 << 10 << 1 << "0";
        QTest::newRow("zero width 0") << 0 << 10 << 0 << "";
        // The width pads "-1" with one zero in front of the sign, giving "0-1".
        QTest::newRow("zeros before the sign") << -1 << 10 << 3 << "0-1";
        QTest::newRow("binary 5") << 5 << 2 << 4 << "0101";
        // Binary writes all 32 bits of the pattern, so a width of 1 does not shorten -1.
        QTest::newRow("binary -1") << -1 << 2 << 1 << QString(32, '1');
        QTest::newRow("hex 255") << 255 << 16 << 1 << "FF";
        QTest::newRow("hex 255 width 4") << 255 << 16 << 4 << "00FF";
        // -5 as a 32-bit pattern is FFFFFFFB.
        QTest::newRow("hex -5") << -5 << 16 << 1 << "FFFFFFFB";
        QTest::newRow("other radix is decimal") << 12 << 7 << 1 << "12";
    }
    void digits()
    {
        QFETCH(int, value);
        QFETCH(int, radix);
        QFETCH(int, width);
        QFETCH(QString, text);
        TStringList document(QStringList{"a", "b"});
        TTTSEngine engine;
        engine.setStrings(&document);
        // The second line counts on from the first by one step of 0.
        engine.TTSNumber({0, 1}, value, 0, false, 0, "<", ">", radix, width);
        QCOMPARE(QStringList(document), (QStringList{"<" + text + ">a", "<" + text + ">b"}));
    }

    void rules_data()
    {
        addEngineColumns();
        // The arguments follow TTSNumber's order: first value, step, decrement flag, location (0
        // front, 1 back), prefix, suffix, radix, width.
        auto number = [](int first, int inc, bool dec, int loc, QString pre, QString suf, int radix, int width) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSNumber(r, first, inc, dec, loc, pre, suf, radix, width); });
        };
        auto ruler = [](bool insert) { return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSRuler(r, insert); }); };
        const QStringList three{"a", "b", "c"};
        QTest::newRow("brackets") << number(1, 1, false, 0, "[", "]", 10, 3) << three << lines("[001]a|[002]b|[003]c");
        // Counting down from 1 passes 0 into negatives, which pad before the sign: 001, 000, 0-1,
        // 0-2.
        QTest::newRow("decrement") << number(1, 1, true, 0, "", " ", 10, 3) << lines("a|b|c|d")
                                   << lines("001 a|000 b|0-1 c|0-2 d");
        // 10 has more digits than width 1 and is written whole.
        QTest::newRow("right") << number(9, 1, false, 1, "#", "", 10, 1) << lines("a|b") << lines("a#9|b#10");
        // Stepping past INT_MAX wraps to INT_MIN in 32 bits.
        QTest::newRow("wraps around") << number(INT_MAX, 1, false, 0, "", ":", 10, 1) << lines("a|b")
                                      << QStringList{"2147483647:a", "-2147483648:b"};
        // Location 2 is neither front nor back, so no line changes.
        QTest::newRow("unknown location") << number(1, 1, false, 2, "x", "", 10, 1) << three << three;
        // The longest line, 12 characters, sets the ruler length: a tens row 000000000111 above
        // the units row 123456789012, both placed above the range.
        QTest::newRow("ruler 3 and 12") << ruler(true) << lines("abc|abcdefghijkl")
                                        << lines("000000000111|123456789012|abc|abcdefghijkl");
        // Placed below, a 3-character line needs only the units row, 123.
        QTest::newRow("ruler below") << ruler(false) << lines("abc") << lines("abc|123");
        // With no characters to measure, the ruler is a single empty line.
        QTest::newRow("ruler of empty lines") << ruler(true) << QStringList{"", ""} << QStringList{"", "", ""};
    }
    void rules() { checkEngineRow(); }

    // Numbers are put to the stored bytes of the lines: each numbered line reads as the text
    // rule makes it, holds the bytes that text is stored as and keeps its break, on lines with
    // lone surrogates, astral and accented characters; a prefix with a lone surrogate (which
    // may pair with the line's) is put to the text.
    void storedBytesMatchTheText_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("location");
        // Halves of one surrogate pair, kept apart so that each prefix or suffix below holds one
        // half alone.
        const QString high(QChar(char16_t(0xD83D)));
        const QString low(QChar(char16_t(0xDE00)));
        QTest::newRow("brackets, left") << "["
                                        << "]" << 0;
        QTest::newRow("brackets, right") << "["
                                         << "]" << 1;
        QTest::newRow("accented and astral, left") << "\u00e9"
                                                   << "\U0001F600" << 0;
        QTest::newRow("nothing, right") << ""
                                        << "" << 1;
        QTest::newRow("a lone surrogate, left") << "" << low << 0;
        QTest::newRow("a lone surrogate, right") << low << high << 1;
    }
    void storedBytesMatchTheText()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        QFETCH(int, location);
        // The pieces mix ASCII, an accented letter, an astral character, U+FEFF and both surrogate
        // halves, so random lines can hold lone or newly paired surrogates.
        const QStringList pieces{"a",
                                 " ",
                                 "\u00e9",
                                 "\U0001F600",
                                 "\uFEFF",
                                 QString(QChar(char16_t(0xD83D))),
                                 QString(QChar(char16_t(0xDE00)))};
        // A fixed seed makes the same 3000 lines each run.
        std::mt19937 random(3);
        QString text;
        // Lines are split by LF or CR LF at random, so the check that each break is kept covers
        // both kinds.
        for (int line = 0; line < 3000; ++line) {
            if (line > 0)
                text += random() % 2 ? "\n" : "\r\n";
            const int n = int(random() % 6);
            for (int i = 0; i < n; ++i)
                text += pieces[int(random() % pieces.size())];
        }
        TStringList doc;
        // The QString's UTF-16 code units are read as UTF-16LE with file line cutting, storing
        // each line's bytes and its break.
        StoreTextLines(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2), 0,
                       TFileEncoding::Utf16LE, TLineCut::File, doc);
        // before shares the stored lines and keeps their breaks; input keeps their plain text to
        // build the expected lines from.
        const TStringList before = doc;
        const QStringList input = doc;
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.setLineBase(5); // the lines of an earlier part count too
        engine.TTSNumber({0, doc.Count() - 1}, 7, 3, false, location, prefix, suffix, 10, 3);
        QCOMPARE(doc.size(), input.size());
        for (qsizetype i = 0; i < doc.size(); ++i) {
            const QString number =
                prefix + QString::number(7 + 3 * (5 + i)).rightJustified(3, u'0') + suffix;
            const QString expected = location == 0 ? number + input.at(i) : input.at(i) + number;
            QByteArray bytes;
            // The expected text's encoding gives the bytes and the text kind the numbered line
            // must store.
            const TTextKind kind = EncodeLineText(expected, bytes);
            QCOMPARE(doc.at(i), expected);
            QCOMPARE(doc.Line(i).Bytes(), QByteArrayView(bytes));
            QCOMPARE(doc.Line(i).Kind, kind);
            // Numbering changes a line's text but keeps its line break.
            QCOMPARE(doc.Line(i).Break, before.Line(i).Break);
        }
        // The earlier copy still reads the original text, so the engine wrote new lines instead of
        // changing the shared ones.
        QCOMPARE(QStringList(before), input);
    }
};

QTEST_APPLESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
