// TDocument: the document apart from any window. It holds the lines, the range that the marks
// give, the undo history, the modified flag, the file name and encoding, the last action and
// the steps that led to the current text, and changes the lines through one transaction, Apply,
// that runs a row of the operation catalogue.
#pragma once

#include "document/recipe.h"
#include "document/recipestep.h"
#include "engine/operations.h"
#include "engine/ttsengine.h"
#include "support/stringlist.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class TIntegerList;

// What Apply takes besides the operation, its arguments and its range.
struct TApplyOptions {
    // The text source, for an operation that reads it.
    QString sourceText;
    // Recorded as the last action; none: the operation's name.
    std::optional<QString> action;
};

// What an operation sent to the text source or the clipboard.
struct TApplyResult {
    QString sourceOut;
    bool sourceOutWritten = false;
};

// How the text of an undo snapshot came about.
enum class TUndoOrigin {
    Step,     // a catalogue operation, recorded as a step
    Fresh,    // a new text (New, Open): the steps start again from it
    External, // text brought in from outside into the old one (Paste, Insert, Edit)
};

class TDocument : public QObject
{
    Q_OBJECT

public:
    // A document with lines of its own.
    explicit TDocument(QObject *aParent = nullptr);
    // A document whose lines live in aLines (a view's list), which must outlive it.
    explicit TDocument(TStringList &aLines, QObject *aParent = nullptr);
    ~TDocument() override;

    TStringList &Lines() { return *flst; }
    const TStringList &Lines() const { return *flst; }
    TFileEncoding Encoding() const { return flst->Encoding(); }
    void setEncoding(TFileEncoding aEncoding) { flst->setEncoding(aEncoding); }
    QString FileName() const { return ffilename; }
    void setFileName(const QString &aName) { ffilename = aName; }
    bool Modified() const { return fmodified; }
    void setModified(bool aModified) { fmodified = aModified; }
    QString LastAction() const { return flastaction; }
    void setLastAction(const QString &aAction) { flastaction = aAction; }
    // The engine Apply runs; its log sink is the owner's to set.
    TTTSEngine &Engine() { return fengine; }

    // The marks: the first and last marked line that name a line of the document give the
    // range; with none, the range is the whole document.
    void UpdateSelectedRange(const TIntegerList &aMarks);
    TRange SelectedRange() const { return fselectedrange; }
    qint32 SelectedCount() const { return fselectedcount; }
    qint32 FirstSelected() const { return ffirstselected; }
    qint32 LastSelected() const { return flastselected; }
    // The range of the marks, or none when nothing was marked (the whole document).
    std::optional<TRange> MarkedRange() const;

    // Runs a catalogue operation on aRange (none: the whole document) as one transaction:
    // snapshot, run, undo step, last action, recorded step, then changed(). When the operation
    // throws (a bad argument, its own failure, a cancel), the document is as it was before and
    // the error goes on to the caller.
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

    // The undo history: whole-document snapshots and the pointer to the current one.
    const QList<TStringList> &UndoHistory() const { return fundohistory; }
    qint32 UndoPointer() const { return fundopointer; }
    // Appends a snapshot of the lines after dropping the redo part.
    void PushUndo(TUndoOrigin aOrigin = TUndoOrigin::External);
    void TruncateRedo();
    void ClearUndoHistory();
    // One step back or forward; false (and nothing changes) at either end.
    bool Undo();
    bool Redo();
    // Replaces the whole text by aLines, encoding included, as Open does before it pushes
    // its snapshot.
    void SetText(TStringList aLines);
    // The lines of the marked range (none for an empty document).
    QStringList SelectedLines() const;
    // Puts aLines in place of the marked range in one splice and pushes an undo step of
    // aOrigin; the document counts as modified.
    void ReplaceSelectedLines(QStringList aLines, TUndoOrigin aOrigin = TUndoOrigin::External);

    // The steps that lead from the last new or brought-in text to the current undo position.
    QList<TRecipeStep> Steps() const;
    // True when text brought in from outside (Paste, Insert, Edit) cut off steps before it.
    bool EarlierStepsLeftOut() const;

signals:
    // The lines changed (Apply, Undo, Redo, SetText).
    void changed();

private:
    TApplyResult Run(const TOperation &aOperation, std::vector<TOperationValue> aValues,
                     TRange aRange, const TApplyOptions &aOptions);
    const TOperation &Find(const QString &aOperation, const QStringList &aArguments,
                           std::vector<TOperationValue> &aValues) const;
    TRange Resolve(std::optional<TRange> aRange) const;
    // The step that running aOperation on aRange records.
    static TRecipeStep MakeStep(const TOperation &aOperation, const QStringList &aArguments,
                                std::optional<TRange> aRange, TRange aResolved,
                                const QString &aSourceText);
    // Runs aBody, which changes the lines and returns the steps it took, as one transaction:
    // the undo step, the modified flag and the last action after it, all put back when it
    // throws.
    void Transact(const std::function<QList<TRecipeStep>()> &aBody, const QString &aAction);
    // The index of the snapshot that starts the chain of steps at the undo pointer.
    qint32 ChainStart() const;

    struct TUndoRecord {
        TUndoOrigin origin = TUndoOrigin::External;
        // For TUndoOrigin::Step, the steps that made this text (one operation, or a recipe's
        // steps); for any origin, then the steps that only read it.
        QList<TRecipeStep> steps;
    };

    TStringList fOwnLines;
    TStringList *flst;
    TTTSEngine fengine;
    qint32 fselectedcount = 0;
    qint32 ffirstselected = 0;
    qint32 flastselected = 0;
    bool fmarked = false;
    TRange fselectedrange;
    QList<TStringList> fundohistory;
    QList<TUndoRecord> fundorecords; // one per snapshot
    qint32 fundopointer = -1;
    bool fmodified = false;
    QString ffilename;
    QString flastaction;
};
