// The document: its lines and marks, its undo history with the steps behind each snapshot and
// the saved point, and the transactions that change them.
#include "document/document.h"
#include "document/filteredrun.h"
#include "document/recipereplay.h"

#include "filter/filtertext.h"
#include "support/documentfile.h"
#include "support/error.h"

#include <algorithm>
#include <limits>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The saved point once the snapshot it named was dropped: no undo position matches it again.
constexpr qint32 kNoSavedPoint = -2;

} // namespace

qint64 SnapshotBytes(const TStringList &aLines)
{
    return qint64(sizeof(TStringList)) + qint64(aLines.Count()) * qint64(sizeof(TStoredLine)) +
           aLines.TextBytes();
}

qint64 DefaultUndoBudget()
{
    static const qint64 budget = [] {
        qint64 memory = 0;
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            memory = qint64(pages) * pageSize;
#endif
        return memory > 0 ? memory / 4 : qint64(1) << 30;
    }();
    return budget;
}

TDocument::TDocument(QObject *aParent) : QObject(aParent) {}

TDocument::~TDocument() = default;

// ---- marks ----

void TDocument::SetMarked(qint32 aIndex, bool aMarked)
{
    const qint32 at = fmarks.IndexOf(aIndex);
    if (aMarked == (at >= 0))
        return;
    if (aMarked)
        fmarks.Add(aIndex);
    else
        fmarks.RemoveAt(at);
    UpdateMarkBounds();
    emit marksChanged();
}

void TDocument::MarkAll()
{
    fmarks.Clear();
    if (!flst.isEmpty()) {
        fmarks.Add(0);
        if (flst.Count() > 1)
            fmarks.Add(flst.Count() - 1);
    }
    UpdateMarkBounds();
    emit marksChanged();
}

void TDocument::MarkRange(qint32 aFrom, qint32 aTo)
{
    const qint32 low = std::min(aFrom, aTo);
    // One pass over the marks finds those in the range, so that each line is added once.
    std::vector<bool> marked(size_t(qint64(std::max(aFrom, aTo)) - low + 1));
    qint32 toAt = -1;
    for (qint32 i = 0; i < fmarks.Count(); ++i) {
        const qint32 mark = fmarks.GetItems(i);
        if (mark >= low && size_t(qint64(mark) - low) < marked.size())
            marked[size_t(mark - low)] = true;
        if (mark == aTo)
            toAt = i;
    }
    const qint32 count = fmarks.Count();
    const qint32 step = aFrom <= aTo ? 1 : -1;
    for (qint32 line = aFrom;; line += step) {
        if (!marked[size_t(line - low)])
            fmarks.Add(line);
        if (line == aTo)
            break;
    }
    // A line marked before stays where it was, but aTo moves to the end.
    const bool moved = toAt >= 0 && toAt != fmarks.Count() - 1;
    if (moved) {
        fmarks.RemoveAt(toAt);
        fmarks.Add(aTo);
    }
    if (!moved && fmarks.Count() == count)
        return;
    UpdateMarkBounds();
    emit marksChanged();
}

void TDocument::UnmarkRange(qint32 aFirst, qint32 aLast)
{
    bool removed = false;
    for (qint32 i = fmarks.Count() - 1; i >= 0; --i) {
        const qint32 mark = fmarks.GetItems(i);
        if (mark >= aFirst && mark <= aLast) {
            fmarks.RemoveAt(i);
            removed = true;
        }
    }
    if (!removed)
        return;
    UpdateMarkBounds();
    emit marksChanged();
}

void TDocument::PurgeMarks()
{
    UnmarkRange(flst.Count(), std::numeric_limits<qint32>::max());
}

void TDocument::UpdateMarkBounds()
{
    ffirstmark = -1;
    flastmark = -1;
    for (qint32 i = 0; i < fmarks.Count(); ++i) {
        const qint32 mark = fmarks.GetItems(i);
        if (i == 0 || mark < ffirstmark)
            ffirstmark = mark;
        if (i == 0 || mark > flastmark)
            flastmark = mark;
    }
}

// ---- the range ----

