// Advanced unparse: cycling delimiters, blocks, prefix and suffix.
#include "../engineops.h"

// Unparse joins the lines of a range into one line, or into blocks, one per output line; the rows
// below fix how delimiters cycle and how blocks are filled and closed.
class TestUnparseEx : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // Delimiters and block sizes each arrive as one string holding a list of entries; the
        // prefix and suffix wrap every item.
        auto ux = [](bool block, QString delimiters, QString blocks, QString prefix = "", QString suffix = "") {
            return EngineOp([=](TTTSEngine &e, TRange r) {
                e.TTSUnParseEx(r, block, delimiters, blocks, prefix, suffix);
            });
        };
        const QStringList abcde{"a", "b", "c", "d", "e"};
        QTest::newRow("one line") << ux(false, ", \r\n", "2\r\n") << abcde << QStringList{"a, b, c, d, e"};
        QTest::newRow("quoted") << ux(false, ", \r\n", "2\r\n", "'", "'") << abcde
                                << QStringList{"'a', 'b', 'c', 'd', 'e'"};
        // The two delimiters alternate, and no delimiter follows the last item, which gives
        // a,b;c,d;e.
        QTest::newRow("cycling delimiters") << ux(false, ",\r\n;\r\n", "") << abcde << QStringList{"a,b;c,d;e"};
        // In block mode each block ends with its delimiter and starts a new line; the short last
        // block "e" gets no delimiter.
        QTest::newRow("blocks of 2") << ux(true, ", \r\n", "2\r\n") << abcde
                                     << QStringList{"a, b, ", "c, d, ", "e"};
        // When the range ends exactly at a block boundary, an empty line follows the last block.
        QTest::newRow("range ends at a block") << ux(true, ", \r\n", "2\r\n") << QStringList{"a", "b", "c", "d"}
                                               << QStringList{"a, b, ", "c, d, ", ""};
        // Block sizes cycle the way delimiters do: 1, then 2, then 1, then the rest.
        QTest::newRow("blocks of 1 and 2") << ux(true, ",\r\n", "1\r\n2\r\n") << abcde
                                           << QStringList{"a,", "b,c,", "d,", "e"};
        // A lone line feed still separates entries, which gives the delimiters '-' plus NUL and
        // '+', CR, '+'; neither the NUL nor that CR splits anything.
        QTest::newRow("NUL and lone CR in delimiters are characters")
            << ux(false, QString("-") + QChar(0) + "\n+\r+\n", "") << QStringList{"a", "b", "c"}
            << QStringList{QString("a-") + QChar(0) + "b+\r+c"};
        QTest::newRow("no delimiters concatenates") << ux(false, "", "") << abcde << QStringList{"abcde"};
        // A block of size 0 never fills, so all five lines join with no line break and no trailing
        // delimiter.
        QTest::newRow("block size 0 is never reached") << ux(true, ",\r\n", "0\r\n") << abcde
                                                       << QStringList{"a,b,c,d,e"};
        QTest::newRow("empty block list means 1") << ux(true, ",\r\n", "") << QStringList{"a", "b"}
                                                  << QStringList{"a,", "b,", ""};
    }
    void rules() { checkEngineRow(); }

    void blockLineThatIsNotANumberFails_data()
    {
        QTest::addColumn<bool>("block");
        QTest::newRow("block unparse on") << true;
        QTest::newRow("block unparse off") << false;
    }
    // The block list is read even with block mode off, and the document is unchanged after the
    // error.
    void blockLineThatIsNotANumberFails()
    {
        QFETCH(bool, block);
        TStringList doc{"a", "b"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] { engine.TTSUnParseEx({0, 1}, block, ",", "2\r\nx\r\n", "", ""); }),
                 QString("'x' is not a valid integer value"));
        QCOMPARE(QStringList(doc), (QStringList{"a", "b"}));
    }
};

QTEST_APPLESS_MAIN(TestUnparseEx)
#include "tst_unparseex.moc"
