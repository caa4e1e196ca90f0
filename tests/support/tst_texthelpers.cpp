// SplitByChar, IsDigits, EndsWith and the ANSI text files of the clipboard commands.
#include "../testhelpers.h"
#include "support/texthelpers.h"

#include <QTemporaryDir>
#include <QtTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    // A piece is the line itself when it is all of it, null when empty, its own copy of an
    // ordinary line's text, and a view of a raw-data line's text.
    void pieceOf()
    {
        const QString line = QString(QLatin1String("alpha,beta")); // a string of its own
        // A piece that covers the whole line shares the line's own data.
        QCOMPARE(PieceOf(line, 0, line.size()).constData(), line.constData());
        // A zero-length piece is a null QString, not merely an empty one.
        QVERIFY(PieceOf(line, 3, 0).isNull());
        const QString copied = PieceOf(line, 6, 4);
        QCOMPARE(copied, QStringLiteral("beta"));
        // For an ordinary line the piece gets a buffer of its own instead of pointing into the
        // line.
        QVERIFY(copied.constData() != line.constData() + 6);
        // fromRawData wraps the line's buffer without copying it; a piece of such a string points
        // right into that buffer, six characters in.
        const QString raw = QString::fromRawData(line.constData(), line.size());
        const QString viewed = PieceOf(raw, 6, 4);
        QCOMPARE(viewed, QStringLiteral("beta"));
        QCOMPARE(viewed.constData(), line.constData() + 6);
    }

    void splitByChar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        // Empty text yields one empty piece, not none; n separators always give n + 1 pieces, and
        // the stale entry shows that the list is replaced.
        QTest::newRow("empty text") << "" << QStringList{""};
        QTest::newRow("separators at both ends") << ",a," << QStringList{"", "a", ""};
        QTest::newRow("no separator") << "abc" << QStringList{"abc"};
        QTest::newRow("adjacent separators") << "a,,b" << QStringList{"a", "", "b"};
    }
    void splitByChar()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QStringList list{"stale"};
        SplitByChar(text, QLatin1Char(','), list);
        QCOMPARE(list, pieces);
    }

    void isDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        // Only the ASCII digits 0 to 9 count, and an empty text is not digits; signs, spaces,
        // fullwidth and Arabic-Indic digits are all rejected.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digits") << "0123456789" << true;
        QTest::newRow("space") << "12 3" << false;
        QTest::newRow("sign") << "-12" << false;
        QTest::newRow("fullwidth one") << "\uff11" << false;
        QTest::newRow("arabic-indic digit") << "\u0661" << false;
    }
    void isDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QCOMPARE(IsDigits(text), digits);
    }

    void findLoneSurrogate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("at");
        const QChar high(0xD83D), low(0xDE00);
        // The result is the index of the first lone surrogate, or -1 when there is none.
        QTest::newRow("empty") << QString() << qsizetype(-1);
        QTest::newRow("no surrogate") << QString("abc") << qsizetype(-1);
        QTest::newRow("a pair") << QString("a") + high + low << qsizetype(-1);
        QTest::newRow("high at the end") << QString("ab") + high << qsizetype(2);
        QTest::newRow("low at the start") << QString(low) + "ab" << qsizetype(0);
        QTest::newRow("high before a letter") << QString("a") + high + "b" << qsizetype(1);
        // The first high is followed by another high, so it is lone at index 0, while the second
        // high pairs with the low after it.
        QTest::newRow("two highs, then a low") << QString(high) + high + low << qsizetype(0);
        // The first low completes the pair, so the second low at index 2 has nothing left to pair
        // with.
        QTest::newRow("a pair, then a low") << QString(high) + low + low << qsizetype(2);
    }
    void findLoneSurrogate()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, at);
        QCOMPARE(FindLoneSurrogate(text), at);
    }

    void endsWith_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("result");
        QTest::newRow("case differs, match case") << "abc"
                                                  << "BC" << false << false;
        QTest::newRow("case differs, ignore case") << "abc"
                                                   << "BC" << true << true;
        // An empty suffix matches any text, even an empty one.
        QTest::newRow("empty suffix") << "abc"
                                      << "" << false << true;
        QTest::newRow("empty suffix, empty text") << ""
                                                  << "" << false << true;
        QTest::newRow("suffix longer than text") << "bc"
                                                 << "abc" << true << false;
        QTest::newRow("only ASCII folds") << "\u00e9"
                                          << "\u00c9" << true << false;
        QTest::newRow("exact") << "abc"
                               << "bc" << false << true;
    }
    void endsWith()
    {
        QFETCH(QString, text);
        QFETCH(QString, suffix);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, result);
        QCOMPARE(EndsWith(text, suffix, ignoreCase), result);
    }

    void readTextFileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // An LF ends a line, and a CR is dropped wherever it stands, so "a\rb\n" gives the single
        // line "ab".
        QTest::newRow("lone CR is dropped") << QByteArray("a\rb\n") << QStringList{"ab"};
        QTest::newRow("final LF adds no line") << QByteArray("a\n") << QStringList{"a"};
        QTest::newRow("empty lines") << QByteArray("\n\nx") << QStringList{"", "", "x"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // These bytes are not valid UTF-8, so they read as Windows-1252: 0x80 becomes the euro
        // sign, 0xE9 becomes U+00E9, and 0x81 is kept as U+0081.
        QTest::newRow("ANSI code page")
            << QByteArray("\x80\xe9\x81") << QStringList{QString("\u20ac\u00e9\u0081")};
        // The mark is not taken away: the file is valid UTF-8, so it reads as U+FEFF.
        QTest::newRow("no byte-order-mark detection")
            << QByteArray("\xef\xbb\xbfx") << QStringList{QChar(0xfeff) + QString("x")};
        QTest::newRow("valid UTF-8 is UTF-8")
            << QByteArray("caf\xc3\xa9\r\n\xe2\x86\x92") << QStringList{"caf\u00e9", "\u2192"};
        // One invalid byte makes the whole file ANSI, so the earlier C3 A9 reads as the two
        // characters U+00C3 U+00A9.
        QTest::newRow("one bad byte makes it all ANSI")
            << QByteArray("caf\xc3\xa9\n\xe9") << QStringList{"caf\u00c3\u00a9", "\u00e9"};
        QTest::newRow("NUL is a character")
            << QByteArray("a\0b\nc", 5) << QStringList{QString("a") + QChar(0) + "b", "c"};
    }
    void readTextFileLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString name = dir.filePath("in.txt");
        QVERIFY(writeBytes(name, bytes));
        QStringList list{"stale"};
        QList<QPair<qint32, qint32>> progress;
        ReadTextFileLines(name, list, [&](qint32 a, qint32 b) { progress.append({a, b}); });
        QCOMPARE(list, expected);

        // After each line the callback hears the running sum of line lengths in characters, breaks
        // not counted, against the file size in bytes, then a final (100, 100): "a\r\nb" gives (1,
        // 4), (2, 4), (100, 100).
        QList<QPair<qint32, qint32>> expectedProgress;
        qint32 sum = 0;
        for (const QString &line : expected) {
            sum += qint32(line.size());
            expectedProgress.append({sum, qint32(bytes.size())});
        }
        expectedProgress.append({100, 100});
        QCOMPARE(progress, expectedProgress);
    }

    void readMissingFileGivesNoLines()
    {
        QTemporaryDir dir;
        QStringList list{"stale"};
        QList<QPair<qint32, qint32>> progress;
        ReadTextFileLines(dir.filePath("missing.txt"), list, [&](qint32 a, qint32 b) {
            progress.append({a, b});
        });
        QVERIFY(list.isEmpty());
        // A missing file raises no error: the list is emptied and the callback hears only the
        // final (100, 100); without a callback the call behaves the same.
        QCOMPARE(progress, (QList<QPair<qint32, qint32>>{{100, 100}}));
        ReadTextFileLines(dir.filePath("missing.txt"), list);
        QVERIFY(list.isEmpty());
    }

    void writeTextFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("bytes");
        // The text's own breaks stay; the one after it is LF.
        QTest::newRow("two lines") << "a\r\nb" << false << QByteArray("a\r\nb\n");
        // Even an empty text gets the LF that follows it.
        QTest::newRow("empty") << "" << false << QByteArray("\n");
        // In ANSI the euro sign becomes 0x80, U+00E9 becomes 0xE9 and U+0081 becomes 0x81, while
        // U+0141, which Windows-1252 lacks, becomes '?'.
        QTest::newRow("ANSI with replacement")
            << "\u20ac\u00e9\u0141\u0081" << false << QByteArray("\x80\xe9?\x81\n");
        QTest::newRow("UTF-8 without a mark")
            << "\u00e9\u0141" << true << QByteArray("\xc3\xa9\xc5\x81\n");
    }
    void writeTextFile()
    {
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString name = dir.filePath("out.txt");
        // The longer content already in the file shows that writing truncates it.
        QVERIFY(writeBytes(name, "an existing, much longer content that must go away"));
        if (utf8)
            WriteTextFile(name, text, TFileEncoding::Utf8NoBom);
        else
            WriteTextFile(name, text);
        QCOMPARE(readBytes(name), bytes);
    }

    void writeIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        // A folder that does not exist is not created, and the write fails with an error starting
        // with "Cannot create file".
        QVERIFY(errorOf([&] {
                    WriteTextFile(dir.filePath("nope/x.txt"), "x");
                }).startsWith("Cannot create file"));
    }
};

QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
