// The runner as a Unix filter: line-local jobs streamed a block at a time give the bytes the
// whole-document run gives, on every input path; failures part way; --explain; the same job cut
// into parts by GNU parallel; the collation the locale names.
#include "../linelocalcases.h"
#include "batchrunner.h"
#include "engine/operations.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

enum class Path { In, Redirect, Pipe };

// Runs the runner on aInput given by aPath (--in FILE, < FILE, a pipe), reading blocks of
// aBlock bytes; 0 reads it whole.
Result runThrough(const QStringList &aArgs, const QByteArray &aInput, Path aPath, qsizetype aBlock,
                  const QStringList &aEnvironment = {})
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    if (!writeBytes(in, aInput))
        return {};
    QProcess p;
    QStringList args = aArgs;
    if (aPath == Path::In)
        args = QStringList{QStringLiteral("--in"), in} + args;
    else if (aPath == Path::Redirect)
        p.setStandardInputFile(in);
    startRunner(p, QStringLiteral(STRANDLOOM_BATCH), args,
                QStringList{QStringLiteral("STRANDLOOM_BLOCK_BYTES=%1")
                                .arg(aBlock > 0 ? aBlock : qsizetype(1) << 30)} +
                    aEnvironment);
    return finishBatch(p, aPath == Path::Pipe ? aInput : QByteArray());
}

// A text of aLines lines of a few pieces each, ended by LF, some by CR LF, some empty, the last
// without a break.
QByteArray mixedText(int aLines, const QByteArray &aLineEnd = "\n")
{
    static const char *const pieces[] = {"a", "B",  "\xc3\xa9", "  ", ",", "\t",
                                         "1", "xy", "a,b",      " ",  "X", "Alpha"};
    QByteArray text;
    TFixedRandom random(12345);
    auto next = [&random](quint32 aBound) { return random.below(aBound); };
    for (int l = 0; l < aLines; ++l) {
        for (int p = int(next(6)); p > 0; --p)
            text += pieces[next(std::size(pieces))];
        if (l + 1 < aLines)
            text += next(9) == 0 ? QByteArray("\r\n") : aLineEnd;
    }
    return text;
}

const QStringList kFiveSteps{"-e", "trim",
                             "-e", "uppercase",
                             "-e", "prefix '> '",
                             "-e", "replace A a_ true",
                             "-e", "deletelinesbyregex false '^> X' false"};

} // namespace

