// strandloom-batch and the system around it: stop signals while a file is overwritten in place,
// outputs that are one file, extended attributes, threads that cannot be had, closed standard
// descriptors, FIFOs without a writer, file names that are not UTF-8, and long file names.
#include "batchrunner.h"

#include "support/filenames.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;

QByteArray pathOf(const QString &aName)
{
    return QFile::encodeName(aName);
}

// Every name in the folder, hidden ones too: the runner must leave no temporary file behind.
QStringList entries(const QString &aFolder)
{
    return QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
}

// The same as bytes: QDir cannot list a name that is not UTF-8.
QByteArrayList rawEntries(const QByteArray &aFolder)
{
    QByteArrayList names;
    if (DIR *folder = ::opendir(aFolder.constData())) {
        while (const dirent *entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

ino_t inodeOf(const QString &aName)
{
    struct stat status;
    return ::stat(pathOf(aName).constData(), &status) == 0 ? status.st_ino : 0;
}

// The child starts with the stop signals as the system gives them: one ignored by whoever
// started the test would stay ignored in the runner.
// Opens the FIFO aGate for writing once a reader waits at it (the runner, at the start of its
// write into a file in place); -1 when the runner ends or a minute passes first.
int openGateWhenReached(const QString &aGate, QProcess &aProcess)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && aProcess.state() == QProcess::Running) {
        const int fd = ::open(pathOf(aGate).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != ENXIO)
            return -1;
        aProcess.waitForFinished(10);
    }
    return -1;
}

// Waits until the process has its handler for aSignal and sleeps (in the runner's case: waits
// for the FIFO); false when it ends or a minute passes first.
bool waitUntilSleepingWithHandler(qint64 aPid, int aSignal)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QFile status(QStringLiteral("/proc/%1/status").arg(aPid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QString text = QString::fromLatin1(status.readAll());
        const QRegularExpressionMatch state =
            QRegularExpression(QStringLiteral("^State:\\s+(\\S)"),
                               QRegularExpression::MultilineOption)
                .match(text);
        const QRegularExpressionMatch caught =
            QRegularExpression(QStringLiteral("^SigCgt:\\s+([0-9a-f]+)"),
                               QRegularExpression::MultilineOption)
                .match(text);
        if (!state.hasMatch() || state.captured(1) == QLatin1String("Z"))
            return false;
        const quint64 handled = caught.captured(1).toULongLong(nullptr, 16);
        if (state.captured(1) == QLatin1String("S") && (handled >> (aSignal - 1)) & 1)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The bits of a signal mask line ("SigBlk:\t...") of a /proc status file.
quint64 maskOf(const QByteArray &aStatus, const char *aField)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s+([0-9a-f]+)").arg(QLatin1String(aField)),
                           QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(aStatus));
    return match.captured(1).toULongLong(nullptr, 16);
}

// Waits until a signal sent to the process has been taken by a thread (no longer pending), or
// is held back by every thread (it stays pending until one lets it through): so that signals
// sent one after the other arrive in that order. False when a minute passes first.
bool waitUntilSignalSettled(qint64 aPid, int aSignal)
{
    const quint64 bit = quint64(1) << (aSignal - 1);
    const QString process = QStringLiteral("/proc/%1").arg(aPid);
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        bool pending = maskOf(readBytes(process + QStringLiteral("/status")), "ShdPnd") & bit;
        bool heldByAll = true;
        const QStringList threads =
            QDir(process + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &thread : threads) {
            const QByteArray status =
                readBytes(process + QStringLiteral("/task/") + thread + QStringLiteral("/status"));
            pending = pending || (maskOf(status, "SigPnd") & bit);
            heldByAll = heldByAll && (maskOf(status, "SigBlk") & bit);
        }
        if (!threads.isEmpty() && (!pending || heldByAll))
            return true;
        QThread::msleep(5);
    }
    return false;
}

// The temporary files the runner names .strandloom-XXXXXX, and the old text it keeps as
// .strandloom-XXXXXX.old, in aFolder.
QStringList ourTemporaries(const QString &aFolder, bool aOld)
{
    QStringList found;
    for (const QString &name : entries(aFolder)) {
        if (name.startsWith(QLatin1String(".strandloom-")) &&
            name.endsWith(QLatin1String(".old")) == aOld)
            found << name;
    }
    return found;
}

