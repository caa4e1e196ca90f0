// Edit Step: the list of steps, and a step opened again in its command's dialog and put in
// place of the old one, with the steps after it run again.
#include "ui/window/editstep.h"

#include "document/recipe.h"
#include "support/error.h"
#include "ui/dialogs/commanddialog.h"
#include "ui/dialogs/previewpane.h"
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"
#include "ui/window/frmsteps.h"

#include <QHash>

const TCommandRow *StepDialogCommand(Tfrmmain &w, const QString &aOperation)
{
    for (const TCommandRow &row : CommandTable()) {
        if (row.dialog && aOperation == QLatin1String(row.call.operation))
            return &row;
    }
    // The rows that the dialogs choose among, asked of each dialog once.
    static const QHash<QString, const TCommandRow *> chosen = [&w] {
        QHash<QString, const TCommandRow *> rows;
        for (const TCommandRow &row : CommandTable()) {
            if (!row.dialog)
                continue;
            for (const QString &operation : w.MakeDialog(row)->operations()) {
                if (!rows.contains(operation))
                    rows.insert(operation, &row);
            }
        }
        return rows;
    }();
    return chosen.value(aOperation);
}

namespace {

// The step as the dialog of aRow gives it in place of aStep: the row and arguments of its
// fields, the text source its fields hold or else the one the step read, and the step's own
// range and filter. Throws for an entry the dialog refuses.
TRecipeStep changedStep(const Tfrmmain &w, const TRecipeStep &aStep, const ICommandDialog &aDialog,
                        const TCommandRow &aRow)
{
    TRecipeStep step = aStep;
    step.operation = DialogOperation(aDialog, aRow);
    step.arguments = aDialog.arguments();
    const TOperation *operation = FindOperation(step.operation);
    step.hasSource = operation && (operation->sourceUse & osReadsSource);
    if (!step.hasSource)
        step.sourceText.clear();
    else if (const std::optional<QString> own = aDialog.sourceText())
        step.sourceText = *own;
    else if (!aStep.hasSource)
        step.sourceText = w.GetSourceText();
    return step;
}

} // namespace

void Tfrmmain::EditStep(qint32 aIndex)
{
    // A step that is not there, or whose text before it is not kept, says so before any dialog
    // opens.
    const TStepEdit edit = fdocument->PrepareStepEdit(aIndex);
    const TRecipeStep step = fdocument->Steps().at(aIndex);
    const TCommandRow *row = StepDialogCommand(*this, step.operation);
    if (!row)
        throw StrandloomError(QStringLiteral("Step %1 (%2) has no settings to change.")
                                  .arg(QString::number(aIndex + 1), DescribeRecipeStep(step)));
    const std::unique_ptr<ICommandDialog> dialog = MakeDialog(*row, &step);
    // The pane shows the text as it will be once the later steps ran again.
    std::unique_ptr<TCommandPreview> preview =
        ShowPreview(*dialog, [&, current = fdocument->Lines()]() -> TPreviewJob {
            const TRecipeStep changed = changedStep(*this, step, *dialog, *row);
            std::vector<TOperationValue> values;
            CheckedOperation(changed.operation, changed.arguments, values);
            return [edit, current, changed] {
                return ComparePreview(current, ReplayStepEdit(edit, changed), kPreviewRows);
            };
        });
    const bool ok = dialog->ask();
    // A job still at work for the pane stops before the steps run again.
    preview.reset();
    if (!ok)
        return;
    const TRecipeStep changed = changedStep(*this, step, *dialog, *row);
    // OK without a change (or Cancel in a query, which gives the step back) changes nothing.
    if (changed == step)
        return;
    WithProgress([&] { fdocument->EditStep(aIndex, changed); });
}

void Tfrmmain::EditStepDialog()
{
    const QStringList steps = ActionHistory();
    if (steps.isEmpty()) {
        ShowLogText(QStringLiteral("There are no steps to change: no command has changed the "
                                   "text since it was opened or brought in."));
        return;
    }
    TfrmSteps list(steps, fdocument->EarlierStepsLeftOut(), this);
    connect(&list, &TfrmSteps::editRequested, this, [this, &list](int aIndex) {
        // A change made is a new undo position; a cancel or a failure keeps the list open.
        const qint32 pointer = fdocument->UndoPointer();
        RunCommand([this, aIndex] { EditStep(aIndex); });
        if (fdocument->UndoPointer() != pointer)
            list.accept();
    });
    list.exec();
}

void EditStepCommand(Tfrmmain &w)
{
    w.EditStepDialog();
}
