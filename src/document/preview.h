// Working out what a command would do without doing it: the operation runs on a copy of the
// lines, and the copy is compared with the lines as they are. Everything here works on values
// the caller copied, so that it may run on any thread; a TProgressScope on that thread can
// abandon it.
#pragma once

#include "engine/operations.h"
#include "engine/ttsengine.h"
#include "support/stringlist.h"

class TSelectionFilter;

#include <QList>
#include <QString>

#include <optional>

// What an operation sent to the text source or the clipboard.
struct TApplyResult {
    QString sourceOut;
    bool sourceOutWritten = false;
};

// The document as a preview starts from, copied when the dialog opens.
struct TPreviewBase {
    TStringList lines;
    // The marked range; none: the whole document.
    std::optional<TRange> range;
    // The active filter in its text form; empty: none.
    QString filterText;
    // The text source as it stood when the dialog opened.
    QString sourceText;
};

// How many lines of the result differ from the lines before.
struct TLineChanges {
    qint64 changed = 0;
    qint64 removed = 0;
    qint64 added = 0;
};

// "312 lines changed, 4 removed, 0 added".
QString DescribeLineChanges(const TLineChanges &aChanges);

enum class TPreviewMark { Same, Changed, Added, Removed };

// One line of the preview: a line of the result (Same, Changed, Added) or a line of the text
// before that the result leaves out (Removed), with its 0-based index in its own text.
struct TPreviewRow {
    TPreviewMark mark = TPreviewMark::Same;
    qint32 line = 0;
    QString text;
};

struct TPreviewResult {
    TLineChanges changes;
    // The lines around the first change: a few unchanged lines before it, then the result from
    // there on, with the lines it left out in their places; empty when nothing changed.
    QList<TPreviewRow> rows;
    // The whole result, and what the operation sent to the text source.
    TStringList lines;
    TApplyResult out;
};

// The catalogue row aOperation with aArguments checked: throws a StrandloomError saying what is
// wrong for an unknown row or an argument it refuses.
const TOperation &CheckedOperation(const QString &aOperation, const QStringList &aArguments,
                                   std::vector<TOperationValue> &aValues);

// Runs aOperation on aRange of aLines through aEngine, on the lines that pass aFilter (none:
// all of them), reading aSourceText as the text source; aWriteBack false leaves the lines
// alone. Throws as the operation throws, with aLines as they were.
TApplyResult RunOperation(TTTSEngine &aEngine, TStringList &aLines, const TOperation &aOperation,
                          std::vector<TOperationValue> aValues, TRange aRange,
                          const TSelectionFilter *aFilter, const QString &aSourceText,
                          bool aWriteBack = true);

// What aOperation with aArguments would make of aBase, with aRows lines around the first
// change at most. aReadsOnly runs it as an operation that only reads the lines. Throws a
// StrandloomError for an argument the operation refuses or its own failure, TCancelledError
// when the caller's progress hook asks to stop.
TPreviewResult PreviewOperation(const TPreviewBase &aBase, const QString &aOperation,
                                const QStringList &aArguments, bool aReadsOnly, int aRows);

// Compares aAfter with aBefore: the counts, and aRows lines around the first change at most.
// Linear in the lines: a result that only removes lines (or only adds them) is told apart
// exactly; anything else is compared line by line, the extra lines counted at the end.
TPreviewResult ComparePreview(const TStringList &aBefore, TStringList aAfter, int aRows);
