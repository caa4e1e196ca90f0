// What tests reach inside a document for: a start with given lines and no history (the state
// of a program just started, which no public operation makes from lines), a snapshot of the
// text as it stands (to build a history), and a saved point without a file; and recorded steps
// made and applied one by one.
#pragma once

#include "document/document.h"
#include "document/filteredrun.h"

class TDocumentTestAccess
{
public:
    static void SetLines(TDocument &aDocument, TStringList aLines)
    {
        aDocument.flst = std::move(aLines);
        emit aDocument.linesChanged();
    }
    static void PushUndo(TDocument &aDocument, TUndoOrigin aOrigin = TUndoOrigin::External)
    {
        aDocument.PushUndo(aOrigin);
        emit aDocument.undoStateChanged();
    }
    // The text as it stands counts as saved.
    static void MarkSaved(TDocument &aDocument)
    {
        aDocument.fsavedpoint = aDocument.fundopointer;
        emit aDocument.modifiedChanged(false);
    }
};

inline void setLines(TDocument &aDocument, const QStringList &aLines)
{
    TDocumentTestAccess::SetLines(aDocument, TStringList(aLines));
}

// The text of every snapshot of the history.
inline QList<QStringList> snapshots(const TDocument &aDocument)
{
    QList<QStringList> result;
    for (const TUndoEntry &entry : aDocument.UndoHistory())
        result << QStringList(entry.lines);
    return result;
}

// A step as the document records it; a null aSource: one that reads no text source.
inline TRecipeStep makeStep(const QString &aOperation, const QStringList &aArguments = {},
                            std::optional<TRange> aRange = std::nullopt,
                            const QString &aFilter = {}, const QString &aSource = QString())
{
    TRecipeStep step;
    step.operation = aOperation;
    step.arguments = aArguments;
    step.wholeDocument = !aRange;
    step.first = aRange ? aRange->First : 0;
    step.last = aRange ? aRange->Last : 0;
    step.filter = aFilter;
    step.hasSource = !aSource.isNull();
    step.sourceText = aSource;
    return step;
}

// Applies a recorded step as it was first taken: its range, filter and source.
inline void applyStep(TDocument &aDocument, const TRecipeStep &aStep)
{
    const std::shared_ptr<TSelectionFilter> filter = ReadStepFilter(aStep.filter);
    TApplyOptions options;
    options.sourceText = aStep.sourceText;
    options.filter = filter.get();
    aDocument.Apply(aStep.operation, aStep.arguments,
                    aStep.wholeDocument ? std::nullopt
                                        : std::optional<TRange>(TRange{aStep.first, aStep.last}),
                    options);
}

// The text that aSteps give on aLines opened as a file, each applied alone.
template <typename Steps> QStringList applyAlone(const QStringList &aLines, const Steps &aSteps)
{
    TDocument document;
    document.Load(TStringList(aLines), QString());
    for (const TRecipeStep &step : aSteps)
        applyStep(document, step);
    return document.Lines();
}
