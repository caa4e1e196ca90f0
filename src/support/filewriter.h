// Writing files so that a failure never leaves one half-written.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// A file written in two steps: what goes into Device() replaces the file's content only at
// Commit(); a writer destroyed without Commit() leaves the file as it was. The content waits
// in a temporary file (.strandloom-XXXXXX beside the target, or in $TMPDIR when the target's
// folder takes no new file). At Commit a regular file is replaced by renaming the temporary
// file over it, which takes the old file's mode, owner, group and extended attributes. A file
// with other hard links, or one in a folder where no file can be created, is overwritten in
// place instead, and so is a file whose owner we cannot give to the new one: a copy of its old
// text waits beside the temporary file (.strandloom-XXXXXX.old) until the new text is all in,
// and the stop signals wait too (THoldStopSignals). Anything that is not a regular file (a
// FIFO, /dev/stdout, a device) is written to as it is, never replaced. Failures carry the
// system's reason ("No space left on device").
class TFileWriter
{
public:
    // Throws "Cannot create file" when the file cannot be written.
    explicit TFileWriter(const QString &aFileName);
    ~TFileWriter();
    TFileWriter(const TFileWriter &) = delete;
    TFileWriter &operator=(const TFileWriter &) = delete;

    QIODevice &Device();
    // Writes out what the device still buffers; throws "Cannot write file" with the reason
    // when that fails. The target stays untouched.
    void Flush();
    // True when Commit only renames the finished file over the target; false when it writes
    // the content into the target (a FIFO, a device, a file with hard links), which can still
    // fail part-way.
    bool CommitsByRename() const;
    // Throws "Cannot write file" with the reason when the content cannot be put in place.
    void Commit();

private:
    struct Private;
    Private *d;
};

// Creates or replaces the file with what aWrite puts into the device. The target is
// replaced only when everything was written, so a failure never leaves a half-written file.
void WriteFileAtomically(const QString &aFileName, const std::function<void(QIODevice &)> &aWrite);

// Replaces the file's content with aBytes; the target is replaced only when complete.
void SaveBytesToFile(const QString &aFileName, const QByteArray &aBytes);

// Writes all of aBytes; throws the device's error otherwise.
void WriteAll(QIODevice &aDevice, const QByteArray &aBytes);
