// Replaying a recipe on a document with one engine.
#pragma once

#include "document/recipe.h"
#include "engine/operations.h"
#include "support/stringlist.h"

#include <functional>

// Called as each step starts, with its 0-based index.
using TRecipeStepHook = std::function<void(size_t aIndex, const TRecipeStep &aStep)>;
// The message of a step that is refused or fails, from its 0-based index and what is wrong.
using TRecipeFault = std::function<QString(size_t aIndex, const QString &aReason)>;

// Runs the steps in order on aLines with one engine. Every step is checked before the first
// runs; a step with a filter works on the lines of its range that pass it
// (RunOnPassingLines). A step without a text block of its own reads aContext's source (the runner's
// --source); a step that writes the text source or the clipboard leaves its text in
// aContext.sourceOut (the last such step wins). Progress goes to the hook of the caller's
// TProgressScope, scaled so that the whole recipe counts once. A failing step throws a
// StrandloomError naming the step, its operation and its line (aFault, when given, makes the
// message instead); a cancel throws TCancelledError. On any failure aLines and aContext are
// left as they were.
void RunRecipe(const TRecipe &aRecipe, TStringList &aLines, TOperationContext &aContext,
               const TRecipeStepHook &aOnStep = {}, const TRecipeFault &aFault = {});
