// The text source (clipboard or editor buffer), the Source menu, and the document files.
#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/texthelpers.h"
#include "ui/dialogs/errorreport.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commands.h"
#include "ui/window/filedialogs.h"
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"
#include "ui/window/frmsaveencoding.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

void setClipboardText(const QString &aText)
{
    QApplication::clipboard()->setText(aText);
}

// Writes the list as a document file in its encoding, or in the one the user chose when some
// of its characters do not fit; the list then remembers that encoding, so that the next save
// does not ask again. False when the user cancelled: nothing was written, and aFileName did
// not become aTakeName's file name (Save As takes the name before it writes).
bool saveDocumentFile(QWidget *aParent, const QString &aFileName, TStringList &aList,
                      TDocument *aTakeName = nullptr)
{
    TFileEncoding encoding = aList.Encoding();
    if (!ChooseSaveEncoding(aParent, CanEncode(aList, encoding), encoding))
        return false;
    if (aTakeName)
        aTakeName->setFileName(aFileName);
    WriteDocumentFile(aFileName, aList, encoding, aList.LineEnd());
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

void Tfrmmain::setSourceIsEditor(bool aEditor)
{
    if (aEditor)
        fObtainFromEditor->setChecked(true);
    else
        FindMenuItem(QStringLiteral("Source|Obtain from Clipboard"))->setChecked(true);
}

void OpenEditorCommand(Tfrmmain &w)
{
    Tfrmedit editor(&w);
    editor.setTagText(w.EditorSource().Text());
    editor.setTagEncoding(w.EditorSource().Encoding());
    editor.setTagLineEnd(w.EditorSource().LineEnd());
    if (editor.exec() != QDialog::Accepted)
        return;
    // The window's text may come from a file loaded in it: its NULs are kept, as in any file.
    w.EditorBuffer() = SplitFileLines(editor.tagText());
    w.EditorBuffer().setEncoding(editor.tagEncoding());
    w.EditorBuffer().setLineEnd(editor.tagLineEnd());
}

void LoadFileIntoClipboardCommand(Tfrmmain &w)
{
    const QString name = ChooseFile(w.OpenDialog());
    if (name.isEmpty())
        return;
    TStringList lines;
    ReadTextFileLines(name, lines);
    setClipboardText(lines.Text());
}

void LoadFileIntoEditorCommand(Tfrmmain &w)
{
    const QString name = ChooseFile(w.OpenDialog());
    if (!name.isEmpty())
        ReadDocumentFile(name, w.EditorBuffer());
}

void WriteEditorTextToClipboardCommand(Tfrmmain &w)
{
    setClipboardText(w.EditorSource().Text());
}

void WriteEditorTextToFileCommand(Tfrmmain &w)
{
    const QString name = ChooseFile(w.SaveDialog());
    if (!name.isEmpty())
        saveDocumentFile(&w, name, w.EditorBuffer());
}

void PasteClipboardTextToEditorCommand(Tfrmmain &w)
{
    w.EditorBuffer().setText(QApplication::clipboard()->text());
}

void PasteClipboardTextToFileCommand(Tfrmmain &w)
{
    const QString name = ChooseFile(w.SaveDialog());
    if (name.isEmpty())
        return;
    const QString text = QApplication::clipboard()->text();
    TFileEncoding encoding = TFileEncoding::Ansi;
    if (ChooseSaveEncoding(&w, CanEncode(text, encoding), encoding))
        WriteTextFile(name, text, encoding);
}

bool Tfrmmain::MayDiscardChanges()
{
    if (!fdocument->Modified())
        return true;
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Strandloom"),
                         QStringLiteral("Save changes to %1?").arg(DocumentTitle()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("SaveChangesQuestion"));
    question.setDefaultButton(QMessageBox::Save);
    question.setEscapeButton(QMessageBox::Cancel);
    switch (question.exec()) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        try {
            return SaveDocument();
        } catch (...) {
            ReportCurrentError(this);
            return false;
        }
    default:
        return false;
    }
}

QString Tfrmmain::DocumentTitle() const
{
    const QString name = fdocument->FileName();
    return name.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(name).fileName();
}

void Tfrmmain::NewDocument()
{
    if (!MayDiscardChanges())
        return;
    // A new document has no file: Save asks for a name. It keeps the encoding, and its lines
    // end in LF, as text the program makes does.
    flst->clear();
    flst->setLineEnd(TLineEnd::Lf);
    fdocument->setFileName(QString());
    ClearUndoHistory();
    ClearModified();
    fdocument->PushUndo(TUndoOrigin::Fresh);
    RefreshView();
}

void Tfrmmain::OpenDocument()
{
    if (!MayDiscardChanges())
        return;
    const QString name = ChooseFile(fOpenDialog);
    if (!name.isEmpty()) {
        // The whole file is read before anything changes, so a file that cannot be read leaves
        // the document, its name and the history as they were.
        TStringList lines;
        ReadDocumentFile(name, lines);
        ClearModified();
        fdocument->setFileName(name);
        fdocument->SetText(std::move(lines)); // refreshes the view
    } else {
        // Cancelled: an empty document, with the previous text one Undo away.
        ClearModified();
        flst->clear();
        RefreshView();
    }
    fdocument->PushUndo(TUndoOrigin::Fresh);
}

bool Tfrmmain::SaveDocument()
{
    if (fdocument->FileName().isEmpty())
        return SaveDocumentAs();
    if (!saveDocumentFile(this, fdocument->FileName(), *flst))
        return false;
    TruncateRedo();
    ClearModified();
    return true;
}

bool Tfrmmain::SaveDocumentAs()
{
    const QString name = ChooseFile(fSaveDialog);
    if (name.isEmpty())
        return false;
    if (!saveDocumentFile(this, name, *flst, fdocument))
        return false;
    TruncateRedo();
    ClearModified();
    return true;
}
