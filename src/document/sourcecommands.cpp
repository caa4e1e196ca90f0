// The text source (clipboard or editor buffer), the Source menu, and the document files.
#include "document/filedialogs.h"
#include "document/frmedit.h"
#include "document/frmmain.h"
#include "support/texthelpers.h"
#include "view/stringselectlist.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

namespace {

void setClipboardText(const QString &aText)
{
    QApplication::clipboard()->setText(aText);
}

} // namespace

bool Tfrmmain::SourceIsEditor() const
{
    return fObtainFromEditor->isChecked();
}

QString Tfrmmain::GetSourceText() const
{
    return SourceIsEditor() ? fEditorSource.Text() : QApplication::clipboard()->text();
}

void Tfrmmain::SetSourceText(const QString &aText)
{
    if (SourceIsEditor())
        fEditorSource.setText(aText);
    else
        setClipboardText(aText);
}

void Tfrmmain::ObtainFromClipboardCommand()
{
    FindMenuItem(QStringLiteral("Source|Obtain from Clipboard"))->setChecked(true);
}

void Tfrmmain::ObtainFromEditorCommand()
{
    fObtainFromEditor->setChecked(true);
}

void Tfrmmain::OpenEditorCommand()
{
    Tfrmedit editor(this);
    editor.setTagText(fEditorSource.Text());
    if (editor.exec() == QDialog::Accepted)
        fEditorSource.setText(editor.tagText());
}

void Tfrmmain::LoadFileIntoClipboardCommand()
{
    const QString name = ChooseFile(fOpenDialog);
    if (name.isEmpty())
        return;
    TStringList lines;
    ReadTextFileLines(name, lines);
    setClipboardText(lines.Text());
}

void Tfrmmain::LoadFileIntoEditorCommand()
{
    const QString name = ChooseFile(fOpenDialog);
    if (!name.isEmpty())
        ReadDocumentFile(name, fEditorSource);
}

void Tfrmmain::WriteEditorTextToClipboardCommand()
{
    setClipboardText(fEditorSource.Text());
}

void Tfrmmain::WriteEditorTextToFileCommand()
{
    const QString name = ChooseFile(fSaveDialog);
    if (!name.isEmpty())
        WriteDocumentFile(name, fEditorSource);
}

void Tfrmmain::PasteClipboardTextToEditorCommand()
{
    fEditorSource.setText(QApplication::clipboard()->text());
}

void Tfrmmain::PasteClipboardTextToFileCommand()
{
    const QString name = ChooseFile(fSaveDialog);
    if (!name.isEmpty())
        WriteTextFile(name, QApplication::clipboard()->text());
}

void Tfrmmain::NewCommand()
{
    // The document keeps its encoding: Save writes the new text as the old file was written.
    flst->clear();
    ClearUndoHistory();
    ClearModified();
    PushUndo();
}

void Tfrmmain::OpenCommand()
{
    const QString name = ChooseFile(fOpenDialog);
    if (!name.isEmpty()) {
        // The whole file is read before anything changes, so a file that cannot be read leaves
        // the document, its name and the history as they were.
        TStringList lines;
        ReadDocumentFile(name, lines);
        ClearModified();
        ffilename = name;
        *flst = std::move(lines);
    } else {
        // Cancelled: an empty document, with the previous text one Undo away.
        ClearModified();
        flst->clear();
    }
    RefreshView();
    PushUndo();
}

void Tfrmmain::SaveCommand()
{
    if (ffilename.isEmpty()) {
        SaveAsCommand();
        return;
    }
    WriteDocumentFile(ffilename, *flst);
    TruncateRedo();
    ClearModified();
}

void Tfrmmain::SaveAsCommand()
{
    const QString name = ChooseFile(fSaveDialog);
    if (name.isEmpty())
        return;
    ffilename = name;
    WriteDocumentFile(ffilename, *flst);
    TruncateRedo();
    ClearModified();
}
