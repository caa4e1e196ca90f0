// TDocument: the one document of the program, apart from any window. It owns the lines, the
// user's marks and the range they give, the undo history (one entry per snapshot, with the steps
// that made it), the saved point, the file name and encoding, and the last action. Its public
// operations are whole transactions (New, Load, the Paste/Insert/Edit splices, Apply, Undo,
// Redo, Revert, Save); each one tells its observers what changed through the signals.
#pragma once

#include "document/preview.h"
#include "document/recipe.h"
#include "document/recipestep.h"
#include "document/stepedit.h"
#include "engine/operations.h"
#include "engine/ttsengine.h"
#include "filter/filters.h"
#include "support/integerlist.h"
#include "support/stringlist.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// What Apply takes besides the operation, its arguments and its range.
struct TApplyOptions {
    // The text source, for an operation that reads it.
    QString sourceText;
    // Recorded as the last action; none: the operation's name.
    std::optional<QString> action;
    // Apply and Read work on the lines of the range that pass it (RunOnPassingLines), and the
    // step records it; none, or one without conditions: on every line of the range. A recipe
    // does not take it: each of its steps keeps its own.
    const TSelectionFilter *filter = nullptr;
};

// How the text of an undo snapshot came about.
enum class TUndoOrigin {
    Step,     // a catalogue operation, recorded as a step
    Fresh,    // a new text (New, Open): the steps start again from it
    External, // text brought in from outside into the old one (Paste, Insert, Edit)
    Replay,   // the steps before it run again with one of them changed (EditStep)
};

// One entry of the undo history: the whole text at that point and how it came about.
struct TUndoEntry {
    TStringList lines;
    TUndoOrigin origin = TUndoOrigin::External;
    // For TUndoOrigin::Step, the steps that made this text (one operation, or a recipe's
    // steps); for TUndoOrigin::Replay, the whole chain of steps that made it, from the text
    // the chain it changed came from; for any origin, then the steps that only read it. The
    // oldest entry, once those before it were dropped for the undo budget, holds the steps of
    // its chain from where that chain started, as Steps() gave them there.
    QList<TRecipeStep> steps;
    // SnapshotBytes(lines), taken with the snapshot: its lines do not change after.
    qint64 bytes = 0;
};

// How many bytes the snapshot aLines holds, as the undo budget counts them: its line table and
// the stored text of its lines. Text that snapshots share is counted in each of them, so the
// budget errs on the side of dropping a step early rather than late.
qint64 SnapshotBytes(const TStringList &aLines);

// The undo budget a document starts with: a quarter of the machine's physical memory, or 1 GiB
// where that cannot be read.
qint64 DefaultUndoBudget();

class TDocument : public QObject
{
    Q_OBJECT

public:
    // An empty document with an empty history, as at start-up: the first change cannot be
    // undone, since there is no snapshot before it.
    explicit TDocument(QObject *aParent = nullptr);
    ~TDocument() override;

    const TStringList &Lines() const { return flst; }
    qint32 Count() const { return flst.Count(); }
    TFileEncoding Encoding() const { return flst.Encoding(); }
    TLineEnd LineEnd() const { return flst.LineEnd(); }
    QString FileName() const { return ffilename; }
    // True exactly when the undo position is not the saved point: the text differs from what
    // was last opened or saved (or the document was never saved and has been changed).
    bool Modified() const { return fundopointer != fsavedpoint; }
    QString LastAction() const { return flastaction; }
    void setLastAction(const QString &aAction) { flastaction = aAction; }
    // The engine Apply runs; its log sink is the owner's to set.
    TTTSEngine &Engine() { return fengine; }

    // ---- marks: line indices; any index is kept, also one beyond the document ----
    const TIntegerList &Marks() const { return fmarks; }
    bool IsMarked(qint32 aIndex) const { return fmarks.Contains(aIndex); }
    void SetMarked(qint32 aIndex, bool aMarked);
    // Marks the first and the last line only, after dropping every mark: the range of the next
    // command is the whole document.
    void MarkAll();
    // Marks every line from aFrom to aTo (aFrom may be the larger) with one marksChanged;
    // aTo becomes the newest mark.
    void MarkRange(qint32 aFrom, qint32 aTo);
    // Removes every mark from aFirst to aLast.
    void UnmarkRange(qint32 aFirst, qint32 aLast);
    // Every mark that names a line goes.
    void UnmarkAll() { UnmarkRange(0, Count() - 1); }
    // Drops the marks beyond the last line.
    void PurgeMarks();
    // The smallest and largest mark, or -1 when there is none.
    qint32 FirstMark() const { return ffirstmark; }
    qint32 LastMark() const { return flastmark; }
    // The mark set most recently (the marks keep the order they were set in), or -1.
    qint32 NewestMark() const { return fmarks.Count() ? fmarks.GetItems(fmarks.Count() - 1) : -1; }

