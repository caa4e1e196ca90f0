// TTTSEngine: the transformation engine. Every operation copies a range of lines into the
// work list, transforms it, and splices the result back into Strings in place of the range.
#pragma once

#include "engine/regex.h"
#include "support/integerlist.h"
#include "support/parallel.h"
#include "support/stringlist.h"

#include <algorithm>
#include <functional>
#include <vector>

// First and Last line index of the range an operation works on, 0-based and inclusive.
struct TRange {
    qint32 First = 0;
    qint32 Last = 0;
};

enum TLocationFlag { lfContains, lfStartsWith, lfEndsWith };

using TLogProc = std::function<void(const QString &)>;

class TTTSEngine
{
public:
    TTTSEngine() = default;
    virtual ~TTTSEngine() = default;
    TTTSEngine(const TTTSEngine &) = delete;
    TTTSEngine &operator=(const TTTSEngine &) = delete;

    TStringList *Strings() const { return fstrings; }
    void setStrings(TStringList *aStrings) { fstrings = aStrings; }
    const TLogProc &LogProc() const { return flog; }
    void setLogProc(TLogProc aLog) { flog = std::move(aLog); }
    // Where Copy Token and Cut Token put their text: the system clipboard in the desktop
    // program. The engine itself knows no clipboard.
    const TLogProc &ClipboardProc() const { return fclipboard; }
    void setClipboardProc(TLogProc aProc) { fclipboard = std::move(aProc); }
    // For a caller that drops the document when an operation fails (the batch runner): the
    // engine may then change the document's text where it lies instead of beside it, and after
    // a failed operation the document may be partly changed.
    void setWorkInPlace(bool aInPlace) { fInPlace = aInPlace; }

    // Line order.
    void TTSSort(TRange Range);
    void TTSReverse(TRange Range);
    void TTSSwap(TRange Range);
    void TTSCompact(TRange Range);
    void TTSDelete(TRange Range);

    // Sorts and comparisons. Every sort is stable: lines that compare equal keep their order,
    // and aDescending sorts by the reversed comparison, not by reversing the ascending result.
    // Without aMatchCase lines compare by the locale collation ignoring case; with it they
    // compare with case, and equality is exact.
    // Runs of ASCII digits compare by value, the text between them by the collation; ties go
    // to the plain comparison of the whole lines.
    void TTSSortNaturally(TRange Range, bool aMatchCase, bool aDescending);
    // By the number at the start of each line; lines without one come first.
    void TTSSortNumerically(TRange Range, bool aDescending);
    // By field aField (1-based) between occurrences of aDelimiter, or by the characters
    // aFromColumn..aToColumn (1-based); aMode is a TSortFieldMode. A line without the field
    // sorts by an empty one.
    void TTSSortByField(TRange Range, const QString &aDelimiter, qint32 aField, qint32 aMode,
                        bool aMatchCase, bool aDescending);
    void TTSSortByColumns(TRange Range, qint32 aFromColumn, qint32 aToColumn, qint32 aMode,
                          bool aMatchCase, bool aDescending);
    // Shortest first (in UTF-16 code units).
    void TTSSortByLength(TRange Range, bool aDescending);
    // The same seed gives the same order on every machine.
    void TTSShuffle(TRange Range, quint64 aSeed);
    // Removes every line equal to the line before it.
    void TTSSqueezeDuplicates(TRange Range, bool aMatchCase);
    // One line of each group of equal lines, first seen first, as its count, a tab and the line.
    void TTSCountDuplicates(TRange Range, bool aMatchCase);
    // Keeps the lines that occur (or do not occur) in aSource.
    void TTSLinesInSource(TRange Range, const QStringList &aSource, bool aMatchCase);
    void TTSLinesNotInSource(TRange Range, const QStringList &aSource, bool aMatchCase);
    // Appends, in their order and once each, the lines of aSource that the range lacks.
    void TTSAddLinesOnlyInSource(TRange Range, const QStringList &aSource, bool aMatchCase);

