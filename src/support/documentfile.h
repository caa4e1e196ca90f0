// Document files: a file's lines read into a TStringList that remembers its encoding and line
// end, and lines written back in an encoding, each followed by its line break.
#pragma once

#include "support/stringlist.h"
#include "support/textencoding.h"

#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// Reads the whole file, then replaces aList's lines, encoding and line end: the encoding is
// DetectFileEncoding's, the line end DetectLineEnd's, and a NUL is a character like any other
// (SplitFileLines), so that saving the list again loses nothing. On a failure aList is left as it
// was and a StrandloomError is thrown.
void ReadDocumentFile(const QString &aFileName, TStringList &aList);
// The same for a file's bytes read already (standard input): aList becomes the lines, encoding
// and line end that ReadDocumentFile would give for a file holding aBytes.
void DecodeDocumentBytes(const QByteArray &aBytes, TStringList &aList);

// Writes the lines in aEncoding, optionally after its byte-order mark, each followed by its own
// break (or aUniform's), the last one only when the list ends with a break. Encodes in chunks
// so that a large document needs no second full copy.
void WriteLines(QIODevice &aDevice, const TStringList &aLines, TFileEncoding aEncoding,
                bool aWithMark, std::optional<TLineEnd> aUniform = std::nullopt);

// Writes aList in its remembered encoding, with its byte-order mark and its line end after
// every line. The target is replaced only once the whole file is written.
void WriteDocumentFile(const QString &aFileName, const TStringList &aList);
// The same for lines in an encoding and with a line end chosen for this one write.
// Lines written with their own line end keep their own breaks; another line end replaces all.
void WriteDocumentFile(const QString &aFileName, const TStringList &aLines, TFileEncoding aEncoding,
                       TLineEnd aLineEnd);
// The bytes WriteDocumentFile would write for aList.
QByteArray DocumentFileBytes(const TStringList &aList);