    // ---- the range: the first and last mark that name a line; none, the whole document ----
    TRange SelectedRange() const;
    qint32 SelectedCount() const;
    // The range of the marks, or none when no mark names a line (the whole document).
    std::optional<TRange> MarkedRange() const;
    // The lines of the range (none for an empty document).
    QStringList SelectedLines() const;

    // ---- new text ----
    // An empty document with no file, its lines ending in LF; the encoding stays. The history
    // starts again with this one snapshot, which is the saved point.
    void New();
    // Reads the file and makes its text the document's, pushed on top of the history (the text
    // before it stays one Undo away); it is the saved point. A file that cannot be read throws
    // and changes nothing.
    void Load(const QString &aFileName);
    // The same for text read already: aLines (with its encoding and line end) under aFileName.
    void Load(TStringList aLines, const QString &aFileName);

    // An empty text under the same name as one undoable step that starts the steps again; the
    // saved point stays where it was (the file still holds the old text).
    void Clear();

    // ---- text brought in from outside: one undo step each ----
    // The range followed by aLines (Paste), aLines followed by the range (Insert), or aLines in
    // place of the range (Edit).
    void PasteAfter(const QStringList &aLines);
    void InsertBefore(const QStringList &aLines);
    void ReplaceRange(QStringList aLines);

    // ---- catalogue operations ----
    // Runs a catalogue operation on aRange (none: the whole document) as one transaction:
    // snapshot, run, undo step, last action, recorded step, then the signals. When the
    // operation throws (a bad argument, its own failure, a cancel), the document is as it was
    // before and the error goes on to the caller.
    TApplyResult Apply(const QString &aOperation, const QStringList &aArguments,
                       std::optional<TRange> aRange = std::nullopt,
                       const TApplyOptions &aOptions = {});
    // Runs a recipe on the whole document as one transaction: every step is checked first,
    // then run in order with one engine; the text goes into one undo step that records all of
    // them. aOptions.sourceText is the text source of the steps that keep none of their own.
    // On any failure (a bad step, a step's own error, a cancel) the document is as it was.
    TApplyResult ApplyRecipe(const TRecipe &aRecipe, const TApplyOptions &aOptions = {});
    // Runs an operation that only reads the lines (it writes the text source): no undo step
    // and no change; it is recorded as a step of the current text.
    TApplyResult Read(const QString &aOperation, const QStringList &aArguments,
                      std::optional<TRange> aRange = std::nullopt,
                      const TApplyOptions &aOptions = {});

    // ---- changing a step taken earlier ----
    // What changing step aIndex of Steps() needs, as a value apart from the document: the text
    // before the undo entry that holds the step (the text the chain starts from, for a step
    // that only read it) and the steps from that entry's first to the last of Steps(). Throws
    // for an index that names no step, and for a step whose text before it is not kept (the
    // history started with a step, with no snapshot before it).
    TStepEdit PrepareStepEdit(qint32 aIndex) const;
    // Puts aNewStep in place of step aIndex of Steps() and runs the steps after it again
    // (ReplayStepEdit), as one transaction: one undo step of TUndoOrigin::Replay that records
    // the whole chain, so that Steps() lists it with the one step changed; Undo gives the text
    // and the steps before. The last action stays. When any step fails or the work is
    // cancelled, nothing changes and the error goes on.
    void EditStep(qint32 aIndex, const TRecipeStep &aNewStep);

    // ---- the history ----
    const QList<TUndoEntry> &UndoHistory() const { return fundohistory; }
    // How many bytes the snapshots other than the current one may hold, by SnapshotBytes. A
    // transaction that adds an undo step past it drops the oldest snapshots until the rest fit
    // (undoStepsDropped), never the current one: a text larger than the budget keeps its own.
    // A lower budget drops at once what it leaves no room for, back to the current snapshot.
    qint64 UndoBudget() const { return fundobudget; }
    void setUndoBudget(qint64 aBytes);
    // What the snapshots other than the current one hold now, by SnapshotBytes: lines that
    // snapshots share are counted once for each.
    qint64 UndoBytes() const;
    qint32 UndoPointer() const { return fundopointer; }
    // The entry the saved point names, or a negative number when no entry holds the saved
    // text (never saved, or its snapshot dropped).
    qint32 SavedPoint() const { return fsavedpoint; }
    // One step back or forward; false (and nothing changes) at either end.
    bool Undo();
    bool Redo();
    // Goes back to the saved text as one undoable step, which becomes the saved point: the
    // saved entry's text when it is still in the history, else the file read again as Load
    // reads it. Throws for a document without a file (never saved, or made by New).
    void Revert();
    bool CanRevert() const;

