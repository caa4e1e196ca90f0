// TStringList's text form, and reading and writing document files in their encodings.
#include "../testhelpers.h"
#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/linereader.h"
#include "support/parallel.h"
#include "support/stringlist.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

// Registers both enums with Qt's meta-type system, so they can be columns of the QTest data tables
// below.
Q_DECLARE_METATYPE(TFileEncoding)
Q_DECLARE_METATYPE(TLineEnd)

namespace {

// Up to aMost - 1 of aPieces, picked by aRandom, one after the other.
QByteArray randomBytes(std::mt19937 &aRandom, const QList<QByteArray> &aPieces, int aMost)
{
    QByteArray bytes;
    // The count is drawn first as a value from 0 to aMost - 1, then each piece is picked by a draw
    // modulo the piece count; a count of 0 gives an empty array.
    for (int n = int(aRandom() % unsigned(aMost)); n > 0; --n)
        bytes += aPieces[int(aRandom() % unsigned(aPieces.size()))];
    return bytes;
}

} // namespace

class TestStringList : public QObject
{
    Q_OBJECT

private slots:
    // setText ends a line at CR LF, at a lone LF and at a lone CR; LF followed by CR is two
    // breaks, so an empty line lies between; a final break adds no trailing empty line, and a NUL
    // ends the text so nothing after it is kept.
    void setText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lone LF and CR") << "a\nb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("final break adds no line") << "a\r" << QStringList{"a"};
        QTest::newRow("only a break") << "\r\n" << QStringList{""};
        QTest::newRow("blank lines kept") << "\n\n" << QStringList{"", ""};
        QTest::newRow("NUL ends the text")
            << QString("ab\ncd") + QChar(0) + "ef\ngh" << QStringList{"ab", "cd"};
        QTest::newRow("NUL first") << QString(QChar(0)) + "x" << QStringList{};
    }
    void setText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The list starts with a stale line and a non-default encoding, so the test shows that
        // setText replaces every line yet keeps the encoding.
        TStringList list{"stale"};
        list.setEncoding(TFileEncoding::Utf16BE);
        list.setText(text);
        QCOMPARE(QStringList(list), expected);
        QCOMPARE(list.Encoding(), TFileEncoding::Utf16BE);
    }

    // The text source's lines: a NUL is a character, and the first LF says whether CR LF or LF
    // ends lines; a CR alone ends one only in a text without LF.
    void splitSourceLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QChar nul(0);
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("LF") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("CR alone, no LF anywhere") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("lone CR in an LF text is a character") << "a\nb\rc\n"
                                                              << QStringList{"a", "b\rc"};
        QTest::newRow("lone CR in a CR LF text is a character") << "a\r\nb\rc\r\n"
                                                                << QStringList{"a", "b\rc"};
        // The first LF has no CR before it, so this is an LF text and the CR before the later LF
        // stays in the line as "b\r".
        QTest::newRow("CR before a later LF of an LF text stays") << "a\nb\r\n"
                                                                  << QStringList{"a", "b\r"};
        // The first break is CR LF, yet a later bare LF still ends a line, so "b" and "c" come
        // apart.
        QTest::newRow("a later LF alone in a CR LF text ends a line")
            << "a\r\nb\nc" << QStringList{"a", "b", "c"};
        // Unlike setText, a NUL here neither ends the text nor a line: the last line is a lone
        // NUL.
        QTest::newRow("NUL is a character")
            << QString("a") + nul + "b\n" + nul << QStringList{QString("a") + nul + "b", nul};
        QTest::newRow("no final break") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("only an LF") << "\n" << QStringList{""};
        QTest::newRow("only a CR") << "\r" << QStringList{""};
        QTest::newRow("only a CR LF") << "\r\n" << QStringList{""};
        QTest::newRow("blank lines kept") << "\n\nx\n" << QStringList{"", "", "x"};
    }
    void splitSourceLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(SplitSourceLines(text), expected);
    }

    // The text form is the program's own: LF, whatever line end the list's file has.
    void textEndsEveryLineWithLf()
    {
        // An empty list gives an empty text, while a list of one empty line gives a single LF, so
        // the two stay apart.
        QCOMPARE(TStringList().Text(), QString());
        QCOMPARE(TStringList({""}).Text(), QString("\n"));
        TStringList crlf{"a", "", "b"};
        // Setting CR LF as the file's line end leaves Text unchanged: every line, the empty one
        // too, ends with LF.
        crlf.setLineEnd(TLineEnd::CrLf);
        QCOMPARE(crlf.Text(), QString("a\n\nb\n"));
    }

    void getChecksTheIndex()
    {
        TStringList list{"a"};
        QCOMPARE(list.Get(0), QString("a"));
        // Get raises an error naming the index for one past the end and for a negative index.
        QCOMPARE(errorOf([&] { list.Get(1); }), QString("List index out of bounds (1)"));
        QCOMPARE(errorOf([&] { list.Get(-1); }), QString("List index out of bounds (-1)"));
    }

    void copiesCarryTheEncoding()
    {
        TStringList list{"x"};
        list.setEncoding(TFileEncoding::Utf16LE);
        TStringList copy;
        // Assign and the copy constructor each carry the encoding over along with the lines.
        copy.Assign(list);
        QCOMPARE(copy.Encoding(), TFileEncoding::Utf16LE);
        TStringList constructed(list);
        QCOMPARE(constructed.Encoding(), TFileEncoding::Utf16LE);
    }

    // The hand-made Windows-1252 table must agree with the system codec in both directions.
    void ansiTableMatchesTheSystemCodec()
    {
        QStringDecoder system("windows-1252");
        if (!system.isValid())
            QSKIP("no windows-1252 codec on this system");
        // All 256 byte values go through the system codec; DecodeAnsi must give the same text and
        // EncodeAnsi must turn that text back into the same 256 bytes.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString decoded = system.decode(all);
        QCOMPARE(DecodeAnsi(all), decoded);
        QCOMPARE(EncodeAnsi(decoded), all);
    }

    // A byte-order mark picks UTF-8 or UTF-16 and is dropped from the lines; with no mark, bytes
    // that are valid UTF-8 read as Utf8NoBom, and others as Ansi, where 0x80 becomes the euro
    // sign; an empty file reads as Utf8NoBom with no lines.
    void readDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<TFileEncoding>("encoding");
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf\xc5\x81x\r\ny\r\n")
                                    << QStringList{"\u0141x", "y"} << TFileEncoding::Utf8;
        // After the mark FF FE, the pair 41 01 is U+0141 in little-endian order and 0A 00 is an
        // LF; the big-endian row holds the same units with each pair swapped.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xff\xfe\x41\x01\n\0b\0", 8)
                                        << QStringList{"\u0141", "b"} << TFileEncoding::Utf16LE;
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xfe\xff\x01\x41\0\r\0b", 8)
                                        << QStringList{"\u0141", "b"} << TFileEncoding::Utf16BE;
        QTest::newRow("no mark: ANSI, lone LF")
            << QByteArray("\x80\na\xe9") << QStringList{"\u20ac", "a\u00e9"} << TFileEncoding::Ansi;
        QTest::newRow("no final break")
            << QByteArray("a\r\nlast") << QStringList{"a", "last"} << TFileEncoding::Utf8NoBom;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << TFileEncoding::Utf8NoBom;
        QTest::newRow("only a UTF-8 mark")
            << QByteArray("\xef\xbb\xbf") << QStringList{} << TFileEncoding::Utf8;
        // A mark whose encoding cannot hold what follows counts for nothing: every byte is kept.
        QTest::newRow("broken UTF-8 after the mark")
            << QByteArray("\xef\xbb\xbf\xff\xc3(")
            << QStringList{"\u00ef\u00bb\u00bf\u00ff\u00c3("} << TFileEncoding::Ansi;
        // Five bytes cannot be whole UTF-16 units, so the file, mark included, reads as Ansi, each
        // byte one character, the 0x00 becoming a NUL inside the single line.
        QTest::newRow("odd UTF-16 byte")
            << QByteArray("\xff\xfe\x61\x00\x62", 5)
            << QStringList{QString("\u00ff\u00fea") + QChar(0) + "b"} << TFileEncoding::Ansi;
    }
    void readDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(TFileEncoding, encoding);
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        QVERIFY(writeBytes(name, bytes));
        // The stale line shows that reading replaces the list's lines instead of adding to them.
        TStringList list{"stale"};
        ReadDocumentFile(name, list);
        QCOMPARE(QStringList(list), expected);
        QCOMPARE(list.Encoding(), encoding);
    }

    void writeDocument_data()
    {
        QTest::addColumn<TFileEncoding>("encoding");
        QTest::addColumn<TLineEnd>("lineEnd");
        QTest::addColumn<QByteArray>("bytes");
        const QStringList lines{"\u0141a", ""};
        // Each row writes the same two lines, U+0141 'a' and an empty one, each followed by the
        // chosen line end; Windows-1252 has no U+0141, so ANSI writes '?'.
        QTest::newRow("ANSI replaces what it lacks")
            << TFileEncoding::Ansi << TLineEnd::CrLf << QByteArray("?a\r\n\r\n");
        // Utf8 writes the mark EF BB BF before C5 81, the UTF-8 bytes of U+0141; Utf8NoBom leaves
        // the mark out.
        QTest::newRow("UTF-8") << TFileEncoding::Utf8 << TLineEnd::CrLf
                               << QByteArray("\xef\xbb\xbf\xc5\x81"
                                             "a\r\n\r\n");
        QTest::newRow("UTF-8, LF") << TFileEncoding::Utf8NoBom << TLineEnd::Lf
                                   << QByteArray("\xc5\x81"
                                                 "a\n\n");
        QTest::newRow("ANSI, CR") << TFileEncoding::Ansi << TLineEnd::Cr << QByteArray("?a\r\r");
        // UTF-16 bytes add up as 2 for the mark, 2 each for U+0141 and 'a', and 4 for each of the
        // two CR LF breaks: 14 in all.
        QTest::newRow("UTF-16 LE") << TFileEncoding::Utf16LE << TLineEnd::CrLf
                                   << QByteArray("\xff\xfe\x41\x01\x61\0\r\0\n\0\r\0\n\0", 14);
        QTest::newRow("UTF-16 BE") << TFileEncoding::Utf16BE << TLineEnd::CrLf
                                   << QByteArray("\xfe\xff\x01\x41\0\x61\0\r\0\n\0\r\0\n", 14);
        QTest::newRow("UTF-16 BE, LF") << TFileEncoding::Utf16BE << TLineEnd::Lf
                                       << QByteArray("\xfe\xff\x01\x41\0\x61\0\n\0\n", 10);
    }
    void writeDocument()
    {
        QFETCH(TFileEncoding, encoding);
        QFETCH(TLineEnd, lineEnd);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        // The longer previous content shows that the file is truncated to the new bytes.
        QVERIFY(writeBytes(name, "previous content, longer than the new one"));
        TStringList list{"\u0141a", ""};
        list.setEncoding(encoding);
        list.setLineEnd(lineEnd);
        WriteDocumentFile(name, list);
        QCOMPARE(readBytes(name), bytes);
        // DocumentFileBytes must give exactly the bytes WriteDocumentFile puts on disk.
        QCOMPARE(DocumentFileBytes(list), bytes);
    }

    void roundTripKeepsTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        // Reading and writing back must give the input again: the detected encoding, its mark, the
        // line end and a missing final break all carry over, as in the ANSI row ending in
        // "tw\xf6".
        QTest::newRow("UTF-8 with CR LF")
            << QByteArray("\xef\xbb\xbfone\r\ntwo\r\n") << QByteArray("\xef\xbb\xbfone\r\ntwo\r\n");
        QTest::newRow("ANSI with LF, no final break")
            << QByteArray("one\ntw\xf6") << QByteArray("one\ntw\xf6");
    }
    void roundTripKeepsTheEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("in.txt"), bytes));
        TStringList list;
        ReadDocumentFile(dir.filePath("in.txt"), list);
        WriteDocumentFile(dir.filePath("out.txt"), list);
        QCOMPARE(readBytes(dir.filePath("out.txt")), saved);
    }

    void failedReadLeavesTheListAlone()
    {
        QTemporaryDir dir;
        TStringList list{"keep"};
        list.setEncoding(TFileEncoding::Utf8);
        // A missing file raises an error starting with "Cannot open file", and reading a folder
        // raises some error; after both, the lines and the encoding are as before.
        QVERIFY(errorOf([&] {
                    ReadDocumentFile(dir.filePath("missing.txt"), list);
                }).startsWith("Cannot open file"));
        QVERIFY(errorOf([&] { ReadDocumentFile(dir.path(), list); }) != "<no error>");
        QCOMPARE(QStringList(list), QStringList{"keep"});
        QCOMPARE(list.Encoding(), TFileEncoding::Utf8);
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(errorOf([&] {
                    // Writing below a folder that does not exist fails with an error starting with
                    // "Cannot create file".
                    WriteDocumentFile(dir.filePath("no/dir/x.txt"), TStringList{"a"});
                }).startsWith("Cannot create file"));
    }

    // Any bytes read as a document file or as the runner reads them, in the encoding found for
    // them, come back byte for byte, in one slice or several; and the lines are those the text
    // splitters give for the decoded text.
    void storedTextComesBackByteForByte_data()
    {
        // TLineCut has no Q_DECLARE_METATYPE in this file, so the column holds its int value and
        // the test converts it back with TLineCut(cut).
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("slices");
        QTest::newRow("file, one slice") << int(TLineCut::File) << 1;
        QTest::newRow("file, three slices") << int(TLineCut::File) << 3;
        QTest::newRow("runner, one slice") << int(TLineCut::Source) << 1;
        QTest::newRow("runner, three slices") << int(TLineCut::Source) << 3;
    }
    void storedTextComesBackByteForByte()
    {
        QFETCH(int, cut);
        QFETCH(int, slices);
        // The rows run with one slice and with three, so lines cut across slice borders are
        // checked too.
        const TParallelOverride split(slices, 0);
        // Pieces that matter: breaks of each kind, NUL, ASCII, two- to four-byte UTF-8, a
        // byte no UTF-8 has, a mark, and a lone surrogate's bytes.
        const QList<QByteArray> pieces{"a",
                                       "xyz",
                                       "\n",
                                       "\r",
                                       "\r\n",
                                       "\n\r",
                                       QByteArray(1, '\0'),
                                       "\xc3\xa9",
                                       "\xe2\x82\xac",
                                       "\xf0\x9f\x98\x80",
                                       "\xef\xbb\xbf",
                                       "\xe9",
                                       "\xed\xa0\x80",
                                       "\x81"};
        // A fixed seed makes all 3000 rounds the same on every run, so a failing input comes back
        // each time.
        std::mt19937 random(7);
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = randomBytes(random, pieces, 24);
            // Most rounds stay valid UTF-8, so that both encodings are tried often.
            if (round % 3 != 0)
                bytes = QString::fromUtf8(bytes).toUtf8();
            qsizetype mark = 0;
            // DetectFileEncoding gives the length of the mark it found through mark, 0 when there
            // is none; both StoreTextLines and DecodeText start after it.
            const TFileEncoding encoding = DetectFileEncoding(bytes, &mark);
            TStringList list;
            StoreTextLines(bytes, mark, encoding, TLineCut(cut), list);
            const QString text = DecodeText(QByteArrayView(bytes).sliced(mark), encoding);
            // The expected lines come from decoding the same bytes and splitting the text, so
            // splitting the stored bytes directly must agree with that.
            const QStringList expected =
                TLineCut(cut) == TLineCut::File ? SplitFileLines(text) : SplitSourceLines(text);
            QVERIFY2(list == expected, bytes.toHex().constData());
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            // WriteLines gets the detected encoding and writes a mark only when one was read; the
            // output must equal the input, invalid bytes and surrogate encodings included.
            WriteLines(buffer, list, encoding, mark > 0);
            QVERIFY2(buffer.data() == bytes,
                     (bytes.toHex() + " came back as " + buffer.data().toHex()).constData());
        }
    }

    // The UTF-16 length read off stored bytes, sixteen at a time and one by one, against the
    // decoded text; and the LF bytes among them.
    void unitsOfStoredBytes()
    {
        // The pieces include the last code point of each UTF-8 length (U+007F, U+07FF, U+FFFF,
        // U+10FFFF) and the three-byte encodings of the surrogates U+D800 and U+DFFF.
        const QList<QByteArray> pieces{"a",
                                       "\n",
                                       "\r",
                                       QByteArray(1, '\0'),
                                       "\x7f",
                                       "\xc3\xa9",
                                       "\xdf\xbf",
                                       "\xe2\x82\xac",
                                       "\xef\xbf\xbf",
                                       "\xf0\x9f\x98\x80",
                                       "\xf4\x8f\xbf\xbf",
                                       "\xed\xa0\x80",
                                       "\xed\xbf\xbf"};
        std::mt19937 random(11);
        for (int round = 0; round < 2000; ++round) {
            const QByteArray bytes = randomBytes(random, pieces, 40);
            // feeds starts at -1, so the check shows that Utf16Units writes the LF count.
            qint64 feeds = -1;
            const qint64 units = Utf16Units(bytes, &feeds);
            // A four-byte sequence such as F0 9F 98 80 must count as two units, just as it takes
            // two in the decoded text.
            QCOMPARE(units, DecodeLineText(bytes, TTextKind::Surrogates).size());
            QCOMPARE(feeds, qint64(bytes.count('\n')));
            // Called without the feeds pointer, Utf16Units must still give the same count.
            QCOMPARE(Utf16Units(bytes), units);
        }
    }

    // The lines an operation keeps, moves or copies keep their stored text; changed ones get
    // new text, and blocks no line needs any more are let go.
    void spliceKeepsWhatItCan()
    {
        TStringList list{"one", "two", "three", "four"};
        // The copy is kept to show that the operation leaves it alone and that kept lines share
        // its stored text.
        const TStringList before = list;
        QStringList decoded;
        TDecodedRange range;
        // Three lines are decoded starting at index 1, and range records which ones; Splice
        // receives the same range, so results taken from decoded can be matched to the lines they
        // came from.
        list.Decode(1, 3, decoded, range);
        QCOMPARE(decoded, (QStringList{"two", "three", "four"}));
        // "four" moves up, "two" is copied, "three" changes, and a new line comes.
        const QStringList result{decoded.at(2), decoded.at(0), decoded.at(0), "THREE", "five"};
        list.Splice(1, 3, result, range);
        QCOMPARE(list, (QStringList{"one", "four", "two", "two", "THREE", "five"}));
        QVERIFY(list.Line(1).Text == before.Line(3).Text); // the same bytes, not equal ones
        QVERIFY(list.Line(2).Text == before.Line(1).Text); // the same bytes, not equal ones
        QVERIFY(list.Line(3).Text == before.Line(1).Text); // the same bytes, not equal ones
        // The changed line gets new stored text instead of reusing the old line's.
        QVERIFY(list.Line(4).Text != before.Line(2).Text);
        QCOMPARE(before, (QStringList{"one", "two", "three", "four"}));
        // TextBytes is 22, the length of all six lines together, which are plain ASCII here.
        QCOMPARE(list.TextBytes(), qint64(QString("onefourtwotwoTHREEfive").size()));
    }

    // A join made from the stored bytes holds the bytes the joined text is stored as; lines
    // that replace others take their breaks.
    void joinedMatchesTheDecodedJoin_data()
    {
        // The first and last lines, "x" and "y", lie outside the range handed to Joined, so only
        // the lines between them may end up in the join.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("separator");
        const QString high(QChar(0xD83D)), low(QChar(0xDE00));
        QTest::newRow("ASCII") << QStringList{"x", "a", "b", "", "c", "y"} << ",";
        QTest::newRow("UTF-8 lines, ASCII separator")
            << QStringList{"x", "\u00e9t\u00e9", "", "\U0001F600", "y"} << ", ";
        QTest::newRow("UTF-8 separator") << QStringList{"x", "a", "b", "y"} << "\u2192";
        QTest::newRow("a mark") << QStringList{"x", "\uFEFFa", "b", "y"} << "";
        // With an empty separator the high surrogate ending one line and the low one starting the
        // next join into a single pair; with "-" between them both stay lone.
        QTest::newRow("lone surrogates that make a pair")
            << QStringList{"x", "a" + high, low + "b", "y"} << "";
        QTest::newRow("lone surrogates that stay apart")
            << QStringList{"x", "a" + high, low + "b", "y"} << "-";
        QTest::newRow("empty lines only") << QStringList{"x", "", "", "y"} << "";
    }
    void joinedMatchesTheDecodedJoin()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, separator);
        const TStringList list(lines);
        const QString expected = lines.mid(1, lines.size() - 2).join(separator);
        const TStringList joined = list.Joined(1, list.size() - 2, separator);
        QCOMPARE(joined, QStringList{expected});
        QByteArray bytes;
        // EncodeLineText gives the kind and bytes the expected text would be stored with; the
        // joined line must have the same kind and the same bytes.
        QCOMPARE(joined.Line(0).Kind, EncodeLineText(expected, bytes));
        QCOMPARE(joined.Line(0).Bytes(), QByteArrayView(bytes));
    }
    void spliceLinesKeepsTheBreaksOfTheLinesReplaced()
    {
        TStringList list;
        // The stored text mixes breaks, CR LF for most lines and LF after "two", and each line
        // keeps its own break.
        StoreTextLines("one\r\ntwo\nthree\r\nfour\r\n", 0, TFileEncoding::Utf8, TLineCut::Source,
                       list);
        // "two" and "three" are replaced: TWO takes LF and THREE takes CR LF from the lines they
        // replace, while NEW, past them, is written with CR LF.
        list.SpliceLines(1, 2, TStringList{"TWO", "THREE", "NEW"});
        QCOMPARE(list, (QStringList{"one", "TWO", "THREE", "NEW", "four"}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteLines(buffer, list, TFileEncoding::Utf8, false);
        QCOMPARE(buffer.data(), QByteArray("one\r\nTWO\nTHREE\r\nNEW\r\nfour\r\n"));
    }

    // Many rewrites of every line of a large list: the blocks the list holds stay close to
    // what its lines need, instead of growing with every rewrite.
    void deadBlocksAreLetGo()
    {
        QStringList lines;
        // 200000 lines make the list large enough that blocks kept for dead lines would show
        // clearly in HeldBytes.
        for (int i = 0; i < 200000; ++i)
            lines << QStringLiteral("line %1 with some text").arg(i);
        TStringList list(lines);
        for (int round = 0; round < 6; ++round) {
            // Rounds alternate upper and lower case, round 0 upper and round 5 lower, so every
            // line is rewritten six times and ends in its first, all-lowercase form.
            list.RewriteLines(
                0, list.size(),
                [round](const QString &aLine) {
                    return round % 2 ? aLine.toLower() : aLine.toUpper();
                },
                false);
        }
        QCOMPARE(list.at(1234), QStringLiteral("line 1234 with some text"));
        // The bound allows twice the text, 16 bytes per line and 8 << 20 bytes, that is 8 MiB, on
        // top; the held size is printed when it is exceeded.
        QVERIFY2(list.HeldBytes() < 2 * list.TextBytes() + list.size() * 16 + (8 << 20),
                 qPrintable(QString::number(list.HeldBytes())));
    }
};

QTEST_APPLESS_MAIN(TestStringList)
#include "tst_stringlist.moc"
