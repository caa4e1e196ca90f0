// The sorts and comparisons of the Sort and Compare group, and the recipe commands.
#include "document/recipe.h"
#include "ui/commanddialogs/frmsortfield.h"
#include "ui/commanddialogs/frmsortoptions.h"
#include "ui/window/commands.h"
#include "ui/window/filedialogs.h"
#include "ui/window/frmmain.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStatusBar>

// Shows the options dialog for aOperation and passes only the options the flags ask for, match
// case first and then descending; with both flags false the dialog is still shown but the argument
// list is empty.
void RunWithSortOptions(Tfrmmain &w, const char *aOperation, bool aMatchCase, bool aDescending)
{
    const QString operation = QString::fromLatin1(aOperation);
    // The dialog's caption is the catalogue row's caption when FindOperation finds a row, and the
    // operation name itself when it does not.
    const TOperation *row = FindOperation(operation);
    TfrmSortOptions dialog(row ? row->caption : operation, aMatchCase, aDescending, &w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList arguments;
    if (aMatchCase)
        arguments << ArgumentText(dialog.tagMatchCase());
    if (aDescending)
        arguments << ArgumentText(dialog.tagDescending());
    w.ApplyOperation(operation, arguments);
}

void SortByFieldCommand(Tfrmmain &w)
{
    TfrmSortField dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList arguments;
    // By columns the first two arguments are the column range, otherwise the delimiter and the
    // field number, so both forms give five arguments: from column 3 to 7 with mode 0 gives 3, 7,
    // 0, then the match-case and descending texts.
    if (dialog.tagByColumns())
        arguments << QString::number(dialog.tagFromColumn())
                  << QString::number(dialog.tagToColumn());
    else
        arguments << dialog.tagDelimiter() << QString::number(dialog.tagField());
    arguments << QString::number(dialog.tagMode()) << ArgumentText(dialog.tagMatchCase())
              << ArgumentText(dialog.tagDescending());
    // The operation name follows the same tagByColumns choice, so it agrees with the order of
    // arguments built above.
    w.ApplyOperation(dialog.tagByColumns() ? QStringLiteral("sortcolumns")
                                           : QStringLiteral("sortfield"),
                     arguments);
}

void ShuffleCommand(Tfrmmain &w)
{
    // A new order each time; the seed is recorded with the step, so a recipe repeats it.
    const quint32 seed = QRandomGenerator::global()->bounded(quint32(INT_MAX));
    // bounded(INT_MAX) keeps the seed from 0 to INT_MAX - 1, within the range of a non-negative
    // signed int.
    w.ApplyOperation(QStringLiteral("shuffle"), {QString::number(seed)});
}

void SaveRecipeCommand(Tfrmmain &w)
{
    // The steps and the left-out flag come from Model(); an empty list ends with a log message
    // before any file dialog opens.
    const QList<TRecipeStep> steps = w.Model().Steps();
    if (steps.isEmpty()) {
        w.ShowLogText(QStringLiteral("There are no steps to save: no command has changed the "
                                     "text since it was opened or brought in."));
        return;
    }
    const QString name = ChooseFile(w.RecipeSaveDialog());
    if (name.isEmpty())
        return;
    const bool leftOut = w.Model().EarlierStepsLeftOut();
    // With 2 steps, no file name and steps left out, the comment is "Recorded in Strandloom: 2
    // step(s)." followed by a second line about the earlier steps.
    QString comment = QStringLiteral("Recorded in Strandloom: %1 step(s)").arg(steps.size());
    if (!w.FileName().isEmpty())
        comment += QStringLiteral(" on %1").arg(QFileInfo(w.FileName()).fileName());
    comment += QLatin1Char('.');
    if (leftOut)
        comment += QStringLiteral("\nEarlier steps are left out: text was brought in (Paste, "
                                  "Insert or Edit) after them.");
    WriteRecipeFile(name, std::vector<TRecipeStep>(steps.begin(), steps.end()), comment);
    // When steps were left out, the log message replaces the status-bar note, so the user learns
    // that only the later steps were saved.
    if (leftOut) {
        w.ShowLogText(QStringLiteral("The recipe holds the %1 step(s) since text was last brought "
                                     "in with Paste, Insert or Edit; the steps before that are "
                                     "left out.")
                          .arg(steps.size()));
        return;
    }
    w.statusBar()->showMessage(
        QStringLiteral("Saved %1 step(s) to %2.").arg(steps.size()).arg(QFileInfo(name).fileName()),
        5000);
}

void RunRecipeCommand(Tfrmmain &w)
{
    const QString name = ChooseFile(w.RecipeOpenDialog());
    if (name.isEmpty())
        return;
    TRecipe recipe;
    // A read error becomes a StrandloomError naming the recipe file; nothing has been applied to
    // the document at that point.
    try {
        recipe = ReadRecipeFile(name);
    } catch (const TRecipeError &e) {
        throw StrandloomError(QStringLiteral("The recipe %1 cannot be run: %2")
                                  .arg(QFileInfo(name).fileName(), e.message()));
    }
    // An empty recipe is reported in the log instead of being passed to ApplyRecipe.
    if (recipe.steps.empty()) {
        w.ShowLogText(QStringLiteral("The recipe %1 has no steps.").arg(QFileInfo(name).fileName()));
        return;
    }
    w.ApplyRecipe(recipe);
}
