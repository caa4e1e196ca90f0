// Small text helpers shared across the program: splitting, digit and suffix tests, ASCII
// case folding, and the plain text files of the clipboard commands (ANSI code page, no mark).
#pragma once

#include "support/textencoding.h"

#include <QString>
#include <QStringList>
#include <functional>

// Called with (characters read so far, file size in bytes).
using TProgressProc = std::function<void(qint32, qint32)>;

// ASCII case folding only: a-z equal A-Z, nothing else is folded.
inline char16_t UpCaseAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}
bool SameTextAscii(QStringView a, QStringView b);
// Whether ASCII folding can make a difference to matching this text.
bool HasAsciiLetters(QStringView aText);
// Equal code unit by code unit, or with ASCII letters folded when not aMatchCase.
bool SameText(QStringView a, QStringView b, bool aMatchCase);
// The 0-based start of the first occurrence of a non-empty aSymbol at aFrom or later (so
// overlapping occurrences are found one after the other), by the SameText rule; -1 if none.
qsizetype FindText(QStringView aText, QStringView aSymbol, qsizetype aFrom, bool aMatchCase);

// The text without the characters U+0020 and below at both ends; blank when nothing is left.
QStringView TrimControls(QStringView aText);

// aSize characters of aLine from aFrom (both within it), as a string: aLine itself (shared)
// when that is all of it, a null string when nothing, and a copy otherwise, except that a
// line held as raw data (QString::fromRawData: a literal, or the blocks the batch runner
// decodes a file into and keeps to its end) lends the piece its text: raw data outlives the
// lines made of it.
QString PieceOf(const QString &aLine, qsizetype aFrom, qsizetype aSize);
bool IsBlank(QStringView aText);
// The 0-based position of the first surrogate in aText that stands without its partner, or -1:
// such a text is not valid UTF-16.
qsizetype FindLoneSurrogate(QStringView aText);

// The decimal text as a 32-bit integer; anything else, a number too large included, throws
// "'TEXT' is not a valid integer value".
qint32 StrToInt(const QString &aText);

// Clears aList, then appends the pieces of aText between the separators; always at least one.
void SplitByChar(QStringView aText, QChar aSeparator, QStringList &aList);
// True for a non-empty text of the code units 0 to 9 only.
bool IsDigits(QStringView aText);
bool EndsWith(QStringView aText, QStringView aSuffix, bool aIgnoreCase);

// Reads a text file line by line (lines end at LF, CR is dropped everywhere) into aList:
// valid UTF-8 as UTF-8, anything else in the ANSI code page; a byte-order mark is not looked
// for. A missing file leaves aList empty and is not an error.
void ReadTextFileLines(const QString &aFileName, QStringList &aList,
                       const TProgressProc &aProgress = {});
// Creates or replaces the file with aText and CR LF, without a byte-order mark, in the ANSI
// code page unless another encoding is asked for (characters it lacks become '?').
void WriteTextFile(const QString &aFileName, const QString &aText,
                   TFileEncoding aEncoding = TFileEncoding::Ansi);
