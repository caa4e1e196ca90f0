// The runner's decoder cuts its input into slices just after a line end and decodes them on
// several threads: forced to 2, 3 and 4 slices on a few kilobytes, it must give the lines that
// were encoded, as it does on one slice. A large file is read and decoded in parts as it is
// read (a file of any size, under the override), and must give what decoding its bytes at
// once gives. The writer encodes blocks of lines on several threads
// the same way and must give the bytes of the whole text encoded at once.
#include "batch/batchencodings.h"
#include "batch/batchinput.h"
#include "batch/batchoutput.h"
#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/parallel.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <QtTest>

Q_DECLARE_METATYPE(TFileEncoding)
Q_DECLARE_METATYPE(TBatchLineEnd)

namespace {

// Lines with characters of one to four UTF-8 bytes (a surrogate pair in UTF-16), NUL, empty
// lines, a CR inside a line where CR LF ends lines, and one line long enough to hold several
// slice boundaries. Only characters of Windows-1252 when aAnsi.
QStringList sampleLines(bool aAnsi, TBatchLineEnd aLineEnd, bool aLongLine)
{
    QStringList pieces{"plain", "caf\u00e9", "\u20ac 5", "", QString(QChar(0)) + "nul", "tab\tbed"};
    if (!aAnsi)
        pieces << "\u03b1\u03b2\u03b3"
               << "smile \U0001F600"
               << "\u4e2d\u6587";
    if (aLineEnd == TBatchLineEnd::CrLf)
        pieces << "a\rb"
               << "ends in CR\r";
    QStringList lines;
    for (int i = 0; i < 240; ++i)
        lines.append(pieces[i % pieces.size()] +
                     QString::number(i % 7 == 0 ? i : 0).repeated(i % 3));
    if (aLongLine)
        lines[60] = QStringLiteral("\u00e9long").repeated(900);
    return lines;
}

QByteArray encode(const QString &aText, TFileEncoding aEncoding)
{
    switch (aEncoding) {
    case TFileEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2) +
               QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(aText));
    case TFileEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2) +
               QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(aText));
    case TFileEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + aText.toUtf8();
    case TFileEncoding::Ansi:
        return QByteArray(QStringEncoder("windows-1252").encode(aText));
    default:
        return aText.toUtf8();
    }
}

} // namespace

class TestBatchDecode : public QObject
{
    Q_OBJECT

private slots:
    void slicedDecodingKeepsTheLines_data()
    {
        QTest::addColumn<TFileEncoding>("encoding");
        QTest::addColumn<TBatchLineEnd>("lineEnd");
        QTest::addColumn<bool>("finalBreak");
        QTest::addColumn<bool>("longLine");
        const std::pair<const char *, TFileEncoding> encodings[] = {
            {"UTF-8", TFileEncoding::Utf8NoBom},
            {"UTF-8 with mark", TFileEncoding::Utf8},
            {"Windows-1252", TFileEncoding::Ansi},
            {"UTF-16 LE", TFileEncoding::Utf16LE},
            {"UTF-16 BE", TFileEncoding::Utf16BE}};
        const std::pair<const char *, TBatchLineEnd> ends[] = {
            {"LF", TBatchLineEnd::Lf}, {"CR LF", TBatchLineEnd::CrLf}, {"CR", TBatchLineEnd::Cr}};
        for (const auto &[encodingName, encoding] : encodings) {
            for (const auto &[endName, lineEnd] : ends)
                QTest::addRow("%s, %s", encodingName, endName)
                    << encoding << lineEnd << true << false;
            QTest::addRow("%s, no final line end, a long line", encodingName)
                << encoding << TBatchLineEnd::CrLf << false << true;
        }
    }
    void slicedDecodingKeepsTheLines()
    {
        QFETCH(TFileEncoding, encoding);
        QFETCH(TBatchLineEnd, lineEnd);
        QFETCH(bool, finalBreak);
        QFETCH(bool, longLine);
        const QStringList expected =
            sampleLines(encoding == TFileEncoding::Ansi, lineEnd, longLine);
        QString text = expected.join(LineBreakText(lineEnd));
        if (finalBreak)
            text += LineBreakText(lineEnd);
        const QByteArray bytes = encode(text, encoding);
        for (qsizetype slices : {1, 2, 3, 4}) {
            const TParallelOverride split(slices, 0);
            const TBatchDocument document = DecodeBatchDocument(bytes);
            const QString where = QStringLiteral("%1 slices").arg(slices);
            QVERIFY2(QStringList(document.lines) == expected, qPrintable(where));
            QVERIFY2(document.encoding == encoding, qPrintable(where));
            QVERIFY2(document.lineEnd == lineEnd, qPrintable(where));
        }
        // Read as the text source (the whole text kept), the lines are the same.
        const TBatchDocument source = DecodeBatchDocument(bytes, std::nullopt, true);
        QVERIFY(QStringList(source.lines) == expected);
        QVERIFY(source.text == text);
        QVERIFY(source.lineEnd == lineEnd);
    }

