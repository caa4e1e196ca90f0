// Tfrmmain: the main window. It owns the document (which the line view shows and marks in), the
// editor buffer and the text source, runs every command on the marked range through the
// document, and keeps the scroll bars and the status bar in step with what the document says
// changed.
#pragma once

#include "document/document.h"
#include "filter/filters.h"
#include "support/stringlist.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressDialog;
class QPushButton;
class QScrollBar;
class QWheelEvent;
class ICommandDialog;
class TCommandPreview;
class TAnchorLayout;
class THRuler;
class TStringSelectList;
struct TCommandRow;
struct TRecipeStep;
struct TMenuPlace;

class Tfrmmain : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfrmmain(QWidget *aParent = nullptr);
    ~Tfrmmain() override;

    // Runs a command from its button or menu item: it records itself when its row says so,
    // and any error ends it with its text shown in a message box.
    void Execute(const TCommandRow &aCommand);
    // Runs a command under the general error handler, without recording it. A command
    // cancelled in its progress dialog leaves the last action and the modified flag as they
    // were before it.
    void RunCommand(const TCommandRow *aCommand);
    void RunCommand(const std::function<void()> &aCommand);
    // Runs long work with a progress dialog: shown once the work has run for the progress delay,
    // its Cancel stops the work at its next checkpoint (TCancelledError), and the window keeps
    // repainting meanwhile.
    void WithProgress(const std::function<void()> &aBody);
    // How long work runs before its progress dialog shows, and how often the dialog and the
    // window are updated while it runs (milliseconds; tests set both to 0).
    void setProgressDelay(int aMilliseconds) { fProgressDelay = aMilliseconds; }
    void setProgressInterval(int aMilliseconds) { fProgressInterval = aMilliseconds; }

    void SetStatusText(int aPanel, const QString &aText);
    // The scroll bars and the status bar after a change of the lines; the view repaints itself.
    void RefreshView();
    void ShowScrollStatus();
    // The title (the document's name, "*" while modified) and the status bar's account of the
    // document: its line count, the marked range, the encoding and the line ends.
    void ShowDocumentState();
    QLabel *DocumentStatus() const { return fDocumentStatus; }
    void ShowLogText(const QString &aText);
    // The protocol around the document's Apply: the range from the marks, the active filter,
    // the text source for an operation that reads it, the work under WithProgress, and the
    // refresh also when it fails. aSource, when given, stands for the text source. What the
    // operation sent to the text source is returned.
    TApplyResult ApplyOperation(const QString &aOperation, const QStringList &aArguments,
                                const std::optional<QString> &aSource = std::nullopt);
    // The same protocol for an operation that only reads the lines: no undo step.
    TApplyResult ReadOperation(const QString &aOperation, const QStringList &aArguments,
                               const std::optional<QString> &aSource = std::nullopt);
    // Runs a command that asks for its arguments in a dialog: the dialog opens fresh, or filled
    // from aStep's arguments; on OK its row runs through the document and is recorded as a
    // step. What the row sends out goes to the text source (or, for a dialog that says so, to
    // the clipboard).
    void RunDialogCommand(const TCommandRow &aCommand, const TRecipeStep *aStep = nullptr);
    // What a preview starts from: the lines, the marked range, the active filter and the
    // text source, as they are now.
    TPreviewBase PreviewBase() const;
    // Puts a live preview into aDialog, fed by aMaker; none while Options › Preview is off.
    using TPreviewMaker = std::function<std::function<TPreviewResult()>()>;
    std::unique_ptr<TCommandPreview> ShowPreview(ICommandDialog &aDialog,
                                                 const TPreviewMaker &aMaker);
    // The command's dialog as it opens fresh, or filled from aStep.
    std::unique_ptr<ICommandDialog> MakeDialog(const TCommandRow &aCommand,
                                               const TRecipeStep *aStep = nullptr);
    // The same protocol for a recipe: its steps run on the whole document as one undo step,
    // the ones without a text of their own reading the text source; what a step sent to the
    // text source goes there.
    TApplyResult ApplyRecipe(const TRecipe &aRecipe);
    // The steps that lead to the current undo position, one line each ("Sort, lines 3–9"),
    // as Actions › Action History lists them.
    QStringList ActionHistory() const;
    // Opens step aIndex of the document's Steps() in the dialog of its command, filled from the
    // step; on OK the step as the dialog gives it (with the step's range, filter and text
    // source) takes its place and the steps after it run again, as one undo step
    // (TDocument::EditStep). Throws for a step that no dialog opens, or that cannot change.
    void EditStep(qint32 aIndex);
    // Action History › Edit Step...: the list of the steps to choose one to change; it closes
    // once a step was changed.
    void EditStepDialog();
    // Records the named command as the last action.
    void RecordLastAction(const QString &aCommand);

    // The text source: the clipboard or the editor buffer, as the Source menu says.
    QString GetSourceText() const;
    void SetSourceText(const QString &aText);
    bool SourceIsEditor() const;
    // Options › Preview: the command dialogs show what their command would do.
    bool PreviewShown() const;
    void setPreviewShown(bool aShown);
    QString GetSelectedText();
    void MarkAll();
    void UnmarkAll();

    // Commands that need the window's own parts.
    void Undo();
    void Redo();
    // Back to the saved text (see TDocument::Revert).
    void Revert();
    void RepeatLastAction();
    void NewDocument();
    void OpenDocument();
    // Opens aFileName as Open does with a chosen file, after the question about unsaved
    // changes: false when the user cancelled it. A file that cannot be read throws, and the
    // document stays as it was.
    bool OpenFile(const QString &aFileName);
    // True when the document was written; false when the user cancelled (the file dialog or
    // the encoding question). A failed write throws, and leaves the file as it was.
    bool SaveDocument();
    bool SaveDocumentAs();
    // Before the document's text is replaced or the window closes: asks "Save changes to
    // NAME?" (Save, Discard, Cancel) when the document is modified. True when the caller may
    // go on: nothing to lose, the user discarded the changes, or they were saved. Cancel, or a
    // save that failed (its message shown) or was cancelled, gives false.
    bool MayDiscardChanges();
    // The name the user knows the document by: its file's name, or "Untitled".
    QString DocumentTitle() const;
    void setSourceIsEditor(bool aEditor);

    // ---- remembered between runs (windowsettings.cpp) ----
    // Whether the window keeps its settings in the user's settings file; off until the program
    // turns it on, so that a window made by a test leaves the user's file alone.
    void setRemembersSettings(bool aRemembers) { fRemembersSettings = aRemembers; }
    // Reads geometry, appearance, text source, file dialog folders and recent files; what is
    // missing or cannot be read keeps its default.
    void RestoreSettings();
    void StoreSettings() const;
    // The default face, size and colours, window size and place, the clipboard as the text
    // source, the preview and the undo memory limit; the recent files stay.
    void RestoreDefaults();
    // Options › Undo Memory Limit...: the document's undo budget, in whole megabytes.
    qint32 UndoBudgetMB() const;
    void setUndoBudgetMB(qint32 aMegabytes);
    void setViewFontSize(int aPoints);
    // The files opened or saved last, the latest first (ten at most).
    const QStringList &RecentFiles() const { return fRecentFiles; }
    void AddRecentFile(const QString &aFileName);
    // Opens a recent file; one that is no longer there leaves the list, with a message.
    void OpenRecent(const QString &aFileName);
    // Puts the recent files into aMenu, one item each.
    void ListRecentFiles(QMenu *aMenu);
    // The window's first size and place.
    void PlaceAtDefault();
    void setFilterActive(bool aActive);
    // The filter that Filter › Edit Filter... edits; Active applies it to the commands.
    const TSelectionFilter &Filter() const { return fFilter; }
    void setFilter(const TSelectionFilter &aFilter);
    // The filter the commands take: the window's while Active is checked and it has a
    // condition, else none.
    const TSelectionFilter *ActiveFilter() const;
    // The filter's panel of the status bar: "Filter active (N of M lines pass)" while Active
    // is checked, else empty.
    void ShowFilterStatus();
    QLabel *FilterStatus() const { return fFilterPanel; }
    TStringList &EditorBuffer() { return fEditorSource; }

    // The document and what shows it.
    TDocument &Document() const { return *fdocument; }
    TStringSelectList *ListBox() const { return fListBox; }
    THRuler *HRuler() const { return fHRuler; }
    QScrollBar *VScroll() const { return fVScroll; }
    QScrollBar *HScroll() const { return fHScroll; }
    QLabel *StatusPanel(int aIndex) const { return fPanels.value(aIndex); }
    bool Modified() const { return fdocument->Modified(); }
    const QList<TUndoEntry> &UndoHistory() const { return fdocument->UndoHistory(); }
    qint32 UndoPointer() const { return fdocument->UndoPointer(); }
    const TCommandRow *LastAction() const;
    const TStringList &EditorSource() const { return fEditorSource; }
    QString FileName() const { return fdocument->FileName(); }
    bool FilterActive() const { return fFilterActive; }
    QFileDialog *OpenDialog() const { return fOpenDialog; }
    QFileDialog *SaveDialog() const { return fSaveDialog; }
    QFileDialog *RecipeOpenDialog() const { return fRecipeOpenDialog; }
    QFileDialog *RecipeSaveDialog() const { return fRecipeSaveDialog; }
    QPushButton *Button(const QString &aCaption) const;
    // The menu item at a path of captions from the menu bar down, "&Edit|Undo" or
    // "Action|Actions|Line Order|Sort"; nullptr when there is none.
    QAction *FindMenuItem(const QString &aPath) const;
    QMenu *ActionsTemplate() const { return fActionsTemplate; }

    // Appends copies of the source menu's items (and of their submenus) to the target; a copy
    // runs the same command as its original.
    static void CopyMenuItems(const QMenu *aSource, QMenu *aTarget);

