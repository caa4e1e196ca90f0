// The default comparison of lines: the user's locale collation with case ignored. Sort and
// the duplicate filters use it.
#pragma once

#include <QCollator>
#include <QStringList>

#include <vector>

// The collator for the default comparison. It is built from the system locale, or from
// English when the system has no real locale (C/POSIX), where Qt would otherwise compare
// code points case-sensitively.
const QCollator &DefaultCollator();

int DefaultCompare(const QString &a, const QString &b);
// Whether the text is printable ASCII (U+0020 to U+007E) only: such lines are compared by a
// rank table instead of the collator.
bool IsPrintableAscii(QStringView aText);

// Sorts ascending by the default comparison; lines that compare equal keep their order.
void SortByDefaultCompare(QStringList &aLines);
// Puts the lines in the order aOrder lists their positions in (each position once). A list that
// shares its lines with another (an undo step, the engine's copy of its range) is read, not
// detached: the result is then the only second list.
void ApplyLineOrder(QStringList &aLines, const std::vector<qsizetype> &aOrder);

// Groups the lines by the locale collation, with or without case: lines that compare equal get
// the same class number. Classes are numbered by their first line's position, from 0.
std::vector<qsizetype> EqualityClasses(const QStringList &aLines, bool aCaseSensitive);

// The place of each line in the collation order, with or without case: lines that compare
// equal share a rank, a smaller rank sorts first, and the ranks run from 0 without gaps.
std::vector<qsizetype> CollationRanks(const QStringList &aLines, bool aCaseSensitive);

// Whether each line compares equal to the line before it by the locale collation, with or
// without case; the first line has none before it. Each pair is compared on its own, so no
// sort is needed.
std::vector<bool> EqualToPrevious(const QStringList &aLines, bool aCaseSensitive);
