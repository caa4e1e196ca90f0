// TStringSelectList: the line view. It owns the document's lines and the user's marks (line
// indices), and keeps the scroll position and how many rows and columns fit on screen.
#pragma once

#include "support/integerlist.h"
#include "support/stringlist.h"

#include <QWidget>

class TStringSelectList : public QWidget
{
    Q_OBJECT

public:
    explicit TStringSelectList(QWidget *aOwner = nullptr);

    // The document. The main window and the engine change it directly; the view never does.
    TStringList *Strings() { return &fStrings; }
    const TStringList *Strings() const { return &fStrings; }

    qint32 ColIndex() const { return fColIndex; }
    // Stores the value only; the caller repaints.
    void setColIndex(qint32 aValue) { fColIndex = aValue; }
    qint32 RowIndex() const { return fRowIndex; }
    void setRowIndex(qint32 aValue) { fRowIndex = aValue; }
    qint32 ColsVisible() const { return fColsVisible; }
    void setColsVisible(qint32 aValue) { fColsVisible = aValue; }
    qint32 RowsVisible() const { return fRowsVisible; }
    void setRowsVisible(qint32 aValue) { fRowsVisible = aValue; }
    qint32 FirstSelection() const { return fFirstSelection; }
    qint32 LastSelection() const { return fLastSelection; }

    bool GetSelected(qint32 aIndex) const { return fSelectedRows.Contains(aIndex); }
    // Adds or removes one mark; any index is accepted, also one beyond the document.
    void SetSelected(qint32 aIndex, bool Value);
    // Marks the first and the last line only: the range of the next command is the whole
    // document.
    void SelectAll();
    const TIntegerList &SelectedRows() const { return fSelectedRows; }

    // FirstSelection and LastSelection become the smallest and largest mark, or -1.
    void UpdateSelectionBounds();
    // Drops the marks beyond the document's last line; the paint runs it first.
    void PurgeSelection();

private:
    TStringList fStrings;
    TIntegerList fSelectedRows;
    qint32 fRowIndex = 0;
    qint32 fColIndex = 0;
    qint32 fColsVisible = 0;
    qint32 fRowsVisible = 0;
    qint32 fFirstSelection = 0;
    qint32 fLastSelection = 0;
};
