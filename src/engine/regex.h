// Regular expressions over the lines of a range: a pattern checked before anything changes, a
// run over the lines under one time budget, and the replacement text of Replace (Regular
// Expression) with its references to the groups of a match.
#pragma once

#include "support/parallel.h"
#include "support/stringlist.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// aPattern compiled with aOptions; throws the message the user sees for an empty pattern, or
// for one that does not compile (the library's reason and the character it stopped at).
QRegularExpression CheckedRegularExpression(const QString &aPattern,
                                            QRegularExpression::PatternOptions aOptions);

// A pattern compiled for text stored as UTF-8 (see regex.cpp).
class TBytePattern;
// aPattern compiled with aOptions by the library's UTF-8 build, as QRegularExpression compiles
// it for UTF-16: on valid text the two find the same matches. None for a pattern that reads
// single code units (\C: a byte here, a UTF-16 unit there), for an option this does not know,
// and for one that does not compile.
std::shared_ptr<const TBytePattern> CompileForUtf8(const QString &aPattern,
                                                   QRegularExpression::PatternOptions aOptions);

// A search of stored lines by a TBytePattern, with the library's working space kept from one
// line to the next; one for each thread.
class TByteSearch
{
public:
    // aPattern may be null: then no line is searched this way.
    explicit TByteSearch(const TBytePattern *aPattern);
    TByteSearch(TByteSearch &&aOther) noexcept;
    TByteSearch(const TByteSearch &) = delete;
    TByteSearch &operator=(const TByteSearch &) = delete;
    ~TByteSearch();
    // 1 when the text of aLine holds a match, 0 when it does not, -1 when it was not searched
    // (no pattern, a line with a lone surrogate, or a search the library could not finish):
    // the caller searches its decoded text instead.
    int Find(const TStoredLine &aLine);

private:
    struct TState;
    const TBytePattern *fpattern;
    std::unique_ptr<TState> fstate;
};

// The time a run may take: base milliseconds, and what allowance() adds, asked only once a run
// has taken base.
struct TRegExBudget {
    qint64 base;
    std::function<qint64()> allowance;
};

// One run of an expression over the lines of a work list. The time budget is the whole run's:
// an expression that backtracks heavily on every line stays under the library's limit for each
// line and would still take minutes over many lines.
class TRegExRun
{
public:
    // aBudget: how long the run may take from now; aFirstLine: where the work list
    // starts in the document, for the line numbers of the messages; aOutcome ends every
    // message that stops the run ("nothing was deleted").
    TRegExRun(const QRegularExpression &aExpression, TRegExBudget aBudget, qint64 aFirstLine,
              const QString &aOutcome);

    // Calls aMatch(expression, i) for each line i of aLines, top down in each slice; many lines
    // are cut into slices on several threads, each slice with an expression object of its own.
    // aMatch returns false when the library could not search the line (an invalid match),
    // which stops the run with the reason; so does a spent budget. The first slice to fail is
    // reported, so the line named is the first that failed.
    template <typename Lines, typename Match>
    void ForEachLine(const Lines &aLines, Match aMatch) const
    {
        eachSlice(aLines, nullptr,
                  [&](TSlice &aSlice, qsizetype i) { return aMatch(aSlice.expression, i); });
    }
    // Whether each of lines aFirst.. (aCount) of a stored list holds a match: aFound(i, found)
    // for the line aFirst + i, under the same budget and with the same messages as ForEachLine.
    // A line stored as UTF-8 is searched where it lies, by the pattern compiled for UTF-8,
    // which finds what the expression finds in its text; any other line, or one that search
    // cannot take, is decoded and searched by the expression.
    template <typename Found>
    void FindInStoredLines(const TStringList &aLines, qsizetype aFirst, qsizetype aCount,
                           Found aFound) const
    {
        const std::shared_ptr<const TBytePattern> bytes = CompileForUtf8(fpattern, foptions);
        eachSlice(
            TStoredLines{aLines, aFirst, aCount}, bytes.get(), [&](TSlice &aSlice, qsizetype i) {
                const TStoredLine line = aLines.Line(aFirst + i);
                int found = aSlice.bytes.Find(line);
                if (found < 0) {
                    DecodeLineInto(line, aSlice.text);
                    const QRegularExpressionMatch match = aSlice.expression.match(aSlice.text);
                    if (!match.isValid())
                        return false;
                    found = match.hasMatch();
                }
                aFound(i, found > 0);
                return true;
            });
    }

private:
    // Lines aFirst.. (aCount) of a stored list, as the messages read them.
    struct TStoredLines {
        const TStringList &list;
        qsizetype first;
        qsizetype count;
        qsizetype size() const { return count; }
        QString at(qsizetype aIndex) const { return list.at(first + aIndex); }
    };