    // Line edits.
    void TTSPrefix(TRange Range, const QString &avalue);
    void TTSSuffix(TRange Range, const QString &avalue);
    // aValue of the trims is accepted and not used.
    void TTSTrim(TRange Range, const QString &aValue);
    void TTSLTrim(TRange Range, const QString &aValue);
    void TTSRTrim(TRange Range, const QString &aValue);
    void TTSLShave(TRange Range, qint32 avalue);
    void TTSRShave(TRange Range, qint32 avalue);
    void TTSDeleteFOL(TRange Range, const QString &aValue, qint32 aInstance, bool aMatchCase);
    void TTSDeleteEOL(TRange Range, const QString &aValue, qint32 aInstance, bool aMatchCase);

    // Spacing and indentation (blanks only; a tab is never indentation).
    void TTSSingleChar(TRange Range, QChar aChar);
    void TTSDoubleChar(TRange Range, QChar aChar);
    void TTSHalfChar(TRange Range, QChar aChar);
    void TTSNoChar(TRange Range, QChar aChar);
    void TTSDoubleTab(TRange Range);
    void TTSHalfTab(TRange Range);
    void TTSFixedTab(TRange Range, qint32 aValue);
    void TTSIndent(TRange Range, qint32 aValue);
    void TTSFixedIndent(TRange Range, qint32 aValue);
    void TTSUndent(TRange Range, qint32 aValue);

    // Case conversions (ASCII letters only).
    void TTSUpperCase(TRange Range);
    void TTSLowerCase(TRange Range);
    void TTSToggleCase(TRange Range);
    void TTSMixedCase(TRange Range);
    // The byte rules of Uppercase, Lowercase and Toggle Case (TStringList::TByteRule): each
    // changes an ASCII letter by itself, whatever comes before or after it, and leaves every
    // other byte as it is (a line break's too).
    static bool UpperBytes(const char *aIn, char *aOut, qsizetype aSize);
    static bool LowerBytes(const char *aIn, char *aOut, qsizetype aSize);
    static bool ToggleBytes(const char *aIn, char *aOut, qsizetype aSize);

    // Parse, unparse and rotate. aQuoteAware is accepted and has no effect.
    void TTSParse(TRange Range, const QString &aDelimiter, bool aQuoteAware,
                  qint32 aDelimiterAction);
    void TTSUnParse(TRange Range, const QString &aDelimiter);
    void TTSUnparse2(TRange Range, const QString &aDelimiter);
    void TTSRotate(TRange Range, const QString &aDelimiter, qint32 aInstance, bool aMatchCase);

    // Advanced unparse: prefix and suffix around every line, delimiters taken in a cycle from
    // adelimiters (one a line, read as SplitSourceLines reads the text source), and with block
    // unparse a new line after each block of items.
    void TTSUnParseEx(TRange Range, bool auseblockunparse, const QString &adelimiters,
                      const QString &ablockunparsepattern, const QString &aprefix,
                      const QString &asuffix);

    // Merge and piggyback with the merge lines of a second text (for Merge, its lines as
    // SplitSourceLines reads them).
    void TTSMerge(TRange Range, const QString &aMergeText, quint8 aAction, qint32 aSkipLines);
    void TTSPiggyBack(TRange Range, const QStringList &aValue);
    void TTSPiggyFront(TRange Range, const QStringList &aValue);

    // Tokens: the fields of a line split at a delimiter. aSource is accepted and not used; copy
    // and cut hand the collected tokens to the clipboard sink.
    void TTSInsertToken(TRange Range, const QStringList &aSource, const QStringList &aNewTokens,
                        qint32 aTokenNumber, const QString &aDelimiter, bool aMatchCase);
    void TTSIsolateToken(TRange Range, const QStringList &aSource, qint32 aTokenNumber,
                         const QString &aDelimiter, bool aMatchCase);
    void TTSCopyToken(TRange Range, const QStringList &aSource, qint32 aTokenNumber,
                      const QString &aDelimiter, bool aMatchCase);
    void TTSCutToken(TRange Range, const QStringList &aSource, qint32 aTokenNumber,
                     const QString &aDelimiter, bool aMatchCase);
    void TTSDeleteToken(TRange Range, const QStringList &aSource, qint32 aTokenNumber,
                        const QString &aDelimiter, bool aMatchCase);

    // Substring tasks on the column block aValues.First..aValues.Last (1-based positions).
    void TTSSubString(TRange Range, qint32 aType, TRange aValues, QStringList &aSource);