const QByteArray kOldText("pear\napple\nfig\n");
const QByteArray kNewText("apple\nfig\npear\n");

} // namespace

class TestRunnerIo : public QObject
{
    Q_OBJECT

    // How a file ends up being overwritten in place: a second hard link to it, a folder where
    // no file can be made (then the runner runs as another user when we are root, since root
    // may make files anywhere), or --out onto a file with a second link.
    static void addInPlaceRows()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("--in-place, second hard link") << "link";
        QTest::newRow("folder we cannot write") << "locked";
        QTest::newRow("--out onto a hard-linked file") << "out";
    }

    // Lays out the row's case in aDir: the target doc.txt holding the old text, and what else
    // the case needs. Returns the runner's arguments; aFolder is where the target lies and
    // aTemporaries where the runner keeps its temporary files.
    static QStringList prepareInPlace(const QString &aHow, const QTemporaryDir &aDir,
                                      QString &aFolder, QString &aTemporaries, bool &aAsOther)
    {
        const bool root = geteuid() == 0;
        aAsOther = aHow == QLatin1String("locked") && root;
        // Reachable for the other user: the folders, the gate and the temporary folder.
        ::chmod(pathOf(aDir.path()).constData(), 0755);
        aFolder = aDir.filePath(QStringLiteral("files"));
        aTemporaries = aDir.filePath(QStringLiteral("tmp"));
        QDir().mkdir(aFolder);
        QDir().mkdir(aTemporaries);
        ::chmod(pathOf(aTemporaries).constData(), 0777);
        const QString doc = aFolder + QStringLiteral("/doc.txt");
        writeBytes(doc, kOldText);
        if (aHow == QLatin1String("locked")) {
            if (aAsOther)
                (void)::chown(pathOf(doc).constData(), kOtherUser, kOtherUser);
            ::chmod(pathOf(aFolder).constData(), 0555);
            return {"sort", "--in", doc, "--out", doc};
        }
        ::link(pathOf(doc).constData(), pathOf(aFolder + QStringLiteral("/link.txt")).constData());
        if (aHow == QLatin1String("link"))
            return {"-e", "sort", "--in-place", doc};
        const QString in = aDir.filePath(QStringLiteral("in.txt"));
        writeBytes(in, kOldText);
        return {"sort", "--in", in, "--out", doc};
    }

    // Starts the runner with the gate set, as the other user when asked.
    static void startAtGate(QProcess &aProcess, const QStringList &aArgs, const QString &aGate,
                            const QString &aTemporaries, bool aAsOther)
    {
        QStringList environment = QProcess::systemEnvironment();
        environment << QStringLiteral("STRANDLOOM_TEST_WRITE_GATE=") + aGate
                    << QStringLiteral("TMPDIR=") + aTemporaries;
        aProcess.setChildProcessModifier([aAsOther] {
            defaultStopSignals();
            if (aAsOther && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
                ::_exit(126);
        });
        // The other user may not reach the build folder (a checkout in a private folder): it
        // runs a copy of the runner beside the gate, in a folder open to it.
        // So may a sanitizer's suppressions file: a copy goes there too.
        QString runner = QStringLiteral(STRANDLOOM_BATCH);
        if (aAsOther) {
            const QString open = QFileInfo(aGate).absolutePath();
            auto copyOpen = [&open](const QString &aFile, const QString &aName) {
                const QString copy = open + QLatin1Char('/') + aName;
                if (QFile::copy(aFile, copy))
                    ::chmod(pathOf(copy).constData(), 0755);
                return copy;
            };
            runner = copyOpen(runner, QStringLiteral("runner"));
            static const QRegularExpression suppressions(QStringLiteral("suppressions=([^ :]+)"));
            for (QString &entry : environment) {
                if (!entry.startsWith(QLatin1String("TSAN_OPTIONS=")))
                    continue;
                const QRegularExpressionMatch found = suppressions.match(entry);
                if (found.hasMatch())
                    entry.replace(found.capturedStart(1), found.capturedLength(1),
                                  copyOpen(found.captured(1), QStringLiteral("tsan.supp")));
            }
        }
        aProcess.setEnvironment(environment);
        aProcess.start(runner, aArgs);
    }

    static QString makeGate(const QTemporaryDir &aDir)
    {
        const QString gate = aDir.filePath(QStringLiteral("gate"));
        if (::mkfifo(pathOf(gate).constData(), 0666) != 0)
            return QString();
        ::chmod(pathOf(gate).constData(), 0666);
        return gate;
    }

    // Starts the runner with a gate in aDir and waits until its write into the file in place
    // reaches it: the gate's descriptor (closing it lets the write go on), or -1.
    static int startAndReachGate(QProcess &aProcess, const QStringList &aArgs,
                                 const QTemporaryDir &aDir, const QString &aTemporaries,
                                 bool aAsOther)
    {
        const QString gate = makeGate(aDir);
        if (gate.isEmpty())
            return -1;
        startAtGate(aProcess, aArgs, gate, aTemporaries, aAsOther);
        if (!aProcess.waitForStarted())
            return -1;
        return openGateWhenReached(gate, aProcess);
    }

private slots:
    // Hang-up, Ctrl+C and a second Ctrl+C while the new text goes into the file: they wait
    // for the write, which ends whole; the run then ends as cancelled by the first of them,
    // and no temporary file, nor the copy of the old text, stays behind.
    void stopSignalsWaitForTheWriteInPlace_data() { addInPlaceRows(); }
    void stopSignalsWaitForTheWriteInPlace()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        QString folder, temporaries;
        bool asOther = false;
        const QStringList args = prepareInPlace(how, dir, folder, temporaries, asOther);
        const QString doc = folder + QStringLiteral("/doc.txt");
        const ino_t inode = inodeOf(doc);
        const QStringList before = entries(folder);

        QProcess p;
        const int gateFd = startAndReachGate(p, args, dir, temporaries, asOther);
        QVERIFY2(gateFd >= 0, p.readAllStandardError().constData());
        for (int signal : {SIGHUP, SIGINT, SIGINT}) {
            QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
            QVERIFY(waitUntilSignalSettled(p.processId(), signal));
        }
        ::close(gateFd); // the write goes on
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + SIGHUP);
        QVERIFY2(err.contains("Cancelled."), err.constData());
        QCOMPARE(readBytes(doc), kNewText);
        QCOMPARE(inodeOf(doc), inode);
        if (how != QLatin1String("locked"))
            QCOMPARE(readBytes(folder + QStringLiteral("/link.txt")), kNewText);
        ::chmod(pathOf(folder).constData(), 0755);
        QCOMPARE(entries(folder), before);
        QCOMPARE(entries(temporaries), QStringList());
    }

    // Killed at the start of the write into the file (what no handler can wait for, like a
    // power cut): the old text is still to be had, in a copy beside the temporary file that
    // holds the new one.
    void oldTextOutlivesAKillDuringTheWriteInPlace_data() { addInPlaceRows(); }
    void oldTextOutlivesAKillDuringTheWriteInPlace()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        QString folder, temporaries;
        bool asOther = false;
        const QStringList args = prepareInPlace(how, dir, folder, temporaries, asOther);

        QProcess p;
        const int gateFd = startAndReachGate(p, args, dir, temporaries, asOther);
        QVERIFY2(gateFd >= 0, p.readAllStandardError().constData());
        QCOMPARE(::kill(pid_t(p.processId()), SIGKILL), 0);
        QVERIFY(p.waitForFinished(60000));
        ::close(gateFd);
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        // Beside the target when its folder takes new files, else in the temporary folder.
        const QString kept = how == QLatin1String("locked") ? temporaries : folder;
        ::chmod(pathOf(folder).constData(), 0755);
        const QStringList old = ourTemporaries(kept, true);
        QCOMPARE(old.size(), 1);
        QCOMPARE(readBytes(kept + QLatin1Char('/') + old.first()), kOldText);
        const QStringList fresh = ourTemporaries(kept, false);
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(readBytes(kept + QLatin1Char('/') + fresh.first()), kNewText);
        QCOMPARE(readBytes(folder + QStringLiteral("/doc.txt")), kOldText);
    }

    // --out and --source-out that are one file would lose one of the two texts: a usage
    // error of one line, before anything is written. %D is the folder, which is also the
    // runner's working folder.
    void outputsThatAreOneFileAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("stdoutToFile"); // standard output goes to f.txt
        QTest::newRow("one name") << QStringList{"--out", "f.txt", "--source-out", "f.txt"}
                                  << false;
        QTest::newRow("spelled two ways")
            << QStringList{"--out", "%D/f.txt", "--source-out", "sub/../f.txt"} << false;
        QTest::newRow("a symbolic link")
            << QStringList{"--out", "f.txt", "--source-out", "symlink.txt"} << false;
        QTest::newRow("a hard link")
            << QStringList{"--out", "hardlink.txt", "--source-out", "f.txt"} << false;
        QTest::newRow("not there yet, spelled two ways")
            << QStringList{"--out", "new.txt", "--source-out", "./sub/../new.txt"} << false;
        QTest::newRow("not there yet, through a symbolic link")
            << QStringList{"--out", "new.txt", "--source-out", "tonew.txt"} << false;
        QTest::newRow("the file standard output goes to")
            << QStringList{"--source-out", "f.txt"} << true;
    }
    void outputsThatAreOneFileAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, stdoutToFile);
        QTemporaryDir dir;
        const QByteArray text("a,b\nc,d\n");
        QVERIFY(writeBytes(dir.filePath("in.txt"), text));
        QVERIFY(writeBytes(dir.filePath("f.txt"), text));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QVERIFY(QFile::link("f.txt", dir.filePath("symlink.txt")));
        QVERIFY(QFile::link("new.txt", dir.filePath("tonew.txt")));
        QCOMPARE(::link(pathOf(dir.filePath("f.txt")).constData(),
                        pathOf(dir.filePath("hardlink.txt")).constData()),
                 0);
        const QStringList before = entries(dir.path());
        args.replaceInStrings("%D", dir.path());
        QProcess p;
        p.setWorkingDirectory(dir.path());
        if (stdoutToFile)
            p.setStandardOutputFile(dir.filePath("f.txt"), QIODevice::Append);
        p.start(QStringLiteral(STRANDLOOM_BATCH),
                QStringList{"copytoken", "1", ",", "false", "--in", "in.txt"} + args);
        const Result r = finishBatch(p, QByteArray());
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains("one file") || r.err.contains("standard output goes to"),
                 r.err.constData());
        QCOMPARE(readBytes(dir.filePath("f.txt")), text);
        QCOMPARE(entries(dir.path()), before);
    }

    // --in and --out naming one file is writing it in place, and two outputs that are both
    // written as they are (a name for standard output) may share it.
    void outputsThatMayShareAFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("file"); // f.txt afterwards
        QTest::addColumn<QByteArray>("out");  // standard output
        QTest::newRow("--in is --out")
            << QStringList{"--in", "f.txt", "--out", "./f.txt", "reverse"}
            << QByteArray("c,d\na,b\n") << QByteArray();
        QTest::newRow("both to standard output")
            << QStringList{"--in",        "f.txt",     "--out", "/dev/stdout", "--source-out",
                           "/dev/stdout", "copytoken", "1",     ",",           "false"}
            << QByteArray("a,b\nc,d\n") << QByteArray("b\nd\na,b\nc,d\n");
    }
    void outputsThatMayShareAFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, out);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("f.txt"), "a,b\nc,d\n"));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(STRANDLOOM_BATCH), args);
        const Result r = finishBatch(p, QByteArray());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
        QCOMPARE(readBytes(dir.filePath("f.txt")), file);
        QCOMPARE(entries(dir.path()), QStringList{"f.txt"});
    }

    // Saving over a file keeps its extended attributes (an access control list is one), as
    // it keeps its mode and owner; the file is a new one, renamed over the old.
    void extendedAttributesAreKept_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("--in-place") << true;
        QTest::newRow("--out over a file") << false;
    }
    void extendedAttributesAreKept()
    {
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString target = dir.filePath("target.txt");
        QVERIFY(writeBytes(target, kOldText));
        const QByteArray value("kept \x01 value", 13);
        if (::setxattr(pathOf(target).constData(), "user.strandloom", value.constData(),
                       size_t(value.size()), 0) != 0) {
            if (errno == ENOTSUP)
                QSKIP("the file system here keeps no user extended attributes");
            QFAIL(strerror(errno));
        }
        const ino_t inode = inodeOf(target);
        const QString in = dir.filePath("in.txt");
        QVERIFY(writeBytes(in, kOldText));
        const Result r = inPlace ? runBatch({"-e", "sort", "--in-place", target})
                                 : runBatch({"sort", "--in", in, "--out", target});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readBytes(target), kNewText);
        QVERIFY(inodeOf(target) != inode);
        QByteArray got(64, '\0');
        const ssize_t size = ::getxattr(pathOf(target).constData(), "user.strandloom", got.data(),
                                        size_t(got.size()));
        QVERIFY2(size >= 0, strerror(errno));
        got.truncate(size);
        QCOMPARE(got, value);
    }

    // --jobs far beyond the threads that fit in memory: the run goes on with those it gets and
    // does every file, prints its summary, and leaves no temporary file.
    void manyJobsUnderAMemoryLimit()
    {
#ifdef STRANDLOOM_SANITIZED
        QSKIP("a sanitizer takes far more address space than the limit allows");
#endif
        QTemporaryDir dir;
        constexpr int kFiles = 400;
        QStringList files;
        for (int i = 0; i < kFiles; ++i) {
            files << dir.filePath(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(writeBytes(files.last(), kOldText));
        }
        // 300 stacks of 8 MB do not fit in 600 MB.
        QProcess p;
        p.start("sh", QStringList{"-c", "ulimit -s 8192 && ulimit -v 600000 && exec \"$0\" \"$@\"",
                                  STRANDLOOM_BATCH, "-e", "sort", "--jobs", "300", "--in-place"} +
                          files);
        const Result r = finishBatch(p, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.endsWith("strandloom-batch: 400 changed, 0 unchanged, 0 failed\n"),
                 r.err.right(2000).constData());
        for (const QString &file : files)
            QCOMPARE(readBytes(file), kNewText);
        QCOMPARE(entries(dir.path()).size(), kFiles);
    }

    // Standard input, output or error closed when the runner starts: /dev/null stands in, so
    // a closed input is an empty document, and no descriptor the runner opens takes their place
    // (the document would go into --source-out, the progress line into --out).
    void closedStandardDescriptors_data()
    {
        QTest::addColumn<QString>("command"); // after: exec "$0"
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("tokens"); // tokens.txt afterwards
        QTest::addColumn<QByteArray>("result"); // out.txt afterwards
        const QByteArray none("<unreadable>");
        QTest::newRow("input closed") << "sort <&-" << QByteArray() << none << none;
        QTest::newRow("input and output closed")
            << "copytoken 1 , false --in in.txt --source-out tokens.txt <&- >&-" << QByteArray()
            << QByteArray("b\nd\nf\n") << none;
        QTest::newRow("output closed")
            << "copytoken 1 , false --in in.txt --source-out tokens.txt >&-" << QByteArray()
            << QByteArray("b\nd\nf\n") << none;
        QTest::newRow("output and error closed, with progress")
            << "--progress reverse --out out.txt <in.txt >&- 2>&-" << QByteArray() << none
            << QByteArray("e,f\nc,d\na,b\n");
    }
    void closedStandardDescriptors()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, tokens);
        QFETCH(QByteArray, result);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("in.txt"), "a,b\nc,d\ne,f\n"));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start("sh", {"-c", "exec \"$0\" " + command, STRANDLOOM_BATCH});
        // A runner that waits for ever has no exit code.
        const Result r = finishBatch(p, QByteArray(), 60000);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
        QCOMPARE(readBytes(dir.filePath("tokens.txt")), tokens);
        QCOMPARE(readBytes(dir.filePath("out.txt")), result);
    }

    // A FIFO that no one writes, as the document, the recipe or the source: the first stop
    // signal ends the wait, and the run ends as cancelled.
    void fifoWithoutWriterStopsAtTheFirstSignal_data()
    {
        QTest::addColumn<QStringList>("args"); // %F is the FIFO
        QTest::addColumn<int>("signal");
        QTest::newRow("--in, Ctrl+C") << QStringList{"--in", "%F", "sort"} << int(SIGINT);
        QTest::newRow("--in, SIGTERM") << QStringList{"--in", "%F", "sort"} << int(SIGTERM);
        QTest::newRow("--recipe, Ctrl+C") << QStringList{"--recipe", "%F"} << int(SIGINT);
        QTest::newRow("--source, Ctrl+C")
            << QStringList{"--source", "%F", "--in", "%I", "piggyback"} << int(SIGINT);
        QTest::newRow("--source of --in-place, SIGTERM")
            << QStringList{"--source", "%F", "-e", "piggyback", "--in-place", "%I"} << int(SIGTERM);
    }
    void fifoWithoutWriterStopsAtTheFirstSignal()
    {
        QFETCH(QStringList, args);
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo");
        QCOMPARE(::mkfifo(pathOf(fifo).constData(), 0600), 0);
        const QString in = dir.filePath("in.txt");
        QVERIFY(writeBytes(in, kOldText));
        args.replaceInStrings("%F", fifo);
        args.replaceInStrings("%I", in);
        QProcess p;
        p.setChildProcessModifier(defaultStopSignals);
        p.start(QStringLiteral(STRANDLOOM_BATCH), args);
        QVERIFY(p.waitForStarted());
        QVERIFY(waitUntilSleepingWithHandler(p.processId(), signal));
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        const bool finished = p.waitForFinished(60000);
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(finished, "the first signal did not end the wait for the FIFO");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + signal);
        QVERIFY(p.readAllStandardError().contains("Cancelled."));
        QCOMPARE(readBytes(in), kOldText);
    }

    // A name's bytes come back from its decoded form, whatever they are; a name in UTF-8
    // decodes to its text.
    void fileNameBytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // for UTF-8, the decoded name
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.txt") << QStringLiteral("caf\u00e9.txt");
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9.txt") << QString();
        QTest::newRow("a surrogate in UTF-8 form") << QByteArray("\xed\xb2\x80") << QString();
        QTest::newRow("a pair, then a stray byte")
            << QByteArray("\xf0\x9f\x98\x80\xe9") << QString();
        QTest::newRow("cut short") << QByteArray("a\xc3") << QString();
        QTest::newRow("a byte-order mark in front")
            << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\ufeffx");
    }
    void fileNameBytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString name = DecodeFileName(bytes);
        QCOMPARE(EncodeFileName(name), bytes);
        if (!text.isEmpty())
            QCOMPARE(name, text);
    }

    // File names that are not UTF-8 are the bytes given, whatever the locale: they are read,
    // written and replaced under those bytes, and a message shows the bytes escaped.
    void namesThatAreNotUtf8_data()
    {
        // The arguments, split at blanks; %D/ is the folder. The inputs are made first, each
        // holding "c,d\na,b\n".
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QByteArrayList>("inputs");
        QTest::addColumn<QByteArrayList>("outputs");
        QTest::addColumn<QByteArrayList>("texts"); // what each output then holds
        QTest::addColumn<QByteArray>("error");     // what standard error must hold
        QTest::addColumn<int>("exitCode");
        const QByteArray sorted("a,b\nc,d\n");
        QTest::newRow("--in-place")
            << QByteArray("-e sort --in-place %D/caf\xe9.txt %D/caf\xe8.txt")
            << QByteArrayList{"caf\xe9.txt", "caf\xe8.txt"}
            << QByteArrayList{"caf\xe9.txt", "caf\xe8.txt"} << QByteArrayList{sorted, sorted}
            << QByteArray("2 changed, 0 unchanged, 0 failed") << 0;
        QTest::newRow("--in and --out")
            << QByteArray("sort --in %D/caf\xe9.txt --out %D/out\xe9.txt")
            << QByteArrayList{"caf\xe9.txt"} << QByteArrayList{"out\xe9.txt"}
            << QByteArrayList{sorted} << QByteArray() << 0;
        QTest::newRow("--source")
            << QByteArray("piggyback --source %D/s\xff.txt --in %D/in.txt --out %D/out.txt")
            << QByteArrayList{"in.txt", "s\xff.txt"} << QByteArrayList{"out.txt"}
            << QByteArrayList{"c,dc,d\na,ba,b\n"} << QByteArray() << 0;
        QTest::newRow("--source-out")
            << QByteArray("copytoken 1 , false --in %D/in.txt --source-out %D/so\xe9\xff.txt")
            << QByteArrayList{"in.txt"} << QByteArrayList{"so\xe9\xff.txt"}
            << QByteArrayList{"d\nb\n"} << QByteArray() << 0;
        QTest::newRow("a name in a message")
            << QByteArray("sort --in %D/gone\xe9.txt") << QByteArrayList{} << QByteArrayList{}
            << QByteArrayList{} << QByteArray("gone\\xE9.txt\". No such file or directory") << 1;
    }
    void namesThatAreNotUtf8()
    {
        QFETCH(QByteArray, args);
        QFETCH(QByteArrayList, inputs);
        QFETCH(QByteArrayList, outputs);
        QFETCH(QByteArrayList, texts);
        QFETCH(QByteArray, error);
        QFETCH(int, exitCode);
        auto readName = [](const QByteArray &aPath) {
            const int fd = ::open(aPath.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return QByteArray("<unreadable>");
            QByteArray text(4096, '\0');
            text.truncate(std::max<ssize_t>(::read(fd, text.data(), size_t(text.size())), 0));
            ::close(fd);
            return text;
        };
        for (const char *locale : {"C", "C.UTF-8"}) {
            QTemporaryDir dir;
            const QByteArray folder = pathOf(dir.path()) + '/';
            // QTemporaryDir cannot remove what QDir cannot name; a failed check returns early.
            struct Emptier {
                QByteArray folder;
                ~Emptier()
                {
                    for (const QByteArray &name : rawEntries(folder))
                        ::unlink((folder + name).constData());
                }
            } emptier{folder};
            for (const QByteArray &name : inputs) {
                const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT, 0644);
                QVERIFY(fd >= 0);
                QCOMPARE(::write(fd, "c,d\na,b\n", 8), ssize_t(8));
                ::close(fd);
            }
            QByteArrayList given = args.split(' ');
            for (QByteArray &arg : given)
                arg.replace("%D/", folder);
            const Result r = runBatchBytes(given, QByteArray(),
                                           {QStringLiteral("LC_ALL=") + QLatin1String(locale)});
            QVERIFY2(r.exitCode == exitCode, r.err.constData());
            QVERIFY2(r.err.contains(error), r.err.constData());
            for (qsizetype i = 0; i < outputs.size(); ++i)
                QCOMPARE(readName(folder + outputs[i]), texts[i]);
            // Nothing else was made: no file under a name that lost its bytes, no temporary.
            QByteArrayList made = inputs + outputs;
            std::sort(made.begin(), made.end());
            made.erase(std::unique(made.begin(), made.end()), made.end());
            QCOMPARE(rawEntries(folder), made);
        }
    }

    // A name as long as a folder takes (255 bytes) is written like any other: the temporary
    // file's name does not grow with it.
    void longestNameIsWritten_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("new --out") << false;
        QTest::newRow("--in-place") << true;
    }
    void longestNameIsWritten()
    {
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
        QCOMPARE(pathOf(name).size(), 255);
        const QString in = dir.filePath("in.txt");
        QVERIFY(writeBytes(in, kOldText));
        if (inPlace)
            QVERIFY(writeBytes(dir.filePath(name), kOldText));
        const ino_t inode = inodeOf(dir.filePath(name));
        const Result r = inPlace ? runBatch({"-e", "sort", "--in-place", dir.filePath(name)})
                                 : runBatch({"sort", "--in", in, "--out", dir.filePath(name)});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(readBytes(dir.filePath(name)), kNewText);
        // Replaced by a new file, as any file with one link in a folder we may write is.
        if (inPlace)
            QVERIFY(inodeOf(dir.filePath(name)) != inode);
        QCOMPARE(entries(dir.path()), (QStringList{"in.txt", name}));
    }
};

QTEST_GUILESS_MAIN(TestRunnerIo)
#include "tst_runnerio.moc"
