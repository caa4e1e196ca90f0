// strandloom-batch on inputs that once went wrong without a word: a text source with a NUL or
// a lone CR, counts and pad codes an operation cannot use, UTF-16 with half a unit at the end,
// the text source of an empty document, recipe words a shell would expand, and a line that is
// not valid text under a regular expression. Each row runs the runner once and checks its exit
// code, its output, its message and every file it may write.
#include "batchrunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Placeholders in a row's arguments for the files of its run.
const QString kIn = QStringLiteral("{in}");
const QString kSource = QStringLiteral("{source}");
const QString kSourceOut = QStringLiteral("{sourceout}");
const QString kRecipe = QStringLiteral("{recipe}");

// What --source-out holds before every run, so that a run that leaves it alone shows.
const QByteArray kOldSourceOut("old\n");

// The bytes of a literal, NULs included.
template <size_t N> QByteArray bytes(const char (&aLiteral)[N])
{
    return QByteArray(aLiteral, qsizetype(N - 1));
}

// UTF-16 LE after its mark, for lines that UTF-8 cannot carry.
QByteArray utf16le(const QString &aText)
{
    QByteArray result("\xFF\xFE", 2);
    for (QChar c : aText) {
        result += char(c.unicode() & 0xFF);
        result += char(c.unicode() >> 8);
    }
    return result;
}

} // namespace

class TestRunnerFaults : public QObject
{
    Q_OBJECT

private slots:
    void faults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");      // standard input
        QTest::addColumn<QByteArray>("inFile");     // {in} when not null
        QTest::addColumn<QByteArray>("sourceFile"); // {source} when not null
        QTest::addColumn<QByteArray>("recipeFile"); // {recipe} when not null
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("message");      // in standard error; empty: no message
        QTest::addColumn<QByteArray>("sourceOut"); // {sourceout} afterwards (kOldSourceOut before)

        const QByteArray none;
        auto row = [&](const char *aName, const QStringList &aArgs, const QByteArray &aInput,
                       const QByteArray &aInFile, const QByteArray &aSource,
                       const QByteArray &aRecipe, int aExit, const QByteArray &aOutput,
                       const QString &aMessage, const QByteArray &aSourceOut = kOldSourceOut) {
            QTest::newRow(aName) << aArgs << aInput << aInFile << aSource << aRecipe << aExit
                                 << aOutput << aMessage << aSourceOut;
        };

        // The text source is read one way by every operation: a NUL is a character, and a CR
        // ends a line only in a text without LF (or before an LF in a CR LF text).
        const QByteArray source = bytes("X\0Y\nZ\rW\nV\n");
        const QByteArray abc("a\nb\nc\n");
        row("merge keeps a NUL and a lone CR", {"merge", "alternate", "0", "--source", kSource},
            abc, none, source, none, 0, bytes("a\nX\0Y\nb\nZ\rW\nc\nV\n"), "");
        row("piggyback reads the same lines", {"piggyback", "--source", kSource}, abc, none, source,
            none, 0, bytes("aX\0Y\nbZ\rW\ncV\n"), "");
        row("unparseex keeps a NUL in a delimiter",
            {"unparseex", "false", "1", "<", ">", "--source", kSource}, abc, none,
            bytes("-\0-\n+\r+\n"), none, 0, bytes("<a>-\0-<b>+\r+<c>\n"), "");
        row("merge: a CR alone ends lines in a text without LF",
            {"merge", "alternate", "0", "--source", kSource}, "a\nb\n", none, "1\r2\r", none, 0,
            "a\n1\nb\n2\n", "");
        row("recipe block keeps a NUL", {"--recipe", kRecipe}, "a\nb\n", none, none,
            bytes("piggyback <<'END'\nX\0Y\nZ\nEND\nmerge alternate 1 <<'END'\n1\0 2\nEND\n"), 0,
            bytes("aX\0Y\nbZ\n1\0 2\n"), "");

        // Duplicate refuses a count that would delete the lines.
        row("duplicate 0", {"duplicate", "0"}, "a\nb\n", none, none, none, 1, "",
            "The number of copies must be 1 or more, not 0.");
        row("duplicate -3", {"duplicate", "-3"}, "a\nb\n", none, none, none, 1, "",
            "The number of copies must be 1 or more, not -3.");
        row("duplicate 0 in place leaves the file", {"-e", "duplicate 0", "--in-place", kIn}, "",
            "a\nb\n", none, none, 1, "", "The number of copies must be 1 or more, not 0.");

        // A character the output encoding cannot hold fails the file and leaves it as it was.
        row("in place into windows-1252 without the character",
            {"-e", "prefix \u4e2d", "--in-place", "--out-encoding", "windows-1252", kIn}, "",
            "a\nb\n", none, none, 1, "", "windows-1252 cannot hold the character U+4E2D in line 1");

        // Forced UTF-16 refuses half a unit at the end instead of making it U+FFFD.
        row("utf-16le, odd file", {"identity", "--encoding", "utf-16le", "--in", kIn}, "",
            QByteArray("\xFF\xFE") + bytes("a\0b"), none, none, 1, "",
            "in.txt\" as utf-16le: the UTF-16 text has an odd number of bytes (5)");
        row("utf-16be, odd standard input", {"sort", "--encoding", "utf-16be"}, bytes("\0b\0\n\0"),
            none, none, none, 1, "",
            "Cannot read standard input as utf-16be: the UTF-16 text has an odd number of bytes "
            "(5)");
        row("utf-16le, odd source", {"piggyback", "--encoding", "utf-16le", "--source", kSource},
            bytes("a\0\n\0"), none, bytes("x\0y"), none, 1, "",
            "source.txt\" as utf-16le: the UTF-16 text has an odd number of bytes (3)");

