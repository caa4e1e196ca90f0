// Input and output of strandloom-batch: documents read with byte-order-mark detection (UTF-8
// without one), results written as UTF-8.
#pragma once

#include "support/stringlist.h"

#include <QString>

// Reads a file, or standard input for an empty name, as bytes.
QByteArray ReadBatchInput(const QString &aFileName);

// Decodes input bytes as the batch runner does: the byte-order mark decides, else UTF-8.
// aNulLine receives the 0-based line in which a NUL character cut the text off, or -1.
TStringList DecodeBatchDocument(const QByteArray &aBytes, qint64 *aNulLine);
QString DecodeBatchText(const QByteArray &aBytes);

// Writes the lines as UTF-8, each followed by aLineBreak, to the file (replaced only when
// complete) or to standard output for an empty name.
void WriteBatchLines(const QString &aFileName, const QStringList &aLines, QStringView aLineBreak);
void WriteBatchText(const QString &aFileName, const QString &aText);
