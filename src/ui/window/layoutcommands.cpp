// Commands of justify and align, numbering, duplicate and inflate, and the tools.
#include "engine/textentries.h"
#include "support/documentfile.h"
#include "ui/commanddialogs/frmaddbreaks.h"
#include "ui/commanddialogs/frmjustify.h"
#include "ui/commanddialogs/frmnumber.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/filter/frmfilter.h"
#include "ui/tools/frmmakechar.h"
#include "ui/tools/hexview.h"
#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

#include <QMessageBox>

void JustifyCommand(Tfrmmain &w)
{
    TfrmJustify dialog(&w);
    if (dialog.exec() != QDialog::Accepted) {
        w.DocumentChanged(); // the refresh runs also when the dialog is cancelled
        return;
    }
    w.ApplyOperation(QStringLiteral("justify"), {QString::number(dialog.tagJustifyType()),
                                                 QString::number(dialog.tagPadCode())});
}

void AlignCommand(Tfrmmain &w)
{
    QStringList arguments;
    if (AskDelimiterInstance(w, QStringLiteral("Align"), QStringLiteral("Enter Delimiter:"),
                             arguments))
        w.ApplyOperation(QStringLiteral("align"), arguments);
}

void AlignAllCommand(Tfrmmain &w)
{
    TfrmInputString dialog(&w);
    dialog.setTagTitle(QStringLiteral("Align"));
    dialog.setTagPrompt(QStringLiteral("Enter Delimiter:"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.ApplyOperation(QStringLiteral("alignall"),
                     {dialog.tagValue(), ArgumentText(dialog.tagMatchCase())});
}

void NumberCommand(Tfrmmain &w)
{
    TfrmNumber dialog(&w);
    if (dialog.exec() != QDialog::Accepted) {
        w.DocumentChanged(); // the refresh runs also when the dialog is cancelled
        return;
    }
    w.ApplyOperation(QStringLiteral("number"),
                     {QString::number(dialog.tagStartingNumber()),
                      QString::number(dialog.tagIncrementBy()), ArgumentText(dialog.tagDecrement()),
                      QString::number(dialog.tagLocation()), dialog.tagPrefix(), dialog.tagSuffix(),
                      QString::number(dialog.tagRadix()),
                      QString::number(dialog.tagMinimumDigits())});
}

void DuplicateCommand(Tfrmmain &w)
{
    TfrmInputNumber dialog(&w);
    dialog.setTagTitle(QStringLiteral("Strandloom"));
    dialog.setTagText(QStringLiteral("Enter the number of copies you want (inclusive): "));
    dialog.setTagMinValue(1);
    dialog.setTagMaxValue(1000000000);
    dialog.setTagValue(0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.ApplyOperation(QStringLiteral("duplicate"), {QString::number(dialog.tagValue())});
}

void InflateCommand(Tfrmmain &w)
{
    TfrmInputNumber insert(&w);
    insert.setTagTitle(QStringLiteral("Inflate"));
    insert.setTagText(QStringLiteral("Enter the number of lines to insert:"));
    insert.setTagValue(1);
    if (insert.exec() != QDialog::Accepted)
        return;
    TfrmInputNumber skip(&w);
    skip.setTagTitle(QStringLiteral("Inflate"));
    skip.setTagText(QStringLiteral("Enter the number of lines to skip:"));
    skip.setTagMinValue(1);
    skip.setTagMaxValue(2100000000);
    skip.setTagValue(1);
    if (skip.exec() != QDialog::Accepted)
        return;
    w.ApplyOperation(QStringLiteral("inflate"),
                     {QString::number(insert.tagValue()), QString::number(skip.tagValue())});
}

void InflatePatternCommand(Tfrmmain &w)
{
    TfrmInputList dialog(&w);
    dialog.setTagTitle(QStringLiteral("Inflate pattern"));
    dialog.setTagItems({QStringLiteral("[1][1]")});
    dialog.setTagCaption(QStringLiteral(
        "Enter the pattern to inflate.  The format of each line is \"[x][y]\", where x is the "
        "number of lines to skip, and y is the number of lines to insert.  Skipping will occur "
        "first."));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The lines are checked here as the dialog's own: the operation would also take two plain
    // lists of numbers, or the text source for no lines at all. A bad line is reported after
    // the refresh, with the document untouched.
    const QStringList items = dialog.tagItems();
    try {
        TIntegerList skips;
        TIntegerList inserts;
        ParsePatternLines(items, skips, inserts);
    } catch (...) {
        w.DocumentChanged();
        throw;
    }
    // With no lines the operation reads its pattern from the source: give it none.
    w.ApplyOperation(QStringLiteral("inflatepattern"), items, QString());
}

void AddBreaksCommand(Tfrmmain &w)
{
    // The dialog is shown and read by nothing: the document stays as it is.
    TfrmAddBreaks dialog(&w);
    if (!dialog.LoadError().isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Strandloom"), dialog.LoadError(),
                        QMessageBox::Ok, &w);
        box.exec();
    }
    dialog.exec();
}

void MakeCharsCommand(Tfrmmain &w)
{
    TfrmMakeChar dialog(&w);
    dialog.exec();
}

void Tfrmmain::setFilterActive(bool aActive)
{
    // The flag is kept; nothing applies a filter to the commands yet.
    fFilterActive = aActive;
    FindMenuItem(QStringLiteral("Filter|Active"))->setChecked(fFilterActive);
}

void EditFilterCommand(Tfrmmain &w)
{
    TfrmFilter dialog(&w);
    dialog.exec();
}

void HexViewCommand(Tfrmmain &w)
{
    // The bytes Save would write: the encoding, its byte-order mark and the line ends.
    Tfrmbinaryview view(&w);
    view.Frame()->setData(DocumentFileBytes(*w.Document()));
    view.exec();
}
