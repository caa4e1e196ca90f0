// Deleting (or clearing) the lines picked by texts, a regular expression or intervals.
#include "engine/regex.h"
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

namespace {

// For lfStartsWith and lfEndsWith only the first or last aMatch.size() units of the line are
// compared. For lfContains, FindInstance returns a 1-based position, or 0 when absent, and it
// places an empty match at position 1, so an empty match is found in every line.
bool lineMatches(const QString &aLine, const QString &aMatch, TLocationFlag aFlag, bool aMatchCase)
{
    const qsizetype k = aMatch.size();
    switch (aFlag) {
    case lfStartsWith:
        return SameText(QStringView(aLine).left(k), aMatch, aMatchCase);
    case lfEndsWith:
        return SameText(QStringView(aLine).right(k), aMatch, aMatchCase);
    case lfContains:
        return TTTSEngine::FindInstance(aLine, aMatch, 1, aMatchCase) > 0;
    }
    // Reached only by a flag outside the three cases, which then matches nothing.
    return false;
}

} // namespace

// aPick returns one flag per line of the range, where index 0 is Range.First. A line goes when
// bool(flag) differs from aInvert. Without aInvert the picked lines go; with it, only the picked
// lines stay. With aKeepBlanks such a line becomes an empty string instead, so the line count and
// every line's position stay.
void TTTSEngine::DropPicked(TRange Range, bool aInvert, bool aKeepBlanks,
                            const std::function<std::vector<char>(qsizetype, qsizetype)> &aPick)
{
    if (!aKeepBlanks) {
        FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
            std::vector<char> keep = aPick(aFirst, aCount);
            // The pick flags are turned into FilterRange's keep flags in place: with aInvert false
            // a picked line gets 0 and is removed.
            for (char &flag : keep)
                flag = bool(flag) == aInvert;
            return keep;
        });
        return;
    }
    // LinesToWork is 0 for an empty document or an empty range, so aPick is never asked about zero
    // lines.
    const qsizetype count = LinesToWork(Range);
    if (count == 0)
        return;
    const std::vector<char> picked = aPick(Range.First, count);
    fstrings->RewriteLines(
        Range.First, count,
        [&](qsizetype i, const QString &aLine) {
            // The same test as the removal path, so both paths pick the same lines.
            return bool(picked[size_t(i)]) == aInvert ? aLine : QString();
        },
        false, fInPlace);
}

void TTTSEngine::TTSDeleteLinesByMatch(TRange Range, bool aInvertSelection,
                                       TLocationFlag aLocationFlag, const QStringList &amatches,
                                       bool aKeepBlanks, bool aMatchCase)
{
    // A line is picked when any entry of amatches matches it. An empty list picks nothing, so
    // nothing goes, or every line goes under aInvertSelection.
    DropPicked(Range, aInvertSelection, aKeepBlanks, [&](qsizetype aFirst, qsizetype aCount) {
        // One buffer is refilled for every line by DecodeLineInto.
        QString line;
        return KeepFlags(aCount, [&](qsizetype i) {
            DecodeLineInto(fstrings->Line(aFirst + i), line);
            for (const QString &match : amatches) {
                if (lineMatches(line, match, aLocationFlag, aMatchCase))
                    return true;
            }
            return false;
        });
    });
}

void TTTSEngine::TTSDeleteLinesByRegEx(TRange Range, bool aInvertSelection,
                                       const QString &aRegularExpression, bool aKeepBlanks)
{
    // Returning before the expression is compiled means an invalid expression raises nothing on an
    // empty document.
    if (NoLines())
        return;
    // DotMatchesEverythingOption lets . match a line break held inside a line.
    const TRegExRun run(CheckedRegularExpression(aRegularExpression,
                                                 QRegularExpression::DotMatchesEverythingOption),
                        RegExBudgetFor(Range), fLineBase + Range.First,
                        QStringLiteral("nothing was deleted"));
    DropPicked(Range, aInvertSelection, aKeepBlanks, [&](qsizetype aFirst, qsizetype aCount) {
        // Lines the run never reports as found stay unpicked.
        std::vector<char> picked(size_t(aCount), false);
        run.FindInStoredLines(*fstrings, aFirst, aCount,
                              [&](qsizetype i, bool aFound) { picked[size_t(i)] = aFound; });
        return picked;
    });
}

void TTTSEngine::TTSDeleteLinesByInterval(TRange Range, bool aInvertSelection,
                                          QStringList &aIntervals, bool aKeepBlanks)
{
    std::vector<qint32> intervals;
    for (QString &line : aIntervals) {
        // Each entry is trimmed and written back, so the caller's list changes. Entries must be
        // all digits, so a sign, and with it a negative interval, is refused. This check runs even
        // on an empty document, while an empty list is refused only when there are lines.
        line = TrimControls(line).toString();
        if (!IsDigits(line))
            throw StrandloomError(QStringLiteral("'%1' is not a valid integer.").arg(line));
        intervals.push_back(StrToInt(line));
    }
    if (NoLines())
        return;
    if (intervals.empty())
        throw StrandloomError(QStringLiteral("The interval list is empty."));
    // Each interval moves p forward, picks the line at p, then moves one past it, cycling through
    // the intervals. Intervals {2,1} on 8 lines pick positions 2, 4 and 7, counted from the range
    // start. An interval of 0 picks the next line.
    DropPicked(Range, aInvertSelection, aKeepBlanks, [&](qsizetype, qsizetype aCount) {
        std::vector<char> picked(size_t(aCount), false);
        // Positions are counted in 64 bits, so a sum past the 32-bit range just ends the walk.
        qint64 p = 0;
        size_t i = 0;
        while (true) {
            p += intervals[i];
            // The walk stops once p passes the last index, aCount - 1.
            if (p > aCount - 1)
                break;
            picked[size_t(p)] = true;
            i = (i + 1) % intervals.size();
            ++p;
        }
        return picked;
    });
}
