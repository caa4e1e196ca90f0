// Line-order operations: sort, reverse, swap, compact and delete.
#include "engine/ttsengine.h"

#include "support/collation.h"
#include "support/error.h"

#include <algorithm>

namespace {

// Empty once the characters U+0020 and below are trimmed from both ends.
bool isBlankLine(const QString &aLine)
{
    return std::all_of(aLine.cbegin(), aLine.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

} // namespace

void TTTSEngine::TTSSort(TRange Range)
{
    RunFrame(Range, [](TStringList &lines) { SortByDefaultCompare(lines); });
}

void TTTSEngine::TTSReverse(TRange Range)
{
    RunFrame(Range, [](TStringList &lines) { std::reverse(lines.begin(), lines.end()); });
}

void TTTSEngine::TTSSwap(TRange Range)
{
    RunFrame(Range, [](TStringList &lines) {
        if (lines.isEmpty())
            throw ListIndexError(0);
        lines.swapItemsAt(0, lines.size() - 1);
    });
}

void TTTSEngine::TTSCompact(TRange Range)
{
    RunFrame(Range, [](TStringList &lines) { lines.removeIf(isBlankLine); });
}

void TTTSEngine::TTSDelete(TRange Range)
{
    RunFrame(Range, [](TStringList &lines) { lines.clear(); });
}