    // Duplicates (equality by the locale collation) and replace.
    void TTSNoDupes(TRange Range, bool aMatchCase);
    void TTSKeepUnique(TRange Range, bool aMatchCase);
    void TTSKeepMultiples(TRange Range, bool aMatchCase);
    void TTSKeepAllMultiples(TRange Range, bool aMatchCase);
    void TTSReplace(TRange Range, const QString &aSearchFor, const QString &aReplaceWith,
                    bool aMatchCase);
    // Replaces every match of the regular expression aPattern in each line by aReplacement,
    // whose references to the groups of the match TRegExReplacement reads (engine/regex.h).
    // Throws before anything changes for an empty or invalid pattern, a reference to a group
    // the pattern lacks and a line break in the replacement, also on an empty document.
    void TTSReplaceRegEx(TRange Range, const QString &aPattern, const QString &aReplacement,
                         bool aMatchCase);

    // The range as a template written once per record of the data lines; a record starts
    // aSkipValue data lines after the one before it.
    void TTSExpandTemplate(TRange Range, const QStringList &aSource, qint32 aSkipValue);

    // Clear (aKeepBlanks) or remove the lines picked by texts, an expression or intervals.
    void TTSDeleteLinesByMatch(TRange Range, bool aInvertSelection, TLocationFlag aLocationFlag,
                               const QStringList &amatches, bool aKeepBlanks, bool aMatchCase);
    void TTSDeleteLinesByRegEx(TRange Range, bool aInvertSelection,
                               const QString &aRegularExpression, bool aKeepBlanks);
    // Trims every interval line in place.
    void TTSDeleteLinesByInterval(TRange Range, bool aInvertSelection, QStringList &aIntervals,
                                  bool aKeepBlanks);

    // Symbol tables: batch replace by a key list ("search=replacement" a line).
    void TTSBatchReplace(TRange Range, const QStringList &aSymbolList, qint32 aTableType,
                         bool aMatchCase, bool aWholeWord);
    // These two leave the text as it is.
    void TTSReplaceSymbol(TRange Range, const QStringList &aSearchFor,
                          const QStringList &aReplaceWith, bool aMatchCase);
    void TTSFixSymbols(TRange Range, const QStringList &aSymbols, const QStringList &aFixWith);

    // Justify and align. Justify pads with the character of code aPadChar, which must be one
    // printable character of one UTF-16 unit; any other code is refused.
    void TTSJustify(TRange Range, qint32 aJustifyType, qint32 aPadChar);
    void TTSAlign(TRange Range, const QString &aSymbol, qint32 aInstance, bool aMatchCase);
    void TTSAlignAll(TRange Range, const QString &aSymbol, bool aMatchCase);

    // Numbering and the column ruler.
    void TTSNumber(TRange Range, qint32 aFirstnumber, qint32 aIncrementBy, bool aDecrement,
                   qint32 aLocation, const QString &aPrefix, const QString &aSuffix, qint32 aradix,
                   qint32 awidth);
    void TTSRuler(TRange Range, bool aInsert);

    // Duplicate and inflate.
    void TTSDuplicate(TRange Range, qint32 aCopyCount);
    void TTSInflate(TRange Range, qint32 aInsertLines, qint32 aSkipLines);
    void TTSInflatePattern(TRange Range, const TIntegerList &aSkipLines,
                           const TIntegerList &aInsertLines);

    // Add breaks: accepted, and leaves the document as it is.
    void TTSAddBreaks(TRange Range, const QString &aTrigger, const QString &aBreak,
                      bool aPartialTrigger);

    // Shared helpers, public so that every operation family and its tests can reach them.

    // 1-based position where the aInstance-th (possibly overlapping) occurrence of aSymbol
    // starts in aText, or 0. Without aMatchCase only ASCII letters are folded.
    static qint32 FindInstance(QStringView aText, QStringView aSymbol, qint32 aInstance,
                               bool aMatchCase);
    static QString StripLeadingChar(const QString &aText, QChar aChar);
    static QString StripTrailingChar(const QString &aText, QChar aChar);
    static bool HasFlags(quint32 aValue, quint32 aFlags) { return (aValue & aFlags) == aFlags; }

