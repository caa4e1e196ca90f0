// TIntegerList: an ordered list of 32-bit integers (line marks, collected line indices,
// patterns), with a copying enumerator.
#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

using IntegerArray = std::vector<qint32>;

// Reference-counted enumerator interface; hand it around as a shared pointer.
class IIntegerEnumerator
{
public:
    virtual ~IIntegerEnumerator() = default;
    virtual qint32 GetCurrent() const = 0;
    virtual void Reset() = 0;
    virtual bool MoveNext() = 0;

    qint32 Current() const { return GetCurrent(); }
};

// Enumerates its own copy of the items, so the list may change while it runs.
class IntegerEnumerator : public IIntegerEnumerator
{
public:
    explicit IntegerEnumerator(IntegerArray aItems);
    qint32 GetCurrent() const override;
    void Reset() override;
    bool MoveNext() override;

private:
    qint32 fIndex = -1;
    IntegerArray fItems;
};

class TIntegerList
{
public:
    TIntegerList() = default;
    virtual ~TIntegerList() = default;
    TIntegerList(const TIntegerList &) = default;
    TIntegerList &operator=(const TIntegerList &) = default;

    qint32 Count() const { return qint32(fItems.size()); }
    qint32 GetItems(qint32 aIndex) const;
    void SetItems(qint32 aIndex, qint32 aValue);

    void Add(qint32 aItem);
    void Add(const std::shared_ptr<IIntegerEnumerator> &aItems);
    void Add(const TIntegerList &aItems);
    void Add(const IntegerArray &aItems);

    qint32 IndexOf(qint32 aItem) const;
    bool Contains(qint32 aItem) const { return IndexOf(aItem) >= 0; }
    void RemoveAt(qint32 aIndex);
    void Delete(qint32 aItem);
    void Insert(qint32 aIndex, qint32 aItem);

    // aItem1 - aItem2 in 32-bit two's-complement arithmetic (it wraps around).
    virtual qint32 Compare(qint32 aItem1, qint32 aItem2) const;
    void Sort();
    bool IsSorted() const;
    void Shuffle();
    void Swap(qint32 aIndex1, qint32 aIndex2);
    void Clear() { fItems.clear(); }
    virtual std::shared_ptr<IIntegerEnumerator> GetEnumerator() const;

private:
    void CheckIndex(qint32 aIndex) const;

    IntegerArray fItems;
};
