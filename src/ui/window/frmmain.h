// Tfrmmain: the main window. It owns the document (the line view's lines), the engine, the
// undo history, the editor buffer and the text source, runs every command on the marked range,
// and keeps the view, the scroll bars and the status bar in step with the document.
#pragma once

#include "engine/ttsengine.h"
#include "support/stringlist.h"

#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressDialog;
class QPushButton;
class QScrollBar;
class QWheelEvent;
class TAnchorLayout;
class THRuler;
class TStringSelectList;
struct TCommandRow;

class Tfrmmain;
// A command of the main window.
using TCommandProc = void (Tfrmmain::*)();

class Tfrmmain : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfrmmain(QWidget *aParent = nullptr);
    ~Tfrmmain() override;

    // Runs a command from its button or menu item: it records itself when its row says so,
    // and any error ends it with its text shown in a message box.
    void Execute(const TCommandRow &aCommand);
    // Runs a command under the general error handler. A command cancelled in its progress
    // dialog leaves the last action and the modified flag as they were before it.
    void RunCommand(TCommandProc aCommand);
    void RunCommand(const std::function<void()> &aCommand);
    // Runs long work with a progress dialog: shown once the work has run for the progress delay,
    // its Cancel stops the work at its next checkpoint (TCancelledError), and the window keeps
    // repainting meanwhile.
    void WithProgress(const std::function<void()> &aBody);
    // How long work runs before its progress dialog shows, and how often the dialog and the
    // window are updated while it runs (milliseconds; tests set both to 0).
    void setProgressDelay(int aMilliseconds) { fProgressDelay = aMilliseconds; }
    void setProgressInterval(int aMilliseconds) { fProgressInterval = aMilliseconds; }

    // Steps of the common command protocol.
    void UpdateSelectedRange();
    void GatherSelectedLines();
    void PutBackSelectedLines();
    void DocumentChanged();
    void ClearModified();
    void SetStatusText(int aPanel, const QString &aText);
    void RefreshView();
    void ShowScrollStatus();
    void ShowLogText(const QString &aText);
    void PushUndo();
    void TruncateRedo();
    void ClearUndoHistory();
    void RestoreSnapshot();
    // Runs aBody; DocumentChanged runs afterwards whatever happens (the command's finally part).
    void WithDocumentChanged(const std::function<void()> &aBody);
    // Range, Strings, the operation, then PushUndo: the protocol's steps inside its finally
    // part, for commands that set that part up themselves.
    void RunEngineStep(const std::function<void(TTTSEngine &, TRange)> &aOperation);
    // The engine part of the protocol: range, Strings, the operation, then PushUndo. Whatever
    // happens, aCleanup (when given) and then DocumentChanged run afterwards.
    void RunEngineOperation(const std::function<void(TTTSEngine &, TRange)> &aOperation,
                            const std::function<void()> &aCleanup = {});

    // The text source: the clipboard or the editor buffer, as the Source menu says.
    QString GetSourceText() const;
    void SetSourceText(const QString &aText);
    bool SourceIsEditor() const;
    QString GetSelectedText();
    void MarkAll();
    void UnmarkAll();

    // Commands.
    void UndoCommand();
    void RedoCommand();
    void RepeatLastActionCommand();
    void RevertCommand();
    void NewCommand();
    void OpenCommand();
    void SaveCommand();
    void SaveAsCommand();
    void ExitCommand();
    void ObtainFromClipboardCommand();
    void ObtainFromEditorCommand();
    void OpenEditorCommand();
    void LoadFileIntoClipboardCommand();
    void LoadFileIntoEditorCommand();
    void WriteEditorTextToClipboardCommand();
    void WriteEditorTextToFileCommand();
    void PasteClipboardTextToEditorCommand();
    void PasteClipboardTextToFileCommand();
    void LineCountCommand();
    void CopyCommand();
    void CutCommand();
    void PasteCommand();
    void InsertCommand();
    void DeleteCommand();
    void EditCommand();
    void UnmarkAllCommand();
    void MarkAllCommand();
    void WhiteSpaceCommand();
    void PrefixCommand();
    void SuffixCommand();
    void TrimCommand();
    void LeftTrimCommand();
    void RightTrimCommand();
    void LeftShaveCommand();
    void RightShaveCommand();
    void FixedLeftShaveCommand();
    void FixedRightShaveCommand();
    void DeleteToFOLCommand();
    void DeleteToEOLCommand();
    void SingleSpaceCommand();
    void DoubleSpaceCommand();
    void HalfSpaceCommand();
    void NoSpaceCommand();
    void DoubleTabCommand();
    void HalfTabCommand();
    void FixedTabCommand();
    void IndentCommand();
    void UndentCommand();
    void UpperCaseCommand();
    void LowerCaseCommand();
    void ToggleCaseCommand();
    void MixedCaseCommand();
    void ParseCommand();
    void UnparseCommand();
    void Unparse2Command();
    void RotateCommand();
    void UnparseAdvancedCommand();
    void MergeCommand();
    void PiggyBackCommand();
    void PiggyFrontCommand();
    void TokenCommand();
    void SubStringCommand();
    void NoDupesCommand();
    void KeepUniqueCommand();
    void KeepMultiplesCommand();
    void KeepAllMultiplesCommand();
    void ReplaceCommand();
    void ExpandTemplateCommand();
    void DeleteLinesCommand();
    void FixSymbolsCommand();
    void JustifyCommand();
    void AlignCommand();
    void AlignAllCommand();
    void NumberCommand();
    void RulerCommand();
    void DuplicateCommand();
    void InflateCommand();
    void InflatePatternCommand();
    void MakeCharsCommand();
    void AddBreaksCommand();
    void FilterActiveCommand();
    void EditFilterCommand();
    void HexViewCommand();
    void SortCommand();
    void ReverseCommand();
    void SwapCommand();
    void CompactCommand();
    void AboutCommand();
    void AppearanceCommand();

    // State, read by the commands' tests.
    TStringList *Document() const { return flst; }
    TStringSelectList *ListBox() const { return fListBox; }
    THRuler *HRuler() const { return fHRuler; }
    QScrollBar *VScroll() const { return fVScroll; }
    QScrollBar *HScroll() const { return fHScroll; }
    QLabel *StatusPanel(int aIndex) const { return fPanels.value(aIndex); }
    bool Modified() const { return fmodified; }
    TRange SelectedRange() const { return fselectedrange; }
    qint32 SelectedCount() const { return fselectedcount; }
    const QList<TStringList> &UndoHistory() const { return fundohistory; }
    qint32 UndoPointer() const { return fundopointer; }
    const TCommandRow *LastAction() const { return flastaction; }
    const TStringList &EditorSource() const { return fEditorSource; }
    QString FileName() const { return ffilename; }
    bool FilterActive() const { return fFilterActive; }
    QFileDialog *OpenDialog() const { return fOpenDialog; }
    QFileDialog *SaveDialog() const { return fSaveDialog; }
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

