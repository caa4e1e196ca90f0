// Find's search over the lines and the line lists of Mark Lines.
#include "document/linefinder.h"

#include "engine/regex.h"
#include "support/error.h"
#include "support/parallel.h"
#include "support/progress.h"

#include <QRegularExpression>
#include <QStringMatcher>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Every line once from aStart, in the direction asked, until a match. The lines are read in
// slices on several threads, each with a matcher of its own from aMakeMatcher; a slice stops
// once a slice before it in the search order has found a line.
template <typename TMakeMatcher>
std::optional<TFindHit> Scan(const TStringList &aLines, qint32 aStart, bool aDown,
                             const TMakeMatcher &aMakeMatcher)
{
    const qint64 count = aLines.Count();
    const qint64 start = std::clamp<qint64>(aStart, -1, count);
    // The first hit in the search order: its step from aStart, and where it is.
    std::atomic<qint64> first{count};
    std::mutex hitMutex;
    TFindHit hit;
    ParallelFor(count, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        const auto matches = aMakeMatcher();
        for (qint64 k = begin; k < end && k < first.load(std::memory_order_relaxed); ++k) {
            CheckProgressAt(k, begin, end);
            qint64 line = aDown ? start + k : start - k;
            const bool wrapped = line < 0 || line >= count;
            if (line >= count)
                line -= count;
            else if (line < 0)
                line += count;
            qsizetype column = -1;
            qsizetype length = 0;
            if (!matches(QStringView(aLines.at(line)), column, length))
                continue;
            const std::lock_guard<std::mutex> lock(hitMutex);
            if (k < first) {
                first = k;
                hit = TFindHit{qint32(line), column, length, wrapped};
            }
            return;
        }
    });
    if (first == count)
        return std::nullopt;
    return hit;
}

// True when aLine holds a surrogate: only such a line can be text the library refuses, and
// only such a line is checked before it is searched (the check costs about a third of the
// search of a short line).
bool HasSurrogate(QStringView aLine)
{
    bool any = false;
    for (const QChar c : aLine)
        any |= (c.unicode() & 0xF800) == 0xD800;
    return any;
}

qint32 LineNumber(QStringView aText, qint32 aCount)
{
    bool ok = false;
    const qint64 number = aText.trimmed().toLongLong(&ok);
    if (!ok)
        throw StrandloomError(QStringLiteral("\"%1\" is not a line number.").arg(aText.trimmed()));
    if (number < 1)
        throw StrandloomError(
            QStringLiteral("There is no line %1: lines count from 1.").arg(number));
    if (number > aCount)
        throw StrandloomError(QStringLiteral("There is no line %1: the document has %2 lines.")
                                  .arg(number)
                                  .arg(aCount));
    return qint32(number - 1);
}

} // namespace

std::optional<TFindHit> FindLine(const TStringList &aLines, const TFindQuery &aQuery, qint32 aStart,
                                 bool aDown)
{
    if (aQuery.text.isEmpty())
        throw StrandloomError(QStringLiteral("There is nothing to find."));
    if (!aQuery.regularExpression) {
        const Qt::CaseSensitivity cs = aQuery.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        return Scan(aLines, aStart, aDown, [&] {
            return [matcher = QStringMatcher(aQuery.text, cs), length = aQuery.text.size()](
                       QStringView aLine, qsizetype &aColumn, qsizetype &aLength) {
                aColumn = matcher.indexIn(aLine);
                aLength = length;
                return aColumn >= 0;
            };
        });
    }
    const auto options = aQuery.matchCase ? QRegularExpression::NoPatternOption
                                          : QRegularExpression::CaseInsensitiveOption;
    CheckedRegularExpression(aQuery.text, options);
    // A line the library cannot search (half of a surrogate pair on its own) or gives up on
    // (its match limit) holds no match.
    return Scan(aLines, aStart, aDown, [&] {
        QRegularExpression own(aQuery.text, options);
        own.optimize();
        return [own](QStringView aLine, qsizetype &aColumn, qsizetype &aLength) {
            const QRegularExpressionMatch match = own.match(
                aLine, 0, QRegularExpression::NormalMatch,
                HasSurrogate(aLine) ? QRegularExpression::NoMatchOption
                                    : QRegularExpression::DontCheckSubjectStringMatchOption);
            if (!match.hasMatch())
                return false;
            aColumn = match.capturedStart();
            aLength = match.capturedLength();
            return true;
        };
    });
}

QList<TRange> ParseLineList(const QString &aText, qint32 aCount)
{
    QList<TRange> ranges;
    for (QStringView entry : QStringView(aText).split(u',')) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype dash = entry.indexOf(u'-');
        const qint32 first = LineNumber(dash < 0 ? entry : entry.left(dash), aCount);
        const qint32 last = dash < 0 ? first : LineNumber(entry.mid(dash + 1), aCount);
        ranges.append(TRange{std::min(first, last), std::max(first, last)});
    }
    if (ranges.isEmpty())
        throw StrandloomError(QStringLiteral("Type the lines to mark, such as 3-9, 15."));
    return ranges;
}
