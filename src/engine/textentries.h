// The texts that a user types to describe an operation's input, read the same way by the
// window's dialogs and by the batch runner.
#pragma once

#include "engine/ttsengine.h"

#include <QString>
#include <QStringList>

// An inflate pattern line: "[x][y]", x lines to skip and y empty lines to insert.
struct TPatternLine {
    qint32 skip;
    qint32 insert;
};

// x is the text up to the first "]" (after the first "[" when there is one), y the same in the
// rest. Either not being all digits throws "Parse error."; digits beyond 32 bits throw the
// conversion error.
TPatternLine ParsePatternLine(const QString &aLine);
// Every line of aLines by ParsePatternLine, the skips and the inserts in their order.
void ParsePatternLines(const QStringList &aLines, TIntegerList &aSkips, TIntegerList &aInserts);

// Advanced Unparse's delimiter entries, "[delim][n]" a line: delim repeated n times. Removes
// from aLines the entries whose trimmed text is one character long or empty (the dialog shows
// the list without them), then expands the rest into aDelimiters. Returns the index in aLines
// of the first faulty entry, or -1. A run length beyond 32 bits throws the conversion error; a
// list too large to hold is refused before it is built.
int ParseDelimiterEntries(QStringList &aLines, QStringList &aDelimiters);

// How Delete Lines picks the lines; the order of the dialog's methods.
enum TDeleteLinesMethod { dlmStartsWith, dlmEndsWith, dlmContains, dlmInterval, dlmRegEx };

// Runs the engine operation that aMethod names. aCriteria are the texts to match or the
// intervals; the regular-expression method takes aExpression instead.
void DeleteLinesByMethod(TTTSEngine &aEngine, TRange aRange, TDeleteLinesMethod aMethod,
                         bool aInvertSelection, const QStringList &aCriteria,
                         const QString &aExpression, bool aKeepBlanks, bool aMatchCase);