    // Appends the fields of Line to Fields (after clearing it), split at every occurrence of
    // Delimiter, overlapping ones included; at least one field. Action 1 keeps the delimiter
    // on the field before it, 2 moves it to the field after it, 3 makes it a field of its own,
    // anything else drops it. A line that is one field whole is that field (shared, not
    // copied); other fields are one new string each (see PieceOf).
    static void SplitByDelimiter(const QString &Line, QStringView Delimiter, qint32 Action,
                                 bool MatchCase, QStringList &Fields);
    // SplitByDelimiter without the clearing: the fields go after what Fields holds.
    static void AppendFields(const QString &Line, QStringView Delimiter, qint32 Action,
                             bool MatchCase, QStringList &Fields);
    static QString JoinList(const QStringList &Items, QStringView Separator);

    // The key-list field splitter: cuts at every separator outside double quotation marks.
    static void SplitOutsideQuotes(QStringView aText, QChar aSeparator, QStringList &aFields);
    static bool IsWholeWord(QStringView aLine, QStringView aSearch, qsizetype aPosition);
    // Replaces the occurrences of aSearch (bit 0 of aFlags: match case; bit 1: whole words only).
    static QString ReplaceWithOptions(const QString &aLine, QStringView aSearch,
                                      QStringView aReplacement, quint8 aFlags);

    // aKeep(i) for each of aCount lines, as FilterRange takes them.
    template <typename Keep> static std::vector<char> KeepFlags(qsizetype aCount, Keep aKeep)
    {
        std::vector<char> keep(static_cast<size_t>(aCount));
        for (qsizetype i = 0; i < aCount; ++i) {
            CheckProgressAt(i, 0, aCount);
            keep[size_t(i)] = aKeep(i);
        }
        return keep;
    }
    // The most lines and characters a result may have. Larger results are refused before
    // memory is spent on them: far beyond any real use, and small enough to be held and built
    // in seconds instead of freezing the program or ending it out of memory.
    static constexpr qint64 kMaxResultLines = 100'000'000;
    static constexpr qint64 kMaxResultCharacters = qint64(1) << 30;
    // Throws the message that says why when a result of aLines lines holding aCharacters
    // characters in all is too large.
    static void CheckResultSize(qint64 aLines, qint64 aCharacters = 0);

