// Input of strandloom-batch: documents read byte-transparently (the encoding, the byte-order
// mark and the line ends found are remembered), so that they can be written back the same way.
#pragma once

#include "support/stringlist.h"
#include "support/textencoding.h"

#include <QString>

#include <memory>
#include <optional>

// How the lines of a document end. Every LF ends a line; CR LF when the first LF follows a CR
// (a CR before an LF then belongs to the line end); CR alone only in a text without any LF.
using TBatchLineEnd = TLineEnd;

QStringView LineBreakText(TBatchLineEnd aLineEnd);

// A document as read: its lines (NUL is a character like any other), the encoding they were
// read in (Utf8 for UTF-8 after a byte-order mark, Utf8NoBom without), whether a byte-order
// mark stood in front, and its line end.
struct TBatchDocument {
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

// Reads and decodes a document: DecodeBatchDocument(ReadBatchInput(aFileName), aForced).
TBatchDocument ReadBatchDocument(const QString &aFileName,
                                 std::optional<TFileEncoding> aForced = std::nullopt);

// Decodes input bytes. Without aForced: a byte-order mark chooses UTF-8, UTF-16 LE or
// UTF-16 BE, valid UTF-8 without one is UTF-8, anything else Windows-1252; bytes that the
// marked encoding cannot hold as they are (invalid UTF-8, an odd number of UTF-16 bytes) are
// read as Windows-1252, so that no byte is lost. With aForced, that encoding is used (after its
// own byte-order mark, if one stands in front); malformed UTF-8 then becomes U+FFFD, and an
// odd number of bytes for UTF-16 is refused with a message naming aFileName (empty: standard
// input). The lines stay in the bytes where those are UTF-8, each with its own break and the
// lack of a final one kept (see StoreTextLines). With aKeepText the whole text is kept too, and
// the lines are SplitSourceLines of it.
TBatchDocument DecodeBatchDocument(const QByteArray &aBytes,
                                   std::optional<TFileEncoding> aForced = std::nullopt,
                                   bool aKeepText = false, const QString &aFileName = QString());
