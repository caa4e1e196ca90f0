// Document files: a file's lines read into a TStringList that remembers its encoding and line
// end, and lines written back in an encoding, each followed by its line break.
#pragma once

#include "support/stringlist.h"
#include "support/textencoding.h"

#include <QString>
#include <QStringList>

class QIODevice;

// Reads the whole file, then replaces aList's lines, encoding and line end: the encoding is
// DetectFileEncoding's, the line end DetectLineEnd's, and a NUL is a character like any other
// (SplitFileLines), so that saving the list again loses nothing. On a failure aList is left as it
// was and a StrandloomError is thrown.
void ReadDocumentFile(const QString &aFileName, TStringList &aList);
// The same for a file's bytes read already (standard input): aList becomes the lines, encoding
// and line end that ReadDocumentFile would give for a file holding aBytes.
void DecodeDocumentBytes(const QByteArray &aBytes, TStringList &aList);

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
