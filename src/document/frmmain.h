// Tfrmmain: the main window. It owns the document (the line view's lines), the engine and the
// undo history, runs every command on the marked range, and keeps the view, the scroll bars
// and the status bar in step with the document.
#pragma once

#include "engine/ttsengine.h"
#include "support/stringlist.h"

#include <QList>
#include <QMainWindow>

#include <functional>

class QLabel;
class QPushButton;
class QScrollBar;
class QWheelEvent;
class TAnchorLayout;
class THRuler;
class TStringSelectList;

class Tfrmmain;
// A command of the main window, as the last-action record stores it.
using TCommandProc = void (Tfrmmain::*)();

class Tfrmmain : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfrmmain(QWidget *aParent = nullptr);
    ~Tfrmmain() override;

    // Runs a command under the general error handler: an error ends the command and its text
    // is shown in a message box.
    void RunCommand(TCommandProc aCommand);
    void RunCommand(const std::function<void()> &aCommand);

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
    void UnmarkAll();
    // The engine part of the protocol: range, Strings, the operation, then PushUndo. Whatever
    // happens, aCleanup (when given) and then DocumentChanged run afterwards.
    void RunEngineOperation(const std::function<void(TTTSEngine &, TRange)> &aOperation,
                            const std::function<void()> &aCleanup = {});

    // Commands.
    void SortCommand();
    void ReverseCommand();
    void SwapCommand();
    void CompactCommand();
    void DeleteCommand();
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
    TCommandProc LastAction() const { return flastaction; }
    QPushButton *Button(const QString &aCaption) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void BuildButtons();
    void BuildMenus();
    void RecordLastAction(TCommandProc aCommand) { flastaction = aCommand; }
    void WheelTurned(QWheelEvent *aEvent);
    void VScrollChanged(int aValue);
    void HScrollChanged(int aValue);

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
    TCommandProc flastaction = nullptr;
    qint32 fcumulativewheeldelta = 0;
    THRuler *fHRuler = nullptr;

    QWidget *fClient = nullptr;
    TAnchorLayout *fAnchors = nullptr;
    QScrollBar *fVScroll = nullptr;
    QScrollBar *fHScroll = nullptr;
    QList<QLabel *> fPanels;
    QList<QPushButton *> fButtons;
};
