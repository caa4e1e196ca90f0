// Running an operation on the passing lines of a range, and putting its result back.
#include "document/filteredrun.h"

#include "filter/filtertext.h"
#include "support/error.h"

#include <algorithm>

namespace {

// Puts aResult into aLines at aPlaces (ascending): one line a place while both last, the
// surplus places left out, the extra lines after the last place (at aAt when there is none).
void putBack(TStringList &aLines, const std::vector<qint32> &aPlaces, const TStringList &aResult,
             qint32 aAt)
{
    // The list is made again in one pass, so that any number of lines goes or comes in
    // linear time; every line keeps its stored text.
    const qsizetype places = qsizetype(aPlaces.size());
    const qsizetype results = aResult.size();
    const qsizetype count = aLines.size();
    const qsizetype extraAt =
        places > 0 ? aPlaces.back() + 1 : std::clamp<qsizetype>(aAt, 0, count);
    TStringList merged = aLines.mid(0, 0);
    merged.reserve(count - places + results);
    merged.HoldBlocksOf(aLines);
    merged.HoldBlocksOf(aResult);
    qsizetype k = 0;
    for (qsizetype i = 0; i <= count; ++i) {
        if (i == extraAt) {
            for (qsizetype j = places; j < results; ++j)
                merged.AppendStored(aResult.Line(j));
        }
        if (i == count)
            break;
        if (k < places && aPlaces[size_t(k)] == i) {
            if (k < results) {
                TStoredLine line = aResult.Line(k);
                line.Break = aLines.Line(i).Break;
                merged.AppendStored(line);
            }
            ++k;
            continue;
        }
        merged.AppendStored(aLines.Line(i));
    }
    merged.Settle();
    aLines = std::move(merged);
}

} // namespace

void RunOnPassingLines(TTTSEngine &aEngine, TStringList &aLines, TRange aRange,
                       const TSelectionFilter *aFilter, const std::function<void(TRange)> &aRun,
                       bool aWriteBack)
{
    aEngine.setStrings(&aLines);
    if (!aFilter || aFilter->Count() == 0) {
        aRun(aRange);
        return;
    }
    // The engine's own check, for the range it would have loaded.
    const qint32 count = aLines.Count();
    if (count > 0 && aRange.First <= aRange.Last) {
        if (aRange.First < 0)
            throw ListIndexError(aRange.First);
        if (aRange.Last >= count)
            throw ListIndexError(std::max(aRange.First, count));
    }
    const std::vector<qint32> places = aFilter->Passing(aLines, aRange.First, aRange.Last);
    TStringList passing;
    passing.setEncoding(aLines.Encoding());
    passing.setLineEnd(aLines.LineEnd());
    passing.reserve(qsizetype(places.size()));
    for (const qint32 place : places)
        passing.append(aLines.at(place));
    // The engine goes back to the document whatever happens.
    struct TRestore {
        TTTSEngine &engine;
        TStringList &lines;
        ~TRestore() { engine.setStrings(&lines); }
    } restore{aEngine, aLines};
    aEngine.setStrings(&passing);
    aRun(TRange{0, std::max(passing.Count() - 1, 0)});
    if (aWriteBack)
        putBack(aLines, places, passing, aRange.First);
}

std::shared_ptr<TSelectionFilter> ReadStepFilter(const QString &aText)
{
    if (aText.isEmpty())
        return nullptr;
    auto filter = std::make_shared<TSelectionFilter>();
    QString problem;
    if (!ParseFilterText(aText, *filter, problem))
        throw StrandloomError(problem);
    return filter;
}
