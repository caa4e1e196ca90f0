// Commands of parse, unparse, unparse 2 and rotate.
#include "ui/commanddialogs/frmparse.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

void ParseCommand(Tfrmmain &w)
{
    Tfrmparse dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's quote-aware box is offered and, as in the engine, not used.
    w.ApplyOperation(QStringLiteral("parse"),
                     {dialog.tagDelimiter(), QString::number(dialog.tagDelimiterAction())});
}

void UnparseCommand(Tfrmmain &w)
{
    TfrmInputString dialog(&w);
    dialog.setTagTitle(QStringLiteral("Unparse"));
    dialog.setTagPrompt(QStringLiteral("Enter delimiter:"));
    dialog.setTagShowMatchCase(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.ApplyOperation(QStringLiteral("unparse"), {dialog.tagValue()});
}

void Unparse2Command(Tfrmmain &w)
{
    // The dialog keeps its own caption and prompt; the refresh runs also on Cancel.
    TfrmInputString dialog(&w);
    if (dialog.exec() != QDialog::Accepted) {
        w.DocumentChanged();
        return;
    }
    w.ApplyOperation(QStringLiteral("unparse2"), {dialog.tagValue()});
}

void RotateCommand(Tfrmmain &w)
{
    QStringList arguments;
    if (AskDelimiterInstance(w, QStringLiteral("Rotate"), QStringLiteral("Enter delimiter:"),
                             arguments))
        w.ApplyOperation(QStringLiteral("rotate"), arguments);
}
