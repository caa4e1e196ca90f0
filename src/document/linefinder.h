// Finding lines in the document: Find's search over the lines from a line on, down or up, and
// the typed line lists that Mark Lines reads ("3-9, 15").
#pragma once

#include "engine/ttsengine.h"
#include "support/stringlist.h"

#include <QList>
#include <QString>

#include <optional>

// What Find looks for: a text, or a regular expression, with or without matching case.
struct TFindQuery {
    QString text;
    bool regularExpression = false;
    bool matchCase = false;
};

// Where it was found: the line and the match in it (in code units, as the view's columns).
struct TFindHit {
    qint32 line = -1;
    qsizetype column = 0;
    qsizetype length = 0;
    // The search went past the last line (down) or the first (up) and on from the other end.
    bool wrapped = false;
};

// Searches aLines from line aStart (-1 to the line count) down or up, and past the end on from
// the other end, so that every line is read once; none when no line matches. Reads the lines
// where they are. Throws StrandloomError for an empty text or an expression that is not valid,
// and checks progress every few thousand lines (a cancel throws TCancelledError).
std::optional<TFindHit> FindLine(const TStringList &aLines, const TFindQuery &aQuery, qint32 aStart,
                                 bool aDown);

// The 1-based lines and ranges of aText, separated by commas ("3-9, 15"), as 0-based ranges
// of a document of aCount lines, each first to last whichever way it was typed. Throws
// StrandloomError naming the entry it cannot read or a line the document does not have.
QList<TRange> ParseLineList(const QString &aText, qint32 aCount);
