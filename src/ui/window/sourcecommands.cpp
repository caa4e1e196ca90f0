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

#include <optional>

namespace {

void setClipboardText(const QString &aText)
{
    QApplication::clipboard()->setText(aText);
}

// The encoding to write aList in: its own, or the one the user chose when some of its
// characters do not fit. None when the user cancelled.
std::optional<TFileEncoding> saveEncoding(QWidget *aParent, const QStringList &aList,
                                          TFileEncoding aEncoding)
{
    if (!ChooseSaveEncoding(aParent, CanEncode(aList, aEncoding), aEncoding))
        return std::nullopt;
    return aEncoding;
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
    w.EditorBuffer() = TStringList(SplitFileLines(editor.tagText()));
    w.EditorBuffer().setEncoding(editor.tagEncoding());
    w.EditorBuffer().setLineEnd(editor.tagLineEnd());
}

void LoadFileIntoClipboardCommand(Tfrmmain &w)
{
    const QString name = ChooseFile(w.OpenDialog());
    if (name.isEmpty())
        return;
    QStringList lines;
    ReadTextFileLines(name, lines);
    setClipboardText(TStringList(lines).Text());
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
    if (name.isEmpty())
        return;
    TStringList &buffer = w.EditorBuffer();
    if (const std::optional<TFileEncoding> encoding = saveEncoding(&w, buffer, buffer.Encoding())) {
        WriteDocumentFile(name, buffer, *encoding, buffer.LineEnd());
        // The buffer remembers the encoding, so that the next save does not ask again.
        buffer.setEncoding(*encoding);
    }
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
    if (MayDiscardChanges())
        fdocument->New();
}

void Tfrmmain::OpenDocument()
{
    if (!MayDiscardChanges())
        return;
    const QString name = ChooseFile(fOpenDialog);
    if (!name.isEmpty()) {
        LoadFile(name);
        return;
    }
    // Cancelled: an empty document under the same name, with the previous text one Undo away.
    // The file still holds that text: the empty one counts as a change.
    fdocument->Clear();
}

bool Tfrmmain::OpenFile(const QString &aFileName)
{
    if (!MayDiscardChanges())
        return false;
    LoadFile(aFileName);
    return true;
}

void Tfrmmain::LoadFile(const QString &aFileName)
{
    // A file that cannot be read leaves the document, its name and the history as they were.
    fdocument->Load(aFileName);
    AddRecentFile(aFileName);
}

bool Tfrmmain::SaveDocument()
{
    if (fdocument->FileName().isEmpty())
        return SaveDocumentAs();
    const std::optional<TFileEncoding> encoding =
        saveEncoding(this, fdocument->Lines(), fdocument->Encoding());
    if (!encoding)
        return false;
    fdocument->Save(fdocument->FileName(), *encoding);
    AddRecentFile(fdocument->FileName());
    return true;
}

bool Tfrmmain::SaveDocumentAs()
{
    // The dialog offers the encoding and the line ends, set to the document's.
    OfferSaveFormat(fSaveDialog, TSaveFormat{fdocument->Encoding(), fdocument->LineEnd()});
    const QString name = ChooseFile(fSaveDialog);
    const TSaveFormat format = ChosenSaveFormat(fSaveDialog);
    OfferSaveFormat(fSaveDialog, std::nullopt);
    if (name.isEmpty())
        return false;
    const std::optional<TFileEncoding> encoding =
        saveEncoding(this, fdocument->Lines(), format.encoding);
    if (!encoding)
        return false;
    fdocument->Save(name, *encoding, format.lineEnd);
    AddRecentFile(name);
    return true;
}

void NewCommand(Tfrmmain &w)
{
    w.NewDocument();
}

void OpenCommand(Tfrmmain &w)
{
    w.OpenDocument();
}

void SaveCommand(Tfrmmain &w)
{
    w.SaveDocument();
}

void SaveAsCommand(Tfrmmain &w)
{
    w.SaveDocumentAs();
}

void ExitCommand(Tfrmmain &w)
{
    w.close();
}

void ObtainFromClipboardCommand(Tfrmmain &w)
{
    w.setSourceIsEditor(false);
    w.StoreSettings();
}

void ObtainFromEditorCommand(Tfrmmain &w)
{
    w.setSourceIsEditor(true);
    w.StoreSettings();
}
