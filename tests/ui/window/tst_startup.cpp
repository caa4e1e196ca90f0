// The desktop program's command line: how it is read, what the window opens with, and the
// program's answers that need no display.
#include "windowtest.h"

#include "ui/window/startup.h"

#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

using TAction = TStartArguments::TAction;
// Registering these enum types lets QTest::addColumn and QFETCH carry them in the data tables.
Q_DECLARE_METATYPE(TAction)
Q_DECLARE_METATYPE(TFileEncoding)
Q_DECLARE_METATYPE(TLineEnd)

class TestStartup : public TWindowTest
{
    Q_OBJECT

    // What a message box over the window said; answered as soon as it shows.
    QString fMessage;

    // A file under the test's folder holding aBytes.
    QString fileWith(const QString &aName, const QByteArray &aBytes)
    {
        const QString name = dir.filePath(aName);
        // An empty name signals a failed write. Callers check for it, as opensAtStart does.
        return writeBytes(name, aBytes) ? name : QString();
    }

private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TAction>("action");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("readInput");
        QTest::addColumn<QString>("error");

        const QString none;
        // The lists hold only the arguments, with no program name in front. An empty list just
        // runs the window with nothing to open.
        QTest::newRow("nothing") << QStringList{} << TAction::Run << none << false << none;
        QTest::newRow("a file") << QStringList{"notes.txt"} << TAction::Run << "notes.txt" << false
                                << none;
        QTest::newRow("standard input") << QStringList{"-"} << TAction::Run << none << true << none;
        QTest::newRow("help") << QStringList{"--help"} << TAction::Help << none << false << none;
        QTest::newRow("short help") << QStringList{"-h"} << TAction::Help << none << false << none;
        // Help wins even when a file comes first.
        QTest::newRow("help after a file")
            << QStringList{"a.txt", "--help"} << TAction::Help << none << false << none;
        QTest::newRow("version") << QStringList{"--version"} << TAction::Version << none << false
                                 << none;
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << TAction::Error << none
                                        << false << "unknown option '--frobnicate'";
        QTest::newRow("unknown short option") << QStringList{"a.txt", "-x"} << TAction::Error
                                              << none << false << "unknown option '-x'";
        QTest::newRow("two files")
            << QStringList{"a.txt", "b.txt"} << TAction::Error << none << false
            << "more than one file given ('a.txt', 'b.txt'); a window shows one file";
        // "-" counts as a file, so a file and standard input together are rejected like two files.
        QTest::newRow("a file and standard input")
            << QStringList{"a.txt", "-"} << TAction::Error << none << false
            << "more than one file given ('a.txt', '-'); a window shows one file";
        // After "--" nothing is an option, so "-x" is a file name. A lone "-" still means standard
        // input, as the next row shows.
        QTest::newRow("a file after --")
            << QStringList{"--", "-x"} << TAction::Run << "-x" << false << none;
        QTest::newRow("standard input after --")
            << QStringList{"--", "-"} << TAction::Run << none << true << none;
        // Qt's own options are passed over together with their values, whether the value is
        // separate, joined with "=", or after two dashes. A flag such as -reverse takes no value.
        QTest::newRow("Qt's option and its value")
            << QStringList{"-style", "fusion", "a.txt"} << TAction::Run << "a.txt" << false << none;
        QTest::newRow("Qt's option, value joined")
            << QStringList{"-style=fusion", "a.txt"} << TAction::Run << "a.txt" << false << none;
        QTest::newRow("Qt's option with two dashes")
            << QStringList{"--platform", "offscreen", "-"} << TAction::Run << none << true << none;
        QTest::newRow("Qt's flag")
            << QStringList{"-reverse", "a.txt"} << TAction::Run << "a.txt" << false << none;
        // Qt's option as the last argument has no value to take, and that is an error rather than
        // being ignored.
        QTest::newRow("Qt's option without its value")
            << QStringList{"a.txt", "-style"} << TAction::Error << none << false
            << "option '-style' needs a value";
    }
    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(TAction, action);
        QFETCH(QString, fileName);
        QFETCH(bool, readInput);
        QFETCH(QString, error);
        const TStartArguments parsed = ParseStartArguments(arguments);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.fileName, fileName);
        QCOMPARE(parsed.readInput, readInput);
        QCOMPARE(parsed.error, error);
    }

    // The window opens with what the command line names. "FILE" stands for a file holding
    // the bytes, "MISSING" for one that is not there, "FOLDER" for the test's folder.
    void opensAtStart_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TFileEncoding>("encoding"); // of what was read
        QTest::addColumn<TLineEnd>("lineEnd");
        QTest::addColumn<QString>("message"); // the message box; empty: none

        const QString none;
        const QStringList empty;
        QTest::newRow("no file") << none << QByteArray() << empty << TFileEncoding::Utf8NoBom
                                 << TLineEnd::Lf << none;
        QTest::newRow("a file") << "FILE" << QByteArray("b\na\n") << QStringList{"b", "a"}
                                << TFileEncoding::Utf8NoBom << TLineEnd::Lf << none;
        // These bytes are not valid UTF-8, so they are read as Windows-1252 and decode to "café"
        // and "naïve", with CR LF line ends.
        QTest::newRow("a Windows-1252 file with CR LF")
            << "FILE" << QByteArray("caf\xe9\r\nna\xefve\r\n") << QStringList{"café", "naïve"}
            << TFileEncoding::Ansi << TLineEnd::CrLf << none;
        // The placeholder in the expected message is replaced with the real path before it is
        // compared.
        QTest::newRow("a missing file")
            << "MISSING" << QByteArray() << empty << TFileEncoding::Utf8NoBom << TLineEnd::Lf
            << "Cannot open file \"MISSING\". No such file or directory";
        QTest::newRow("a folder") << "FOLDER" << QByteArray() << empty << TFileEncoding::Utf8NoBom
                                  << TLineEnd::Lf << "Cannot open file \"FOLDER\". Is a directory";
        QTest::newRow("standard input") << "-" << QByteArray("b\na\n") << QStringList{"b", "a"}
                                        << TFileEncoding::Utf8NoBom << TLineEnd::Lf << none;
        // The length is given because the bytes hold zero bytes, which would otherwise end the
        // literal early. After the UTF-16 LE byte order mark they read "hi", CR, "t", CR.
        QTest::newRow("standard input in UTF-16 with CR")
            << "-" << QByteArray("\xff\xfeh\0i\0\r\0t\0\r\0", 12) << QStringList{"hi", "t"}
            << TFileEncoding::Utf16LE << TLineEnd::Cr << none;
        // Empty standard input leaves an empty document with the default encoding and line end.
        QTest::newRow("empty standard input")
            << "-" << QByteArray() << empty << TFileEncoding::Utf8NoBom << TLineEnd::Lf << none;
    }
    void opensAtStart()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(TFileEncoding, encoding);
        QFETCH(TLineEnd, lineEnd);
        QFETCH(QString, message);

        // The input is a file holding the bytes, standing for standard input.
        const QString input = fileWith("input", bytes);
        QVERIFY(!input.isEmpty());
        QString name = argument;
        if (argument == "FILE")
            name = fileWith("notes.txt", bytes);
        else if (argument == "MISSING")
            name = dir.filePath("missing.txt");
        else if (argument == "FOLDER")
            name = dir.path();
        // Replaces the placeholder in the expected message with the path that is actually used.
        if (!message.isEmpty())
            message.replace(argument, name);
        // With no argument, the command line is empty. "-" passes through as standard input.
        const TStartArguments start =
            ParseStartArguments(name.isEmpty() ? QStringList{} : QStringList{name});
        QCOMPARE(start.action, TAction::Run);

        // Kept for the rows that read nothing, where the encoding must stay as it was.
        const TFileEncoding encodingBefore = w->Document().Encoding();
        // The descriptor stands in for standard input. The test closes it itself once
        // OpenStartDocument returns.
        const int fd = ::open(input.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        fMessage.clear();
        catchError(&fMessage);
        OpenStartDocument(*w, start, fd);
        ::close(fd);

        QCOMPARE(fMessage, message);
        QCOMPARE(doc(*w), lines);
        // What was not read leaves the new window's document as it was.
        const bool read = !argument.isEmpty() && message.isEmpty();
        QCOMPARE(w->Document().Encoding(), read ? encoding : encodingBefore);
        // Every row expects a line end: the unread ones keep Lf.
        QCOMPARE(w->Document().LineEnd(), lineEnd);
        // Standard input has no file name.
        QCOMPARE(w->FileName(), argument == "FILE" ? name : QString());
        // Even after reading standard input, the window's document counts as unmodified.
        QVERIFY(!w->Modified());
    }

    void inputIsSavedUnderANewName()
    {
        const QString input = fileWith("input", "from a pipe\n");
        const int fd = ::open(input.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // A document read from standard input has no file name, so Save must ask for one.
        OpenStartDocument(*w, ParseStartArguments({"-"}), fd);
        ::close(fd);
        QCOMPARE(doc(*w), QStringList{"from a pipe"});

        // Save asks for a name in its file dialog (chooseFile answers only a file dialog).
        const QString saved = dir.filePath("saved.txt");
        chooseFile(saved);
        // The document takes the chosen name, and its LF line end is kept in the bytes written.
        QVERIFY(w->SaveDocument());
        QCOMPARE(w->FileName(), saved);
        QCOMPARE(readBytes(saved), QByteArray("from a pipe\n"));
    }

    // The program itself, with no display to reach: what needs no window works.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("error");

        const QString none;
        // Help and version go to standard output with status 0, needing no display.
        QTest::newRow("help") << QStringList{"--help"} << 0 << StartUsage() << none;
        QTest::newRow("version") << QStringList{"--version"} << 0 << StartVersion() << none;
        // Usage errors exit with status 2. The message on standard error starts with the program
        // name and points to --help.
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << none
            << "strandloom: unknown option '--frobnicate' (see strandloom --help)\n";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << 2 << none
                                   << "strandloom: more than one file given ('a.txt', 'b.txt'); "
                                      "a window shows one file (see strandloom --help)\n";
        // Status 1 when the command line is valid but a window is needed and no display exists.
        QTest::newRow("a window wanted") << QStringList{"a.txt"} << 1 << none
                                         << "strandloom: no display to show the window on "
                                            "(DISPLAY and WAYLAND_DISPLAY are not set).\n";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, error);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM is removed too, so the child cannot be sent to another platform plugin
        // and must work without any display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        // The program's path comes from the STRANDLOOM_APP macro.
        program.start(QStringLiteral(STRANDLOOM_APP), arguments);
        // Waits at most 60000 ms, that is 60 seconds.
        QVERIFY(program.waitForFinished(60000));
        // NormalExit rules out a crash, so the exit code checked next is the program's own.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), error);
    }

    void versionIsTheProject()
    {
        // The version line is the program name, the STRANDLOOM_VERSION value and a newline.
        QCOMPARE(StartVersion(), QStringLiteral("strandloom %1\n").arg(STRANDLOOM_VERSION));
    }
};

// QTEST_MAIN supplies main, which runs each private slot as a test.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