    // The time in milliseconds that deleting lines by a regular expression, or replacing by
    // one, may take over the whole run, beyond an allowance of 1 ms per 1000 characters of the
    // range.
    qint64 RegExBudget() const { return fregexbudget; }
    void setRegExBudget(qint64 aMilliseconds) { fregexbudget = aMilliseconds; }
    // The lines that come before the document in a larger text the engine sees a part of:
    // messages that name a line count them too.
    void setLineBase(qint64 aLines) { fLineBase = aLines; }

protected:
    // True when there is nothing to work on: the frame's first step.
    bool NoLines() const { return !fstrings || fstrings->isEmpty(); }
    // Copies lines First..Last into the work list; a missing line throws before any change.
    void LoadRange(TRange Range);
    // Replaces lines First..Last of Strings by the work list in one splice.
    void StoreRange(TRange Range);
    // The number of lines of the range, once checked: a missing line throws, and nothing to
    // work on (no lines, or an empty range) is 0.
    qsizetype LinesToWork(TRange Range) const;
    // Applies aRule to every line of the range; the number of lines stays. Large ranges are
    // cut into slices that run on several threads at once, so aRule must be a function of its
    // line alone: it may read what it captured but change nothing outside.
    template <typename Rule> void ForEachLine(TRange Range, Rule aRule)
    {
        RewriteRange(Range, aRule, false);
    }
    // ForEachLine for a rule with state of its own: one line after the other, top down.
    template <typename Rule> void ForEachLineInOrder(TRange Range, Rule aRule)
    {
        RewriteRange(Range, aRule, true);
    }
    void RewriteRange(TRange Range, const std::function<QString(const QString &)> &aRule,
                      bool aInOrder);
    // Rewrites the stored bytes of every line of the range by aRule, which changes ASCII bytes
    // only (see TStringList::MapLineBytes); no line is decoded.
    void MapRangeBytes(TRange Range, TStringList::TByteRule aRule);
    // Replaces every line of the range by the stored text aMake(i, line, out) appends for the
    // i-th (see TStringList::ComposeLines); no line is decoded.
    void ComposeRange(
        TRange Range,
        const std::function<TTextKind(qsizetype, const TStoredLine &, QByteArray &)> &aMake);
    // ForEachLine for a rule that also takes the line's index in the range: aRule(i, line).
    void ForEachIndexedLine(TRange Range,
                            const std::function<QString(qsizetype, const QString &)> &aRule);
    // Puts the lines of the range in the order aOrder(count) gives (the i-th line of the result
    // is the range's aOrder[i]-th), without reading their text.
    void ReorderRange(TRange Range, const std::function<std::vector<qsizetype>(qsizetype)> &aOrder);
    // Keeps the lines of the range whose flag in aKeep(first, count) is set, without decoding
    // them here: aKeep reads the stored lines first.. itself.
    void FilterRange(TRange Range,
                     const std::function<std::vector<char>(qsizetype, qsizetype)> &aKeep);
    // Deletes the lines of the range that aPick(first, count) flags, or with aInvert every
    // other line; with aKeepBlanks they are cleared instead. aPick reads the stored lines
    // first.. itself.
    void DropPicked(TRange Range, bool aInvert, bool aKeepBlanks,
                    const std::function<std::vector<char>(qsizetype, qsizetype)> &aPick);
    // Replaces the lines of the range by aLines(first, count), made from the stored lines.
    void ReplaceRange(TRange Range, const std::function<TStringList(qsizetype, qsizetype)> &aLines);
    // The whole frame: nothing on an empty document, else load, transform the work list, store.
    template <typename Transform> void RunFrame(TRange Range, Transform aTransform)
    {
        if (NoLines())
            return;
        // A failed operation lets go of its work list at once, not at the next command.
        try {
            LoadRange(Range);
            aTransform(flst);
            StoreRange(Range);
        } catch (...) {
            flst = QStringList();
            fLoaded = TDecodedRange();
            throw;
        }
    }
    // Refuses a result in which every line of the range grows by aCharacters.
    void CheckEveryLineGrows(TRange Range, qint64 aCharacters) const;
    // The sum of aSize(length, index in the range) over the lines of the range that Strings
    // holds, the length of each in UTF-16 units read from its stored form: a result's size can
    // be checked before anything is decoded or copied.
    template <typename Size> qint64 SumOverRange(TRange Range, Size aSize) const
    {
        return SumOverLines(Range, [&](qint32 i) {
            return aSize(fstrings->LineLength(i), qint64(i) - Range.First);
        });
    }
    // SumOverRange for a size that needs the text of each line: aSize(line).
    template <typename Size> qint64 SumOverText(TRange Range, Size aSize) const
    {
        return SumOverLines(Range, [&](qint32 i) { return aSize(fstrings->at(i)); });
    }
    // The sum of aSize(index in Strings) over the lines of the range that Strings holds.
    template <typename Size> qint64 SumOverLines(TRange Range, Size aSize) const
    {
        if (NoLines())
            return 0;
        qint64 sum = 0;
        const qint32 last = std::min(Range.Last, fstrings->Count() - 1);
        for (qint32 i = std::max(Range.First, 0); i <= last; ++i)
            sum += aSize(i);
        return sum;
    }

    // The milliseconds a regular expression may take over the range: RegExBudget() and an
    // allowance for its characters, which is counted only if a run takes that long.
    TRegExBudget RegExBudgetFor(TRange Range) const
    {
        return {fregexbudget, [this, Range] {
                    return SumOverRange(Range, [](qsizetype length, qint64) { return length; }) /
                           1000;
                }};
    }

    TStringList *fstrings = nullptr;
    QStringList flst;
    TDecodedRange fLoaded; // what flst was decoded from, while an operation runs
    bool fInPlace = false;
    TLogProc flog;
    TLogProc fclipboard;
    qint64 fregexbudget = 10'000;
    qint64 fLineBase = 0;

private:
    // Copy (aCut false) or cut (aCut true) token N of every line to the clipboard sink.
    void TakeTokens(TRange Range, qint32 aTokenNumber, const QString &aDelimiter, bool aMatchCase,
                    bool aCut);
};

enum tsubstringtask { sstCopy, sstPaste, sstIsolate, sstCut, sstCutToBeginning, sstCutToEnd };
enum TTokenAction { taInsert, taIsolate, taCopy, taCut, taDelete };
