// strandloom-batch end to end: options, input decoding, output, errors and exit codes.
#include "../testhelpers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// aFileSizeLimit > 0 lets the runner write no file past that many bytes, as on a full disk.
Result runBatch(const QStringList &aArgs, const QByteArray &aInput = QByteArray(),
                rlim_t aFileSizeLimit = 0)
{
    QProcess p;
    if (aFileSizeLimit > 0)
        p.setChildProcessModifier([aFileSizeLimit] { limitFileSize(aFileSizeLimit); });
    p.start(QStringLiteral(STRANDLOOM_BATCH), aArgs);
    if (!p.waitForStarted())
        return {};
    p.write(aInput);
    p.closeWriteChannel();
    if (!p.waitForFinished(240000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("sort") << QStringList{"sort"} << QByteArray("b\nA\nc\n")
                              << QByteArray("A\nb\nc\n");
        QTest::newRow("range") << QStringList{"--range", "1:2", "reverse"}
                               << QByteArray("a\nb\nc\nd\n") << QByteArray("a\nc\nb\nd\n");
        QTest::newRow("crlf") << QStringList{"--crlf", "swap"} << QByteArray("a\nb\n")
                              << QByteArray("b\r\na\r\n");
        QTest::newRow("empty input") << QStringList{"sort"} << QByteArray() << QByteArray();
        QTest::newRow("no final break")
            << QStringList{"reverse"} << QByteArray("a\r\nb") << QByteArray("b\na\n");
        QTest::newRow("LF only, no final break, empty lines")
            << QStringList{"reverse"} << QByteArray("a\n\nb") << QByteArray("b\n\na\n");
        QTest::newRow("CR-only line ends")
            << QStringList{"sort"} << QByteArray("b\rA\r") << QByteArray("A\nb\n");
        QTest::newRow("invalid UTF-8 becomes U+FFFD")
            << QStringList{"reverse"} << QByteArray("\xc3(\xfd!\nok\n")
            << QByteArray("ok\n\xef\xbf\xbd(\xef\xbf\xbd!\n");
        QTest::newRow("UTF-16 LE mark in, UTF-8 out") << QStringList{"reverse"}
                                                      << QByteArray("\xff\xfe"
                                                                    "a\0\n\0\x41\x01\n\0",
                                                                    10)
                                                      << QByteArray("\xc5\x81\na\n");
        QTest::newRow("UTF-8 mark dropped")
            << QStringList{"compact"} << QByteArray("\xef\xbb\xbfx\n \n") << QByteArray("x\n");
        QTest::newRow("delete a range") << QStringList{"--range", "0:1", "delete"}
                                        << QByteArray("a\nb\nc\n") << QByteArray("c\n");
        QTest::newRow("prefix with blanks")
            << QStringList{"prefix", "> "} << QByteArray("a\nb\n") << QByteArray("> a\n> b\n");
        QTest::newRow("deletefol") << QStringList{"deletefol", ",", "2", "false"}
                                   << QByteArray("a,b,c,d\n") << QByteArray("c,d\n");
        QTest::newRow("parse, own line")
            << QStringList{"parse", ",", "3"} << QByteArray("a,b\n") << QByteArray("a\n,\nb\n");
        QTest::newRow("unparse a range") << QStringList{"--range", "1:2", "unparse", "+"}
                                         << QByteArray("a\nb\nc\n") << QByteArray("a\nb+c\n");
        QTest::newRow("negative number")
            << QStringList{"indent", "-3"} << QByteArray("x\n") << QByteArray("x\n");
        QTest::newRow("singlechar")
            << QStringList{"singlechar", "-"} << QByteArray("a---b\n") << QByteArray("a-b\n");
        QTest::newRow("operation on empty document ignores range")
            << QStringList{"--range", "0:0", "swap"} << QByteArray() << QByteArray();
    }
    void runs()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const Result r = runBatch(args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Operations with a second input (--source) and a second output (--source-out).
    void sourceAndSourceOut_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("sourceOut");
        QTest::newRow("merge") << QStringList{"merge", "0", "1"} << QByteArray("A\nB\nC\nD\n")
                               << QByteArray("1\n2\n3\n") << QByteArray("A\nB\n1\nC\nD\n2\n3\n")
                               << QByteArray();
        QTest::newRow("piggyfront") << QStringList{"piggyfront"} << QByteArray("A\nB\n")
                                    << QByteArray("\xef\xbb\xbf"
                                                  "1\r\n2\r\n3")
                                    << QByteArray("1A\n2B\n3\n") << QByteArray();
        QTest::newRow("inserttoken")
            << QStringList{"inserttoken", "1", ",", "true"} << QByteArray("a,b\nc\n")
            << QByteArray("X\nY\n") << QByteArray("a,X,b\nc\n") << QByteArray();
        QTest::newRow("cuttoken") << QStringList{"cuttoken", "2", ",", "true"}
                                  << QByteArray("a,b,c\nd\n") << QByteArray()
                                  << QByteArray("a,b\nd\n") << QByteArray("c\r\n");
        QTest::newRow("substring copy")
            << QStringList{"substring", "0", "1", "2"} << QByteArray("abc\nde\n") << QByteArray()
            << QByteArray("abc\nde\n") << QByteArray("ab\r\nde\r\n");
        QTest::newRow("substring paste")
            << QStringList{"substring", "1", "2", "3"} << QByteArray("abcd\nwxyz\n")
            << QByteArray("1\n2\n") << QByteArray("a1d\nw2z\n") << QByteArray();
        QTest::newRow("expandtemplate")
            << QStringList{"expandtemplate", "2"} << QByteArray("<:#0>=<:#1>\n")
            << QByteArray("a\n1\nb\n2\n") << QByteArray("a=1\nb=2\n") << QByteArray();
        QTest::newRow("batchreplace")
            << QStringList{"batchreplace", "0", "true", "true"} << QByteArray("cat catalog\n")
            << QByteArray("cat=dog\n") << QByteArray("dog catalog\n") << QByteArray();
        QTest::newRow("deletelinesbymatch")
            << QStringList{"deletelinesbymatch", "false", "startswith", "false", "true"}
            << QByteArray("#a\nb\n#c\n") << QByteArray("#\n") << QByteArray("b\n") << QByteArray();
        QTest::newRow("deletelinesbyinterval")
            << QStringList{"deletelinesbyinterval", "false", "true"} << QByteArray("1\n2\n3\n4\n")
            << QByteArray("1\n") << QByteArray("1\n\n3\n\n") << QByteArray();
        QTest::newRow("unparseex blocks")
            << QStringList{"unparseex", "true", "1,2", "", ""} << QByteArray("a\nb\nc\nd\ne\n")
            << QByteArray(",\n") << QByteArray("a,\nb,c,\nd,\ne\n") << QByteArray();
    }
    void sourceAndSourceOut()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, sourceOut);
        QTemporaryDir dir;
        const QString in = dir.filePath("source.txt");
        const QString out = dir.filePath("source-out.txt");
        QVERIFY(writeBytes(in, source));
        const Result r = runBatch(QStringList{"--source", in, "--source-out", out} + args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
        QCOMPARE(QFile::exists(out), !sourceOut.isEmpty());
        if (!sourceOut.isEmpty())
            QCOMPARE(readBytes(out), sourceOut);
    }

    void pasteWithTooManySourceLinesFails()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("s.txt"), "1\n2\n3\n"));
        const Result r =
            runBatch({"--source", dir.filePath("s.txt"), "substring", "1", "1", "1"}, "a\nb\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("List index out of bounds (2)"), r.err.constData());
    }

    void nulEndsTheTextWithAWarning()
    {
        const Result r = runBatch({"sort"}, QByteArray("b\na\0x\ny\n", 9));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("a\nb\n"));
        QVERIFY2(r.err.contains("NUL") && r.err.contains("line 2"), r.err.constData());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("range past the end") << QStringList{"--range", "1:5", "sort"} << 1
                                            << QByteArray("List index out of bounds (3)");
        QTest::newRow("missing input file") << QStringList{"--in", "/nonexistent/in.txt", "sort"}
                                            << 1 << QByteArray("Cannot open file");
        QTest::newRow("unknown operation")
            << QStringList{"frobnicate"} << 2 << QByteArray("unknown operation 'frobnicate'");
        QTest::newRow("no operation") << QStringList{} << 2 << QByteArray("no operation given");
        QTest::newRow("extra argument")
            << QStringList{"sort", "x"} << 2 << QByteArray("sort takes 0 argument(s), 1 given");
        QTest::newRow("bad range") << QStringList{"--range", "1-2", "sort"} << 2
                                   << QByteArray("--range must be FIRST:LAST");
        QTest::newRow("option without value")
            << QStringList{"--in"} << 2 << QByteArray("--in needs a value");
        QTest::newRow("unknown option")
            << QStringList{"--fast", "sort"} << 2 << QByteArray("unknown option --fast");
        QTest::newRow("location word")
            << QStringList{"deletelinesbymatch", "false", "inside", "true", "true"} << 2
            << QByteArray("LOCATION must be contains, startswith or endswith");
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        const Result r = runBatch(args, "c\nb\na\n");
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(r.err.contains("Usage: strandloom-batch"), exitCode == 2);
    }

    // An expression that backtracks without end stops at the library's match limit.
    void runawayExpressionFails()
    {
        const Result r = runBatch({"deletelinesbyregex", "false", "(a+)+$", "false"},
                                  "x\n" + QByteArray(20000, 'a') + "b\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("match limit exceeded"), r.err.constData());
    }

    void timesGoToStandardError()
    {
        const Result r = runBatch({"--times", "sort"}, "b\na\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("a\nb\n"));
        QVERIFY2(QRegularExpression("^read \\d+ ms, operation \\d+ ms, write \\d+ ms\n$")
                     .match(QString::fromUtf8(r.err))
                     .hasMatch(),
                 r.err.constData());
    }

    void helpListsTheOperations()
    {
        const Result r = runBatch({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: strandloom-batch"));
        for (const char *op : {"sort", "reverse", "swap", "compact", "delete"})
            QVERIFY2(r.out.contains(QByteArray("\n  ") + op + "\n"), op);
    }

    void filesInAndOut()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        const QString out = dir.filePath("out.txt");
        QVERIFY(writeBytes(in, "b\nA\n"));
        Result r = runBatch({"--in", in, "--out", out, "sort"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readBytes(out), QByteArray("A\nb\n"));

        // A failing operation writes nothing: the earlier result stays as it was.
        r = runBatch({"--in", in, "--out", out, "--range", "0:9", "reverse"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readBytes(out), QByteArray("A\nb\n"));

        r = runBatch({"--in", in, "--out", dir.filePath("no/such/dir/out.txt"), "sort"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Cannot create file"), r.err.constData());
    }

    // Files that cannot be read or written: a message, exit code 1, and an earlier output file
    // left as it was.
    void fileFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("input is a folder") << "input folder" << QByteArray("Cannot open file");
        QTest::newRow("output into a read-only folder")
            << "read-only" << QByteArray("Cannot create file");
        QTest::newRow("disk full while writing") << "disk full" << QByteArray("Cannot write file");
        QTest::newRow("output is a folder") << "output folder" << QByteArray("Cannot create file");
    }
    void fileFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, message);
        if (fault == "read-only" && geteuid() == 0)
            QSKIP("folder permissions do not bind root; the disk-full row covers it");
        QTemporaryDir dir;
        QString in = dir.filePath("in.txt");
        QString out = dir.filePath("out/out.txt");
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QByteArray text;
        for (int i = 0; i < 5000; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        QVERIFY(writeBytes(in, text));
        const QByteArray old = "the earlier result\n";
        QVERIFY(writeBytes(out, old));
        rlim_t limit = 0;
        if (fault == "input folder")
            in = dir.path();
        else if (fault == "output folder")
            out = dir.filePath("out");
        else if (fault == "disk full")
            limit = 4096;
        else
            QVERIFY(QFile::setPermissions(dir.filePath("out"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const Result r = runBatch({"--in", in, "--out", out, "reverse"}, QByteArray(), limit);
        QFile::setPermissions(dir.filePath("out"), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(readBytes(dir.filePath("out/out.txt")), old);
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"out.txt"});
    }

    // Input that is not text still runs: a 0-byte file gives nothing, a binary file's bytes
    // arrive as characters up to its first NUL.
    void oddInputFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("0-byte file") << QByteArray("") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 15)
                                << QByteArray("\x1a\n\xef\xbf\xbdPNG\n");
    }
    void oddInputFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.bin");
        QVERIFY(writeBytes(in, bytes));
        const Result r = runBatch({"--in", in, "reverse"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Input of a few megabytes is decoded in slices cut at line feeds: every line must come
    // through whole, empty and multi-byte ones included, the last one without its break too.
    void largeInputIsDecodedInSlices()
    {
        QStringList lines;
        QByteArray input;
        for (int i = 0; i < 120000; ++i) {
            const QString line =
                i % 11 == 3 ? QString() : QStringLiteral("\u00e9%1 \u20ac").arg(i).repeated(i % 5);
            lines << line;
            input += line.toUtf8();
            if (i + 1 < 120000)
                input += '\n';
        }
        QVERIFY(input.size() > 2 * (1 << 20));
        std::reverse(lines.begin(), lines.end());
        const Result r = runBatch({"reverse"}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, lines.join('\n').toUtf8() + "\n");
    }

    // One line of 200 MB, changed and written back whole.
    void hugeSingleLine()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("one-line.txt");
        const QString out = dir.filePath("out.txt");
        const qsizetype size = 200'000'000;
        QVERIFY(writeLongLine(in, size));
        const Result r = runBatch({"--in", in, "--out", out, "uppercase"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QFileInfo(out).size(), size + 1);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(30), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"));
        f.seek(size - 4);
        QCOMPARE(f.readAll(), QByteArray("ABCD\n"));
    }

    // About 200 MB of 60-character lines in and out through files.
    void largeFile()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("big.txt");
        const QString out = dir.filePath("big-out.txt");
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray block;
            for (int i = 0; i < 10000; ++i)
                block += QByteArray::number(i).rightJustified(8, '0') +
                         " the quick brown fox jumps over the lazy dog, again\n";
            for (int i = 0; i < 340; ++i)
                f.write(block);
        }
        QVERIFY(QFileInfo(in).size() > 200'000'000);
        const Result r = runBatch({"--in", in, "--out", out, "reverse"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QFileInfo(out).size(), QFileInfo(in).size());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readLine(),
                 QByteArray("00009999 the quick brown fox jumps over the lazy dog, again\n"));
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
