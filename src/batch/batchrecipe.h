// strandloom-batch --in-place: one recipe over many files, several at a time, each file
// rewritten in its own encoding and line ends only when its content changes.
#pragma once

#include "batch/batchinput.h"
#include "document/recipe.h"

#include <functional>
#include <optional>

struct TInPlaceOptions {
    std::optional<TFileEncoding> encoding;    // --encoding
    std::optional<TFileEncoding> outEncoding; // --out-encoding
    std::optional<TBatchLineEnd> lineEnd;     // --crlf / --lf
    int jobs = 1;
    bool dryRun = false;
};

// Why a step needs the whole document, or an empty text when it works line by line: its
// operation is line-local with its arguments, on the whole document and without a filter. The
// step's operation and arguments are known to be sound (the recipe was read).
QString WholeDocumentReason(const TRecipeStep &aStep);
// The index of the first step of aRecipe that needs the whole document, or -1 when all of it
// streams.
int FirstWholeDocumentStep(const TRecipe &aRecipe);

enum class TInPlaceOutcome { Unchanged, Changed, Failed, NotDone };

struct TInPlaceFile {
    QString name;
    TInPlaceOutcome outcome = TInPlaceOutcome::NotDone;
    QString error; // why it failed
};

// Runs aRecipe on each file, aOptions.jobs at a time. A recipe that streams streams each file
// into the temporary file that replaces it (see StreamLines). A file whose recipe, reading or
// writing fails keeps its bytes and gets its error; the others are still done. A file named twice
// (by the same name or through another link to it) is done once. aSource is the text source of the
// steps that keep none of their own. aShouldStop is asked between slices of the work, on any
// thread: once it says yes, the files under way are left as they were and no other is started.
// aProgress is called now and then on the calling thread with the files finished.
std::vector<TInPlaceFile> RunRecipeInPlace(const TRecipe &aRecipe, const QStringList &aFiles,
                                           const TOperationContext &aSource,
                                           const TInPlaceOptions &aOptions,
                                           const std::function<bool()> &aShouldStop,
                                           const std::function<void(int, int)> &aProgress);