private:
    void BuildLayout();
    void BuildButtons();
    void BuildMenus();
    QAction *AddMenuItem(QMenu *aMenu, const QString &aPath, const QString &aCaption);
    // Records a command that records itself only after a valid answer.
    void RecordLastAction(TCommandProc aCommand);
    void WheelTurned(QWheelEvent *aEvent);
    void VScrollChanged(int aValue);
    void HScrollChanged(int aValue);
    // Fixed Left/Right Shave: asks for a number of characters and shaves that many.
    void FixedShave(bool aLeft);
    // Replaces the range by the lines of lst plus the source's lines, after or before them.
    void PasteSourceLines(bool aBefore);

    bool fmodified = false;
    TStringList *flst = nullptr;
    qint32 fselectedcount = 0;
    qint32 ffirstselected = 0;
    qint32 flastselected = 0;
    TRange fselectedrange;
    TStringList lst;
    TTTSEngine *fengine = nullptr;
    TStringSelectList *fListBox = nullptr;
    QList<TStringList> fundohistory;
    qint32 fundopointer = -1;
    const TCommandRow *flastaction = nullptr;
    TStringList fEditorSource;
    QString ffilename;
    bool fFilterActive = false;
    qint32 fcumulativewheeldelta = 0;
    THRuler *fHRuler = nullptr;
    int fProgressDelay = 500;
    int fProgressInterval = 100;

    QWidget *fClient = nullptr;
    TAnchorLayout *fAnchors = nullptr;
    QScrollBar *fVScroll = nullptr;
    QScrollBar *fHScroll = nullptr;
    QList<QLabel *> fPanels;
    QList<QPushButton *> fButtons;
    QFileDialog *fOpenDialog = nullptr;
    QFileDialog *fSaveDialog = nullptr;
    QAction *fObtainFromEditor = nullptr;
    QMenu *fActionsTemplate = nullptr;
    QMenu *fToolsTemplate = nullptr;
};
