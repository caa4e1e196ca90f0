// Running an operation on the lines of a range that pass a selection filter: the one way the
// document (Apply, Read), a recipe's steps and the runner's single operation do it.
#pragma once

#include "engine/ttsengine.h"
#include "filter/filters.h"
#include "support/stringlist.h"

#include <functional>
#include <memory>

// Runs aRun with aEngine pointed at aLines and the range it is to work on.
//
// Without a filter (or with one that has no conditions) that is aRange of aLines itself.
// With one, the lines of aRange that pass it are taken out as a list of their own, aRun works
// on the whole of that list, and the result goes back into the places the passing lines came
// from, in order; the lines that fail stay as they are and where they are. A result with fewer
// lines leaves the surplus places out (the later ones close up); one with more puts the extra
// lines after the last place. A range that does not lie in aLines is refused as the engine
// refuses it. aWriteBack false runs aRun on the passing lines and leaves aLines alone (an
// operation that only reads them). When aRun throws, aLines is as it was.
void RunOnPassingLines(TTTSEngine &aEngine, TStringList &aLines, TRange aRange,
                       const TSelectionFilter *aFilter, const std::function<void(TRange)> &aRun,
                       bool aWriteBack = true);

// The filter of a step's text form (filtertext.h); none for the empty text. A text that is no
// filter throws a StrandloomError saying what is wrong.
std::shared_ptr<TSelectionFilter> ReadStepFilter(const QString &aText);
