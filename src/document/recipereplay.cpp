// Replaying recipes: every step checked first, then run in order with one engine.
#include "document/recipereplay.h"

#include "document/filteredrun.h"
#include "engine/ttsengine.h"
#include "support/progress.h"

#include <algorithm>
#include <optional>

namespace {

// Reports the progress of each step to the caller's hook as a share of the whole recipe, so
// that a progress bar runs once from start to end instead of once per step.
class TRecipeProgress
{
public:
    // Takes the caller's progress state; only when there is one does it open its own scope, whose
    // hook is report, so with no caller hook the steps report nowhere.
    explicit TRecipeProgress(size_t aSteps) : fOuter(CurrentProgress()), fSteps(qint64(aSteps))
    {
        if (fOuter)
            fScope.emplace([this](qint64 aDone, qint64 aTotal) { return report(aDone, aTotal); });
    }

    // Between steps: the stop the caller asked for ends the recipe here.
    void startStep(size_t aIndex)
    {
        fStep = qint64(aIndex);
        CheckProgress(0, 0);
    }

private:
    // Each step spans kUnit parts of the whole, so a recipe of n steps reports a total of n *
    // 1000.
    static constexpr qint64 kUnit = 1000;

    bool report(qint64 aDone, qint64 aTotal)
    {
        // The step's own share is clamped to its total, so it never spills into the next step. For
        // example, with 4 steps, step 2 (0-based) reporting 30 of 60 gives 500, and the whole
        // reads 2500 of 4000. A total of 0 counts as no progress within the step.
        const qint64 within =
            aTotal > 0 ? std::clamp<qint64>(aDone, 0, aTotal) * kUnit / aTotal : 0;
        TProgressAdopt outer(fOuter);
        try {
            CheckProgress(fStep * kUnit + within, fSteps * kUnit);
            return true;
        } catch (const TCancelledError &) {
            return false;
        }
    }

    TProgressState *fOuter;
    qint64 fSteps;
    qint64 fStep = 0;
    std::optional<TProgressScope> fScope;
};

} // namespace

void RunRecipe(const TRecipe &aRecipe, TStringList &aLines, TOperationContext &aContext,
               const TRecipeStepHook &aOnStep, const TRecipeFault &aFault)
{
    const std::vector<TRecipeStep> &steps = aRecipe.steps;
    auto fault = [&](size_t i, const QString &aReason) {
        if (aFault)
            return aFault(i, aReason);
        const QString name =
            i < aRecipe.lines.size()
                ? QStringLiteral("Step %1 (%2, line %3)")
                      .arg(i + 1)
                      .arg(steps[i].operation)
                      .arg(aRecipe.lines[i])
                : QStringLiteral("Step %1 (%2)").arg(i + 1).arg(steps[i].operation);
        return name + QStringLiteral(": ") + aReason;
    };
    std::vector<const TOperation *> operations;
    std::vector<TOperationArgs> arguments;
    std::vector<std::shared_ptr<TSelectionFilter>> filters;
    // Every operation, argument list and filter is checked before any step runs, so a bad later
    // step fails before the document is touched. A filter error is reported through the same
    // step-naming fail.
    for (size_t i = 0; i < steps.size(); ++i) {
        auto fail = [&](const QString &aReason) { throw StrandloomError(fault(i, aReason)); };
        std::vector<TOperationValue> values;
        operations.push_back(&CheckedStepOperation(steps[i], values, fail));
        arguments.emplace_back(std::move(values));
        try {
            filters.push_back(ReadStepFilter(steps[i].filter));
        } catch (const StrandloomError &e) {
            fail(e.message());
        }
    }

    // The steps work on a copy, and aLines is replaced only after the last step has run, so a
    // failure leaves it as it was.
    TStringList work = aLines;
    // Lives as long as the engine: copying and cutting tokens leave the engine a hook into it.
    TOperationContext context;
    QString sourceOut;
    bool sourceOutWritten = false;
    TTTSEngine engine;
    std::vector<qint64> *bases = aContext.stepLineBases;
    if (bases)
        bases->resize(steps.size(), aContext.lineBase);
    std::vector<qint64> stepLines(steps.size());
    TRecipeProgress progress(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const TRecipeStep &step = steps[i];
        progress.startStep(i);
        if (aOnStep)
            aOnStep(i, step);
        // A step that keeps its own text block reads it; any other step reads the caller's source.
        if (step.hasSource) {
            context.sourceText = step.sourceText;
            context.sourceLines = SplitSourceLines(step.sourceText);
        } else {
            context.sourceText = aContext.sourceText;
            context.sourceLines = aContext.sourceLines;
        }
        // Cleared for each step so that only a step that writes it this time is taken; the last
        // such step wins.
        context.sourceOut.clear();
        context.sourceOutWritten = false;
        // On an empty document the whole-document range is still {0, 0}, through the max with 0.
        const TRange range = step.wholeDocument ? TRange{0, std::max(work.Count() - 1, 0)}
                                                : TRange{step.first, step.last};
        engine.setLineBase(bases ? (*bases)[i] : aContext.lineBase);
        // The line count the document had as this step started, added to the step's base once all
        // steps have run.
        stepLines[i] = work.Count();
        try {
            RunOnPassingLines(engine, work, range, filters[i].get(), [&](TRange aLines) {
                operations[i]->run(engine, aLines, arguments[i], context);
            });
        } catch (const TCancelledError &) {
            throw;
        } catch (const StrandloomError &e) {
            throw StrandloomError(fault(i, e.message()));
        }
        if (context.sourceOutWritten) {
            sourceOut = context.sourceOut;
            sourceOutWritten = true;
        }
    }
    // A last check for a stop, after the final step and before any result reaches the caller.
    progress.startStep(steps.size());
    if (bases) {
        for (size_t i = 0; i < steps.size(); ++i)
            (*bases)[i] += stepLines[i];
    }
    aLines = std::move(work);
    if (sourceOutWritten) {
        aContext.sourceOut = std::move(sourceOut);
        aContext.sourceOutWritten = true;
    }
}
