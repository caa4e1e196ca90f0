// Recipes: a list of recorded steps as a text a person can read and edit (one step a line, in
// the runner's own syntax, quoted as a shell quotes), read back with every fault named by its
// line.
#pragma once

#include "document/recipestep.h"
#include "document/shellwords.h"
#include "engine/operations.h"

#include <vector>

// The steps of a recipe, and for each the 1-based line of the text it was read from (empty
// when the steps were not read from a text).
struct TRecipe {
    std::vector<TRecipeStep> steps;
    std::vector<int> lines;
};

// One step as a command line takes it: [--range F:L] [--filter TEXT] [--] OPERATION
// ARGUMENTS..., without its text block.
QString FormatRecipeStep(const TRecipeStep &aStep);

// True when the step reads the text source and keeps none of its own: it reads what the run
// is given (the runner's --source, the window's text source).
bool ReadsGivenSource(const TRecipeStep &aStep);

// One step as a person reads it in a list: the command's caption, its arguments as a recipe
// writes them (a yes-or-no option by its name when set), its lines, 1-based, and its filter
// ("Sort, lines 3–9"; "Prefix '> ', whole document"; "Sort Naturally descending, line 4";
// "Reverse, whole document, filter: begins a").
QString DescribeRecipeStep(const TRecipeStep &aStep);

// The recipe text: aComment (each of its lines after "# ") when given, then one step a line;
// a step that keeps the text source it read is followed by that text as a block.
QString FormatRecipe(const std::vector<TRecipeStep> &aSteps, const QString &aComment = QString());

// Reads a recipe text; throws TRecipeError naming the line of the first fault (an unknown
// operation, a bad argument, a malformed quote, an unknown option, a bad range or filter, a
// block that is not closed or not read).
TRecipe ParseRecipe(const QString &aText);

// The recipe in a UTF-8 file (a byte-order mark is skipped). Reading throws a StrandloomError
// for a file that cannot be read or is not UTF-8, and TRecipeError for its faults.
TRecipe ReadRecipeFile(const QString &aFileName);
void WriteRecipeFile(const QString &aFileName, const std::vector<TRecipeStep> &aSteps,
                     const QString &aComment = QString());

// The operation a step names, with its arguments checked into aValues; aFail, which must not
// return, gets what is wrong.
template <typename Fail>
const TOperation &CheckedStepOperation(const TRecipeStep &aStep,
                                       std::vector<TOperationValue> &aValues, Fail aFail)
{
    const TOperation *operation = FindOperation(aStep.operation);
    if (!operation)
        aFail(QStringLiteral("unknown operation '%1'").arg(aStep.operation));
    QString error;
    if (!ParseOperationArgs(*operation, aStep.arguments, aValues, error))
        aFail(error);
    return *operation;
}
