// Runs strandloom-batch (STRANDLOOM_BATCH, set by the test's build) for the batch tests.
#pragma once

#include "../testhelpers.h"

#include <QByteArrayList>
#include <QProcess>

#include <csignal>
#include <vector>

#include <unistd.h>

struct Result {
    int exitCode = -1; // -1 also when the runner did not end normally (a crash, a signal)
    QByteArray out;
    QByteArray err;
};

// For a child process: the stop signals back to their default, so that one this process ignores
// (the runner keeps an ignored signal ignored) reaches the runner's own handler.
inline void defaultStopSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, SIG_DFL);
}

// Writes aInput to the started process, closes its input and waits for it to end; one that
// has not ended after aTimeoutMs is killed and has no exit code.
inline Result finishBatch(QProcess &aProcess, const QByteArray &aInput, int aTimeoutMs = 240000)
{
    if (!aProcess.waitForStarted())
        return {};
    if (!aInput.isEmpty())
        aProcess.write(aInput);
    aProcess.closeWriteChannel();
    if (!aProcess.waitForFinished(aTimeoutMs)) {
        aProcess.kill();
        aProcess.waitForFinished();
        return {-1, aProcess.readAllStandardOutput(), aProcess.readAllStandardError()};
    }
    return {aProcess.exitStatus() == QProcess::NormalExit ? aProcess.exitCode() : -1,
            aProcess.readAllStandardOutput(), aProcess.readAllStandardError()};
}

// aFileSizeLimit > 0 lets the runner write no file past that many bytes, as on a full disk.
inline Result runBatch(const QStringList &aArgs, const QByteArray &aInput = QByteArray(),
                       rlim_t aFileSizeLimit = 0)
{
    QProcess p;
    if (aFileSizeLimit > 0)
        p.setChildProcessModifier([aFileSizeLimit] { limitFileSize(aFileSizeLimit); });
    startRunner(p, QStringLiteral(STRANDLOOM_BATCH), aArgs);
    return finishBatch(p, aInput);
}

// The same with each argument as the bytes the runner gets: QProcess would pass a QString as
// UTF-8, and a file name that is not UTF-8 could not be given at all. The child execs the
// runner itself, with these arguments, once QProcess has set up its channels.
// aEnvironment: NAME=VALUE entries to set on top of ours.
inline Result runBatchBytes(const QByteArrayList &aArgs, const QByteArray &aInput = QByteArray(),
                            const QStringList &aEnvironment = QStringList())
{
    QByteArrayList words{QByteArray(STRANDLOOM_BATCH)};
    words += aArgs;
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    QProcess p;
    p.setChildProcessModifier([&argv] {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    });
    startRunner(p, QStringLiteral(STRANDLOOM_BATCH), {}, aEnvironment);
    return finishBatch(p, aInput);
}

// Reads the process's standard error until it holds aText or the process ends.
inline QByteArray waitForError(QProcess &aProcess, const QByteArray &aText)
{
    QByteArray err;
    while (!err.contains(aText) && aProcess.waitForReadyRead(60000))
        err += aProcess.readAllStandardError();
    return err;
}
