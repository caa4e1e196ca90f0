// Encodings of text files: byte-order-mark detection when reading, the remembered encoding
// when writing, and the ANSI code page (Windows-1252) for files without a mark.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class TStringList;

// Utf8 carries a byte-order mark in its files, Utf8NoBom does not (a file without a mark that
// is valid UTF-8).
enum class TFileEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8NoBom };

// The line break that a document's lines are written with. Text the program makes itself (a
// new document, the clipboard, a text source it writes) uses LF, this platform's own.
enum class TLineEnd { Lf, CrLf, Cr };

// "\n", "\r\n" or "\r".
QStringView LineEndText(TLineEnd aLineEnd);

// The line end of a file's text (after its byte-order mark) in aEncoding: its first LF, CR LF
// when a CR stands right before it; with no LF, a CR means CR; with no break at all, LF.
TLineEnd DetectLineEnd(QByteArrayView aBytes, TFileEncoding aEncoding);

// Windows-1252. Characters the code page lacks become '?'.
QString DecodeAnsi(QByteArrayView aBytes);
QByteArray EncodeAnsi(QStringView aText);

// UTF-8, malformed sequences as U+FFFD. Unlike QString::fromUtf8 it keeps a U+FEFF at the
// start: text is never dropped.
QString DecodeUtf8(QByteArrayView aBytes);

// The byte-order mark of an encoding (empty for the ANSI code page).
QByteArray ByteOrderMark(TFileEncoding aEncoding);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(QByteArrayView aBytes);

// The encoding of a file's bytes: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark chooses that
// one (its length goes to *aMarkLength), else valid UTF-8 is Utf8NoBom and anything else Ansi.
// A mark followed by bytes its encoding cannot hold (malformed UTF-8, an odd number of bytes
// for UTF-16) counts for nothing: the file is Ansi, read byte for byte, mark included.
TFileEncoding DetectFileEncoding(QByteArrayView aBytes, qsizetype *aMarkLength = nullptr);

QByteArray EncodeText(QStringView aText, TFileEncoding aEncoding);

// True when every character of aText is ASCII (below U+0080).
bool IsAscii(QStringView aText);
// True when aText holds a surrogate (U+D800..U+DFFF), paired or not.
bool HasSurrogate(QStringView aText);

// True when every character of the lines can be written in aEncoding as it is (only the ANSI
// code page lacks characters).
bool CanEncode(QStringView aText, TFileEncoding aEncoding);
bool CanEncode(const QStringList &aLines, TFileEncoding aEncoding);

// Reads the whole file, then replaces aList's lines, encoding and line end: the encoding is
// DetectFileEncoding's, the line end DetectLineEnd's, and a NUL is a character like any other
// (SplitFileLines), so that saving the list again loses nothing. On a failure aList is left as it
// was and a StrandloomError is thrown.
void ReadDocumentFile(const QString &aFileName, TStringList &aList);

// Writes the lines, each followed by aLineBreak, in aEncoding, optionally after its
// byte-order mark. Encodes in chunks so that a large document needs no second full copy.
void WriteLines(QIODevice &aDevice, const QStringList &aLines, TFileEncoding aEncoding,
                bool aWithMark, QStringView aLineBreak);

// Writes aList in its remembered encoding, with its byte-order mark and its line end after
// every line. The target is replaced only once the whole file is written.
void WriteDocumentFile(const QString &aFileName, const TStringList &aList);
// The same for lines in an encoding and with a line end chosen for this one write.
void WriteDocumentFile(const QString &aFileName, const QStringList &aLines, TFileEncoding aEncoding,
                       TLineEnd aLineEnd);
// The bytes WriteDocumentFile would write for aList.
QByteArray DocumentFileBytes(const TStringList &aList);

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

// Reads all of a file; throws a StrandloomError naming the file when it cannot be read. A FIFO
// or a device is waited for as OpenFileForReading and ReadDescriptor say.
QByteArray ReadFileBytes(const QString &aFileName);

// A file name as bytes and back, losing none: a name that is not UTF-8 (one made under another
// locale) keeps each byte that is not part of a UTF-8 sequence as the lone surrogate
// U+DC80..U+DCFF, which no decoded UTF-8 text holds. A name without them encodes as
// QFile::encodeName does. Every name that reaches the system goes through EncodeFileName.
QString DecodeFileName(QByteArrayView aBytes);
QByteArray EncodeFileName(QStringView aName);
// The folder part of a path: "." for a bare name, "/" for a name at the root.
QByteArray FolderOf(const QByteArray &aPath);
// A name under /dev or /proc (/dev/stdout, /proc/self/fd/1): written to as it is, never
// replaced, even when it leads to a regular file.
bool IsSystemFileName(const QByteArray &aPath);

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
