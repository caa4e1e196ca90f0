// Merge and piggyback: the range combined with the lines of a second text.
#include "engine/operations.h"
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

#include <algorithm>

namespace {

// Pairs line i of the range with merge line i, over the longer of the two lists.
template <typename Join>
QStringList pairUp(const QStringList &aLines, const QStringList &aMerge, Join aJoin)
{
    const qsizetype n = std::max(aLines.size(), aMerge.size());
    QStringList result;
    result.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString line = i < aLines.size() ? aLines.at(i) : QString();
        // A range line past the range's end joins as an empty text, and a range line with no merge
        // line is kept as it is.
        result.append(i < aMerge.size() ? aJoin(line, aMerge.at(i)) : line);
    }
    return result;
}

// How many lines a merge makes: the two kinds that copy all merge lines again and again
// multiply the counts, the others add them at most.
qint64 mergedLines(const QStringList &aLines, const QStringList &aMerge, quint8 aAction,
                   qint64 aSkip)
{
    const qint64 l = aLines.size();
    const qint64 m = aMerge.size();
    if (aAction == mtIterativeInsert) {
        // Merge copies go only between groups of skip + 1 lines, so there is one fewer copy than
        // there are groups: 5 lines with skip 1 make 3 groups and 5 + 2m lines.
        const qint64 groups = (l + aSkip) / (aSkip + 1);
        return l + std::max<qint64>(groups - 1, 0) * m;
    }
    if (aAction == mtAlternateInBlanks || aAction == mtIterateInBlanks) {
        // Every (skip + 1)-th blank line takes merge lines; alternating only while some are left.
        const qint64 blanks = std::count_if(aLines.begin(), aLines.end(),
                                            [](const QString &line) { return IsBlank(line); });
        // With skip 1 every second blank line is taken, so 5 blanks give 2.
        const qint64 replaced = blanks / (aSkip + 1);
        // When alternating, a taken blank turns into one merge line and the unused merge lines are
        // appended; when iterating, each taken blank becomes all m merge lines.
        return aAction == mtAlternateInBlanks ? l + m - std::min(replaced, m)
                                              : l - replaced + replaced * m;
    }
    if (aAction == mtOverlay || aAction == mtUnderlay)
        return std::max(l, m);
    // Any other action leaves the line count as it is.
    return aAction == mtAlternatingInsert ? l + m : l;
}

} // namespace

void TTTSEngine::TTSMerge(TRange Range, const QString &aMergeText, quint8 aAction,
                          qint32 aSkipLines)
{
    const QStringList M = SplitSourceLines(aMergeText);
    // A negative skip count is taken as 0.
    const qsizetype s = std::max<qint32>(aSkipLines, 0);
    RunFrame(Range, [&](QStringList &L) {
        // The size is checked from the counts alone, before anything is built.
        CheckResultSize(mergedLines(L, M, aAction, s));
        QStringList R;
        switch (aAction) {
        case mtAlternatingInsert: {
            qsizetype l = 0;
            qsizetype j = 0;
            while (l < L.size() || j < M.size()) {
                // Up to skip + 1 range lines are taken, then one merge line, until both lists run
                // out; once the range is used up, only merge lines follow. With skip 0, lines a, b
                // and merge x, y, z give a x b y z.
                const qsizetype take = std::min<qsizetype>(s + 1, L.size() - l);
                R.append(L.mid(l, take));
                l += take;
                if (j < M.size())
                    R.append(M.at(j++));
            }
            break;
        }
        case mtIterativeInsert:
            // The whole merge list goes after each group but the last, so an empty range gives no
            // lines at all.
            for (qsizetype k = 0;;) {
                const qsizetype take = std::min<qsizetype>(s + 1, L.size() - k);
                R.append(L.mid(k, take));
                k += take;
                if (k >= L.size())
                    break;
                R.append(M);
            }
            break;
        case mtAlternateInBlanks: {
            qsizetype c = 0;
            qsizetype j = 0;
            for (const QString &line : std::as_const(L)) {
                // Once the merge lines run out, the remaining blanks stay and the counter stops.
                if (!IsBlank(line) || j >= M.size()) {
                    R.append(line);
                } else if (c == s) {
                    R.append(M.at(j++));
                    c = 0;
                } else {
                    R.append(line);
                    ++c;
                }
            }
            // Merge lines left over after the last taken blank go at the end.
            R.append(M.mid(j));
            break;
        }
        case mtIterateInBlanks: {
            qsizetype c = 0;
            for (const QString &line : std::as_const(L)) {
                if (!IsBlank(line)) {
                    R.append(line);
                } else if (c == s) {
                    R.append(M);
                    c = 0;
                } else {
                    R.append(line);
                    ++c;
                }
            }
            break;
        }
        case mtOverlay:
        case mtUnderlay: {
            // Both lists are taken as padded with empty lines to the longer one's length.
            const qsizetype n = std::max(L.size(), M.size());
            R.reserve(n);
            for (qsizetype k = 0; k < n; ++k) {
                const QString line = k < L.size() ? L.at(k) : QString();
                const QString merge = k < M.size() ? M.at(k) : QString();
                // Overlay takes the merge line unless it is blank, and underlay keeps the range
                // line unless it is blank, so each fills the other's blanks.
                if (aAction == mtOverlay)
                    R.append(IsBlank(merge) ? line : merge);
                else
                    R.append(IsBlank(line) ? merge : line);
            }
            break;
        }
        default:
            // An unknown action returns before the assignment below, leaving the range unchanged.
            return;
        }
        L = std::move(R);
    });
}

void TTTSEngine::TTSPiggyBack(TRange Range, const QStringList &aValue)
{
    RunFrame(Range, [&](QStringList &lines) {
        // PiggyBack puts the merge line after the range line; PiggyFront puts it before.
        lines = pairUp(lines, aValue, [](const QString &l, const QString &m) { return l + m; });
    });
}

void TTTSEngine::TTSPiggyFront(TRange Range, const QStringList &aValue)
{
    RunFrame(Range, [&](QStringList &lines) {
        lines = pairUp(lines, aValue, [](const QString &l, const QString &m) { return m + l; });
    });
}
