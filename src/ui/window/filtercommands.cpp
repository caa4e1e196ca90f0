// Commands that filter or rewrite lines by content: duplicates, replace, expand template,
// delete lines by criteria and fix symbols.
#include "ui/dialogs/inputdialogs.h"
#include "ui/window/frmmain.h"
#include "ui/commanddialogs/frmdeletelines.h"
#include "ui/commanddialogs/frmfixsymbols.h"
#include "ui/commanddialogs/frmreplace.h"

void Tfrmmain::NoDupesCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSNoDupes(r, true); });
}

void Tfrmmain::KeepUniqueCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSKeepUnique(r, true); });
}

void Tfrmmain::KeepMultiplesCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSKeepMultiples(r, true); });
}

void Tfrmmain::KeepAllMultiplesCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSKeepAllMultiples(r, true); });
}

void Tfrmmain::ReplaceCommand()
{
    // The refresh runs also when the dialog is cancelled.
    WithDocumentChanged([this] {
        TfrmReplace dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) {
            e.TTSReplace(r, dialog.tagSearchFor(), dialog.tagReplaceWith(), dialog.tagMatchCase());
        });
    });
}

void Tfrmmain::ExpandTemplateCommand()
{
    TfrmInputNumber dialog(this);
    dialog.setTagTitle(QStringLiteral("Expand Template"));
    dialog.setTagText(
        QStringLiteral("Enter the number of lines to increment after each iteration:"));
    dialog.setTagMinValue(1);
    dialog.setTagMaxValue(2147483647);
    dialog.setTagValue(1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSExpandTemplate(r, SplitLines(GetSourceText()), dialog.tagValue());
    });
}

void Tfrmmain::DeleteLinesCommand()
{
    // The refresh runs after OK and Cancel alike, and when the operation fails.
    WithDocumentChanged([this] {
        TfrmDeleteLines dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) {
            const bool negate = dialog.NegateSelection();
            const bool clear = dialog.DeleteLinesAction() == dlaClear;
            const bool matchCase = dialog.CaseSensitive();
            const TDeleteLinesMethod method = dialog.DeleteMethod();
            const QStringList criteria[] = {dialog.StartsWithText(),
                                            dialog.EndsWithText(),
                                            dialog.ContainsText(),
                                            dialog.IntervalText(),
                                            {}};
            DeleteLinesByMethod(e, r, method, negate, criteria[method], dialog.RegularExpression(),
                                clear, matchCase);
        });
    });
}

void Tfrmmain::FixSymbolsCommand()
{
    Tfrmfixsymbols dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RecordLastAction(&Tfrmmain::FixSymbolsCommand); // only after OK
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSBatchReplace(r, SplitLines(GetSourceText()), dialog.tagTableType(),
                          dialog.tagMatchCase(), dialog.tagWholeWord());
    });
}
