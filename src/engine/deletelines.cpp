// Deleting (or clearing) the lines picked by texts, a regular expression or intervals.
#include "engine/regex.h"
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

namespace {

// Clears or removes the picked lines, or with aInvert every other line.
void actOnPicked(QStringList &aLines, const std::vector<char> &aPicked, bool aInvert,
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
    RunFrame(Range, [&](QStringList &lines) {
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
    const TRegExRun run(CheckedRegularExpression(aRegularExpression,
                                                 QRegularExpression::DotMatchesEverythingOption),
                        RegExBudgetFor(Range), fLineBase + Range.First,
                        QStringLiteral("nothing was deleted"));
    RunFrame(Range, [&](QStringList &lines) {
        std::vector<char> picked(size_t(lines.size()), false);
        run.ForEachLine(lines, [&](const QRegularExpression &aExpression, qsizetype i) {
            const QRegularExpressionMatch match = aExpression.match(lines.at(i));
            picked[size_t(i)] = match.hasMatch();
            return match.isValid();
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
    RunFrame(Range, [&](QStringList &lines) {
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
