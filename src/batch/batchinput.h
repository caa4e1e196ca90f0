// Input of strandloom-batch: documents read byte-transparently (the encoding, the byte-order
// mark and the line ends found are remembered), so that they can be written back the same way.
#pragma once

#include "support/stringlist.h"
#include "support/textencoding.h"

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
