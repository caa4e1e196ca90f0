// TAbstractEnumerableList and TObjectCollection.
#include "support/objectcollection.h"

#include "support/error.h"

// Bounds come from fCount, not fCapacity, so empty slots past the last item count as out of range.
void TAbstractEnumerableList::CheckIndex(qint32 aIndex) const
{
    if (aIndex < 0 || aIndex >= fCount)
        throw ListIndexError(aIndex);
}

// These base versions only check the index; the overrides call them first, so a bad index throws
// before anything moves.
void TAbstractEnumerableList::SetItems(qint32 aIndex, TObject *)
{
    CheckIndex(aIndex);
}

void TAbstractEnumerableList::Delete(qint32 aIndex)
{
    CheckIndex(aIndex);
}

void TAbstractEnumerableList::Insert(qint32 aIndex, TObject *)
{
    CheckIndex(aIndex);
}

TObjectCollection::TObjectCollection()
{
    fAutoSize = true;
    // Ten empty slots to start; auto-sizing then grows them as items arrive.
    ReSize(10);
}

TObject *TObjectCollection::First()
{
    if (fCount == 0) {
        fCurrent = -1;
        return nullptr;
    }
    fCurrent = 0;
    return fItems[0];
}

TObject *TObjectCollection::Next()
{
    // Returns nullptr without moving when First was never called, the list was empty, or the last
    // item is already current.
    if (fCurrent < 0 || fCurrent >= fCount - 1)
        return nullptr;
    ++fCurrent;
    return fItems[size_t(fCurrent)];
}

bool TObjectCollection::Eof() const
{
    // True on an empty list after First (0 == -1 + 1) and once the last item is current.
    return fCount == fCurrent + 1;
}

TObject *TObjectCollection::GetItems(qint32 aIndex) const
{
    CheckIndex(aIndex);
    return fItems[size_t(aIndex)];
}

void TObjectCollection::SetItems(qint32 aIndex, TObject *aValue)
{
    TAbstractEnumerableList::SetItems(aIndex, aValue);
    fItems[size_t(aIndex)] = aValue;
}

void TObjectCollection::Clear()
{
    // Deleting from the end means no item has to shift.
    for (qint32 i = fCount - 1; i >= 0; --i)
        Delete(i);
}

void TObjectCollection::EnsureRoom()
{
    if (fCapacity >= fCount + 1)
        return;
    AdjustCapacity();
    // With auto-sizing off, AdjustCapacity does nothing, so a full collection throws here.
    if (fCapacity < fCount + 1)
        throw StrandloomError(QStringLiteral("Collection is full (capacity %1).").arg(fCapacity));
}

void TObjectCollection::Add(TObject *aObject)
{
    EnsureRoom();
    fItems[size_t(fCount)] = aObject;
    ++fCount;
}

void TObjectCollection::Insert(qint32 aIndex, TObject *aObject)
{
    // Only an existing index passes this check, so Insert cannot append.
    TAbstractEnumerableList::Insert(aIndex, aObject);
    EnsureRoom();
    for (qint32 i = fCount; i > aIndex; --i)
        fItems[size_t(i)] = fItems[size_t(i) - 1];
    fItems[size_t(aIndex)] = aObject;
    ++fCount;
}

void TObjectCollection::Delete(qint32 aIndex)
{
    TAbstractEnumerableList::Delete(aIndex);
    for (qint32 i = aIndex; i < fCount - 1; ++i)
        fItems[size_t(i)] = fItems[size_t(i) + 1];
    // The freed last slot is set to nullptr; the removed object itself is not touched.
    fItems[size_t(fCount) - 1] = nullptr;
    --fCount;
}

void TObjectCollection::SetCapacity(qint32 Value)
{
    // Ignored while auto-sizing is on.
    if (!fAutoSize)
        ReSize(Value);
}

void TObjectCollection::SetAutoSize(bool Value)
{
    fAutoSize = Value;
    // Turning auto-sizing on resizes at once to the count-based size, which can shrink a larger
    // capacity.
    if (Value)
        AdjustCapacity();
}

void TObjectCollection::AdjustCapacity()
{
    // About ten percent over the count plus one: 5 items give 6 slots, 10 give 12, 0 give 1.
    if (fAutoSize)
        ReSize(qint32(double(fCount) * 1.1) + 1);
}

void TObjectCollection::ReSize(qint32 aNewSize)
{
    // Dropping slots that hold items would lose them.
    if (aNewSize < fCount)
        throw StrandloomError(
            QStringLiteral("Capacity %1 is below the item count %2.").arg(aNewSize).arg(fCount));
    fItems.resize(size_t(aNewSize), nullptr);
    fCapacity = aNewSize;
}

qint32 TObjectCollection::IndexOf(const TObject *aObject) const
{
    for (qint32 i = 0; i < fCount; ++i) {
        if (fItems[size_t(i)] == aObject)
            return i;
    }
    return -1;
}