std::optional<TRange> TDocument::MarkedRange() const
{
    // The first and last marks that name a line of the document; marks beyond it are not seen.
    const qint32 count = flst.Count();
    qint32 first = -1;
    qint32 last = -1;
    for (qint32 i = 0; i < fmarks.Count(); ++i) {
        const qint32 mark = fmarks.GetItems(i);
        if (mark < 0 || mark >= count)
            continue;
        if (first < 0 || mark < first)
            first = mark;
        last = std::max(last, mark);
    }
    if (first < 0)
        return std::nullopt;
    return TRange{first, last};
}

TRange TDocument::SelectedRange() const
{
    return Resolve(MarkedRange());
}

qint32 TDocument::SelectedCount() const
{
    const std::optional<TRange> marked = MarkedRange();
    return marked ? marked->Last - marked->First + 1 : flst.Count();
}

QStringList TDocument::SelectedLines() const
{
    const qint32 count = SelectedCount();
    if (count <= 0)
        return {};
    return flst.mid(SelectedRange().First, count).Strings();
}

// ---- catalogue operations ----

TRange TDocument::Resolve(std::optional<TRange> aRange) const
{
    if (aRange)
        return *aRange;
    return TRange{0, std::max(flst.Count() - 1, 0)};
}

TApplyResult TDocument::Run(const TOperation &aOperation, std::vector<TOperationValue> aValues,
                            TRange aRange, const TApplyOptions &aOptions, bool aWriteBack)
{
    return RunOperation(fengine, flst, aOperation, std::move(aValues), aRange, aOptions.filter,
                        aOptions.sourceText, aWriteBack);
}

TRecipeStep TDocument::MakeStep(const TOperation &aOperation, const QStringList &aArguments,
                                std::optional<TRange> aRange, TRange aResolved,
                                const TApplyOptions &aOptions)
{
    TRecipeStep step;
    step.operation = aOperation.name;
    step.arguments = aArguments;
    step.wholeDocument = !aRange.has_value();
    step.first = aResolved.First;
    step.last = aResolved.Last;
    step.hasSource = (aOperation.sourceUse & osReadsSource) != 0;
    if (step.hasSource)
        step.sourceText = aOptions.sourceText;
    if (aOptions.filter && aOptions.filter->Count() > 0)
        step.filter = FormatFilterText(*aOptions.filter);
    return step;
}

void TDocument::Notify(bool aLines, bool aWasModified, qint32 aPointer, qsizetype aSize)
{
    if (aLines)
        emit linesChanged();
    if (aPointer != fundopointer || aSize != fundohistory.size())
        emit undoStateChanged();
    if (aWasModified != Modified())
        emit modifiedChanged(Modified());
}

void TDocument::Transact(const std::function<QList<TRecipeStep>()> &aBody, const QString &aAction,
                         TUndoOrigin aOrigin)
{
    // Everything the transaction touches, to put back when any part of it throws. The copies
    // share their data with the originals, so keeping them costs a few pointers.
    const TStringList lines = flst;
    const QList<TUndoEntry> history = fundohistory;
    const qint32 pointer = fundopointer;
    const qint32 saved = fsavedpoint;
    const bool modified = Modified();
    const QString lastAction = flastaction;
    try {
        QList<TRecipeStep> steps = aBody();
        PushUndo(aOrigin);
        fundohistory.last().steps = std::move(steps);
        flastaction = aAction;
    } catch (...) {
        flst = lines;
        fundohistory = history;
        fundopointer = pointer;
        fsavedpoint = saved;
        flastaction = lastAction;
        throw;
    }
    Notify(true, modified, pointer, history.size());
    KeepWithinBudget();
}

TApplyResult TDocument::Apply(const QString &aOperation, const QStringList &aArguments,
                              std::optional<TRange> aRange, const TApplyOptions &aOptions)
{
    std::vector<TOperationValue> values;
    const TOperation &operation = CheckedOperation(aOperation, aArguments, values);
    const TRange range = Resolve(aRange);
    TApplyResult result;
    Transact(
        [&] {
            result = Run(operation, std::move(values), range, aOptions);
            return QList<TRecipeStep>{MakeStep(operation, aArguments, aRange, range, aOptions)};
        },
        aOptions.action.value_or(operation.name));
    return result;
}

