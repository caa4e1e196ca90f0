// The text source (clipboard or editor buffer), the Source menu, and the document files.
#include "ui/window/filedialogs.h"
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"
#include "ui/window/frmsaveencoding.h"
#include "support/texthelpers.h"
#include "ui/view/stringselectlist.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

namespace {

void setClipboardText(const QString &aText)
{
    QApplication::clipboard()->setText(aText);
}

// Writes the list as a document file in its encoding, or in the one the user chose when some
// of its characters do not fit; the list then remembers that encoding, so that the next save
// does not ask again. False when the user cancelled: nothing was written, and aFileName did
// not go to *aTakeName (Save As takes the name before it writes).
bool saveDocumentFile(QWidget *aParent, const QString &aFileName, TStringList &aList,
                      QString *aTakeName = nullptr)
{
    TFileEncoding encoding = aList.Encoding();
    if (!ChooseSaveEncoding(aParent, CanEncode(aList, encoding), encoding))
        return false;
    if (aTakeName)
        *aTakeName = aFileName;
    WriteDocumentFile(aFileName, aList, encoding);
    aList.setEncoding(encoding);
    return true;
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
    editor.setTagEncoding(fEditorSource.Encoding());
    if (editor.exec() != QDialog::Accepted)
        return;
    // The window's text may come from a file loaded in it: its NULs are kept, as in any file.
    fEditorSource = SplitFileLines(editor.tagText());
    fEditorSource.setEncoding(editor.tagEncoding());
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
        saveDocumentFile(this, name, fEditorSource);
}

void Tfrmmain::PasteClipboardTextToEditorCommand()
{
    fEditorSource.setText(QApplication::clipboard()->text());
}

void Tfrmmain::PasteClipboardTextToFileCommand()
{
    const QString name = ChooseFile(fSaveDialog);
    if (name.isEmpty())
        return;
    const QString text = QApplication::clipboard()->text();
    TFileEncoding encoding = TFileEncoding::Ansi;
    if (ChooseSaveEncoding(this, CanEncode(text, encoding), encoding))
        WriteTextFile(name, text, encoding);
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
    if (!saveDocumentFile(this, ffilename, *flst))
        return;
    TruncateRedo();
    ClearModified();
}

void Tfrmmain::SaveAsCommand()
{
    const QString name = ChooseFile(fSaveDialog);
    if (name.isEmpty())
        return;
    if (!saveDocumentFile(this, name, *flst, &ffilename))
        return;
    TruncateRedo();
    ClearModified();
}
