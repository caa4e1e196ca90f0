// TIntegerList and its enumerator.
#include "support/integerlist.h"

#include "support/error.h"

#include <chrono>
#include <random>

// The enumerator starts before the first item, so MoveNext must be called before GetCurrent.
IntegerEnumerator::IntegerEnumerator(IntegerArray aItems) : fItems(std::move(aItems))
{
    Reset();
}

qint32 IntegerEnumerator::GetCurrent() const
{
    // Throws before the first MoveNext (index -1); after MoveNext returns false the index stays on
    // the last item, so that item is still returned.
    if (fIndex < 0 || fIndex >= qint32(fItems.size()))
        throw StrandloomError(QStringLiteral("The enumeration is exhausted."));
    return fItems[size_t(fIndex)];
}

void IntegerEnumerator::Reset()
{
    fIndex = -1;
}

bool IntegerEnumerator::MoveNext()
{
    // Stops on the last index without moving past it; on an empty copy size - 1 is -1, so the
    // first call already returns false.
    if (fIndex >= qint32(fItems.size()) - 1)
        return false;
    ++fIndex;
    return true;
}

qint32 TIntegerList::GetItems(qint32 aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw ListIndexError(aIndex);
    return fItems[size_t(aIndex)];
}

void TIntegerList::SetItems(qint32 aIndex, qint32 aValue)
{
    if (aIndex < 0 || aIndex >= Count())
        throw ListIndexError(aIndex);
    fItems[size_t(aIndex)] = aValue;
}

void TIntegerList::Add(qint32 aItem)
{
    fItems.push_back(aItem);
}

void TIntegerList::Add(const std::shared_ptr<IIntegerEnumerator> &aItems)
{
    // Rewinds first, so items are taken from the start wherever the enumerator was left.
    aItems->Reset();
    while (aItems->MoveNext())
        fItems.push_back(aItems->Current());
}

void TIntegerList::Add(const TIntegerList &aItems)
{
    // Through the enumerator's copy, so that adding a list to itself doubles it.
    Add(aItems.GetEnumerator());
}

void TIntegerList::Add(const IntegerArray &aItems)
{
    fItems.insert(fItems.end(), aItems.begin(), aItems.end());
}

qint32 TIntegerList::IndexOf(qint32 aItem) const
{
    for (qint32 i = 0; i < Count(); ++i) {
        // Goes through the virtual Compare, so an override changes what counts as equal; the first
        // match wins.
        if (Compare(aItem, fItems[size_t(i)]) == 0)
            return i;
    }
    return -1;
}

void TIntegerList::RemoveAt(qint32 aIndex)
{
    CheckIndex(aIndex);
    fItems.erase(fItems.begin() + aIndex);
}

void TIntegerList::Delete(qint32 aItem)
{
    const qint32 i = IndexOf(aItem);
    if (i < 0)
        throw StrandloomError(QStringLiteral("Item not found in collection."));
    fItems.erase(fItems.begin() + i);
}

void TIntegerList::Insert(qint32 aIndex, qint32 aItem)
{
    // The index must already exist (0 to Count() - 1), so Insert cannot append and an empty list
    // takes none.
    CheckIndex(aIndex);
    fItems.insert(fItems.begin() + aIndex, aItem);
}

qint32 TIntegerList::Compare(qint32 aItem1, qint32 aItem2) const
{
    // Subtracting as quint32 keeps the wrap-around defined: Compare(3, 5) gives 0xFFFFFFFE, read
    // back as -2.
    return qint32(quint32(aItem1) - quint32(aItem2));
}

void TIntegerList::Sort()
{
    throw StrandloomError(QStringLiteral("Sort not implemented."));
}

bool TIntegerList::IsSorted() const
{
    // Only neighbours are compared; an empty or one-item list counts as sorted.
    for (qint32 i = 0; i + 1 < Count(); ++i) {
        if (Compare(fItems[size_t(i)], fItems[size_t(i) + 1]) > 0)
            return false;
    }
    return true;
}

void TIntegerList::Shuffle()
{
    // Without this return, the distribution's range would be 0 to -1.
    if (fItems.empty())
        return;
    // Seeded from the clock, so the order differs from call to call.
    std::mt19937 generator(quint32(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<qint32> position(0, Count() - 1);
    for (qint32 i = 0; i < Count(); ++i)
        Swap(i, position(generator));
}

void TIntegerList::Swap(qint32 aIndex1, qint32 aIndex2)
{
    CheckIndex(aIndex1);
    CheckIndex(aIndex2);
    std::swap(fItems[size_t(aIndex1)], fItems[size_t(aIndex2)]);
}

std::shared_ptr<IIntegerEnumerator> TIntegerList::GetEnumerator() const
{
    return std::make_shared<IntegerEnumerator>(fItems);
}

void TIntegerList::CheckIndex(qint32 aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw StrandloomError(QStringLiteral("Index out of bounds (%1)").arg(aIndex));
}
