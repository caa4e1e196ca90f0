// Line-order operations: sort, reverse, swap, compact and delete.
#include "engine/ttsengine.h"

#include "support/collation.h"
#include "support/error.h"
#include "support/texthelpers.h"

#include <algorithm>

void TTTSEngine::TTSSort(TRange Range)
{
    RunFrame(Range, [](QStringList &lines) { SortByDefaultCompare(lines); });
}

void TTTSEngine::TTSReverse(TRange Range)
{
    RunFrame(Range, [](QStringList &lines) { std::reverse(lines.begin(), lines.end()); });
}

void TTTSEngine::TTSSwap(TRange Range)
{
    RunFrame(Range, [](QStringList &lines) {
        if (lines.isEmpty())
            throw ListIndexError(0);
        lines.swapItemsAt(0, lines.size() - 1);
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
