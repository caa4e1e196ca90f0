// strandloom-batch's recipe mode end to end: --recipe and -e on one document, every catalogue
// row with its text as a block, --in-place over many files with --jobs, --dry-run, and the
// faults refused before anything runs.
#include "batchrunner.h"

#include "document/recipe.h"
#include "support/codecs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file kept in place keeps its inode, while a file replaced by another one under the same name
// gets a new one. A failed stat gives 0, so two missing files would compare equal.
ino_t inodeOf(const QString &aName)
{
    struct stat status;
    return ::stat(QFile::encodeName(aName).constData(), &status) == 0 ? status.st_ino : 0;
}

// Ten steps that change lines, their order and their number, with a text block among them.
const char *const kTenSteps = "# ten steps\n"
                              "trim\n"
                              "nodupes false\n"
                              "sort\n"
                              "prefix '> '\n"
                              "--range 0:1 reverse\n"
                              "replace a 'A A' true\n"
                              "suffix ' ✓'\n"
                              "piggyback <<'END'\n"
                              " |1\n"
                              " |2\n"
                              "END\n"
                              "number 1 1 false behind ' #' '' decimal 0\n"
                              "deletelinesbyregex false '^> b' false\n";

// A file for each i: text of a few lines in one of several encodings and line ends.
QByteArray fileContent(int i)
{
    QString text;
    // Each file gets 3 to 7 lines, each padded with two spaces on both sides. For i = 0 there are
    // three lines, whose letters are a, h and o ((0 + 7·line) mod 26).
    for (int line = 0; line < 3 + i % 5; ++line)
        text += QStringLiteral("  %1 line ä%2  \n")
                    .arg(QChar(u'a' + (i + line * 7) % 26))
                    .arg(line % 3);
    // Files with i = 1, 5, 9, ... end their lines with CR LF.
    if (i % 4 == 1)
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // Only the last LF is chopped. When both rules hold, as for i = 5, the text therefore ends in
    // a lone CR.
    if (i % 6 == 5)
        text.chop(1); // no final line break
    // i mod 3 picks plain UTF-8, UTF-8 with a mark, or UTF-16 LE with its mark.
    switch (i % 3) {
    case 0:
        return text.toUtf8();
    case 1:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    default:
        return ByteOrderMark(TFileEncoding::Utf16LE) + EncodeText(text, TFileEncoding::Utf16LE);
    }
}

} // namespace

