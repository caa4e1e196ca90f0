// The line view's lines and marks.
#include "view/stringselectlist.h"

#include <algorithm>

TStringSelectList::TStringSelectList(QWidget *aOwner) : QWidget(aOwner) {}

void TStringSelectList::SetSelected(qint32 aIndex, bool Value)
{
    const qint32 at = fSelectedRows.IndexOf(aIndex);
    if (Value && at < 0)
        fSelectedRows.Add(aIndex);
    else if (!Value && at >= 0)
        fSelectedRows.RemoveAt(at);
    UpdateSelectionBounds();
    update();
}

void TStringSelectList::SelectAll()
{
    fSelectedRows.Clear();
    UpdateSelectionBounds();
    if (fStrings.isEmpty())
        return;
    SetSelected(0, true);
    SetSelected(fStrings.Count() - 1, true);
}

void TStringSelectList::UpdateSelectionBounds()
{
    fFirstSelection = -1;
    fLastSelection = -1;
    for (qint32 i = 0; i < fSelectedRows.Count(); ++i) {
        const qint32 mark = fSelectedRows.GetItems(i);
        if (i == 0 || mark < fFirstSelection)
            fFirstSelection = mark;
        if (i == 0 || mark > fLastSelection)
            fLastSelection = mark;
    }
}

void TStringSelectList::PurgeSelection()
{
    const qint32 last = fStrings.Count() - 1;
    for (qint32 i = fSelectedRows.Count() - 1; i >= 0; --i) {
        if (fSelectedRows.GetItems(i) > last)
            fSelectedRows.RemoveAt(i);
    }
    UpdateSelectionBounds();
}
