// Commands that filter or rewrite lines by content and ask for their parameters: replace,
// expand template, delete lines by criteria and fix symbols.
#include "ui/commanddialogs/frmdeletelines.h"
#include "ui/commanddialogs/frmfixsymbols.h"
#include "ui/commanddialogs/frmreplace.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

void ReplaceCommand(Tfrmmain &w)
{
    TfrmReplace dialog(&w);
    if (dialog.exec() != QDialog::Accepted) {
        w.DocumentChanged(); // the refresh runs also when the dialog is cancelled
        return;
    }
    w.ApplyOperation(QStringLiteral("replace"), {dialog.tagSearchFor(), dialog.tagReplaceWith(),
                                                 ArgumentText(dialog.tagMatchCase())});
}

void ExpandTemplateCommand(Tfrmmain &w)
{
    TfrmInputNumber dialog(&w);
    dialog.setTagTitle(QStringLiteral("Expand Template"));
    dialog.setTagText(
        QStringLiteral("Enter the number of lines to increment after each iteration:"));
    dialog.setTagMinValue(1);
    dialog.setTagMaxValue(2147483647);
    dialog.setTagValue(1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.ApplyOperation(QStringLiteral("expandtemplate"), {QString::number(dialog.tagValue())});
}

void DeleteLinesCommand(Tfrmmain &w)
{
    // The refresh runs after OK and Cancel alike, and when the operation fails.
    TfrmDeleteLines dialog(&w);
    if (dialog.exec() != QDialog::Accepted) {
        w.DocumentChanged();
        return;
    }
    const TDeleteLinesMethod method = dialog.DeleteMethod();
    // The texts or intervals of the method, or the expression, go in as the text source.
    const QStringList criteria[] = {dialog.StartsWithText(),
                                    dialog.EndsWithText(),
                                    dialog.ContainsText(),
                                    dialog.IntervalText(),
                                    {dialog.RegularExpression()}};
    w.ApplyOperation(QStringLiteral("deletelines"),
                     {QString::number(method), ArgumentText(dialog.NegateSelection()),
                      ArgumentText(dialog.DeleteLinesAction() == dlaClear),
                      ArgumentText(dialog.CaseSensitive())},
                     TStringList(criteria[method]).Text());
}

void FixSymbolsCommand(Tfrmmain &w)
{
    Tfrmfixsymbols dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.RecordLastAction(QStringLiteral("Fix Symbols")); // only after OK
    w.ApplyOperation(QStringLiteral("batchreplace"),
                     {QString::number(dialog.tagTableType()), ArgumentText(dialog.tagMatchCase()),
                      ArgumentText(dialog.tagWholeWord())});
}