class TestRecipes : public QObject
{
    Q_OBJECT

private slots:
    // One ten-step recipe over 200 files, two at a time: each file ends as the recipe leaves it
    // when run on that file alone; an empty file is not rewritten, and the one file whose result
    // its encoding cannot hold keeps its bytes and is named.
    void inPlaceOverManyFiles()
    {
        QTemporaryDir dir;
        const QString recipe = dir.filePath(QStringLiteral("clean.recipe"));
        QVERIFY(writeBytes(recipe, kTenSteps));
        QStringList files;
        std::vector<QByteArray> before;
        for (int i = 0; i < 200; ++i) {
            // Names are padded to three digits, so f007 sorts before f123, just as the index does.
            const QString name = dir.filePath(QStringLiteral("f%1.txt").arg(i, 3, 10, QChar(u'0')));
            // Empty files come out empty; the planted one is Windows-1252, which has no ✓.
            const QByteArray content = i % 50 == 7 ? QByteArray()
                                       : i == 123  ? QByteArray("caf\xe9\nna\xefve\n")
                                                   : fileContent(i);
            QVERIFY(writeBytes(name, content));
            files << name;
            before.push_back(content);
        }
        const QString planted = files[123];
        std::vector<ino_t> inodes;
        for (const QString &name : files)
            inodes.push_back(inodeOf(name));

        // files[5] is named twice. The summary below still totals 200, so the repeated name is
        // handled once.
        const Result r = runBatch(QStringList{"--recipe", recipe, "--jobs", "2", "--in-place"} +
                                  files + QStringList{files[5]});
        // Exit status 1 reports the file that failed. --in-place writes nothing to stdout.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        const QList<QByteArray> errors = r.err.trimmed().split('\n');
        // Exactly two lines are expected: the planted file's error and the summary. Empty files
        // and the repeated name print nothing.
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].startsWith("strandloom-batch: " + planted.toUtf8() + ": "), errors[0]);
        // U+2713 is the ✓ that the suffix step adds, which the Windows-1252 file cannot encode.
        QVERIFY2(errors[0].contains("windows-1252 cannot hold the character U+2713"), errors[0]);
        // 200 files less the 4 empty ones and the planted one leaves 195 changed.
        QCOMPARE(errors[1], QByteArray("strandloom-batch: 195 changed, 4 unchanged, 1 failed"));

        for (int i = 0; i < 200; ++i) {
            const QByteArray after = readBytes(files[i]);
            // The failed file and the empty files keep both their bytes and their inode.
            if (i == 123 || before[size_t(i)].isEmpty()) {
                QCOMPARE(after, before[size_t(i)]);
                QCOMPARE(inodeOf(files[i]), inodes[size_t(i)]);
                continue;
            }
            // The reference is the same recipe run on stdin over the file's original bytes. The
            // in-place result must keep the encoding, mark and line ends just as stdout does.
            const Result alone = runBatch({"--recipe", recipe}, before[size_t(i)]);
            QCOMPARE(alone.exitCode, 0);
            QVERIFY2(after == alone.out, qPrintable(files[i]));
            // Every other file must actually change, so an in-place run that wrote nothing would
            // not pass.
            QVERIFY(after != before[size_t(i)]);
        }
    }

    // A recipe that changes no line leaves every file's bytes as they were, so none is
    // rewritten: not one without a final line end, nor one whose lines end in different ways.
    void unchangedFilesAreNotRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no final line end") << QByteArray("a\nb");
        QTest::newRow("an LF line in a CR LF file") << QByteArray("a\r\nb\nc\r\n");
        QTest::newRow("CR LF lines in an LF file, a lone CR") << QByteArray("a\nb\r\nc\rd\n");
        // The length 10 is given because the UTF-16 bytes hold NULs, where a plain C string would
        // end early.
        QTest::newRow("UTF-16 without a final line end") << QByteArray("\xff\xfe"
                                                                       "a\0\r\0\n\0b\0",
                                                                       10);
        // The byte E9 followed by CR is not valid UTF-8, so this row needs an encoding other than
        // UTF-8.
        QTest::newRow("Windows-1252, CR only, no final line end") << QByteArray("caf\xe9\rx");
    }
    void unchangedFilesAreNotRewritten()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("f.txt"));
        QVERIFY(writeBytes(name, content));
        const ino_t inode = inodeOf(name);
        // Neither step is expected to change a line of these contents. "qqq" does not occur in any
        // of them.
        const Result r =
            runBatch({"-e", "replace qqq z false", "-e", "squeeze true", "--in-place", name});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("strandloom-batch: 0 changed, 1 unchanged, 0 failed\n"));
        QCOMPARE(readBytes(name), content);
        // The same inode shows the file was neither rewritten through a new file nor replaced.
        QCOMPARE(inodeOf(name), inode);
        // Piped through stdin and stdout, the unchanged lines must also give back the exact bytes,
        // including the missing final break and mixed line ends.
        const Result piped = runBatch({"-e", "replace qqq z false", "-e", "squeeze true"}, content);
        QCOMPARE(piped.out, content);
    }

    // Ctrl+C part-way through many files: the files done are done whole, the others keep their
    // bytes, no temporary file stays behind, and the exit status says a signal ended the run.
    void interruptedInPlace()
    {
        QTemporaryDir dir;
        QStringList files;
        std::vector<QByteArray> before;
        for (int i = 0; i < 40; ++i) {
            QByteArray content;
            // 7919 shares no factor with 40000 (2^6·5^4), so each file holds every number from 0
            // to 39999 once, in scrambled order. This gives sort real work on 40 large files.
            for (int line = 0; line < 40000; ++line)
                content += QByteArray::number((line * 7919 + i) % 40000) + " of file\n";
            const QString name = dir.filePath(QStringLiteral("f%1.txt").arg(i, 2, 10, QChar(u'0')));
            QVERIFY(writeBytes(name, content));
            files << name;
            before.push_back(content);
        }
        QProcess p;
        // Progress goes to stderr, so waitForReadyRead must watch that channel.
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(STRANDLOOM_BATCH),
                QStringList{"-e", "sort", "-e", "prefix x", "--in-place", "--jobs", "2",
                            "--progress"} +
                    files);
        QVERIFY(p.waitForStarted());
        // The first progress line: the run is under way.
        QByteArray err;
        // The loop waits in steps of a second until a progress line mentions "files", or the
        // program ends.
        while (!err.contains("files") && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains("files"), err.constData());
        // SIGINT goes straight to the program's pid, as Ctrl+C would deliver it.
        QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
        QVERIFY(p.waitForFinished(120000));
        err += p.readAllStandardError();
        // 128 plus the signal number is the usual shell status for a run ended by that signal.
        QCOMPARE(p.exitCode(), 128 + SIGINT);
        QVERIFY2(err.contains("Cancelled."), err.constData());
        int done = 0;
        for (int i = 0; i < 40; ++i) {
            const QByteArray after = readBytes(files[i]);
            // Untouched files are skipped. Every changed file must equal the full result, so a
            // half-written file fails.
            if (after == before[size_t(i)])
                continue;
            ++done;
            const Result alone = runBatch({"-e", "sort", "-e", "prefix x"}, before[size_t(i)]);
            QVERIFY2(after == alone.out, qPrintable(files[i]));
        }
        // At least one file must be left unchanged, otherwise the signal arrived too late to test
        // anything.
        QVERIFY2(done < 40, "the signal came after the last file");
        // Only the 40 inputs may remain in the directory, so no temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 40);
    }

    void dryRunWritesNothing()
    {
        QTemporaryDir dir;
        QStringList files;
        // Files 0, 2 and 4 are out of order and would change, while files 1 and 3 (sorted and
        // empty) would not. The missing file and the FIFO make 2 failures, which gives the
        // expected 3, 2 and 2.
        const std::vector<QByteArray> contents{"b\na\n", "a\nb\n", "b\r\na", "",
                                               QByteArray("\xff\xfe"
                                                          "b\0\n\0a\0\n\0",
                                                          10)};
        for (size_t i = 0; i < contents.size(); ++i) {
            files << dir.filePath(QStringLiteral("%1.txt").arg(i));
            QVERIFY(writeBytes(files.back(), contents[i]));
        }
        files << dir.filePath(QStringLiteral("missing.txt"));
        // A FIFO that nobody writes: refused, not waited for.
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // Another name of the first file: done once, under its first name.
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        // The hard link shares file 0's inode. It must not be counted or listed a second time.
        QVERIFY(::link(QFile::encodeName(files[0]).constData(),
                       QFile::encodeName(link).constData()) == 0);
        const Result r = runBatch(QStringList{"-e", "sort", "--in-place", "--dry-run", "--jobs=3"} +
                                  files + QStringList{link, fifo});
        QCOMPARE(r.exitCode, 1);
        // A dry run lists the files that would change on stdout, one per line, in argument order.
        QCOMPARE(r.out, (files[0] + '\n' + files[2] + '\n' + files[4] + '\n').toUtf8());
        QVERIFY2(r.err.contains(files[5].toUtf8() + ": Cannot"), r.err);
        QVERIFY2(r.err.contains(fifo.toUtf8() + ": not a regular file"), r.err);
        QVERIFY2(r.err.endsWith("3 would change, 2 unchanged, 2 failed\n"), r.err);
        // Every file keeps its bytes, and the missing file is not created.
        for (size_t i = 0; i < contents.size(); ++i)
            QCOMPARE(readBytes(files[int(i)]), contents[i]);
        QVERIFY(!QFileInfo::exists(files[5]));
    }

    // -e steps make the same recipe as a file; -e and --recipe run in the order given.
    void inlineSteps_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("-e steps") << QStringList{"-e",          "sort", "-e",
                                                 "prefix '> '", "-e",   "--range 0:1 reverse"}
                                  << QByteArray("> b\n> A\n> c\n");
        QTest::newRow("one -e, several lines")
            << QStringList{"-e", "sort\nprefix '> ' # a comment\n--range 0:1 reverse"}
            << QByteArray("> b\n> A\n> c\n");
        QTest::newRow("-e before and after a file")
            << QStringList{"-e", "suffix 1", "--recipe", "RECIPE", "-e", "suffix 2"}
            << QByteArray("c12\nb12\nA12\n");
        QTest::newRow("argument like an option")
            << QStringList{"-e", "-- prefix --x"} << QByteArray("--xb\n--xA\n--xc\n");
        QTest::newRow("text block in -e")
            << QStringList{"-e", "piggyfront <<E -n\n1\n2\n3\nE"} << QByteArray("1b\n2A\n3c\n");
    }
    void inlineSteps()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        const QString recipe = dir.filePath(QStringLiteral("r.recipe"));
        QVERIFY(writeBytes(recipe, "sort\nreverse\n"));
        // The RECIPE placeholder in the row's arguments becomes the path of the file written
        // above.
        args.replaceInStrings(QStringLiteral("RECIPE"), recipe);
        const Result r = runBatch(args, "b\nA\nc\n");
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Each row with its text kept as a block does what the single operation does with that
    // text in --source: the same bytes out, or the same message.
    void everyRowAsTheSingleOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("arguments");
        for (const TOperation &op : Operations()) {
            QStringList arguments;
            for (const TOperationParameter &p : op.params) {
                switch (p.kind) {
                case TParamKind::Bool:
                    arguments << QStringLiteral("true");
                    break;
                case TParamKind::Int:
                    // An Int takes one above the low bound of its first allowed range, for example
                    // 0 gives 1, or 1 when no range is given.
                    arguments << QString::number(p.allowed.empty() ? 1 : p.allowed[0].low + 1);
                    break;
                case TParamKind::Choice:
                    arguments << QLatin1String(p.names.back().name);
                    break;
                case TParamKind::Char:
                    arguments << QStringLiteral(",");
                    break;
                case TParamKind::Text:
                    // The text holds a comma, a lone quote and a hash. The formatted recipe must
                    // quote or escape these, since an unclosed quote is refused and "#" starts a
                    // comment.
                    arguments << QStringLiteral(", '#");
                    break;
                case TParamKind::IntList:
                    arguments << QStringLiteral("1,2");
                    break;
                case TParamKind::PatternLines:
                    break; // the pattern from the source
                }
            }
            QTest::newRow(qPrintable(op.name)) << op.name << arguments;
        }
    }
    void everyRowAsTheSingleOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, arguments);
        const TOperation *op = FindOperation(operation);
        QVERIFY(op);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source"));
        const QString recipe = dir.filePath(QStringLiteral("r.recipe"));
        const QString outSingle = dir.filePath(QStringLiteral("single.out"));
        const QString outRecipe = dir.filePath(QStringLiteral("recipe.out"));
        const QByteArray sourceText =
            operation == QLatin1String("deletelinesbyinterval") ? QByteArray("1-2\n")
            : operation == QLatin1String("unparseadvanced")     ? QByteArray("[,][2]\n[;][1]\n")
            : operation.startsWith(QLatin1String("inflate"))    ? QByteArray("[1][2]\n")
                                                                : QByteArray("x=y\nq, 'r\n1-2\n");
        QVERIFY(writeBytes(source, sourceText));
        TRecipeStep step;
        step.operation = operation;
        step.arguments = arguments;
        step.wholeDocument = false;
        step.first = 1;
        step.last = 3;
        // Only an operation that reads the source carries it as a block. Others get nothing and
        // read --source.
        if (op->sourceUse & osReadsSource) {
            step.hasSource = true;
            step.sourceText = QString::fromUtf8(sourceText);
        }
        // The recipe is made by FormatRecipe, so formatting the step and reading it back are
        // tested together.
        QVERIFY(writeBytes(recipe, FormatRecipe({step}).toUtf8()));
        const QByteArray input("a, b, 'c\nx=y, d\n\n e,f,#g \nq, 'r\n");
        // "--" ends the options, so the operation and its arguments are taken as plain words.
        const Result single = runBatch(QStringList{"--range", "1:3", "--source", source,
                                                   "--source-out", outSingle, "--", operation} +
                                           arguments,
                                       input);
        const Result replayed = runBatch({"--recipe", recipe, "--source-out", outRecipe}, input);
        QCOMPARE(replayed.exitCode, single.exitCode);
        QCOMPARE(replayed.out, single.out);
        QCOMPARE(readBytes(outRecipe), readBytes(outSingle));
        if (single.exitCode == 1)
            QCOMPARE(replayed.err,
                     QByteArray(single.err)
                         .replace("strandloom-batch: ", "strandloom-batch: Step 1 (" +
                                                            operation.toUtf8() + ", line 1): "));
    }

    // A faulty recipe is refused before anything runs: no output made, no file changed.
    void faultsRefusedBeforeRunning_data()
    {
        QTest::addColumn<QByteArray>("recipe");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unknown operation")
            << QByteArray("sort\n# c\nsortt\n")
            << QByteArray("r.recipe, line 3: unknown operation 'sortt'");
        QTest::newRow("bad argument") << QByteArray("sort\n\nmerge sideways 1 <<E\nE\n")
                                      << QByteArray("r.recipe, line 3: merge: TYPE must be");
        QTest::newRow("unclosed quote")
            << QByteArray("prefix 'a\n") << QByteArray("r.recipe, line 1: a quote ' is not closed");
        QTest::newRow("pattern that does not compile")
            << QByteArray("sort\nreplaceregex 'a(' x true\n")
            << QByteArray("r.recipe, line 2: The regular expression is not valid: missing closing "
                          "parenthesis (at character 3).");
        QTest::newRow("bad range") << QByteArray("sort\n--range 3 sort\n")
                                   << QByteArray("r.recipe, line 2: bad range '3'");
        QTest::newRow("not UTF-8") << QByteArray("sort\nprefix \xe9\n")
                                   << QByteArray("r.recipe, line 2: a recipe is UTF-8 text");
    }
    void faultsRefusedBeforeRunning()
    {
        QFETCH(QByteArray, recipe);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("r.recipe"));
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(writeBytes(name, recipe));
        QVERIFY(writeBytes(file, "b\na\n"));
        // A fault is refused both in place and with --in and --out.
        for (const QStringList &args :
             {QStringList{"--recipe", name, "--in-place", file},
              QStringList{"--recipe", name, "--in", file, "--out", out}}) {
            const Result r = runBatch(args);
            QCOMPARE(r.exitCode, 2);
            // The message names the recipe by its full path.
            QVERIFY2(r.err.startsWith("strandloom-batch: " + QFile::encodeName(dir.path()) + '/' +
                                      message),
                     r.err);
            // One line only: the run stops at the first fault.
            QCOMPARE(r.err.count('\n'), 1);
            QCOMPARE(readBytes(file), QByteArray("b\na\n"));
            QVERIFY(!QFileInfo::exists(out));
        }
        // An -e step is named by its quoted text, and its line number counts within that -e.
        const Result inlined = runBatch({"-e", "sort", "-e", "nosuch 1"});
        QCOMPARE(inlined.exitCode, 2);
        QCOMPARE(inlined.err, QByteArray("strandloom-batch: -e 'nosuch 1', line 1: unknown "
                                         "operation 'nosuch'\n"));
    }

    // A step that fails on the document: nothing is written, the step is named.
    void failingStepWritesNothing()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        const Result r = runBatch({"-e", "sort\n--range 0:5 reverse", "--out", out}, "b\na\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QByteArray("strandloom-batch: Step 2 (reverse, line 2): List index out of "
                                   "bounds (2)\n"));
        // The first step succeeded, but no output file is made when a later step fails.
        QVERIFY(!QFileInfo::exists(out));
    }

    void commandLineFaults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("in place without a recipe")
            << QStringList{"--in-place", "a"} << QByteArray("give --recipe FILE or -e STEP");
        QTest::newRow("jobs without in place")
            << QStringList{"-e", "sort", "--jobs", "2"}
            << QByteArray("--jobs and --dry-run go with --in-place");
        QTest::newRow("dry run without in place")
            << QStringList{"-e", "sort", "--dry-run"}
            << QByteArray("--jobs and --dry-run go with --in-place");
        QTest::newRow("dry run without a recipe")
            << QStringList{"--dry-run", "sort"}
            << QByteArray("--in-place, --jobs and --dry-run run a recipe");
        QTest::newRow("bad jobs") << QStringList{"-e", "sort", "--jobs", "0", "--in-place", "a"}
                                  << QByteArray("--jobs must be a number of 1 or more");
        QTest::newRow("range with a recipe") << QStringList{"-e", "sort", "--range", "1:2"}
                                             << QByteArray("--range belongs to a step");
        QTest::newRow("filter with a recipe") << QStringList{"-e", "sort", "--filter", "lines 1"}
                                              << QByteArray("--filter belongs to a step");
        QTest::newRow("in place without files")
            << QStringList{"-e", "sort", "--in-place"} << QByteArray("--in-place needs the files");
        QTest::newRow("source-out in place")
            << QStringList{"-e", "sort", "--in-place", "a", "--source-out", "b"}
            << QByteArray("--in-place takes no --in, --out or --source-out");
        QTest::newRow("words without in place")
            << QStringList{"-e", "sort", "reverse"}
            << QByteArray("a recipe takes no operation; 'reverse'");
        QTest::newRow("-e without a step") << QStringList{"-e"} << QByteArray("-e needs a step");
    }
    void commandLineFaults()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        const Result r = runBatch(args);
        // Every fault in the command line exits with status 2 before any step runs.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), r.err);
    }

    // Steps without a block read --source; the last step that writes the source wins.
    void sourceAndSourceOut()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("s"));
        const QString out = dir.filePath(QStringLiteral("o"));
        QVERIFY(writeBytes(source, "1\n2\n"));
        const Result r =
            runBatch({"--source", source, "--source-out", out, "-e", "copytoken 0 , false", "-e",
                      "piggyback", "-e", "copytoken 1 , false"},
                     "a,x\nb,y\n");
        QCOMPARE(r.err, QByteArray());
        // The output fits piggyback adding 1 and 2 from the --source file, not what the first
        // copytoken produced.
        QCOMPARE(r.out, QByteArray("a,x1\nb,y2\n"));
        // --source-out holds the last copytoken's tokens. SplitLines makes the file's line ends
        // irrelevant.
        QCOMPARE(SplitLines(QString::fromUtf8(readBytes(out))), (QStringList{"x1", "y2"}));
    }
};

// The slots run with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestRecipes)
#include "tst_recipes.moc"