    void fileReadsAsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("forced");
        // Whether writing the lines back gives the bytes read.
        QTest::addColumn<bool>("roundTrip");
        auto big = [](const QString &aLineBreak, bool aAnsi, qsizetype aLongLine = 0) {
            QStringList lines = sampleLines(aAnsi, TBatchLineEnd::CrLf, false);
            lines << QStringLiteral("\uFEFF a mark at the start of a line")
                  << QStringLiteral("abcdefghijklmnopqrstuvwxyz\u00e9z");
            QString text;
            while (text.size() < (300 << 10))
                text += lines.join(aLineBreak) + aLineBreak;
            if (aLongLine > 0)
                text.insert(text.size() / 3, QString(aLongLine, u'w'));
            return text;
        };
        const QString lf = big("\n", false);
        QTest::newRow("UTF-8, LF, no final line end") << lf.chopped(1).toUtf8() << "" << true;
        QTest::newRow("UTF-8 with a mark, CR LF")
            << QByteArray("\xEF\xBB\xBF") + big("\r\n", false).toUtf8() << "" << true;
        QTest::newRow("a line longer than a read")
            << big("\n", false, 200 << 10).toUtf8() << "" << true;
        const QByteArray ansi = encode(big("\r\n", true), TFileEncoding::Ansi);
        QTest::newRow("Windows-1252") << ansi << "" << true;
        QTest::newRow("Windows-1252, forced") << ansi << "windows-1252" << true;
        QByteArray late = lf.toUtf8();
        late.insert(late.size() - 100, "caf\xe9");
        QTest::newRow("not UTF-8 only near the end") << late << "" << true;
        QTest::newRow("malformed UTF-8, forced") << late << "utf-8" << false;
        QByteArray marked = QByteArray("\xEF\xBB\xBF") + late;
        QTest::newRow("malformed UTF-8 after a mark") << marked << "" << true;
        QTest::newRow("UTF-16 LE")
            << encode(big("\n", false), TFileEncoding::Utf16LE) << "" << true;
        QTest::newRow("the first line end far in")
            << (QByteArray(1 << 17, 'x') + lf.toUtf8()) << "" << true;
        QByteArray mixed = big("\r\n", false).toUtf8();
        mixed.insert(mixed.size() / 2, "an LF line\nand a CR inside\r of one\r\n");
        QTest::newRow("CR LF with an LF line and a lone CR, no final break")
            << mixed.chopped(2) << "" << true;
    }
    void fileReadsAsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, forced);
        QFETCH(bool, roundTrip);
        std::optional<TFileEncoding> encoding;
        if (!forced.isEmpty()) {
            TFileEncoding named;
            QVERIFY(ParseBatchEncoding(forced, named));
            encoding = named;
        }
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("big.txt"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const TBatchDocument whole = DecodeBatchDocument(bytes, encoding);
        for (qsizetype slices : {1, 2, 3, 4}) {
            const TParallelOverride split(slices, 0);
            const TBatchDocument read = ReadBatchDocument(name, encoding);
            const QString where = QStringLiteral("%1 slices").arg(slices);
            QVERIFY2(read.lines.size() == whole.lines.size(), qPrintable(where));
            QVERIFY2(QStringList(read.lines) == QStringList(whole.lines), qPrintable(where));
            QVERIFY2(read.encoding == whole.encoding, qPrintable(where));
            QVERIFY2(read.lines.Encoding() == whole.lines.Encoding(), qPrintable(where));
            QVERIFY2(read.hasMark == whole.hasMark, qPrintable(where));
            QVERIFY2(read.lineEnd == whole.lineEnd, qPrintable(where));
            if (!roundTrip)
                continue;
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            WriteLines(buffer, read.lines, read.encoding, read.hasMark);
            QVERIFY2(buffer.data() == bytes, qPrintable(where));
        }
    }

    void slicedEncodingWritesTheText_data()
    {
        QTest::addColumn<TFileEncoding>("encoding");
        QTest::addColumn<TLineEnd>("lineEnd");
        QTest::newRow("UTF-8, LF") << TFileEncoding::Utf8NoBom << TLineEnd::Lf;
        QTest::newRow("UTF-8 with mark, CR LF") << TFileEncoding::Utf8 << TLineEnd::CrLf;
        QTest::newRow("Windows-1252, CR LF") << TFileEncoding::Ansi << TLineEnd::CrLf;
        QTest::newRow("UTF-16 LE, LF") << TFileEncoding::Utf16LE << TLineEnd::Lf;
        QTest::newRow("UTF-16 BE, CR") << TFileEncoding::Utf16BE << TLineEnd::Cr;
    }
    void slicedEncodingWritesTheText()
    {
        QFETCH(TFileEncoding, encoding);
        QFETCH(TLineEnd, lineEnd);
        const QString lineBreak = LineEndText(lineEnd).toString();
        const bool ansi = encoding == TFileEncoding::Ansi;
        QStringList lines = sampleLines(ansi, TBatchLineEnd::Lf, true);
        // ASCII runs longer than a block of the narrowing, ending in a character outside ASCII
        // (one above U+7FFF too), and for UTF-16 a lone surrogate, which it writes as it is.
        lines << "abcdefghijklmnopqrstuvwxyz0123456789\u00e9"
              << QStringLiteral("abcdefghijklmnopq") + (ansi ? QChar(0x20AC) : QChar(0x8000))
              << QStringLiteral("0123456789abcdef\u00ff0123456789abcdef");
        if (encoding == TFileEncoding::Utf16LE || encoding == TFileEncoding::Utf16BE)
            lines << QStringLiteral("lone ") + QChar(0xD800) + "x";
        // Enough lines for several rounds of blocks on every number of slices (a test's
        // override makes blocks of 64 lines).
        QStringList many;
        while (many.size() < 2000)
            many += lines;
        const QByteArray expected = encode(many.join(lineBreak) + lineBreak, encoding);
        const bool mark = encoding != TFileEncoding::Ansi && encoding != TFileEncoding::Utf8NoBom;
        for (qsizetype slices : {1, 2, 3, 4}) {
            const TParallelOverride split(slices, 0);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            TStringList list(many);
            list.setLineEnd(lineEnd);
            WriteLines(buffer, list, encoding, mark);
            QVERIFY2(buffer.data() == expected, qPrintable(QStringLiteral("%1 slices").arg(slices)));
        }
    }
};

QTEST_APPLESS_MAIN(TestBatchDecode)
#include "tst_batchdecode.moc"
