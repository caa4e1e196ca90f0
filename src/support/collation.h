// The default comparison of lines: the user's locale collation with case ignored. Sort and
// the duplicate filters use it.
#pragma once

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <vector>

class TStringList;

// Which collation the comparisons follow. By default the system locale's, or English's when the
// system has no real locale (C/POSIX), where Qt would otherwise compare code points
// case-sensitively: the window's choice. A program that is a Unix filter chooses with
// SetCollationFromEnvironment instead, before the first comparison.
void SetCollationFromEnvironment();
// The locale named by LC_ALL, else LC_COLLATE, else LANG (the first that is set and not
// empty); none for the C and POSIX locales, a name no locale has, and none set at all, which
// compare by code point, as sort does there.
std::optional<QLocale> CollationLocaleFromEnvironment();

// Code point order, the order of the bytes of UTF-8. Ignoring case, the ASCII letters compare
// as their capitals, as the C locale's toupper() makes them for sort -f.
int CodePointCompare(QStringView a, QStringView b, bool aCaseSensitive);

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
std::vector<qsizetype> CollationRanks(const std::vector<QStringView> &aLines, bool aCaseSensitive);
// The same for texts of UTF-8 without lone surrogates, compared by their bytes where they are
// printable ASCII or go in code point order, and decoded only where the collation needs them.
std::vector<qsizetype> CollationRanks(const std::vector<QUtf8StringView> &aLines,
                                      bool aCaseSensitive);

// Whether each line compares equal to the line before it by the locale collation, with or
// without case; the first line has none before it. Each pair is compared on its own, so no
// sort is needed.
std::vector<bool> EqualToPrevious(const QStringList &aLines, bool aCaseSensitive);

// The same over aCount stored lines from aFirst, read as they are stored: lines of printable
// ASCII are compared by their bytes and never decoded, and other text is decoded once for each
// different text.
//
// The positions of the lines in ascending order by the default comparison, equal lines in
// their order.
std::vector<qsizetype> SortedLineOrder(const TStringList &aLines, qsizetype aFirst,
                                       qsizetype aCount);
std::vector<qsizetype> EqualityClasses(const TStringList &aLines, qsizetype aFirst,
                                       qsizetype aCount, bool aCaseSensitive);
std::vector<bool> EqualToPrevious(const TStringList &aLines, qsizetype aFirst, qsizetype aCount,
                                  bool aCaseSensitive);
// The different texts among some lines: the first line of each, and which of them each line
// is (their number, below 2^31 as the lines are).
struct TDistinctLines {
    std::vector<qsizetype> firstLine;
    std::vector<qint32> textOf;
};
// The different texts of lines aFirst.. (aCount) of a stored list, equal when their bytes are.
TDistinctLines DistinctStoredLines(const TStringList &aLines, qsizetype aFirst, qsizetype aCount);
// Lines numbered by the first line with exactly their text.
std::vector<qsizetype> ExactClasses(const TStringList &aLines, qsizetype aFirst, qsizetype aCount);
