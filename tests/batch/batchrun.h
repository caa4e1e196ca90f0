// Runs strandloom-batch (the path STRANDLOOM_BATCH names) as a process for the batch tests.
#pragma once

#include "../testhelpers.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the runner with aArgs on aInput as its standard input. aFileSizeLimit > 0 lets it write
// no file past that many bytes, as on a full disk. A run that does not end is killed and
// gives exit code -1.
inline Result runBatch(const QStringList &aArgs, const QByteArray &aInput = QByteArray(),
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