        // An operation that writes the text source writes it on an empty document too.
        row("copytoken on an empty document",
            {"copytoken", "0", ",", "false", "--source-out", kSourceOut}, "", none, none, none, 0,
            "", "", "");
        row("cuttoken on an empty document",
            {"cuttoken", "1", ",", "false", "--source-out", kSourceOut}, "", none, none, none, 0,
            "", "", "");
        row("substring copy on an empty document",
            {"substring", "copy", "1", "2", "--source", kSource, "--source-out", kSourceOut}, "",
            none, "s1\ns2\n", none, 0, "", "", "");

        // Justify pads with the whole character, and refuses a code that is none.
        row("justify pads with a euro sign", {"justify", "right", "8364"}, "ab\nabcd\n", none, none,
            none, 0, QString("\u20AC\u20ACab\nabcd\n").toUtf8(), "");
        row("justify refuses a line feed", {"justify", "right", "10"}, "ab\nabcd\n", none, none,
            none, 1, "", "code 10 (U+000A) is a control character or a line break");
        row("justify refuses NUL", {"justify", "left", "0"}, "ab\nabcd\n", none, none, none, 1, "",
            "code 0 (U+0000) is a control character");
        row("justify refuses a character of two units", {"justify", "centre", "128512"},
            "ab\nabcd\n", none, none, none, 1, "", "code 128512 (U+1F600) takes two UTF-16 units");

        // Recipe words a shell would expand are refused before anything runs; quoted, they are
        // taken as they stand.
        row("recipe: ~/", {"-e", "prefix ~/x"}, "a\n", none, none, none, 2, "",
            "a shell would take '~' for a home folder");
        row("recipe: *", {"-e", "prefix *"}, "a\n", none, none, none, 2, "",
            "a shell would take '*' for a pattern of file names");
        row("recipe: ?", {"-e", "suffix a?"}, "a\n", none, none, none, 2, "",
            "a shell would take '?' for a pattern of file names");
        row("recipe: [..] in a file", {"--recipe", kRecipe}, "a\n", none, none,
            "sort\ninflatepattern [1][1]\n", 2, "",
            "recipe.txt, line 2: a shell would take '[...]' for a pattern of file names");
        row("recipe: {a,b}", {"-e", "prefix {a,b}"}, "a\n", none, none, none, 2, "",
            "a shell would expand '{...}' into several words");
        row("recipe: $\"y\"", {"-e", "prefix $\"y\""}, "a\n", none, none, none, 2, "",
            "a shell would translate $\"...\" by the locale");
        row("recipe: quoted forms", {"-e", "prefix '*'\"?\"$'~'\\[x]'{a,b}'"}, "a\n", none, none,
            none, 0, "*?~[x]{a,b}a\n", "");

        // A line that is not valid text is named as such, not as a match limit.
        const QByteArray lone = utf16le(QStringLiteral("a\n") + QChar(0xD800) + "b\nc\n");
        const QString notText = "Line 2 is not valid text: it holds half of a surrogate pair on "
                                "its own (U+D800 at column 1)";
        row("regex on a lone surrogate", {"deletelinesbyregex", "false", "b", "false", "--in", kIn},
            "", lone, none, none, 1, "", notText);
        row("delete lines by regex on a lone surrogate",
            {"deletelines", "regex", "false", "false", "false", "--in", kIn, "--source", kSource},
            "", lone, "b\n", none, 1, "", notText);
    }

    void faults()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, inFile);
        QFETCH(QByteArray, sourceFile);
        QFETCH(QByteArray, recipeFile);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, message);
        QFETCH(QByteArray, sourceOut);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString in = dir.filePath("in.txt");
        const QString source = dir.filePath("source.txt");
        const QString sourceOutFile = dir.filePath("sourceout.txt");
        const QString recipe = dir.filePath("recipe.txt");
        if (!inFile.isNull())
            QVERIFY(writeBytes(in, inFile));
        if (!sourceFile.isNull())
            QVERIFY(writeBytes(source, sourceFile));
        if (!recipeFile.isNull())
            QVERIFY(writeBytes(recipe, recipeFile));
        QVERIFY(writeBytes(sourceOutFile, kOldSourceOut));
        for (QString &arg : args)
            arg.replace(kIn, in)
                .replace(kSource, source)
                .replace(kSourceOut, sourceOutFile)
                .replace(kRecipe, recipe);

        const Result r = runBatch(args, input);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(r.exitCode == exitCode,
                 qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(err)));
        QCOMPARE(r.out, output);
        if (message.isEmpty())
            QVERIFY2(err.isEmpty(), qPrintable(err));
        else
            QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(readBytes(sourceOutFile), sourceOut);
        // No row may change its input file, --in-place included: each one is refused or only
        // read.
        if (!inFile.isNull())
            QCOMPARE(readBytes(in), inFile);
    }
};

QTEST_GUILESS_MAIN(TestRunnerFaults)
#include "tst_runnerfaults.moc"
