// TTTSEngine: the transformation engine. Every operation copies a range of lines into the
// work list, transforms it, and splices the result back into Strings in place of the range.
#pragma once

#include "support/stringlist.h"

#include <functional>

class TSelectionFilter;

// First and Last line index of the range an operation works on, 0-based and inclusive.
struct TRange {
    qint32 First = 0;
    qint32 Last = 0;
};

enum TLocationFlag { lfContains, lfStartsWith, lfEndsWith };

using TLogProc = std::function<void(const QString &)>;

class TTTSEngine
{
public:
    TTTSEngine() = default;
    virtual ~TTTSEngine() = default;
    TTTSEngine(const TTTSEngine &) = delete;
    TTTSEngine &operator=(const TTTSEngine &) = delete;

    TStringList *Strings() const { return fstrings; }
    void setStrings(TStringList *aStrings) { fstrings = aStrings; }
    const TLogProc &LogProc() const { return flog; }
    void setLogProc(TLogProc aLog) { flog = std::move(aLog); }
    TSelectionFilter *Filter() const { return fFilter; }
    void setFilter(TSelectionFilter *aFilter) { fFilter = aFilter; }

    // Line order.
    void TTSSort(TRange Range);
    void TTSReverse(TRange Range);
    void TTSSwap(TRange Range);
    void TTSCompact(TRange Range);
    void TTSDelete(TRange Range);

    // Shared helpers, public so that every operation family and its tests can reach them.

    // 1-based position where the aInstance-th (possibly overlapping) occurrence of aSymbol
    // starts in aText, or 0. Without aMatchCase only ASCII letters are folded.
    static qint32 FindInstance(QStringView aText, QStringView aSymbol, qint32 aInstance,
                               bool aMatchCase);
    static QString StripLeadingChar(const QString &aText, QChar aChar);
    static QString StripTrailingChar(const QString &aText, QChar aChar);
    static bool HasFlags(quint32 aValue, quint32 aFlags) { return (aValue & aFlags) == aFlags; }
    static qint32 Min(qint32 a, qint32 b) { return a < b ? a : b; }

protected:
    // True when there is nothing to work on: the frame's first step.
    bool NoLines() const { return !fstrings || fstrings->isEmpty(); }
    // Copies lines First..Last into the work list; a missing line throws before any change.
    void LoadRange(TRange Range);
    // Replaces lines First..Last of Strings by the work list in one splice.
    void StoreRange(TRange Range);
    // The whole frame: nothing on an empty document, else load, transform the work list, store.
    template <typename Transform> void RunFrame(TRange Range, Transform aTransform)
    {
        if (NoLines())
            return;
        LoadRange(Range);
        aTransform(flst);
        StoreRange(Range);
    }

    TStringList *fstrings = nullptr;
    TStringList flst;
    TLogProc flog;
    TSelectionFilter *fFilter = nullptr;
};
