// Deleting (or clearing) the lines picked by texts, a regular expression or intervals.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/progress.h"
#include "support/texthelpers.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

// Clears or removes the picked lines, or with aInvert every other line.
void actOnPicked(TStringList &aLines, const std::vector<char> &aPicked, bool aInvert,
                 bool aKeepBlanks)
{
    auto kept = [&](qsizetype i) { return bool(aPicked[size_t(i)]) == aInvert; };
    if (!aKeepBlanks) {
        TTTSEngine::KeepLines(aLines, kept);
        return;
    }
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        if (!kept(i))
            aLines[i] = QString();
    }
}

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
    return false;
}

} // namespace

void TTTSEngine::TTSDeleteLinesByMatch(TRange Range, bool aInvertSelection,
                                       TLocationFlag aLocationFlag, const QStringList &amatches,
                                       bool aKeepBlanks, bool aMatchCase)
{
    RunFrame(Range, [&](TStringList &lines) {
        std::vector<char> picked(size_t(lines.size()), false);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            for (const QString &match : amatches) {
                if (lineMatches(lines.at(i), match, aLocationFlag, aMatchCase)) {
                    picked[size_t(i)] = true;
                    break;
                }
            }
        }
        actOnPicked(lines, picked, aInvertSelection, aKeepBlanks);
    });
}

void TTTSEngine::TTSDeleteLinesByRegEx(TRange Range, bool aInvertSelection,
                                       const QString &aRegularExpression, bool aKeepBlanks)
{
    if (NoLines())
        return;
    const QRegularExpression expression(aRegularExpression,
                                        QRegularExpression::DotMatchesEverythingOption);
    if (aRegularExpression.isEmpty())
        throw StrandloomError(QStringLiteral("There is no regular expression to search with."));
    if (!expression.isValid())
        throw StrandloomError(expression.errorString());
    // One budget for the whole run: an expression that backtracks heavily on every line stays
    // under the library's limit for each line and would still take minutes over many lines.
    const qint64 budget = fregexbudget + SumOverRange(Range, [](const QString &line, qint64) {
                                             return line.size();
                                         }) / 1000;
    QElapsedTimer clock;
    clock.start();
    RunFrame(Range, [&](TStringList &lines) {
        std::vector<char> picked(size_t(lines.size()), false);
        // Each slice matches with an expression object of its own.
        ParallelFor(lines.size(), kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            const QRegularExpression own(aRegularExpression,
                                         QRegularExpression::DotMatchesEverythingOption);
            qint64 lastCheck = clock.elapsed();
            // The clock is read every kStride lines while lines match quickly, and before every
            // line once a stride took a millisecond or more.
            constexpr qsizetype kStride = 32;
            qsizetype stride = 1;
            qsizetype sinceClock = stride;
            qint64 lastClock = lastCheck;
            for (qsizetype i = begin; i < end; ++i) {
                if (++sinceClock >= stride) {
                    const qint64 now = clock.elapsed();
                    if (now > budget)
                        throw StrandloomError(
                            QStringLiteral("The regular expression takes too long on this text "
                                           "(stopped at line %1); nothing was deleted.")
                                .arg(Range.First + i + 1));
                    if (now - lastCheck >= 20 || (i - begin) % 4096 < stride) {
                        CheckProgress(i - begin, end - begin);
                        lastCheck = now;
                    }
                    stride = now - lastClock >= 1 ? 1 : kStride;
                    lastClock = now;
                    sinceClock = 0;
                }
                const QRegularExpressionMatch match = own.match(lines.at(i));
                // An invalid match is the library refusing the line (it searches only valid
                // UTF-16) or giving up at its match limit, for an expression that backtracks
                // without end: stop rather than guess. The first slice to fail is reported, so
                // the line named is the first that failed.
                if (!match.isValid()) {
                    const qsizetype lone = FindLoneSurrogate(lines.at(i));
                    if (lone >= 0)
                        throw StrandloomError(
                            QStringLiteral("Line %1 is not valid text: it holds half of a "
                                           "surrogate pair on its own (U+%2 at column %3), which "
                                           "a regular expression cannot search; nothing was "
                                           "deleted.")
                                .arg(Range.First + i + 1)
                                .arg(QString::number(lines.at(i).at(lone).unicode(), 16).toUpper())
                                .arg(lone + 1));
                    throw StrandloomError(
                        QStringLiteral("The regular expression reached the matching limit on "
                                       "line %1 (match limit exceeded); nothing was deleted.")
                            .arg(Range.First + i + 1));
                }
                picked[size_t(i)] = match.hasMatch();
            }
        });
        actOnPicked(lines, picked, aInvertSelection, aKeepBlanks);
    });
}

void TTTSEngine::TTSDeleteLinesByInterval(TRange Range, bool aInvertSelection,
                                          QStringList &aIntervals, bool aKeepBlanks)
{
    std::vector<qint32> intervals;
    for (QString &line : aIntervals) {
        line = TrimControls(line).toString();
        if (!IsDigits(line))
            throw StrandloomError(QStringLiteral("'%1' is not a valid integer.").arg(line));
        intervals.push_back(StrToInt(line));
    }
    if (NoLines())
        return;
    if (intervals.empty())
        throw StrandloomError(QStringLiteral("The interval list is empty."));
    RunFrame(Range, [&](TStringList &lines) {
        std::vector<char> picked(size_t(lines.size()), false);
        // Positions are counted in 64 bits, so a sum past the 32-bit range just ends the walk.
        qint64 p = 0;
        size_t i = 0;
        while (true) {
            p += intervals[i];
            if (p > lines.size() - 1)
                break;
            picked[size_t(p)] = true;
            i = (i + 1) % intervals.size();
            ++p;
        }
        actOnPicked(lines, picked, aInvertSelection, aKeepBlanks);
    });
}
