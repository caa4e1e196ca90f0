// Input and output of strandloom-batch: documents read byte-transparently (the encoding, the
// byte-order mark and the line ends found are remembered) and written back the same way.
#pragma once

#include "support/fileencoding.h"
#include "support/stringlist.h"

#include <QIODevice>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// How the lines of a document end. Every LF ends a line; CR LF when the first LF follows a CR
// (a CR before an LF then belongs to the line end); CR alone only in a text without any LF.
using TBatchLineEnd = TLineEnd;

QStringView LineBreakText(TBatchLineEnd aLineEnd);

// The encodings that --encoding and --out-encoding name, case-insensitively. utf-8 gives
// Utf8NoBom. False for an unknown name.
bool ParseBatchEncoding(const QString &aName, TFileEncoding &aEncoding);
// The names for a message: "utf-8, windows-1252, utf-16le, utf-16be".
QString BatchEncodingNames();

// Memory that the lines of a document read by ReadBatchDocument point into (each line a
// QString::fromRawData view of it, so that decoding takes no allocation per line). Changing a
// line copies it out first, as Qt does for such strings. Freed when the last document or copy
// that holds it goes; lines taken from the document must not outlive it.
class TBatchStorage
{
public:
    TBatchStorage() = default;
    ~TBatchStorage();
    TBatchStorage(const TBatchStorage &) = delete;
    TBatchStorage &operator=(const TBatchStorage &) = delete;
    // aBytes of fresh memory, held until the storage goes. Safe on several threads at once.
    void *Allocate(size_t aBytes);
    // True when aText lies in this storage: it is (part of) a line as it was decoded. Not
    // while another thread allocates.
    bool Holds(QStringView aText) const;
    // The block that aText starts in, as its first and last byte, or two null pointers.
    std::pair<const char *, const char *> BlockOf(QStringView aText) const;
    // Whether any text decoded into this storage holds a surrogate (a character beyond
    // U+FFFF): only then can a piece of it start or end inside a pair.
    bool HoldsSurrogates() const { return fSurrogates; }
    void NoteSurrogates() { fSurrogates = true; }

private:
    std::atomic<bool> fSurrogates{false};
    std::mutex fMutex;
    std::vector<std::pair<void *, size_t>> fBlocks;
};

// A document as read: its lines (NUL is a character like any other), the encoding they were
// read in (Utf8 for UTF-8 after a byte-order mark, Utf8NoBom without), whether a byte-order
// mark stood in front, and its line end.
struct TBatchDocument {
    // What the lines point into, when they were streamed; declared before them, so that it
    // goes after them.
    std::shared_ptr<TBatchStorage> storage;
    TStringList lines;
    TFileEncoding encoding = TFileEncoding::Utf8NoBom;
    bool hasMark = false;
    TBatchLineEnd lineEnd = TBatchLineEnd::Lf;
    QString text; // the whole decoded text, only when asked for
};

// Reads a file, or standard input for an empty name, as bytes. Standard input is read in
// chunks that report to CheckProgress (with a total of 0: unknown), so a cancel ends a read
// that waits for more input.
QByteArray ReadBatchInput(const QString &aFileName);

// Reads and decodes a document, as DecodeBatchDocument(ReadBatchInput(aFileName), aForced)
// does, without first holding all of a large file's bytes: a regular file in UTF-8 or
// Windows-1252 with LF or CR LF line ends is read in chunks by one thread per core, each
// decoding the lines of its part as it reads them.
TBatchDocument ReadBatchDocument(const QString &aFileName,
                                 std::optional<TFileEncoding> aForced = std::nullopt);

// Decodes input bytes. Without aForced: a byte-order mark chooses UTF-8, UTF-16 LE or
// UTF-16 BE, valid UTF-8 without one is UTF-8, anything else Windows-1252; bytes that the
// marked encoding cannot hold as they are (invalid UTF-8, an odd number of UTF-16 bytes) are
// read as Windows-1252, so that no byte is lost. With aForced, that encoding is used (after its
// own byte-order mark, if one stands in front); malformed UTF-8 then becomes U+FFFD, and an
// odd number of bytes for UTF-16 is refused with a message naming aFileName (empty: standard
// input). With aKeepText the whole text is kept too, and the lines are SplitSourceLines of it.
TBatchDocument DecodeBatchDocument(const QByteArray &aBytes,
                                   std::optional<TFileEncoding> aForced = std::nullopt,
                                   bool aKeepText = false, const QString &aFileName = QString());

// What tells two names of one file apart from two files: the device and inode of the file
// when it is there, else where it would be made (through symbolic links that lead nowhere yet,
// in the folder with its links resolved).
QByteArray FileIdentity(const QString &aName);

// Shows the control characters of a text that is echoed to a terminal (C0, DEL and C1) as
// \t, \n, \r, \e or \xNN, a byte of a file name that is not UTF-8 (DecodeFileName) as \xNN,
// and a backslash as itself.
QString EscapeControls(QStringView aText);

// One output of the runner: a file, written in two steps (nothing changes before Commit), or
// standard output, written directly. Every write checks between slices whether to go on
// (CheckProgress with the bytes written of about aTotalBytes), so a cancel stops a long or
// blocked write.
class TBatchOutput
{
public:
    // Creates the file's writer now, so that an output that cannot be written fails before
    // anything is written anywhere.
    explicit TBatchOutput(const QString &aFileName);
    ~TBatchOutput();
    TBatchOutput(const TBatchOutput &) = delete;
    TBatchOutput &operator=(const TBatchOutput &) = delete;

    // Each line followed by aLineBreak, in aEncoding, after its byte-order mark when aWithMark.
    void WriteLines(const QStringList &aLines, TFileEncoding aEncoding, bool aWithMark,
                    QStringView aLineBreak);
    void WriteText(const QString &aText, TFileEncoding aEncoding, bool aWithMark);
    // Pushes what is buffered to the system, so that a full disk shows before any commit.
    void Flush();
    // True when Commit only renames a finished file into place (or there is nothing to commit,
    // for standard output); false when it still writes into the target.
    bool CommitsByRename() const;
    // Puts a file in place; nothing for standard output.
    void Commit();

private:
    void write(qint64 aTotalBytes, const std::function<void(QIODevice &)> &aWrite);

    QString fName;
    std::unique_ptr<TFileWriter> fWriter;
};

// True when aLines can be written in aEncoding; otherwise aMessage says which character of
// which line (1-based) cannot. aDecoded, when given, holds the lines as they were read: what
// lies in it came from decoding UTF-8 or Windows-1252 and can hold no lone surrogate, except
// at its ends where a piece was cut out of a line, so for UTF-8 only those are looked at.
bool CheckEncodable(const QStringList &aLines, TFileEncoding aEncoding, QString &aMessage,
                    const TBatchStorage *aDecoded = nullptr);

// The encoding a result is written in and whether it starts with a byte-order mark: the
// input's, unless aChosen says otherwise. UTF-16 in an encoding the input did not have always
// gets its mark, since nothing else tells a reader that it is UTF-16; Windows-1252 has none.
TFileEncoding BatchOutputEncoding(std::optional<TFileEncoding> aChosen,
                                  const TBatchDocument &aInput, bool &aMark);
