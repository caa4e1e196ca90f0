// Previews: an operation on a copy of the lines, and the comparison of the copy with the lines.
#include "document/preview.h"

#include "document/filteredrun.h"
#include "support/error.h"
#include "support/progress.h"

#include <algorithm>

namespace {

// Unchanged lines shown before the first change.
constexpr int kContextLines = 3;

QString countOf(qint64 aCount, const char *aOne, const char *aMany)
{
    return QStringLiteral("%1 %2").arg(aCount).arg(QLatin1String(aCount == 1 ? aOne : aMany));
}

// Collects the counts and the rows while the comparison walks the two texts in order.
class TComparison
{
public:
    TComparison(const TStringList &aBefore, const TStringList &aAfter, int aRows)
        : fBefore(aBefore), fAfter(aAfter), fRows(aRows)
    {}

    void same(qint32 aAfterLine)
    {
        if (!fResult.rows.isEmpty())
            row(TPreviewMark::Same, aAfterLine, fAfter.at(aAfterLine));
    }
    void changed(qint32 aAfterLine)
    {
        ++fResult.changes.changed;
        firstChange(aAfterLine);
        row(TPreviewMark::Changed, aAfterLine, fAfter.at(aAfterLine));
    }
    void added(qint32 aAfterLine)
    {
        ++fResult.changes.added;
        firstChange(aAfterLine);
        row(TPreviewMark::Added, aAfterLine, fAfter.at(aAfterLine));
    }
    void removed(qint32 aBeforeLine, qint32 aAfterLine)
    {
        ++fResult.changes.removed;
        firstChange(aAfterLine);
        row(TPreviewMark::Removed, aBeforeLine, fBefore.at(aBeforeLine));
    }
    bool full() const { return fResult.rows.size() >= fRows; }
    // Drops what was collected, for a second walk of the same stretch.
    void restart(const TPreviewResult &aMark) { fResult = aMark; }
    TPreviewResult &result() { return fResult; }

private:
    // The unchanged lines just before the first change open the rows.
    void firstChange(qint32 aAfterLine)
    {
        if (!fResult.rows.isEmpty() || fRows <= 0)
            return;
        for (qint32 i = std::max(aAfterLine - kContextLines, 0); i < aAfterLine; ++i)
            fResult.rows.append({TPreviewMark::Same, i, fAfter.at(i)});
    }
    void row(TPreviewMark aMark, qint32 aLine, const QString &aText)
    {
        if (fResult.rows.size() < fRows)
            fResult.rows.append({aMark, aLine, aText});
    }

    const TStringList &fBefore;
    const TStringList &fAfter;
    const int fRows;
    TPreviewResult fResult;
};

} // namespace

QString DescribeLineChanges(const TLineChanges &aChanges)
{
    return QStringLiteral("%1 changed, %2 removed, %3 added")
        .arg(countOf(aChanges.changed, "line", "lines"))
        .arg(aChanges.removed)
        .arg(aChanges.added);
}

const TOperation &CheckedOperation(const QString &aOperation, const QStringList &aArguments,
                                   std::vector<TOperationValue> &aValues)
{
    const TOperation *operation = FindOperation(aOperation);
    if (!operation)
        throw StrandloomError(QStringLiteral("There is no operation named '%1'.").arg(aOperation));
    QString error;
    if (!ParseOperationArgs(*operation, aArguments, aValues, error))
        throw StrandloomError(error);
    return *operation;
}

TApplyResult RunOperation(TTTSEngine &aEngine, TStringList &aLines, const TOperation &aOperation,
                          std::vector<TOperationValue> aValues, TRange aRange,
                          const TSelectionFilter *aFilter, const QString &aSourceText,
                          bool aWriteBack)
{
    TOperationContext context;
    if (aOperation.sourceUse & osReadsSource) {
        context.sourceText = aSourceText;
        context.sourceLines = SplitSourceLines(aSourceText);
    }
    const TLogProc clipboard = aEngine.ClipboardProc();
    // A row that writes the text source points the engine's clipboard at its context; the
    // context dies with this call, so the sink the owner set comes back whatever happens.
    struct TRestore {
        TTTSEngine &engine;
        const TLogProc &proc;
        ~TRestore() { engine.setClipboardProc(proc); }
    } restore{aEngine, clipboard};
    const TOperationArgs arguments(std::move(aValues));
    RunOnPassingLines(
        aEngine, aLines, aRange, aFilter,
        [&](TRange aPart) { aOperation.run(aEngine, aPart, arguments, context); }, aWriteBack);
    return {context.sourceOut, context.sourceOutWritten};
}

