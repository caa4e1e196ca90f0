// What tests reach inside a document for: a start with given lines and no history (the state
// of a program just started, which no public operation makes from lines), a snapshot of the
// text as it stands (to build a history), and a saved point without a file.
#pragma once

#include "document/document.h"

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
