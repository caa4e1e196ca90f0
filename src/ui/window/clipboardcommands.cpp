// The line clipboard (Copy, Cut, Paste, Insert), Edit, marking and Line Count.
#include "ui/view/stringselectlist.h"
#include "ui/window/commands.h"
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"

namespace {

// Replaces the range by its lines plus the source's lines, after or before them.
void pasteSourceLines(Tfrmmain &w, bool aBefore)
{
    try {
        w.UpdateSelectedRange();
        const QStringList source = SplitLines(w.GetSourceText());
        QStringList lines = w.Model().SelectedLines();
        // The document's change refreshes the view and sets the modified flag.
        w.Model().ReplaceSelectedLines(aBefore ? source + lines : lines + source);
    } catch (...) {
        // Paste and Insert report nothing: the document is as it was before the failing step.
        w.DocumentChanged();
    }
}

} // namespace

QString Tfrmmain::GetSelectedText()
{
    UpdateSelectedRange();
    if (fdocument->SelectedCount() <= 0)
        return QString();
    return TStringList(fdocument->SelectedLines()).Text();
}

void Tfrmmain::MarkAll()
{
    fListBox->SelectAll();
}

void Tfrmmain::UnmarkAll()
{
    // Every mark that names a line goes; one repaint for all of them.
    fListBox->UnselectRange(0, flst->Count() - 1);
    fListBox->update();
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
    // The refresh after the unmarking paints the view, which lets go of the marks beyond the
    // shortened document too.
    w.DocumentChanged();
}

void PasteCommand(Tfrmmain &w)
{
    pasteSourceLines(w, false);
}

void InsertCommand(Tfrmmain &w)
{
    pasteSourceLines(w, true);
}

void EditCommand(Tfrmmain &w)
{
    Tfrmedit editor(&w);
    w.UpdateSelectedRange();
    editor.setTagText(TStringList(w.Model().SelectedLines()).Text());
    if (editor.exec() != QDialog::Accepted)
        return;
    TStringList edited;
    edited.setText(editor.tagText());
    try {
        w.Model().ReplaceSelectedLines(std::move(edited));
    } catch (...) {
        w.DocumentChanged();
        throw;
    }
}

void LineCountCommand(Tfrmmain &w)
{
    w.ShowLogText(QString::number(w.Document()->Count()) + QStringLiteral(" lines."));
}
