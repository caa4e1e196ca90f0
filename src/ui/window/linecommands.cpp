// Commands that reorder, compact or delete the lines of the range.
#include "ui/window/frmmain.h"

void Tfrmmain::SortCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSSort(r); });
}

void Tfrmmain::ReverseCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSReverse(r); });
}

void Tfrmmain::SwapCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSSwap(r); });
}

void Tfrmmain::CompactCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSCompact(r); });
}

void Tfrmmain::DeleteCommand()
{
    // Not recorded; the marks go with the lines.
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSDelete(r); }, [this] { UnmarkAll(); });
}
