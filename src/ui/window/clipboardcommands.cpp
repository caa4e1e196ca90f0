// The line clipboard (Copy, Cut, Paste, Insert), Edit, marking and Line Count.
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"
#include "ui/view/stringselectlist.h"

#include <QMessageBox>

QString Tfrmmain::GetSelectedText()
{
    UpdateSelectedRange();
    if (fselectedcount <= 0)
        return QString();
    return TStringList(flst->mid(ffirstselected, fselectedcount)).Text();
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

void Tfrmmain::CopyCommand()
{
    SetSourceText(GetSelectedText());
}

void Tfrmmain::CutCommand()
{
    CopyCommand();
    DeleteCommand();
}

void Tfrmmain::PasteSourceLines(bool aBefore)
{
    try {
        WithDocumentChanged([&] {
            GatherSelectedLines();
            const QStringList source = SplitLines(GetSourceText());
            if (aBefore)
                lst = source + lst;
            else
                lst.append(source);
            PutBackSelectedLines();
            PushUndo();
        });
    } catch (...) {
        // Paste and Insert report nothing: the document is as it was before the failing step.
        lst.clear();
    }
}

void Tfrmmain::PasteCommand()
{
    PasteSourceLines(false);
}

void Tfrmmain::InsertCommand()
{
    PasteSourceLines(true);
}

void Tfrmmain::EditCommand()
{
    Tfrmedit editor(this);
    GatherSelectedLines();
    editor.setTagText(lst.Text());
    if (editor.exec() != QDialog::Accepted)
        return;
    WithDocumentChanged([&] {
        lst.setText(editor.tagText());
        PutBackSelectedLines();
        PushUndo();
    });
}

void Tfrmmain::MarkAllCommand()
{
    MarkAll();
}

void Tfrmmain::UnmarkAllCommand()
{
    UnmarkAll();
}

void Tfrmmain::LineCountCommand()
{
    ShowLogText(QString::number(flst->Count()) + QStringLiteral(" lines."));
}
