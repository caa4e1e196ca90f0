// Commands of justify and align, numbering and ruler, duplicate and inflate.
#include "ui/dialogs/inputdialogs.h"
#include "ui/window/frmmain.h"
#include "ui/commanddialogs/frmaddbreaks.h"
#include "ui/commanddialogs/frmjustify.h"
#include "ui/commanddialogs/frmnumber.h"
#include "engine/textentries.h"
#include "ui/filter/frmfilter.h"
#include "ui/tools/frmmakechar.h"
#include "ui/tools/hexview.h"

#include <QMessageBox>

void Tfrmmain::JustifyCommand()
{
    // The refresh runs also when the dialog is cancelled.
    WithDocumentChanged([this] {
        TfrmJustify dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) {
            e.TTSJustify(r, dialog.tagJustifyType(), dialog.tagPadChar().unicode());
        });
    });
}

void Tfrmmain::AlignCommand()
{
    TfrmInputDelimiter dialog(this);
    dialog.setTagTitle(QStringLiteral("Align"));
    dialog.setTagPrompt(QStringLiteral("Enter Delimiter:"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSAlign(r, dialog.tagValue(), dialog.tagInstance(), dialog.tagMatchCase());
    });
}

void Tfrmmain::AlignAllCommand()
{
    TfrmInputString dialog(this);
    dialog.setTagTitle(QStringLiteral("Align"));
    dialog.setTagPrompt(QStringLiteral("Enter Delimiter:"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSAlignAll(r, dialog.tagValue(), dialog.tagMatchCase());
    });
}

void Tfrmmain::NumberCommand()
{
    WithDocumentChanged([this] {
        TfrmNumber dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) {
            e.TTSNumber(r, dialog.tagStartingNumber(), dialog.tagIncrementBy(),
                        dialog.tagDecrement(), dialog.tagLocation(), dialog.tagPrefix(),
                        dialog.tagSuffix(), dialog.tagRadix(), dialog.tagMinimumDigits());
        });
    });
}

void Tfrmmain::RulerCommand()
{
    fengine->setLogProc([this](const QString &aText) { ShowLogText(aText); });
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSRuler(r, true); });
}

void Tfrmmain::DuplicateCommand()
{
    TfrmInputNumber dialog(this);
    dialog.setTagTitle(QStringLiteral("Strandloom"));
    dialog.setTagText(QStringLiteral("Enter the number of copies you want (inclusive): "));
    dialog.setTagMinValue(1);
    dialog.setTagMaxValue(1000000000);
    dialog.setTagValue(0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) { e.TTSDuplicate(r, dialog.tagValue()); });
}

void Tfrmmain::InflateCommand()
{
    TfrmInputNumber insert(this);
    insert.setTagTitle(QStringLiteral("Inflate"));
    insert.setTagText(QStringLiteral("Enter the number of lines to insert:"));
    insert.setTagValue(1);
    if (insert.exec() != QDialog::Accepted)
        return;
    TfrmInputNumber skip(this);
    skip.setTagTitle(QStringLiteral("Inflate"));
    skip.setTagText(QStringLiteral("Enter the number of lines to skip:"));
    skip.setTagMinValue(1);
    skip.setTagMaxValue(2100000000);
    skip.setTagValue(1);
    if (skip.exec() != QDialog::Accepted)
        return;
    RunEngineOperation(
        [&](TTTSEngine &e, TRange r) { e.TTSInflate(r, insert.tagValue(), skip.tagValue()); });
}

void Tfrmmain::InflatePatternCommand()
{
    TfrmInputList dialog(this);
    dialog.setTagTitle(QStringLiteral("Inflate pattern"));
    dialog.setTagItems({QStringLiteral("[1][1]")});
    dialog.setTagCaption(QStringLiteral(
        "Enter the pattern to inflate.  The format of each line is \"[x][y]\", where x is the "
        "number of lines to skip, and y is the number of lines to insert.  Skipping will occur "
        "first."));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A bad line is reported after the refresh, with the document untouched.
    WithDocumentChanged([&] {
        TIntegerList skips;
        TIntegerList inserts;
        ParsePatternLines(dialog.tagItems(), skips, inserts);
        RunEngineStep([&](TTTSEngine &e, TRange r) { e.TTSInflatePattern(r, skips, inserts); });
    });
}

void Tfrmmain::AddBreaksCommand()
{
    // The dialog is shown and read by nothing: the document stays as it is.
    TfrmAddBreaks dialog(this);
    if (!dialog.LoadError().isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Strandloom"), dialog.LoadError(),
                        QMessageBox::Ok, this);
        box.exec();
    }
    dialog.exec();
}

void Tfrmmain::MakeCharsCommand()
{
    TfrmMakeChar dialog(this);
    dialog.exec();
}

void Tfrmmain::FilterActiveCommand()
{
    // The flag is kept; nothing applies a filter to the commands yet.
    fFilterActive = !fFilterActive;
    FindMenuItem(QStringLiteral("Filter|Active"))->setChecked(fFilterActive);
}

void Tfrmmain::EditFilterCommand()
{
    TfrmFilter dialog(this);
    dialog.exec();
}

void Tfrmmain::HexViewCommand()
{
    // One byte per code unit of the document's text: its low 8 bits.
    const QString text = flst->Text();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    Tfrmbinaryview view(this);
    view.Frame()->setData(bytes);
    view.exec();
}