    // ---- saving ----
    // Writes the text to aFileName in aEncoding, with the document's line end, replacing the
    // file only once all of it is written. Then the document (and its snapshots back to the
    // last Open or New) has that name and encoding, the
    // redo part is dropped, and this point is the saved one. A failed write throws and changes
    // nothing.
    void Save(const QString &aFileName, TFileEncoding aEncoding);
    // The same with another line end, which the document keeps from then on.
    void Save(const QString &aFileName, TFileEncoding aEncoding, TLineEnd aLineEnd);

    // The steps that lead from the last new or brought-in text to the current undo position
    // (through the chains that EditStep changed: a Replay entry holds its whole chain).
    QList<TRecipeStep> Steps() const;
    // True when text brought in from outside (Paste, Insert, Edit) cut off steps before it.
    bool EarlierStepsLeftOut() const;

signals:
    // The lines changed (any transaction that changed them, Undo, Redo, Revert, New, Load).
    void linesChanged();
    // A mark came or went.
    void marksChanged();
    // The history or the position in it moved.
    void undoStateChanged();
    // Modified() changed.
    void modifiedChanged(bool aModified);
    // The file name or the encoding changed without a change of the lines (Save).
    void fileChanged();
    // The aCount oldest snapshots were dropped to keep the history within the undo budget
    // (after undoStateChanged): Undo no longer reaches their text.
    void undoStepsDropped(int aCount);

private:
    friend class TDocumentTestAccess;

    // Runs the operation on aRange, on the lines that pass aOptions.filter; aWriteBack false
    // leaves the lines alone (an operation that only reads them).
    TApplyResult Run(const TOperation &aOperation, std::vector<TOperationValue> aValues,
                     TRange aRange, const TApplyOptions &aOptions, bool aWriteBack = true);
    TRange Resolve(std::optional<TRange> aRange) const;
    // The step that running aOperation on aRange with aOptions records.
    static TRecipeStep MakeStep(const TOperation &aOperation, const QStringList &aArguments,
                                std::optional<TRange> aRange, TRange aResolved,
                                const TApplyOptions &aOptions);
    // Runs aBody, which changes the lines and returns the steps it took, as one transaction:
    // the undo step (of aOrigin) and the last action after it, all put back when it throws.
    void Transact(const std::function<QList<TRecipeStep>()> &aBody, const QString &aAction,
                  TUndoOrigin aOrigin = TUndoOrigin::Step);
    // Puts aLines in place of the range in one splice and pushes an undo step of aOrigin.
    void Splice(QStringList aLines, TUndoOrigin aOrigin);
    // Appends a snapshot of the lines after dropping the redo part.
    void PushUndo(TUndoOrigin aOrigin);
    // Drops the snapshots after the undo pointer; a saved point among them is lost.
    void TruncateRedo();
    // Drops the oldest snapshots, up to the undo pointer, while the others hold more than the
    // budget; the undo pointer and the saved point follow (a saved snapshot dropped: no saved
    // point), and the oldest kept entry takes on the steps of its chain before it.
    void KeepWithinBudget();
    // Moves the undo pointer to aIndex and takes that snapshot's text.
    void MoveTo(qint32 aIndex);
    // The index of the snapshot that starts the chain of steps at aEntry (none: the undo
    // pointer): the last one before it, or itself, that is not of TUndoOrigin::Step; -1 when
    // there is none.
    qint32 ChainStart(std::optional<qint32> aEntry = std::nullopt) const;
    // The new or brought-in text (Fresh, External) that the chain at aEntry runs from, past
    // the Replay entries, which run their chains from where the chain they changed began; -1
    // when the history starts with a step.
    qint32 ChainOrigin(qint32 aEntry) const;
    // Steps() and EarlierStepsLeftOut() with the undo pointer at aEntry.
    QList<TRecipeStep> ChainSteps(qint32 aEntry) const;
    bool StepsLeftOutAt(qint32 aEntry) const;
    void UpdateMarkBounds();
    // Emits what changed since aWasModified / aPointer / aSize were read.
    void Notify(bool aLines, bool aWasModified, qint32 aPointer, qsizetype aSize);

    TStringList flst;
    TTTSEngine fengine;
    TIntegerList fmarks;
    qint32 ffirstmark = -1;
    qint32 flastmark = -1;
    QList<TUndoEntry> fundohistory;
    qint32 fundopointer = -1;
    // The entry whose text is the file's; -1 before any save or load (the empty start-up
    // document counts as saved until its first change), kNoSavedPoint once it is dropped.
    qint32 fsavedpoint = -1;
    qint64 fundobudget = DefaultUndoBudget();
    // Whether the chain that runs from the oldest entry left steps out (text brought in after
    // them) when the entries before it were dropped for the budget.
    bool ffirstleftout = false;
    QString ffilename;
    QString flastaction;
};
