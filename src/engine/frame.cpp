// The engine frame (LoadRange/StoreRange) and the helpers that several operations share.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <algorithm>
#include <utility>

namespace {

// Throws for the first line of First..Last that is missing when they are read from First up;
// an empty range must stand at a place the document has (0 to its line count).
void checkRange(TRange Range, qint32 aCount)
{
    // An empty range (First > Last) names an insertion point, valid from 0 to aCount inclusive.
    // With aCount 5, 5..4 passes and 6..5 throws ListIndexError(6).
    if (Range.First > Range.Last) {
        if (Range.First < 0 || Range.First > aCount)
            throw ListIndexError(Range.First);
        return;
    }
    if (Range.First < 0)
        throw ListIndexError(Range.First);
    // The reported index is the first missing line read upward from First. With aCount 5, 3..9
    // reports 5 and 7..9 reports 7.
    if (Range.Last >= aCount)
        throw ListIndexError(std::max(Range.First, aCount));
}

} // namespace

void TTTSEngine::LoadRange(TRange Range)
{
    // The work list is emptied before the check, so a failing check also leaves it empty.
    flst.clear();
    checkRange(Range, fstrings->Count());
    if (Range.First > Range.Last)
        return;
    // fLoaded records what was decoded and is handed back to Splice by StoreRange.
    fstrings->Decode(Range.First, qsizetype(Range.Last) - Range.First + 1, flst, fLoaded);
}

// Unlike checkRange, a Last past the end reports Last itself. An empty range stores the work lines
// at First and removes none.
void TTTSEngine::StoreRange(TRange Range)
{
    if (NoLines())
        return;
    TStringList &strings = *fstrings;
    const qint32 count = strings.Count();
    qsizetype removed = 0;
    if (Range.First <= Range.Last) {
        if (Range.First < 0)
            throw ListIndexError(Range.First);
        if (Range.Last >= count)
            throw ListIndexError(Range.Last);
        removed = qsizetype(Range.Last) - Range.First + 1;
    } else if (Range.First < 0 || Range.First > count) {
        throw ListIndexError(Range.First);
    }
    // The work list is let go of before its lines are stored, should the caller take them.
    const QStringList work = std::exchange(flst, QStringList());
    // fLoaded is taken as well, so both members are empty after every store that reaches Splice.
    const TDecodedRange loaded = std::exchange(fLoaded, TDecodedRange());
    strings.Splice(Range.First, removed, work, loaded);
}

// Throws as checkRange does. Otherwise it returns 0 for no document or an empty range, and Last -
// First + 1 otherwise, worked out in qsizetype: 2..4 gives 3.
qsizetype TTTSEngine::LinesToWork(TRange Range) const
{
    if (NoLines())
        return 0;
    checkRange(Range, fstrings->Count());
    return Range.First > Range.Last ? 0 : qsizetype(Range.Last) - Range.First + 1;
}

void TTTSEngine::RewriteRange(TRange Range, const std::function<QString(const QString &)> &aRule,
                              bool aInOrder)
{
    // Like the helpers after it, it passes zero lines on to fstrings and calls no rule for an
    // empty range.
    if (const qsizetype count = LinesToWork(Range))
        fstrings->RewriteLines(Range.First, count, aRule, aInOrder, fInPlace);
}

void TTTSEngine::MapRangeBytes(TRange Range, TStringList::TByteRule aRule)
{
    if (const qsizetype count = LinesToWork(Range))
        fstrings->MapLineBytes(Range.First, count, aRule, fInPlace);
}

void TTTSEngine::ComposeRange(
    TRange Range,
    const std::function<TTextKind(qsizetype, const TStoredLine &, QByteArray &)> &aMake)
{
    if (const qsizetype count = LinesToWork(Range))
        fstrings->ComposeLines(Range.First, count, aMake);
}

void TTTSEngine::ReorderRange(TRange Range,
                              const std::function<std::vector<qsizetype>(qsizetype)> &aOrder)
{
    if (NoLines())
        return;
    checkRange(Range, fstrings->Count());
    const qsizetype count = Range.First > Range.Last ? 0 : qsizetype(Range.Last) - Range.First + 1;
    // Unlike the other helpers, aOrder is called even for an empty range, with a count of 0. Only
    // Permute is skipped.
    const std::vector<qsizetype> order = aOrder(count);
    if (count > 0)
        fstrings->Permute(Range.First, order);
}

void TTTSEngine::FilterRange(TRange Range,
                             const std::function<std::vector<char>(qsizetype, qsizetype)> &aKeep)
{
    // aKeep gets the absolute first index and the count, and returns one flag per line of the
    // range.
    if (const qsizetype count = LinesToWork(Range))
        fstrings->KeepLines(Range.First, count, aKeep(Range.First, count));
}

void TTTSEngine::ReplaceRange(TRange Range,
                              const std::function<TStringList(qsizetype, qsizetype)> &aLines)
{
    if (const qsizetype count = LinesToWork(Range))
        fstrings->SpliceLines(Range.First, count, aLines(Range.First, count));
}

void TTTSEngine::ForEachIndexedLine(TRange Range,
                                    const std::function<QString(qsizetype, const QString &)> &aRule)
{
    if (const qsizetype count = LinesToWork(Range))
        fstrings->RewriteLines(Range.First, count, aRule, false, fInPlace);
}

qint32 TTTSEngine::FindInstance(QStringView aText, QStringView aSymbol, qint32 aInstance,
                                bool aMatchCase)
{
    if (aInstance < 1)
        return 0;
    // An empty symbol stands at every position from 1 to length + 1.
    if (aSymbol.isEmpty())
        return aInstance <= aText.size() + 1 ? aInstance : 0;
    qint32 found = 0;
    // The search resumes one unit after each find, so overlapping occurrences count. In "aaa",
    // instance 2 of "aa" is at 2 and instance 3 gives 0.
    for (qsizetype p = FindText(aText, aSymbol, 0, aMatchCase); p >= 0;
         p = FindText(aText, aSymbol, p + 1, aMatchCase)) {
        if (++found == aInstance)
            return qint32(p + 1);
    }
    return 0;
}

QString TTTSEngine::StripLeadingChar(const QString &aText, QChar aChar)
{
    qsizetype i = 0;
    // Only the leading run goes; a text made only of aChar becomes empty.
    while (i < aText.size() && aText[i] == aChar)
        ++i;
    return aText.mid(i);
}

QString TTTSEngine::StripTrailingChar(const QString &aText, QChar aChar)
{
    qsizetype n = aText.size();
    while (n > 0 && aText[n - 1] == aChar)
        --n;
    return aText.left(n);
}

// Callers check before building the result, so an oversized result is refused before it is made.
void TTTSEngine::CheckResultSize(qint64 aLines, qint64 aCharacters)
{
    if (aLines > kMaxResultLines)
        throw StrandloomError(
            QStringLiteral("The result would have %1 lines; a document holds at most %2.")
                .arg(aLines)
                .arg(kMaxResultLines));
    if (aCharacters > kMaxResultCharacters)
        throw StrandloomError(
            QStringLiteral("The result would have %1 characters; a document holds at most %2.")
                .arg(aCharacters)
                .arg(kMaxResultCharacters));
}

void TTTSEngine::CheckEveryLineGrows(TRange Range, qint64 aCharacters) const
{
    // Each line's length plus aCharacters is summed and checked as a character count only. Lines
    // of 3 and 5 units with aCharacters 2 give 12.
    CheckResultSize(0, SumOverRange(Range, [aCharacters](qsizetype length, qint64) {
                        return length + aCharacters;
                    }));
}
