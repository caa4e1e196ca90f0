// Running a chain of steps again with one of them changed.
#include "document/stepedit.h"

#include "document/recipe.h"
#include "document/recipereplay.h"

TStringList ReplayStepEdit(const TStepEdit &aEdit, const TRecipeStep &aNewStep)
{
    TRecipe recipe;
    recipe.steps = aEdit.steps;
    recipe.steps.at(size_t(aEdit.index)) = aNewStep;
    TStringList lines = aEdit.base;
    // Every recorded step that reads the text source keeps what it read: none is given here,
    // and what the steps send out stays in this context.
    TOperationContext context;
    RunRecipe(recipe, lines, context, {}, [&](size_t aIndex, const QString &aReason) {
        if (qsizetype(aIndex) == aEdit.index)
            return aReason;
        return QStringLiteral("Step %1 (%2) fails: %3")
            .arg(QString::number(aEdit.first + qint64(aIndex) + 1),
                 DescribeRecipeStep(recipe.steps[aIndex]), aReason);
    });
    return lines;
}