TApplyResult TDocument::ApplyRecipe(const TRecipe &aRecipe, const TApplyOptions &aOptions)
{
    TApplyResult result;
    Transact(
        [&] {
            TOperationContext context;
            context.sourceText = aOptions.sourceText;
            context.sourceLines = SplitSourceLines(aOptions.sourceText);
            RunRecipe(aRecipe, flst, context);
            result = {context.sourceOut, context.sourceOutWritten};
            // A step that read the source given here keeps it, so that the recorded steps
            // replay alone.
            QList<TRecipeStep> steps(aRecipe.steps.begin(), aRecipe.steps.end());
            for (TRecipeStep &step : steps) {
                if (ReadsGivenSource(step)) {
                    step.hasSource = true;
                    step.sourceText = aOptions.sourceText;
                }
            }
            return steps;
        },
        aOptions.action.value_or(QStringLiteral("recipe")));
    return result;
}

TApplyResult TDocument::Read(const QString &aOperation, const QStringList &aArguments,
                             std::optional<TRange> aRange, const TApplyOptions &aOptions)
{
    std::vector<TOperationValue> values;
    const TOperation &operation = CheckedOperation(aOperation, aArguments, values);
    const TStringList lines = flst;
    const TRange range = Resolve(aRange);
    TApplyResult result;
    try {
        result = Run(operation, std::move(values), range, aOptions, false);
    } catch (...) {
        flst = lines;
        throw;
    }
    // The text did not change: the step joins the steps of the current snapshot.
    if (fundopointer >= 0) {
        fundohistory[fundopointer].steps.append(
            MakeStep(operation, aArguments, aRange, range, aOptions));
        emit undoStateChanged();
    }
    return result;
}

// ---- changing a step taken earlier ----

TStepEdit TDocument::PrepareStepEdit(qint32 aIndex) const
{
    // The entry that holds the step, and how many steps of the chain come before that entry.
    qint32 entry = std::max(ChainStart(), 0);
    qint32 before = 0;
    while (aIndex >= 0 && entry <= fundopointer &&
           aIndex - before >= fundohistory.at(entry).steps.size()) {
        before += qint32(fundohistory.at(entry).steps.size());
        ++entry;
    }
    if (aIndex < 0 || entry > fundopointer)
        throw StrandloomError(QStringLiteral("There is no step %1.").arg(qint64(aIndex) + 1));
    // The text the entry's steps run on: the snapshot before a step's entry; the entry's own
    // text when its steps only read it (new or brought-in text); for a chain that was changed
    // before, the text that chain ran from, since the entry holds all of its steps.
    qint32 base = -1;
    switch (fundohistory.at(entry).origin) {
    case TUndoOrigin::Step:
        base = entry - 1;
        break;
    case TUndoOrigin::Fresh:
    case TUndoOrigin::External:
        base = entry;
        break;
    case TUndoOrigin::Replay:
        base = ChainOrigin(entry);
        break;
    }
    if (base < 0)
        throw StrandloomError(
            QStringLiteral("The text before step %1 is not kept, so the step cannot be changed.")
                .arg(qint64(aIndex) + 1));
    TStepEdit edit;
    edit.base = fundohistory.at(base).lines;
    for (qint32 i = entry; i <= fundopointer; ++i)
        edit.steps.insert(edit.steps.end(), fundohistory.at(i).steps.begin(),
                          fundohistory.at(i).steps.end());
    edit.index = aIndex - before;
    edit.first = before;
    return edit;
}

void TDocument::EditStep(qint32 aIndex, const TRecipeStep &aNewStep)
{
    const TStepEdit edit = PrepareStepEdit(aIndex);
    QList<TRecipeStep> chain = Steps();
    chain[aIndex] = aNewStep;
    Transact(
        [&] {
            TStringList lines = ReplayStepEdit(edit, aNewStep);
            // Still this file's text: it is written as the document is now.
            lines.setEncoding(flst.Encoding());
            lines.setLineEnd(flst.LineEnd());
            flst = std::move(lines);
            return chain;
        },
        flastaction, TUndoOrigin::Replay);
}

// ---- new text and text brought in ----

void TDocument::New()
{
    const bool modified = Modified();
    const qint32 pointer = fundopointer;
    const qsizetype size = fundohistory.size();
    const TFileEncoding encoding = flst.Encoding();
    flst = TStringList();
    flst.setEncoding(encoding);
    ffilename.clear();
    fundohistory.clear();
    fundopointer = -1;
    ffirstleftout = false;
    PushUndo(TUndoOrigin::Fresh);
    fsavedpoint = fundopointer;
    Notify(true, modified, pointer, size);
    emit undoStateChanged(); // a new history, whatever its size
}

