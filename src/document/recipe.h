// Recipes: a list of recorded steps as a text a person can read and edit (one step a line, in
// the runner's own syntax, quoted as a shell quotes), read back with every fault named by its
// line, and replayed on a document with one engine.
#pragma once

#include "document/recipestep.h"
#include "engine/operations.h"
#include "support/error.h"
#include "support/stringlist.h"

#include <functional>
#include <vector>

// The steps of a recipe, and for each the 1-based line of the text it was read from (empty
// when the steps were not read from a text).
struct TRecipe {
    std::vector<TRecipeStep> steps;
    std::vector<int> lines;
};

// A recipe text that cannot be read: the line (1-based) and what is wrong with it.
class TRecipeError : public StrandloomError
{
public:
    TRecipeError(int aLine, const QString &aReason);
    int line() const { return fLine; }
    const QString &reason() const { return fReason; }

private:
    int fLine;
    QString fReason;
};

// One word as a shell reads it back: bare when it holds only characters no shell treats
// specially, in single quotes otherwise ('\'' for a quote), and as $'...' when it holds a line
// break or another control character.
QString QuoteRecipeWord(const QString &aWord);

// One step as a command line takes it: [--range F:L] [--] OPERATION ARGUMENTS..., without its
// text block.
QString FormatRecipeStep(const TRecipeStep &aStep);

// True when the step reads the text source and keeps none of its own: it reads what the run
// is given (the runner's --source, the window's text source).
bool ReadsGivenSource(const TRecipeStep &aStep);

// One step as a person reads it in a list: the command's caption, its arguments as a recipe
// writes them (a yes-or-no option by its name when set), and its lines, 1-based
// ("Sort, lines 3–9"; "Prefix '> ', whole document"; "Sort Naturally descending, line 4").
QString DescribeRecipeStep(const TRecipeStep &aStep);

// The recipe text: aComment (each of its lines after "# ") when given, then one step a line;
// a step that keeps the text source it read is followed by that text as a block.
QString FormatRecipe(const std::vector<TRecipeStep> &aSteps, const QString &aComment = QString());

// Reads a recipe text; throws TRecipeError naming the line of the first fault (an unknown
// operation, a bad argument, a malformed quote, an unknown option, a bad range, a block that
// is not closed or not read).
TRecipe ParseRecipe(const QString &aText);

// The recipe in a UTF-8 file (a byte-order mark is skipped). Reading throws a StrandloomError
// for a file that cannot be read or is not UTF-8, and TRecipeError for its faults.
TRecipe ReadRecipeFile(const QString &aFileName);
void WriteRecipeFile(const QString &aFileName, const std::vector<TRecipeStep> &aSteps,
                     const QString &aComment = QString());

// Called as each step starts, with its 0-based index.
using TRecipeStepHook = std::function<void(size_t aIndex, const TRecipeStep &aStep)>;

// Runs the steps in order on aLines with one engine. Every step is checked before the first
// runs. A step without a text block of its own reads aContext's source (the runner's
// --source); a step that writes the text source or the clipboard leaves its text in
// aContext.sourceOut (the last such step wins). Progress goes to the hook of the caller's
// TProgressScope, scaled so that the whole recipe counts once. A failing step throws a
// StrandloomError naming the step, its operation and its line; a cancel throws
// TCancelledError. On any failure aLines and aContext are left as they were.
void RunRecipe(const TRecipe &aRecipe, TStringList &aLines, TOperationContext &aContext,
               const TRecipeStepHook &aOnStep = {});
