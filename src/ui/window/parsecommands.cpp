// Commands of parse, unparse, unparse 2 and rotate.
#include "ui/dialogs/inputdialogs.h"
#include "ui/window/frmmain.h"
#include "ui/commanddialogs/frmparse.h"

void Tfrmmain::ParseCommand()
{
    Tfrmparse dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSParse(r, dialog.tagDelimiter(), dialog.tagQuoteAware(), dialog.tagDelimiterAction());
    });
}

void Tfrmmain::UnparseCommand()
{
    TfrmInputString dialog(this);
    dialog.setTagTitle(QStringLiteral("Unparse"));
    dialog.setTagPrompt(QStringLiteral("Enter delimiter:"));
    dialog.setTagShowMatchCase(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) { e.TTSUnParse(r, dialog.tagValue()); });
}

void Tfrmmain::Unparse2Command()
{
    // The dialog keeps its own caption and prompt; the refresh runs also on Cancel.
    WithDocumentChanged([this] {
        TfrmInputString dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) { e.TTSUnparse2(r, dialog.tagValue()); });
    });
}

void Tfrmmain::RotateCommand()
{
    TfrmInputDelimiter dialog(this);
    dialog.setTagTitle(QStringLiteral("Rotate"));
    dialog.setTagPrompt(QStringLiteral("Enter delimiter:"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSRotate(r, dialog.tagValue(), dialog.tagInstance(), dialog.tagMatchCase());
    });
}