signals:
    // The progress dialog of running work, each time it is updated.
    void progressUpdated(QProgressDialog *aDialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A dropped local file is opened as OpenFile opens it (the first of several); anything
    // else is refused.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildLayout();
    // Reads aFileName into the document (Open, Open Recent, a dropped file, the command line).
    void LoadFile(const QString &aFileName);
    void BuildButtons();
    void BuildMenus();
    QAction *AddMenuItem(QMenu *aMenu, const TCommandRow &aRow, const TMenuPlace &aPlace);
    // The menu at a group's path, made when it is not there yet.
    QMenu *MenuAt(const QString &aPath);
    // What the row runs: its procedure or its catalogue operation.
    void Run(const TCommandRow &aCommand);
    // Puts the steps of ActionHistory at the end of an Action History menu, after its commands.
    void ListSteps(QMenu *aMenu);
    // The command protocol around one transaction of the document.
    TApplyResult Transaction(bool aReadsSource, const std::optional<QString> &aSource,
                             const std::function<TApplyResult(const TApplyOptions &)> &aApply);
    void WheelTurned(QWheelEvent *aEvent);
    // Shows the document from line aRow on; the scroll bars follow.
    void ScrollTo(qint64 aRow);
    void VScrollChanged(int aValue);
    void HScrollChanged(int aValue);

    TDocument *fdocument = nullptr;
    TStringSelectList *fListBox = nullptr;
    TStringList fEditorSource;
    bool fFilterActive = false;
    TSelectionFilter fFilter;
    QLabel *fFilterPanel = nullptr;
    // How many lines pass the filter, counted once after each change of the lines or the
    // filter (a wheel turn refreshes the view too).
    std::optional<qint32> fFilterPassing;
    qint32 fcumulativewheeldelta = 0;
    THRuler *fHRuler = nullptr;
    int fProgressDelay = 500;
    int fProgressInterval = 100;

    QWidget *fClient = nullptr;
    TAnchorLayout *fAnchors = nullptr;
    QScrollBar *fVScroll = nullptr;
    QScrollBar *fHScroll = nullptr;
    QList<QLabel *> fPanels;
    QLabel *fDocumentStatus = nullptr;
    QStringList fRecentFiles;
    bool fRemembersSettings = false;
    QList<QPushButton *> fButtons;
    QFileDialog *fOpenDialog = nullptr;
    QFileDialog *fSaveDialog = nullptr;
    QFileDialog *fRecipeOpenDialog = nullptr;
    QFileDialog *fRecipeSaveDialog = nullptr;
    QAction *fObtainFromEditor = nullptr;
    QAction *fPreviewItem = nullptr;
    QMenu *fActionsTemplate = nullptr;
    QMenu *fToolsTemplate = nullptr;
};
