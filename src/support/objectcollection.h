// TObjectCollection: a growable array of object references with a simple cursor. It never
// owns the objects it holds: whoever puts an object in frees it.
#pragma once

#include <QtGlobal>
#include <vector>

// Root of the objects that a collection can hold.
class TObject
{
public:
    virtual ~TObject() = default;
};

class IList
{
public:
    virtual ~IList() = default;
    virtual TObject *GetItems(qint32 aIndex) const = 0;
    virtual void SetItems(qint32 aIndex, TObject *aValue) = 0;
    virtual qint32 Count() const = 0;
    virtual void Clear() = 0;
    virtual void Add(TObject *aObject) = 0;
    virtual void Delete(qint32 aIndex) = 0;
    virtual void Insert(qint32 aIndex, TObject *aObject) = 0;
};

class IEnumerable
{
public:
    virtual ~IEnumerable() = default;
    virtual TObject *First() = 0;
    virtual TObject *Next() = 0;
    // True on the last item, or on an empty collection whose cursor is -1. (EOF is a C macro.)
    virtual bool Eof() const = 0;
};

// Base of the enumerable lists; hand it around as a shared pointer. Only the index check of
// SetItems, Delete and Insert lives here.
class TAbstractEnumerableList : public IList, public IEnumerable
{
public:
    void SetItems(qint32 aIndex, TObject *aValue) override;
    void Delete(qint32 aIndex) override;
    void Insert(qint32 aIndex, TObject *aObject) override;

protected:
    // Accepts 0 .. count - 1, otherwise throws "List index out of bounds (N)".
    void CheckIndex(qint32 aIndex) const;

    qint32 fCurrent = 0;
    qint32 fCount = 0;
    std::vector<TObject *> fItems; // its size is the capacity
    bool fAutoSize = false;
    qint32 fCapacity = 0;
};

class TObjectCollection : public TAbstractEnumerableList
{
public:
    TObjectCollection();

    TObject *First() override;
    TObject *Next() override;
    bool Eof() const override;
    TObject *GetItems(qint32 aIndex) const override;
    void SetItems(qint32 aIndex, TObject *aValue) override;
    qint32 Count() const override { return fCount; }
    void Clear() override;
    void Add(TObject *aObject) override;
    void Delete(qint32 aIndex) override;
    void Insert(qint32 aIndex, TObject *aObject) override;

    qint32 Capacity() const { return fCapacity; }
    // Ignored while AutoSize is on.
    void SetCapacity(qint32 Value);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool Value);
    // With AutoSize on: capacity := Trunc(count * 1.1) + 1.
    void AdjustCapacity();
    void ReSize(qint32 aNewSize);
    // Position of that very object (identity), -1 when absent.
    qint32 IndexOf(const TObject *aObject) const;

private:
    // Makes room for one more item, or throws when the collection may not grow.
    void EnsureRoom();
};