class TestStreaming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void streamsTheBytesOfTheWholeRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        const QByteArray text = mixedText(200);
        for (const TLocalCase &c : LineLocalCases()) {
            const TOperation *op = FindOperation(QString::fromLatin1(c.operation));
            std::vector<TOperationValue> values;
            QString error;
            if (!op || !ParseOperationArgs(*op, c.arguments, values, error) ||
                !Streams(*op, TOperationArgs(std::move(values))))
                continue;
            QStringList args;
            if (!c.source.isEmpty())
                args << "-e"
                     << QStringLiteral("%1 %2 <<'END'\n%3\nEND")
                            .arg(QLatin1String(c.operation), c.arguments.join(QLatin1Char(' ')),
                                 c.source.join(QLatin1Char('\n')));
            else
                args << "--" << QString::fromLatin1(c.operation) << c.arguments;
            QTest::addRow("%s %s", c.operation, qPrintable(c.arguments.join(QLatin1Char(' '))))
                << args << text;
        }
        QTest::newRow("recipe, CR LF text with LF lines") << kFiveSteps << mixedText(300, "\r\n");
        QTest::newRow("recipe, UTF-8 with a mark")
            << kFiveSteps << QByteArray("\xef\xbb\xbf") + mixedText(300);
        QTest::newRow("recipe, Windows-1252 from the first block")
            << kFiveSteps << QByteArray("caf\xe9\n") + mixedText(300).replace("\xc3\xa9", "\xe9");
        QTest::newRow("recipe, lines longer than a block")
            << kFiveSteps
            << mixedText(20) + '\n' + QByteArray(1000, 'q') + "\n\n" + QByteArray(700, 'A') + '\n' +
                   mixedText(20);
        QTest::newRow("recipe, nothing but line ends") << kFiveSteps << QByteArray(500, '\n');
        QTest::newRow("recipe, numbering after a deletion")
            << QStringList{"-e", "deletelinesbyregex false '[aeiou]{2}' false",
                           "-e", "number 7 3 true front '<' '> ' decimal 4",
                           "-e", "duplicate 2"}
            << mixedText(300);
        QTest::newRow("out-encoding utf-16le, crlf")
            << QStringList{"--out-encoding", "utf-16le", "--crlf", "uppercase"} << mixedText(200);
        // Case changes and identity go through blocks uncut where the bytes come back in the
        // encoding, mark and line ends they came in; the rest of these rows must not.
        QTest::newRow("uppercase, UTF-8 with a mark")
            << QStringList{"uppercase"} << QByteArray("\xef\xbb\xbf") + mixedText(300);
        QTest::newRow("identity, CR LF text with LF lines")
            << QStringList{"identity"} << mixedText(300, "\r\n");
        QTest::newRow("togglecase, Windows-1252 from the first block")
            << QStringList{"togglecase"}
            << QByteArray("caf\xe9\n") + mixedText(300).replace("\xc3\xa9", "\xe9");
        QTest::newRow("lowercase, UTF-8 forced on bytes that are not")
            << QStringList{"--encoding", "utf-8", "lowercase"}
            << mixedText(300) + "\ncaf\xe9\n" + mixedText(50);
        QTest::newRow("uppercase, --lf")
            << QStringList{"--lf", "uppercase"} << mixedText(300, "\r\n");
        QTest::newRow("uppercase, --out-encoding windows-1252")
            << QStringList{"--out-encoding", "windows-1252", "uppercase"} << mixedText(300);
        const QByteArray lfText = mixedText(300).replace("\r\n", "\n");
        QTest::newRow("parse at commas, LF text") << QStringList{"parse", ",", "0"} << lfText;
        QTest::newRow("parse at commas, LF text with a final break, a mark")
            << QStringList{"parse", ",", "0"} << QByteArray("\xef\xbb\xbf") + lfText + '\n';
        QTest::newRow("parse at commas, CR LF text")
            << QStringList{"parse", ",", "0"} << mixedText(300, "\r\n");
        QTest::newRow("parse at commas kept on top, LF text")
            << QStringList{"parse", ",", "1"} << lfText;
        QTest::newRow("identity, CR only: read whole")
            << QStringList{"identity"} << mixedText(100).replace('\n', '\r');
    }

    // The whole-document run against the same job streamed in small blocks, through each path.
    void streamsTheBytesOfTheWholeRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const Result whole = runThrough(QStringList{"--times"} + args, input, Path::Redirect, 0);
        QVERIFY2(whole.exitCode == 0, whole.err.constData());
        QVERIFY2(!whole.err.contains("streamed"), whole.err.constData());
        const bool streams = input.contains('\n'); // else read whole, as one line
        const std::pair<Path, qsizetype> runs[] = {
            {Path::In, 64}, {Path::Redirect, 100}, {Path::Pipe, 333}};
        for (const auto &[path, block] : runs) {
            const Result streamed = runThrough(QStringList{"--times"} + args, input, path, block);
            QVERIFY2(streamed.exitCode == 0, streamed.err.constData());
            QCOMPARE(streamed.err.contains("streamed"), streams);
            QCOMPARE(streamed.out, whole.out);
        }
    }

    // Jobs that need the whole text (UnParse, Squeeze and Count Duplicates on UTF-8 with LF
    // line ends, Reverse on UTF-8) stream whole blocks at a time through their rules: a file as
    // it is read (Reverse's from its end), a pipe once it is read whole, since it might turn
    // out not to be UTF-8 after its start. Anything else is read whole. Either way the bytes
    // are those of the whole-document run.
    void wholeDocumentJobsStreamByTheirRules_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("streams");
        const QByteArray lfText = mixedText(300).replace("\r\n", "\n");
        // Runs of equal lines, some across the blocks' edges, and a last line equal to the
        // one before it without a break.
        QByteArray runs;
        for (int i = 0; i < 120; ++i)
            runs += QByteArray(i % 4 + 1, char('a' + i % 3)) + '\n';
        for (int i = 0; i < 40; ++i)
            runs += (i % 7 == 0 ? QByteArray("\xc3\xa9\n") : QByteArray("\n")) + "x\nx\n";
        QTest::newRow("squeeze") << QStringList{"squeeze", "true"} << runs + "x" << true;
        QTest::newRow("squeeze, CRs among LF lines")
            << QStringList{"squeeze", "true"} << QByteArray(runs).replace("b\n", "b\r\n") << true;
        QTest::newRow("squeeze, a mark before two equal lines")
            << QStringList{"squeeze", "true"} << QByteArray("\xef\xbb\xbfx\nx\n") + runs << true;
        QTest::newRow("squeeze, any case: read whole")
            << QStringList{"squeeze", "false"} << runs << false;
        QTest::newRow("squeeze, CR LF text: read whole")
            << QStringList{"squeeze", "true"} << QByteArray(runs).replace("\n", "\r\n") << false;
        QTest::newRow("unparse") << QStringList{"unparse", ","} << lfText << true;
        QTest::newRow("unparse, a final break") << QStringList{"unparse", ","} << lfText + '\n'
                                                << true;
        QTest::newRow("unparse, empty lines at the end")
            << QStringList{"unparse", ","} << lfText + "\n\n\n"
            << true;
        QTest::newRow("unparse, a mark")
            << QStringList{"unparse", ","} << QByteArray("\xef\xbb\xbf") + lfText + '\n'
            << true;
        QTest::newRow("unparse, a longer delimiter")
            << QStringList{"unparse", "\xc3\xa9 - "} << lfText + '\n'
            << true;
        QTest::newRow("unparse, no delimiter") << QStringList{"unparse", ""} << lfText << true;
        QTest::newRow("unparse, CRs among LF lines")
            << QStringList{"unparse", ","} << mixedText(300) << true;
        QTest::newRow("unparse, CR LF text: read whole")
            << QStringList{"unparse", ","} << mixedText(300, "\r\n") << false;
        QTest::newRow("unparse, Windows-1252: read whole")
            << QStringList{"unparse", ","} << QByteArray("caf\xe9\n") + lfText << false;
        QTest::newRow("unparse, forced UTF-8: read whole")
            << QStringList{"--encoding", "utf-8", "unparse", ","} << lfText << false;
        QTest::newRow("unparse, out-encoding utf-16le: read whole")
            << QStringList{"--out-encoding", "utf-16le", "unparse", ","} << lfText << false;
        QTest::newRow("unparse, --crlf: read whole")
            << QStringList{"--crlf", "unparse", ","} << lfText << false;
        QTest::newRow("countdupes") << QStringList{"countdupes", "true"} << runs + "x" << true;
        QTest::newRow("countdupes, a final break, CRs among LF lines")
            << QStringList{"countdupes", "true"} << QByteArray(runs).replace("b\n", "b\r\n")
            << true;
        QTest::newRow("countdupes, a mark, empty lines at the end")
            << QStringList{"countdupes", "true"} << QByteArray("\xef\xbb\xbf") + runs + "\n\n"
            << true;
        QTest::newRow("countdupes, any case: read whole")
            << QStringList{"countdupes", "false"} << runs << false;
        QTest::newRow("countdupes, CR LF text: read whole")
            << QStringList{"countdupes", "true"} << QByteArray(runs).replace("\n", "\r\n") << false;
        // Reverse reads a file from its end.
        QTest::newRow("reverse, CRs among LF lines, no final break")
            << QStringList{"reverse"} << mixedText(300) << true;
        QTest::newRow("reverse, a final break") << QStringList{"reverse"} << lfText + '\n' << true;
        QTest::newRow("reverse, CR LF text without a final break")
            << QStringList{"reverse"} << mixedText(300, "\r\n") << true;
        QTest::newRow("reverse, CR LF text, empty lines at the end")
            << QStringList{"reverse"} << mixedText(300, "\r\n") + "\r\n\r\n\n"
            << true;
        QTest::newRow("reverse, a mark, lines longer than a block")
            << QStringList{"reverse"}
            << QByteArray("\xef\xbb\xbf") + QByteArray(700, 'x') + '\n' + lfText + '\n' +
                   QByteArray(400, 'y')
            << true;
        QTest::newRow("reverse, Windows-1252: read whole")
            << QStringList{"reverse"} << QByteArray("caf\xe9\n") + lfText << false;
        QTest::newRow("reverse, --lf: read whole")
            << QStringList{"--lf", "reverse"} << mixedText(300) << false;
    }
    void wholeDocumentJobsStreamByTheirRules()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(bool, streams);
        const Result whole = runThrough(QStringList{"--times"} + args, input, Path::Redirect, 0);
        QVERIFY2(whole.exitCode == 0, whole.err.constData());
        QVERIFY2(!whole.err.contains("streamed"), whole.err.constData());
        const std::pair<Path, qsizetype> runs[] = {
            {Path::In, 1}, {Path::In, 64}, {Path::Redirect, 100}, {Path::Pipe, 333}};
        for (const auto &[path, block] : runs) {
            const Result streamed = runThrough(QStringList{"--times"} + args, input, path, block);
            QVERIFY2(streamed.exitCode == 0, streamed.err.constData());
            QCOMPARE(streamed.err.contains("streamed"), streams);
            QCOMPARE(streamed.out, whole.out);
        }
    }

    // A file that streams is put in place once all of it is through, with the same bytes.
    void streamsIntoFiles()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        const QString out = dir.filePath("out.txt");
        const QByteArray input = mixedText(400);
        QVERIFY(writeBytes(in, input));
        const Result whole = runThrough(kFiveSteps, input, Path::Pipe, 0);
        QVERIFY(runBatchBytes({"--in", in.toUtf8(), "--out", out.toUtf8(), "-e", "trim", "-e",
                               "uppercase", "-e", "prefix '> '", "-e", "replace A a_ true", "-e",
                               "deletelinesbyregex false '^> X' false"},
                              {}, {"STRANDLOOM_BLOCK_BYTES=128"})
                    .exitCode == 0);
        QCOMPARE(readBytes(out), whole.out);
        // In place: the changed file gets the bytes, the unchanged one keeps its very inode.
        const QString same = dir.filePath("same.txt");
        QVERIFY(writeBytes(same, input));
        struct stat before {
        };
        QCOMPARE(::stat(same.toUtf8().constData(), &before), 0);
        const Result inPlace = runBatchBytes(
            {"-e", "trim", "-e", "uppercase", "-e", "prefix '> '", "-e", "replace A a_ true", "-e",
             "deletelinesbyregex false '^> X' false", "--in-place", in.toUtf8()},
            {}, {"STRANDLOOM_BLOCK_BYTES=128"});
        QCOMPARE(inPlace.exitCode, 0);
        QCOMPARE(readBytes(in), whole.out);
        const Result untouched =
            runBatchBytes({"-e", "replace QQQ q true", "--in-place", same.toUtf8()}, {},
                          {"STRANDLOOM_BLOCK_BYTES=128"});
        QCOMPARE(untouched.exitCode, 0);
        QVERIFY2(untouched.err.contains("0 changed, 1 unchanged"), untouched.err.constData());
        struct stat after {
        };
        QCOMPARE(::stat(same.toUtf8().constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readBytes(same), input);
    }

    void explainSaysWhatStreams_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("line by line recipe")
            << QStringList{"--explain", "-e", "trim", "-e", "deletelinesbyregex false x false"}
            << QByteArray("step 1 (trim): line by line\n"
                          "step 2 (deletelinesbyregex): line by line\n"
                          "streams: every step works line by line, so input of any size runs in "
                          "a few MB (UTF-16 input is read whole)\n");
        QTest::newRow("a sort in the middle")
            << QStringList{"--explain", "-e", "trim", "-e", "sort", "-e", "uppercase"}
            << QByteArray("step 1 (trim): line by line\n"
                          "step 2 (sort): it needs the whole document\n"
                          "step 3 (uppercase): line by line\n"
                          "holds the whole document: step 2 (sort) needs it\n");
        QTest::newRow("a step on a range")
            << QStringList{"--explain", "-e", "--range 2:9 trim"}
            << QByteArray("step 1 (trim): its --range counts lines from the start of the "
                          "document\nholds the whole document: step 1 (trim) needs it\n");
        QTest::newRow("one operation with arguments that need it all")
            << QStringList{"--explain", "deletelines", "interval", "false", "false", "false"}
            << QByteArray("deletelines: with these arguments it needs the whole document\n"
                          "holds the whole document: deletelines needs it\n");
        QTest::newRow("a filter") << QStringList{"--explain", "--filter", "lines 0:3", "trim"}
                                  << QByteArray("trim: its --filter may choose lines by their "
                                                "number\nholds the whole document: trim needs "
                                                "it\n");
    }

    void explainSaysWhatStreams()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        const Result r = runBatch(args, "never read\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
    }

    void failurePartWayWritesNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("operation"); // and as a recipe step, in place
        QTest::addColumn<QByteArray>("inserted");   // at the start of line 181
        QTest::addColumn<int>("fileSizeLimit");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("a character the output encoding lacks, in a late block")
            << QStringList{"--out-encoding", "windows-1252"} << QStringList{"uppercase"}
            << QByteArray("\xc4\x81") << 0
            << QByteArray("windows-1252 cannot hold the character U+0101 in line 181");
        QTest::newRow("a regular expression past its limit, in a late block")
            << QStringList() << QStringList{"deletelinesbyregex", "false", "'(a+)+$'", "false"}
            << QByteArray(40, 'a') + 'b' << 0
            << QByteArray("reached the matching limit on line 181");
        QTest::newRow("a full disk") << QStringList() << QStringList{"trim"} << QByteArray() << 500
                                     << QByteArray("File too large");
    }

    // --out stays as it was, and so does a file changed in place.
    void failurePartWayWritesNothing()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, operation);
        QFETCH(QByteArray, inserted);
        QFETCH(int, fileSizeLimit);
        QFETCH(QByteArray, error);
        QByteArray input = mixedText(200);
        const qsizetype line181 = [&] {
            qsizetype at = 0;
            for (int l = 0; l < 180; ++l)
                at = input.indexOf('\n', at) + 1;
            return at;
        }();
        input.insert(line181, inserted);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        const QString out = dir.filePath("out.txt");
        QVERIFY(writeBytes(in, input));
        QVERIFY(writeBytes(out, "as it was\n"));
        QProcess p;
        p.setChildProcessModifier([fileSizeLimit] {
            if (fileSizeLimit > 0)
                limitFileSize(rlim_t(fileSizeLimit));
        });
        startRunner(p, QStringLiteral(STRANDLOOM_BATCH),
                    QStringList{"--in", in, "--out", out} + options + QStringList{"--"} +
                        QStringList(operation).replaceInStrings("'", QString()),
                    {"STRANDLOOM_BLOCK_BYTES=100"});
        const Result r = finishBatch(p, {});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(error), r.err.constData());
        QCOMPARE(readBytes(out), QByteArray("as it was\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        if (fileSizeLimit > 0)
            return;
        QProcess inPlaceRun;
        startRunner(inPlaceRun, QStringLiteral(STRANDLOOM_BATCH),
                    options + QStringList{"-e", operation.join(' '), "--in-place", in},
                    {"STRANDLOOM_BLOCK_BYTES=100"});
        const Result inPlace = finishBatch(inPlaceRun, {});
        QCOMPARE(inPlace.exitCode, 1);
        QVERIFY2(inPlace.err.contains(error), inPlace.err.constData());
        QCOMPARE(readBytes(in), input);
    }

    // A step after one that dropped lines names a line as the whole run does: counted in the
    // text that step saw.
    void laterStepsCountTheirOwnLines()
    {
        QByteArray input;
        for (int l = 0; l < 300; ++l)
            input += l % 3 == 0 ? QByteArray("\n") : "line " + QByteArray::number(l) + '\n';
        input += QByteArray(40, 'a') + "b\n" + mixedText(50);
        const QStringList recipe{"-e", "compact", "-e", "deletelinesbyregex false '(a+)+$' false"};
        const Result whole = runThrough(recipe, input, Path::Redirect, 0);
        QCOMPARE(whole.exitCode, 1);
        QVERIFY2(whole.err.contains("on line 201"), whole.err.constData());
        for (const Path path : {Path::In, Path::Pipe}) {
            const Result streamed = runThrough(recipe, input, path, 100);
            QCOMPARE(streamed.exitCode, 1);
            QCOMPARE(streamed.err, whole.err);
        }
    }

    // Read whole, a byte that is not UTF-8 anywhere makes the text Windows-1252. A file is
    // looked at whole before its first block; a pipe whose start was already written as UTF-8
    // fails, saying how to read it.
    void notUtf8AfterTheStart()
    {
        // More than a pipe holds, so that the start is read before the rest is written.
        const QByteArray input = mixedText(100000) + "\ncaf\xe9\n";
        const Result whole = runThrough({"lshave", "1"}, input, Path::Pipe, 0);
        QCOMPARE(whole.exitCode, 0);
        for (const Path path : {Path::In, Path::Redirect}) {
            const Result r = runThrough({"lshave", "1"}, input, path, 64);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.out, whole.out);
        }
        const Result piped = runThrough({"lshave", "1"}, input, Path::Pipe, 64);
        QCOMPARE(piped.exitCode, 1);
        QVERIFY2(piped.err.contains("Standard input is not all UTF-8") &&
                     piped.err.contains("--encoding windows-1252"),
                 piped.err.constData());
        const Result chosen =
            runThrough({"--encoding", "windows-1252", "lshave", "1"}, input, Path::Pipe, 64);
        QCOMPARE(chosen.exitCode, 0);
        QCOMPARE(chosen.out, whole.out);
        // A file found not to be UTF-8 starts over with its head, which tells its line end:
        // the lines a step adds end with CR LF here.
        QByteArray crlf;
        for (int i = 0; i < 600; ++i)
            crlf += "a" + QByteArray::number(i) + ",b\r\n";
        crlf += "x\xe9y,z\r\nt,u\r\n";
        const QStringList split{"parse", ",", "ownline"};
        const Result asRead =
            runThrough(QStringList{"--encoding", "windows-1252"} + split, crlf, Path::Redirect, 0);
        QVERIFY(asRead.out.startsWith("a0\r\n,\r\nb\r\n"));
        for (const Path path : {Path::In, Path::Redirect}) {
            const Result r = runThrough(split, crlf, path, 4096);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.out, asRead.out);
        }
        // Rules that see only bytes make the same of the text read as Windows-1252: their jobs
        // stream a pipe all the same, unless a UTF-8 byte-order mark starts it (as Windows-1252
        // a part of the first line). Reverse reads a pipe whole.
        // Written in another encoding than read, it would be converted as Windows-1252: read
        // whole.
        const QList<QPair<QStringList, bool>> jobs{
            {{"squeeze", "true"}, true},
            {{"unparse", ","}, true},
            {{"countdupes", "true"}, true},
            {{"parse", ",", "discard"}, true},
            {{"unparse", "\u00e9"}, false},
            {{"reverse"}, false},
            {{"--out-encoding", "utf-8", "squeeze", "true"}, false}};
        for (const auto &[job, streams] : jobs) {
            for (const QByteArray &mark : {QByteArray(), QByteArray("\xef\xbb\xbf")}) {
                if (!mark.isEmpty() && job.contains("parse"))
                    continue; // a line-local job fails on it, as lshave does
                const QByteArray text = mark + input;
                const Result read = runThrough(job, text, Path::Redirect, 0);
                const Result piped = runThrough(QStringList{"--times"} + job, text, Path::Pipe, 64);
                const QByteArray what = job.join(' ').toUtf8() + (mark.isEmpty() ? "" : ", marked");
                QVERIFY2(piped.exitCode == 0, what + ": " + piped.err);
                QVERIFY2(piped.err.contains("streamed") == (streams && mark.isEmpty()),
                         what + ": " + piped.err);
                QVERIFY2(piped.out == read.out, what);
            }
        }
    }

    // Standard input from a file is left at its end, however the job read it: what reads it
    // next finds nothing.
    void standardInputLeftAtItsEnd_data()
    {
        QTest::addColumn<QStringList>("job");
        QTest::addColumn<QByteArray>("input");
        const QByteArray text = mixedText(3000);
        QTest::newRow("streamed") << QStringList{"lshave", "1"} << text;
        QTest::newRow("from the end") << QStringList{"reverse"} << text;
        QTest::newRow("read whole") << QStringList{"sort"} << text;
        QTest::newRow("started over, not UTF-8") << QStringList{"reverse"} << text + "caf\xe9\n";
    }
    void standardInputLeftAtItsEnd()
    {
        QFETCH(QStringList, job);
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        QVERIFY(writeBytes(in, input));
        const Result alone = runThrough(job, input, Path::Redirect, 4096);
        QCOMPARE(alone.exitCode, 0);
        QProcess shell;
        shell.setStandardInputFile(in);
        startRunner(shell, "sh", QStringList{"-c", "\"$0\" \"$@\"; cat", STRANDLOOM_BATCH} + job,
                    {"STRANDLOOM_BLOCK_BYTES=4096"});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(shell.readAllStandardOutput(), alone.out);
    }

    // A file is looked at whole in parts on all cores (two here: the parts meet where the
    // first character at or past the middle of what follows the first block starts, the middle
    // falling inside a character here): a byte that is not UTF-8 in any of them, on either side
    // of where they meet, makes all of the file Windows-1252.
    void notUtf8AnywhereInALargeFile_data()
    {
        QTest::addColumn<QString>("at");
        for (const char *at : {"none", "early", "before the meeting", "after the meeting", "end"})
            QTest::newRow(at) << QString::fromLatin1(at);
    }
    void notUtf8AnywhereInALargeFile()
    {
        QFETCH(QString, at);
        // Lines that start with a letter of two bytes, which shaving a character cuts apart
        // as Windows-1252 and takes whole as UTF-8.
        QByteArray input;
        for (int i = 0; input.size() < (3 << 20); ++i)
            input += "\xc3\xa9" + QByteArray::number(i) + " line\n";
        constexpr qsizetype kBlock = 1 << 16;
        auto continues = [&](qsizetype aAt) { return (uchar(input[aAt]) & 0xC0) == 0x80; };
        qsizetype headEnd = 0, middle = 0;
        for (int pad = 0; pad < 64; ++pad) {
            headEnd = input.lastIndexOf('\n', kBlock - 1) + 1;
            middle = headEnd + (input.size() - headEnd) / 2;
            if (continues(middle))
                break;
            input.insert(input.size() - 1, 'x'); // moves the middle on by half a byte
        }
        QVERIFY(continues(middle));
        const qsizetype meeting = middle + 1;
        qsizetype place = -1;
        if (at == "early")
            place = input.indexOf('\n', headEnd + 1000) - 1;
        else if (at == "before the meeting") // the lead of the first part's last character
            place = middle - 1;
        else if (at == "after the meeting") // the first byte of the second
            place = meeting;
        else if (at == "end")
            place = input.size() - 2;
        if (place >= 0)
            input[place] = '\xff';
        const Result read = runThrough({"--times", "lshave", "1"}, input, Path::In, kBlock);
        QVERIFY2(read.exitCode == 0, read.err.constData());
        QVERIFY2(read.err.contains("streamed"), read.err.constData());
        const Result forced =
            runThrough({"--encoding", place >= 0 ? "windows-1252" : "utf-8", "lshave", "1"}, input,
                       Path::In, 0);
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(read.out, forced.out);
    }

    // A job that drops the last line of a text without a final break leaves the line before it
    // its break, as the same job on the text cut before that line does.
    void droppedLastLineTakesItsLackOfBreak_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("regex deletion") << QStringList{"deletelinesbyregex", "false", "b", "false"}
                                        << QByteArray("a\n\nb") << QByteArray("a\n\n");
        QTest::newRow("a kept last line")
            << QStringList{"deletelinesbyregex", "false", "a", "false"} << QByteArray("a\nb")
            << QByteArray("b");
        QTest::newRow("a sort keeps the lack at the end")
            << QStringList{"sort"} << QByteArray("b\na") << QByteArray("a\nb");
        QTest::newRow("a split last line") << QStringList{"parse", ",", "discard"}
                                           << QByteArray("a\nb,c") << QByteArray("a\nb\nc");
    }

    void droppedLastLineTakesItsLackOfBreak()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const Result r = runBatch(args, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
    }

    // parallel --pipe -k cuts the input at line breaks, runs a part on each job and joins their
    // outputs in order: the bytes of the whole run.
    void gnuParallelGivesTheWholeRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("five steps") << kFiveSteps;
        QTest::newRow("splits and deletions")
            << QStringList{"-e", "parse , ownline", "-e", "deletelinesbyregex false '^ *$' false",
                           "-e", "suffix ';'"};
    }

    void gnuParallelGivesTheWholeRun()
    {
        QFETCH(QStringList, args);
        const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
        QVERIFY2(!parallel.isEmpty(),
                 "GNU parallel is missing: scripts/install-deps.sh installs it");
        const QByteArray input = mixedText(3000);
        const Result whole = runThrough(args, input, Path::Pipe, 0);
        QCOMPARE(whole.exitCode, 0);
        QProcess p;
        startRunner(p, parallel,
                    QStringList{"--will-cite", "--pipe", "-k", "-q", "--block", "2k", "-j", "3",
                                QStringLiteral(STRANDLOOM_BATCH)} +
                        args);
        const Result parts = finishBatch(p, input);
        QVERIFY2(parts.exitCode == 0, parts.err.constData());
        QCOMPARE(parts.out, whole.out);
    }

    void collationFollowsTheLocale_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray codePoints = "a\nb\nB\nZ\n_x\n\xc3\xa9\n";
        const QByteArray english = "_x\na\nb\nB\n\xc3\xa9\nZ\n";
        QTest::newRow("C") << QStringList{"LC_ALL=C"} << codePoints;
        QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << codePoints;
        QTest::newRow("C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << codePoints;
        QTest::newRow("none set") << QStringList{"LC_ALL=", "LC_COLLATE=", "LANG="} << codePoints;
        QTest::newRow("a locale no one has") << QStringList{"LC_ALL=xx_YY.UTF-8"} << codePoints;
        QTest::newRow("en_US") << QStringList{"LC_ALL=en_US.UTF-8"} << english;
        QTest::newRow("LC_ALL before LC_COLLATE")
            << QStringList{"LC_ALL=C", "LC_COLLATE=en_US.UTF-8"} << codePoints;
        QTest::newRow("LC_COLLATE before LANG")
            << QStringList{"LC_ALL=", "LC_COLLATE=de_DE.UTF-8", "LANG=C"} << english;
        QTest::newRow("LANG last")
            << QStringList{"LC_ALL=", "LC_COLLATE=", "LANG=en_GB.UTF-8@euro"} << english;
    }

    void collationFollowsTheLocale()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, expected);
        QProcess p;
        startRunner(p, QStringLiteral(STRANDLOOM_BATCH), {"sort"}, environment);
        const Result r = finishBatch(p, "b\n_x\nB\na\n\xc3\xa9\nZ\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
    }

    // In the C locale the order is sort's there, with and without case (sort -f folds the
    // small ASCII letters to capitals), characters beyond U+FFFF included.
    void cLocaleSortsAsSortDoes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("sortArgs");
        QTest::newRow("ignoring case") << QStringList{"sort"} << QStringList{"-f", "-s"};
        QTest::newRow("with case")
            << QStringList{"sortnatural", "true", "false"} << QStringList{"-s"};
        QTest::newRow("naturally, ignoring case")
            << QStringList{"sortnatural", "false", "false"} << QStringList{"-f", "-s"};
    }

    void cLocaleSortsAsSortDoes()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, sortArgs);
        static const char *const pieces[] = {"a",
                                             "B",
                                             "_",
                                             "~",
                                             "Z",
                                             "z",
                                             " ",
                                             "[",
                                             "\xc3\xa9",
                                             "\xc3\x89",
                                             "\xee\x80\x80",
                                             "\xf0\x9f\x98\x80",
                                             "\xef\xbf\xbd",
                                             "m"};
        QByteArray text;
        TFixedRandom random(7);
        for (int l = 0; l < 400; ++l) {
            for (int k = 0; k < 3; ++k)
                text += pieces[random.below(std::size(pieces))];
            text += '\n';
        }
        QProcess ours;
        startRunner(ours, QStringLiteral(STRANDLOOM_BATCH), args, {"LC_ALL=C"});
        const Result r = finishBatch(ours, text);
        QCOMPARE(r.exitCode, 0);
        QProcess sort;
        startRunner(sort, QStringLiteral("sort"), sortArgs, {"LC_ALL=C"});
        const Result theirs = finishBatch(sort, text);
        QCOMPARE(theirs.exitCode, 0);
        QCOMPARE(r.out, theirs.out);
    }

    // Lines that hold a lone surrogate (from UTF-16) are put in code point order by their
    // code units, a lone surrogate after the rest of the BMP and before what lies beyond it.
    void cLocaleSortsLoneSurrogates()
    {
        auto utf16 = [](std::initializer_list<std::vector<char16_t>> aLines) {
            QByteArray bytes("\xff\xfe");
            for (const std::vector<char16_t> &line : aLines) {
                for (char16_t unit : line)
                    bytes += char(unit & 0xFF) + QByteArray(1, char(unit >> 8));
                bytes += QByteArray("\n\0", 2);
            }
            return bytes;
        };
        const QByteArray input =
            utf16({{u'b'}, {u'A'}, {0xD800}, {u'a'}, {0xD83D, 0xDE00}, {0xE000}, {u'\u00e9'}});
        const QByteArray expected =
            utf16({{u'A'}, {u'a'}, {u'b'}, {u'\u00e9'}, {0xE000}, {0xD800}, {0xD83D, 0xDE00}});
        QProcess p;
        startRunner(p, QStringLiteral(STRANDLOOM_BATCH), {"sort"}, {"LC_ALL=C"});
        const Result r = finishBatch(p, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
    }
};

QTEST_GUILESS_MAIN(TestStreaming)
#include "tst_streaming.moc"
