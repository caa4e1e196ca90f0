// The text form of a selection filter, as the runner's --filter and a recipe step's --filter
// take it, and as a recorded step keeps the window's filter:
//
//   [not] CONDITION [and CONDITION]...    or    [not] CONDITION [or CONDITION]...
//
//   CONDITION  [case] contains TEXT   the line holds TEXT
//              [case] begins TEXT     the line begins with TEXT
//              [case] ends TEXT       the line ends with TEXT
//              lines LIST             the line's 0-based index is in LIST: N or FIRST:LAST
//                                     (inclusive), separated by commas ("0,4,10:20";
//                                     "" names none)
//
// Words are separated by blanks; the keywords are read in any case. TEXT is one word, or a
// double-quoted one ("a b", "" for the empty text) in which \" stands for " and \\ for \.
// A text is matched ignoring case unless "case" stands before it. One filter joins all its
// conditions with "and" or all with "or"; "not" comes first and negates the whole filter.
#pragma once

#include "filter/filters.h"

#include <QString>

// The most line indexes that the lists of one filter text may name together.
constexpr qint64 kMaxFilterLines = 10'000'000;

// Reads aText into aFilter (its conditions replaced, its operator and negation set); false,
// with aError saying what is wrong in one line, when aText is not a filter. aFilter is
// changed only on success.
bool ParseFilterText(const QString &aText, TSelectionFilter &aFilter, QString &aError);

// The text form of aFilter, which ParseFilterText reads back into a filter that passes the same
// lines. A list's negative indexes, which name no line, are left out. Throws a StrandloomError
// for a filter without conditions or with a condition of another kind.
QString FormatFilterText(const TSelectionFilter &aFilter);
