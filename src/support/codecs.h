// Text in the encodings of files: Windows-1252 (the ANSI code page, for files without a mark),
// UTF-8 and UTF-16, byte-order-mark detection, line-end detection, and the checks of what a
// text holds that decide how it can be encoded.
#pragma once

#include "support/textencoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// "\n", "\r\n" or "\r".
QStringView LineEndText(TLineEnd aLineEnd);

// The line end of a file's text (after its byte-order mark) in aEncoding: its first LF, CR LF
// when a CR stands right before it; with no LF, a CR means CR; with no break at all, LF.
TLineEnd DetectLineEnd(QByteArrayView aBytes, TFileEncoding aEncoding);

// Windows-1252. Characters the code page lacks become '?'.
QString DecodeAnsi(QByteArrayView aBytes);
QByteArray EncodeAnsi(QStringView aText);
// The Windows-1252 byte of one UTF-16 unit; '?' for a character the code page lacks.
char AnsiByte(char16_t c);

// UTF-8, malformed sequences as U+FFFD. Unlike QString::fromUtf8 it keeps a U+FEFF at the
// start: text is never dropped.
QString DecodeUtf8(QByteArrayView aBytes);

// Text in aEncoding whose byte-order mark, if it had one, is already taken off.
QString DecodeText(QByteArrayView aBytes, TFileEncoding aEncoding);

// The byte-order mark of an encoding (empty for the ANSI code page).
QByteArray ByteOrderMark(TFileEncoding aEncoding);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(QByteArrayView aBytes);
// The length of the UTF-8 sequence at aAt (1 to 4), or 0 when none starts there.
int Utf8SequenceLength(const uchar *aAt, const uchar *aEnd);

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
// True when the unit at aAt is a surrogate without its partner.
bool IsLoneSurrogate(QStringView aText, qsizetype aAt);

// True when every character of the lines can be written in aEncoding as it is (only the ANSI
// code page lacks characters).
bool CanEncode(QStringView aText, TFileEncoding aEncoding);
bool CanEncode(const QStringList &aLines, TFileEncoding aEncoding);