    // What each slice works with: an expression object, a search over stored bytes and a
    // string to decode lines into, all of its own.
    struct TSlice {
        QRegularExpression expression;
        TByteSearch bytes;
        QString text;
    };
    // The run itself: aMatch(slice, i) for each line, top down in each slice; aBytes, the
    // pattern for stored UTF-8 the slices search with, may be null.
    template <typename Lines, typename Match>
    void eachSlice(const Lines &aLines, const TBytePattern *aBytes, Match aMatch) const
    {
        ParallelFor(aLines.size(), kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            TSlice slice{QRegularExpression(fpattern, foptions), TByteSearch(aBytes), {}};
            TSliceClock clock(*this, begin, end);
            for (qsizetype i = begin; i < end; ++i) {
                clock.Check(i);
                if (!aMatch(slice, i))
                    Unsearchable(aLines.at(i), i);
            }
        });
    }

    // The clock of one slice: read every few lines while lines match quickly, and before every
    // line once a stretch took a millisecond or more.
    class TSliceClock
    {
    public:
        TSliceClock(const TRegExRun &aRun, qsizetype aBegin, qsizetype aEnd);
        // Before line aIndex: refuses once the budget is spent, and reports progress.
        void Check(qsizetype aIndex);

    private:
        const TRegExRun &frun;
        qsizetype fbegin;
        qsizetype fend;
        qsizetype fstride = 1;
        qsizetype fsinceClock = 1;
        qint64 flastClock;
        qint64 flastProgress;
    };

    // Throws why line aIndex could not be searched: half of a surrogate pair, or the library's
    // match limit.
    [[noreturn]] void Unsearchable(const QString &aLine, qsizetype aIndex) const;
    // Whether aElapsed milliseconds are past the whole budget.
    bool spent(qint64 aElapsed) const;

    QString fpattern;
    QRegularExpression::PatternOptions foptions;
    QElapsedTimer fclock;
    TRegExBudget fbudget;
    mutable std::once_flag fallowed;
    mutable qint64 fallowance = 0;
    qint64 ffirstLine;
    QString foutcome;
};

// The pattern and the replacement text of Replace (Regular Expression), read and checked once.
// In the replacement, \1 to \9 (one digit), $N (all its digits), ${N} and ${name} stand for
// the text of that group, \0, $0 and $& for the whole match; a group that took no part in the
// match gives nothing. $$ is a dollar sign and \\ a backslash; a $ or \ before anything else
// is an ordinary character. Matches are found as a global replace finds them: after an empty
// match the next search may not start with one at the same place, and else starts one
// character (a whole surrogate pair) further on.
class TRegExReplacement
{
public:
    // Throws, before anything changes, for an empty or invalid pattern, a reference to a group
    // the pattern does not have, a "${" without its "}", and a line break (CR or LF) in the
    // replacement, which would cut a line in two.
    TRegExReplacement(const QString &aPattern, const QString &aReplacement, bool aMatchCase);

    const QRegularExpression &Expression() const { return fexpression; }
    // aLine with every match of aExpression (this pattern, or one compiled alike) replaced, in
    // aResult, which stays empty when nothing matched; false when the library could not search
    // the line.
    bool Replace(const QRegularExpression &aExpression, const QString &aLine,
                 std::optional<QString> &aResult) const;

private:
    // A piece of the replacement: a text, or a group of the match.
    struct TPiece {
        QString text;
        int group = -1; // none: the text
    };
    void AddText(QStringView aText);
    // A group by its number (ASCII digits) or its name; throws for one the pattern lacks.
    void AddReference(QStringView aReference);

    QRegularExpression fexpression;
    std::vector<TPiece> fpieces;
};
