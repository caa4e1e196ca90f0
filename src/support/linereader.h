// Reading a text's bytes into a TStringList: each line a view of the bytes where they already
// are UTF-8, with the break that ended it and whether the text ends with one.
#pragma once

#include "support/stringlist.h"
#include "support/textencoding.h"

#include <QByteArray>

#include <optional>

// Where lines end. File: at every CR LF, LF and lone CR, as a document file is read. Source:
// as SplitSourceLines reads the text source and the batch runner a document (every LF ends a
// line, its CR with it when the first LF of the text follows a CR; a lone CR only in a text
// without any LF).
enum class TLineCut { File, Source };

// Replaces aList by the lines of aBytes from aStart on (past a byte-order mark), read in
// aEncoding: its encoding becomes aEncoding and its line end the first break's (LF when there
// is none); a line whose break differs keeps its own, and a text without a final break keeps
// that lack. UTF-8 and ASCII lines stay in aBytes, which the list then holds; other lines are
// decoded as DecodeText would and stored beside them. A NUL is a character like any other.
// aBytes may be a part of a larger text cut right after an LF: aLineEnd is then the whole
// text's line end (LF or CR LF: one with an LF), which decides the cut in place of the part's.
void StoreTextLines(QByteArray aBytes, qsizetype aStart, TFileEncoding aEncoding, TLineCut aCut,
                    TStringList &aList, std::optional<TLineEnd> aLineEnd = std::nullopt);

// What aList's lines would be written as, each with its break, and the bytes written: the
// lines are put into aOut in aEncoding (no byte-order mark), each followed by its own break (or
// aUniform's, for every line, when given), the last one only when the list ends with a break.
// Characters aEncoding lacks are written as its encoder writes them.
void AppendEncodedLines(const TStringList &aList, qsizetype aFirst, qsizetype aEnd,
                        TFileEncoding aEncoding, const TLineEnd *aUniform, QByteArray &aOut);