void TDocument::Load(const QString &aFileName)
{
    // The whole file is read before anything changes.
    TStringList lines;
    ReadDocumentFile(aFileName, lines);
    Load(std::move(lines), aFileName);
}

void TDocument::Load(TStringList aLines, const QString &aFileName)
{
    const bool modified = Modified();
    const qint32 pointer = fundopointer;
    const qsizetype size = fundohistory.size();
    flst = std::move(aLines);
    ffilename = aFileName;
    PushUndo(TUndoOrigin::Fresh);
    fsavedpoint = fundopointer;
    Notify(true, modified, pointer, size);
    KeepWithinBudget();
}

void TDocument::Clear()
{
    const bool modified = Modified();
    const qint32 pointer = fundopointer;
    const qsizetype size = fundohistory.size();
    const TFileEncoding encoding = flst.Encoding();
    const TLineEnd lineEnd = flst.LineEnd();
    flst = TStringList();
    flst.setEncoding(encoding);
    flst.setLineEnd(lineEnd);
    PushUndo(TUndoOrigin::Fresh);
    Notify(true, modified, pointer, size);
    KeepWithinBudget();
}

void TDocument::PasteAfter(const QStringList &aLines)
{
    Splice(SelectedLines() + aLines, TUndoOrigin::External);
}

void TDocument::InsertBefore(const QStringList &aLines)
{
    Splice(aLines + SelectedLines(), TUndoOrigin::External);
}

void TDocument::ReplaceRange(QStringList aLines)
{
    Splice(std::move(aLines), TUndoOrigin::External);
}

void TDocument::Splice(QStringList aLines, TUndoOrigin aOrigin)
{
    const bool modified = Modified();
    const qint32 pointer = fundopointer;
    const qsizetype size = fundohistory.size();
    const qint32 first = SelectedRange().First;
    const qint32 count = SelectedCount();
    flst.Splice(first, std::max<qint32>(count, 0), aLines);
    PushUndo(aOrigin);
    Notify(true, modified, pointer, size);
    KeepWithinBudget();
}

// ---- the history ----

void TDocument::PushUndo(TUndoOrigin aOrigin)
{
    TruncateRedo();
    // Lines are shared with the document, so a snapshot costs a pointer per line at most.
    TUndoEntry entry;
    entry.lines = flst;
    entry.origin = aOrigin;
    entry.bytes = SnapshotBytes(entry.lines);
    fundohistory.append(std::move(entry));
    fundopointer = qint32(fundohistory.size()) - 1;
}

void TDocument::TruncateRedo()
{
    while (fundohistory.size() > fundopointer + 1)
        fundohistory.removeLast();
    if (fsavedpoint > fundopointer)
        fsavedpoint = kNoSavedPoint;
}

qint64 TDocument::UndoBytes() const
{
    qint64 bytes = 0;
    for (qint32 i = 0; i < fundohistory.size(); ++i) {
        if (i != fundopointer)
            bytes += fundohistory.at(i).bytes;
    }
    return bytes;
}

void TDocument::setUndoBudget(qint64 aBytes)
{
    fundobudget = std::max<qint64>(aBytes, 0);
    KeepWithinBudget();
}

void TDocument::KeepWithinBudget()
{
    qint64 held = UndoBytes();
    qint32 dropped = 0;
    while (held > fundobudget && dropped < fundopointer)
        held -= fundohistory.at(dropped++).bytes;
    if (dropped == 0)
        return;
    // The steps stay as they were: the oldest entry kept records its chain from where it
    // started (PrepareStepEdit refuses to change those steps, whose text before them is gone),
    // and whether that chain left earlier steps out.
    QList<TRecipeStep> chain = ChainSteps(dropped);
    ffirstleftout = StepsLeftOutAt(dropped);
    fundohistory.remove(0, dropped);
    fundohistory.first().steps = std::move(chain);
    fundopointer -= dropped;
    if (fsavedpoint >= dropped)
        fsavedpoint -= dropped;
    else if (fsavedpoint >= 0)
        fsavedpoint = kNoSavedPoint; // Revert reads the file again
    emit undoStateChanged();
    emit undoStepsDropped(dropped);
}

