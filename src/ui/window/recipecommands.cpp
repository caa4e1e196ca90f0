// Save Recipe and Run Recipe.
#include "document/recipe.h"
#include "ui/window/commands.h"
#include "ui/window/filedialogs.h"
#include "ui/window/frmmain.h"

#include <QFileInfo>
#include <QStatusBar>

void SaveRecipeCommand(Tfrmmain &w)
{
    // The steps are read before the file dialog, so an empty history ends with a log message and
    // no dialog is shown.
    const QList<TRecipeStep> steps = w.Document().Steps();
    if (steps.isEmpty()) {
        w.ShowLogText(QStringLiteral("There are no steps to save: no command has changed the "
                                     "text since it was opened or brought in."));
        return;
    }
    const QString name = ChooseFile(w.RecipeSaveDialog());
    if (name.isEmpty())
        return;
    const bool leftOut = w.Document().EarlierStepsLeftOut();
    // For 3 steps on a document loaded from /tmp/a.txt the comment reads "Recorded in Strandloom:
    // 3 step(s) on a.txt.", with the file's name only and not its folder.
    QString comment = QStringLiteral("Recorded in Strandloom: %1 step(s)").arg(steps.size());
    if (!w.FileName().isEmpty())
        comment += QStringLiteral(" on %1").arg(QFileInfo(w.FileName()).fileName());
    comment += QLatin1Char('.');
    // When earlier steps are left out, the comment gets a second line, and below the log message
    // takes the place of the status-bar note.
    if (leftOut)
        comment += QStringLiteral("\nEarlier steps are left out: text was brought in (Paste, "
                                  "Insert or Edit) after them.");
    WriteRecipeFile(name, std::vector<TRecipeStep>(steps.begin(), steps.end()), comment);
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
    // A TRecipeError from reading is thrown again as a StrandloomError that names the file, so the
    // error says which recipe could not be run; other exceptions pass through as they are.
    try {
        recipe = ReadRecipeFile(name);
    } catch (const TRecipeError &e) {
        throw StrandloomError(QStringLiteral("The recipe %1 cannot be run: %2")
                                  .arg(QFileInfo(name).fileName(), e.message()));
    }
    // A recipe that reads but holds no steps is reported in the log, and ApplyRecipe is not
    // called.
    if (recipe.steps.empty()) {
        w.ShowLogText(
            QStringLiteral("The recipe %1 has no steps.").arg(QFileInfo(name).fileName()));
        return;
    }
    w.ApplyRecipe(recipe);
}
