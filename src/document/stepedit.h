// Changing a step taken earlier: the text before it and the steps from there on, taken out of
// the document as a value, so that the steps can run again on any thread.
#pragma once

#include "document/recipestep.h"
#include "support/stringlist.h"

#include <vector>

// What running a chain of steps again with one of them changed needs: made by
// TDocument::PrepareStepEdit, read by ReplayStepEdit. It shares its text with the document's
// snapshots and holds nothing else of the document.
struct TStepEdit {
    // The text the steps run on: the snapshot before the first of them.
    TStringList base;
    // The steps that made the text from there, in order, as they were recorded; the one at
    // index is the one that changes.
    std::vector<TRecipeStep> steps;
    qsizetype index = 0;
    // The place of steps.front() among the document's Steps(), from 0: the messages number
    // the steps as the list of steps does.
    qint32 first = 0;
};

// The text that aEdit's steps give with aNewStep in place of the one at aEdit.index. Each step
// runs as it was recorded: on its own range (its first and last line, or the whole text as it
// stands then), under its own filter, reading the text source it kept; what a step writes to
// the text source or the clipboard goes nowhere. One engine of its own runs them, so any
// thread may call it; a stop asked for through the caller's TProgressScope throws
// TCancelledError. When aNewStep is refused or fails, its own message is thrown; when another
// step does, "Step N (its description) fails: " and what is wrong.
TStringList ReplayStepEdit(const TStepEdit &aEdit, const TRecipeStep &aNewStep);
