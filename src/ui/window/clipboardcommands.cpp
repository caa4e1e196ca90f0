// The line clipboard (Copy, Cut, Paste, Insert), Edit, marking and Line Count.
#include "filter/filters.h"
#include "ui/window/commands.h"
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"

QString Tfrmmain::GetSelectedText()
{
    // While a filter is active, the lines of the range that pass it, as a command sees them.
    const TSelectionFilter *filter = ActiveFilter();
    if (!filter)
        return TStringList(fdocument->SelectedLines()).Text();
    const TRange range = fdocument->SelectedRange();
    TStringList passing;
    for (const qint32 line : filter->Passing(fdocument->Lines(), range.First, range.Last))
        passing << fdocument->Lines().at(line);
    return passing.Text();
}

void Tfrmmain::MarkAll()
{
    fdocument->MarkAll();
}

void Tfrmmain::UnmarkAll()
{
    fdocument->UnmarkAll();
}

void MarkAllCommand(Tfrmmain &w)
{
    w.MarkAll();
}

void UnmarkAllCommand(Tfrmmain &w)
{
    w.UnmarkAll();
}

void CopyCommand(Tfrmmain &w)
{
    w.SetSourceText(w.GetSelectedText());
}

void CutCommand(Tfrmmain &w)
{
    CopyCommand(w);
    DeleteCommand(w);
}

void DeleteCommand(Tfrmmain &w)
{
    // Not recorded; the marks go with the lines, unless the command was cancelled.
    try {
        w.ApplyOperation(QStringLiteral("delete"), {});
    } catch (const TCancelledError &) {
        throw;
    } catch (...) {
        w.UnmarkAll();
        throw;
    }
    w.UnmarkAll();
}

void PasteCommand(Tfrmmain &w)
{
    w.Document().PasteAfter(SplitLines(w.GetSourceText()));
}

void InsertCommand(Tfrmmain &w)
{
    w.Document().InsertBefore(SplitLines(w.GetSourceText()));
}

void EditCommand(Tfrmmain &w)
{
    Tfrmedit editor(&w);
    editor.setTagText(w.GetSelectedText());
    if (editor.exec() != QDialog::Accepted)
        return;
    w.Document().ReplaceRange(SplitLines(editor.tagText()));
}

void LineCountCommand(Tfrmmain &w)
{
    w.ShowLogText(QString::number(w.Document().Count()) + QStringLiteral(" lines."));
}