TPreviewResult PreviewOperation(const TPreviewBase &aBase, const QString &aOperation,
                                const QStringList &aArguments, bool aReadsOnly, int aRows)
{
    std::vector<TOperationValue> values;
    const TOperation &operation = CheckedOperation(aOperation, aArguments, values);
    const std::shared_ptr<TSelectionFilter> filter = ReadStepFilter(aBase.filterText);
    TStringList lines = aBase.lines;
    const TRange range = aBase.range.value_or(TRange{0, std::max(lines.Count() - 1, 0)});
    TTTSEngine engine;
    const TApplyResult out = RunOperation(engine, lines, operation, std::move(values), range,
                                          filter.get(), aBase.sourceText, !aReadsOnly);
    TPreviewResult result = ComparePreview(aBase.lines, std::move(lines), aRows);
    result.out = out;
    return result;
}

TPreviewResult ComparePreview(const TStringList &aBefore, TStringList aAfter, int aRows)
{
    const qint32 before = aBefore.Count();
    const qint32 after = aAfter.Count();
    // The lines both texts start and end with; checked in slices, so that a cancel is heard.
    qint32 head = 0;
    const qint32 shorter = std::min(before, after);
    while (head < shorter && aBefore.at(head) == aAfter.at(head)) {
        CheckProgressAt(head, 0, shorter);
        ++head;
    }
    qint32 tail = 0;
    while (tail < shorter - head && aBefore.at(before - 1 - tail) == aAfter.at(after - 1 - tail)) {
        CheckProgressAt(tail, 0, shorter);
        ++tail;
    }
    const qint32 beforeEnd = before - tail;
    const qint32 afterEnd = after - tail;

    TComparison walk(aBefore, aAfter, aRows);
    // Removals only: the rest of the result is a subsequence of the rest of the text before,
    // and taking each line as early as it comes finds it whenever it is one.
    bool exact = false;
    if (afterEnd - head < beforeEnd - head) {
        qint32 j = head;
        for (qint32 i = head; i < beforeEnd; ++i) {
            CheckProgressAt(i, head, beforeEnd);
            if (j < afterEnd && aBefore.at(i) == aAfter.at(j))
                walk.same(j++);
            else
                walk.removed(i, j);
        }
        exact = j == afterEnd;
    } else if (afterEnd - head > beforeEnd - head) {
        qint32 j = head;
        for (qint32 i = head; i < afterEnd; ++i) {
            CheckProgressAt(i, head, afterEnd);
            if (j < beforeEnd && aAfter.at(i) == aBefore.at(j)) {
                walk.same(i);
                ++j;
            } else {
                walk.added(i);
            }
        }
        exact = j == beforeEnd;
    }
    if (!exact) {
        // Line by line; the lines one text has beyond the other count as added or removed.
        walk.restart({});
        const qint32 common = std::min(beforeEnd, afterEnd);
        for (qint32 i = head; i < common; ++i) {
            CheckProgressAt(i, head, common);
            if (aBefore.at(i) == aAfter.at(i))
                walk.same(i);
            else
                walk.changed(i);
        }
        for (qint32 i = common; i < beforeEnd; ++i)
            walk.removed(i, afterEnd);
        for (qint32 i = common; i < afterEnd; ++i)
            walk.added(i);
    }
    // The unchanged lines after the last change fill what room is left.
    for (qint32 i = afterEnd; i < after && !walk.result().rows.isEmpty() && !walk.full(); ++i)
        walk.same(i);
    TPreviewResult result = std::move(walk.result());
    result.lines = std::move(aAfter);
    return result;
}
