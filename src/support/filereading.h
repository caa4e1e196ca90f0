// Reading files and descriptors without ever waiting past a stop: a FIFO, terminal or device is
// waited for in slices, between which CheckProgress is asked whether to go on.
#pragma once

#include <QByteArray>
#include <QString>

// Reads all of a file; throws a StrandloomError naming the file when it cannot be read. A FIFO
// or a device is waited for as OpenFileForReading and ReadDescriptor say.
QByteArray ReadFileBytes(const QString &aFileName);

// Opens a file for reading, close-on-exec, without waiting: a FIFO without a writer opens at
// once, and reading it then waits (see ReadDescriptor). Throws "Cannot open file" with the
// system's reason.
int OpenFileForReading(const QString &aFileName);
// Reads what aFd holds from its current position to its end. A FIFO, terminal or device is
// waited for with poll(), asking CheckProgress between slices of the wait, so that a stop ends
// a wait for a writer that never comes. Throws "Cannot read file" naming aFileName.
QByteArray ReadDescriptor(int aFd, const QString &aFileName);
// Waits until aFd is ready for aEvents (poll()), calling CheckProgress(aDone, aTotal) between
// slices of the wait, which throws once a stop was asked for. False on a failure, errno set.
bool WaitUntilReady(int aFd, short aEvents, qint64 aDone, qint64 aTotal);