void TDocument::MoveTo(qint32 aIndex)
{
    const bool modified = Modified();
    const qint32 pointer = fundopointer;
    fundopointer = aIndex;
    // The snapshot stays in the history; the document shares its lines until one changes.
    flst = fundohistory.at(aIndex).lines;
    Notify(true, modified, pointer, fundohistory.size());
}

bool TDocument::Undo()
{
    if (fundopointer <= 0)
        return false;
    MoveTo(fundopointer - 1);
    return true;
}

bool TDocument::Redo()
{
    if (fundopointer >= fundohistory.size() - 1)
        return false;
    MoveTo(fundopointer + 1);
    return true;
}

bool TDocument::CanRevert() const
{
    return Modified() && !ffilename.isEmpty();
}

void TDocument::Revert()
{
    if (!Modified())
        return;
    if (ffilename.isEmpty())
        throw StrandloomError(QStringLiteral("There is no saved text to go back to."));
    if (fsavedpoint >= 0) {
        // The saved text comes back as a new text: one Undo returns to the changes.
        TStringList saved = fundohistory.at(fsavedpoint).lines;
        Load(std::move(saved), ffilename);
    } else {
        Load(ffilename);
    }
}

void TDocument::Save(const QString &aFileName, TFileEncoding aEncoding)
{
    Save(aFileName, aEncoding, flst.LineEnd());
}

void TDocument::Save(const QString &aFileName, TFileEncoding aEncoding, TLineEnd aLineEnd)
{
    WriteDocumentFile(aFileName, flst, aEncoding, aLineEnd);
    const bool modified = Modified();
    const qint32 pointer = fundopointer;
    const qsizetype size = fundohistory.size();
    ffilename = aFileName;
    // The document and the snapshot it stands at remember how the file was written, so that
    // the next save does not ask again, also after Undo and Redo back to here.
    flst.setEncoding(aEncoding);
    flst.setLineEnd(aLineEnd);
    TruncateRedo();
    // The snapshots since this text came in (Open, New) are this file's too: Undo keeps how it
    // is written. Those before it belong to the text it replaced.
    for (qint32 i = fundopointer; i >= 0; --i) {
        fundohistory[i].lines.setEncoding(aEncoding);
        fundohistory[i].lines.setLineEnd(aLineEnd);
        if (fundohistory.at(i).origin == TUndoOrigin::Fresh)
            break;
    }
    fsavedpoint = fundopointer;
    Notify(false, modified, pointer, size);
    emit fileChanged();
}

qint32 TDocument::ChainStart(std::optional<qint32> aEntry) const
{
    qint32 i = aEntry.value_or(fundopointer);
    while (i >= 0 && fundohistory.at(i).origin == TUndoOrigin::Step)
        --i;
    return i;
}

qint32 TDocument::ChainOrigin(qint32 aEntry) const
{
    qint32 start = ChainStart(aEntry);
    while (start >= 0 && fundohistory.at(start).origin == TUndoOrigin::Replay)
        start = ChainStart(start - 1);
    return start;
}

QList<TRecipeStep> TDocument::Steps() const
{
    return ChainSteps(fundopointer);
}

QList<TRecipeStep> TDocument::ChainSteps(qint32 aEntry) const
{
    // The chain starts with the steps that only read the text it starts from, or with the whole
    // chain that a Replay entry (or the oldest entry, after a drop) holds.
    QList<TRecipeStep> steps;
    for (qint32 i = std::max(ChainStart(aEntry), 0); i <= aEntry; ++i)
        steps.append(fundohistory.at(i).steps);
    return steps;
}

bool TDocument::EarlierStepsLeftOut() const
{
    return StepsLeftOutAt(fundopointer);
}

bool TDocument::StepsLeftOutAt(qint32 aEntry) const
{
    // A chain changed by EditStep leaves out what the chain it changed left out; one that runs
    // from the oldest entry, what it left out when the entries before were dropped.
    const qint32 origin = ChainOrigin(aEntry);
    if (origin <= 0)
        return ffirstleftout;
    return fundohistory.at(origin).origin == TUndoOrigin::External;
}
