// The document: its marks, its undo history with the steps behind each snapshot, and Apply.
#include "document/document.h"
#include "document/recipereplay.h"

#include "support/error.h"
#include "support/integerlist.h"

#include <algorithm>

TDocument::TDocument(QObject *aParent) : QObject(aParent), flst(&fOwnLines) {}

TDocument::TDocument(TStringList &aLines, QObject *aParent) : QObject(aParent), flst(&aLines) {}

TDocument::~TDocument() = default;

void TDocument::UpdateSelectedRange(const TIntegerList &aMarks)
{
    // The first and last marks that name a line of the document; marks beyond it are not seen.
    const qint32 count = flst->Count();
    ffirstselected = -1;
    flastselected = -1;
    for (qint32 i = 0; i < aMarks.Count(); ++i) {
        const qint32 mark = aMarks.GetItems(i);
        if (mark < 0 || mark >= count)
            continue;
        if (ffirstselected < 0 || mark < ffirstselected)
            ffirstselected = mark;
        if (mark > flastselected)
            flastselected = mark;
    }
    fmarked = ffirstselected >= 0;
    if (!fmarked) {
        ffirstselected = 0;
        flastselected = count > 0 ? count - 1 : 0;
        fselectedcount = count;
    } else {
        fselectedcount = flastselected - ffirstselected + 1;
    }
    fselectedrange = TRange{ffirstselected, flastselected};
}

std::optional<TRange> TDocument::MarkedRange() const
{
    if (!fmarked)
        return std::nullopt;
    return fselectedrange;
}

TRange TDocument::Resolve(std::optional<TRange> aRange) const
{
    if (aRange)
        return *aRange;
    return TRange{0, std::max(flst->Count() - 1, 0)};
}

const TOperation &TDocument::Find(const QString &aOperation, const QStringList &aArguments,
                                  std::vector<TOperationValue> &aValues) const
{
    const TOperation *operation = FindOperation(aOperation);
    if (!operation)
        throw StrandloomError(QStringLiteral("There is no operation named '%1'.").arg(aOperation));
    QString error;
    if (!ParseOperationArgs(*operation, aArguments, aValues, error))
        throw StrandloomError(error);
    return *operation;
}

TApplyResult TDocument::Run(const TOperation &aOperation, std::vector<TOperationValue> aValues,
                            TRange aRange, const TApplyOptions &aOptions)
{
    TOperationContext context;
    if (aOperation.sourceUse & osReadsSource) {
        context.sourceText = aOptions.sourceText;
        context.sourceLines = SplitSourceLines(aOptions.sourceText);
    }
    fengine.setStrings(flst);
    const TLogProc clipboard = fengine.ClipboardProc();
    // A row that writes the text source points the engine's clipboard at its context; the
    // context dies with this call, so the sink the owner set comes back whatever happens.
    struct TRestore {
        TTTSEngine &engine;
        const TLogProc &proc;
        ~TRestore() { engine.setClipboardProc(proc); }
    } restore{fengine, clipboard};
    aOperation.run(fengine, aRange, TOperationArgs(std::move(aValues)), context);
    return {context.sourceOut, context.sourceOutWritten};
}

TRecipeStep TDocument::MakeStep(const TOperation &aOperation, const QStringList &aArguments,
                               std::optional<TRange> aRange, TRange aResolved,
                               const QString &aSourceText)
{
    TRecipeStep step;
    step.operation = aOperation.name;
    step.arguments = aArguments;
    step.wholeDocument = !aRange.has_value();
    step.first = aResolved.First;
    step.last = aResolved.Last;
    step.hasSource = (aOperation.sourceUse & osReadsSource) != 0;
    if (step.hasSource)
        step.sourceText = aSourceText;
    return step;
}

void TDocument::Transact(const std::function<QList<TRecipeStep>()> &aBody, const QString &aAction)
{
    // Everything the transaction touches, to put back when any part of it throws. The copies
    // share their data with the originals, so keeping them costs a few pointers.
    const TStringList lines = *flst;
    const QList<TStringList> history = fundohistory;
    const QList<TUndoRecord> records = fundorecords;
    const qint32 pointer = fundopointer;
    const bool modified = fmodified;
    const QString lastAction = flastaction;
    try {
        TUndoRecord record;
        record.origin = TUndoOrigin::Step;
        record.steps = aBody();
        TruncateRedo();
        fundohistory.append(*flst);
        fundorecords.append(std::move(record));
        fundopointer = qint32(fundohistory.size()) - 1;
        fmodified = true;
        flastaction = aAction;
    } catch (...) {
        *flst = lines;
        fundohistory = history;
        fundorecords = records;
        fundopointer = pointer;
        fmodified = modified;
        flastaction = lastAction;
        throw;
    }
    emit changed();
}

