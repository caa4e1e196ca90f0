// Line-order operations: sort, reverse, swap, compact and delete.
#include "engine/ttsengine.h"

#include "support/collation.h"
#include "support/error.h"
#include "support/texthelpers.h"

#include <algorithm>
#include <numeric>

void TTTSEngine::TTSSort(TRange Range)
{
    // SortedLineOrder is given the lines and where the range starts; ReorderRange applies the
    // order of indexes it returns to the range.
    ReorderRange(Range,
                 [&](qsizetype aCount) { return SortedLineOrder(*fstrings, Range.First, aCount); });
}

void TTTSEngine::TTSReverse(TRange Range)
{
    ReorderRange(Range, [](qsizetype aCount) {
        std::vector<qsizetype> order(static_cast<size_t>(aCount));
        for (qsizetype i = 0; i < aCount; ++i)
            order[size_t(i)] = aCount - 1 - i;
        return order;
    });
}

void TTTSEngine::TTSSwap(TRange Range)
{
    ReorderRange(Range, [](qsizetype aCount) {
        // An empty range has no first or last line to trade, so it throws.
        if (aCount == 0)
            throw ListIndexError(0);
        std::vector<qsizetype> order(static_cast<size_t>(aCount));
        std::iota(order.begin(), order.end(), 0);
        // Only the first and last lines change places; a single line stays where it is.
        std::swap(order.front(), order.back());
        return order;
    });
}

void TTTSEngine::TTSCompact(TRange Range)
{
    RunFrame(Range, [](QStringList &lines) {
        lines.removeIf([](const QString &line) { return IsBlank(line); });
    });
}

void TTTSEngine::TTSDelete(TRange Range)
{
    RunFrame(Range, [](QStringList &lines) { lines.clear(); });
}