TApplyResult TDocument::Apply(const QString &aOperation, const QStringList &aArguments,
                              std::optional<TRange> aRange, const TApplyOptions &aOptions)
{
    std::vector<TOperationValue> values;
    const TOperation &operation = Find(aOperation, aArguments, values);
    const TRange range = Resolve(aRange);
    TApplyResult result;
    Transact(
        [&] {
            result = Run(operation, std::move(values), range, aOptions);
            return QList<TRecipeStep>{
                MakeStep(operation, aArguments, aRange, range, aOptions.sourceText)};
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
            RunRecipe(aRecipe, *flst, context);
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
    const TOperation &operation = Find(aOperation, aArguments, values);
    const TStringList lines = *flst;
    const TRange range = Resolve(aRange);
    TApplyResult result;
    try {
        result = Run(operation, std::move(values), range, aOptions);
    } catch (...) {
        *flst = lines;
        throw;
    }
    // The text did not change: the step joins the steps of the current snapshot.
    if (fundopointer >= 0)
        fundorecords[fundopointer].steps.append(
            MakeStep(operation, aArguments, aRange, range, aOptions.sourceText));
    return result;
}

void TDocument::PushUndo(TUndoOrigin aOrigin)
{
    TruncateRedo();
    // Lines are shared with the document, so a snapshot costs a pointer per line at most.
    fundohistory.append(*flst);
    TUndoRecord record;
    record.origin = aOrigin;
    fundorecords.append(record);
    fundopointer = qint32(fundohistory.size()) - 1;
}

void TDocument::TruncateRedo()
{
    while (fundohistory.size() > fundopointer + 1) {
        fundohistory.removeLast();
        fundorecords.removeLast();
    }
}

void TDocument::ClearUndoHistory()
{
    fundohistory.clear();
    fundorecords.clear();
    fundopointer = -1;
}

bool TDocument::Undo()
{
    if (fundopointer <= 0)
        return false;
    --fundopointer;
    // The snapshot stays in the history; the document shares its lines until one changes.
    *flst = fundohistory.at(fundopointer);
    emit changed();
    return true;
}

bool TDocument::Redo()
{
    if (fundopointer >= fundohistory.size() - 1)
        return false;
    ++fundopointer;
    *flst = fundohistory.at(fundopointer);
    emit changed();
    return true;
}

void TDocument::SetText(TStringList aLines)
{
    *flst = std::move(aLines);
    emit changed();
}

QStringList TDocument::SelectedLines() const
{
    if (fselectedcount <= 0)
        return {};
    return flst->mid(ffirstselected, fselectedcount);
}

void TDocument::ReplaceSelectedLines(QStringList aLines, TUndoOrigin aOrigin)
{
    QStringList &document = *flst;
    if (fselectedcount > 0)
        document.remove(ffirstselected, fselectedcount);
    // One move of the tail, however many lines go in.
    document.insert(ffirstselected, aLines.size(), QString());
    std::move(aLines.begin(), aLines.end(), document.begin() + ffirstselected);
    PushUndo(aOrigin);
    fmodified = true;
    emit changed();
}

qint32 TDocument::ChainStart() const
{
    qint32 i = fundopointer;
    while (i >= 0 && fundorecords.at(i).origin == TUndoOrigin::Step)
        --i;
    return i;
}

QList<TRecipeStep> TDocument::Steps() const
{
    // The chain starts with the steps that only read the text it starts from.
    QList<TRecipeStep> steps;
    for (qint32 i = std::max(ChainStart(), 0); i <= fundopointer; ++i)
        steps.append(fundorecords.at(i).steps);
    return steps;
}

bool TDocument::EarlierStepsLeftOut() const
{
    const qint32 start = ChainStart();
    return start > 0 && fundorecords.at(start).origin == TUndoOrigin::External;
}
