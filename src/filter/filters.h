// The selection filter: conditions on a line's text or index, combined with AND or OR and
// optionally negated. The document runs a command on the lines of its range that pass one
// (Passing); filtertext.h gives it a text form. Conditions are shared: every filter that holds
// one keeps it alive, and the last one to let go frees it.
#pragma once

#include "support/integerlist.h"
#include "support/objectcollection.h"
#include "support/stringlist.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Made with std::make_shared, so that filters can share it.
class TFilterCondition : public TObject, public std::enable_shared_from_this<TFilterCondition>
{
public:
    // Takes over the settings of another condition of the same kind.
    virtual void Assign(const TFilterCondition *aFilterCondition) = 0;
    // Whether the line aString, at 0-based index aIndex, fulfils the condition.
    virtual bool Matches(const QString &aString, qint32 aIndex) const = 0;
    // A one-line description.
    virtual QString AsText() const = 0;
};

enum TTextMatchLocation { tmlAnywhere, tmlBeginning, tmlEnd };

class TTextMatchFilterCondition : public TFilterCondition
{
public:
    bool MatchCase() const { return fMatchCase; }
    void setMatchCase(bool aValue) { fMatchCase = aValue; }
    QString Text() const { return fText; }
    void setText(const QString &aValue) { fText = aValue; }
    TTextMatchLocation Location() const { return fLocation; }
    void setLocation(TTextMatchLocation aValue) { fLocation = aValue; }

    void Assign(const TFilterCondition *aFilterCondition) override;
    bool Matches(const QString &aString, qint32 aIndex) const override;
    QString AsText() const override;

private:
    bool fMatchCase = false;
    QString fText;
    TTextMatchLocation fLocation = tmlAnywhere;
};

class TIntervalFilterCondition : public TFilterCondition
{
public:
    TIntegerList &Intervals() { return fIntervals; }
    const TIntegerList &Intervals() const { return fIntervals; }

    void Assign(const TFilterCondition *aFilterCondition) override;
    bool Matches(const QString &aString, qint32 aIndex) const override;
    QString AsText() const override;

private:
    TIntegerList fIntervals;
};

using TFilterConditionPtr = std::shared_ptr<TFilterCondition>;

// Holds a reference to each of its conditions for as long as the condition is in it, so a
// condition is never freed while any collection holds it, and is freed once none does (and
// nobody else keeps a TFilterConditionPtr to it). Only conditions owned by a shared pointer
// can go in; anything else throws before the collection changes.
class TFilterConditionCollection : public TObjectCollection
{
public:
    TFilterCondition *Condition(qint32 aIndex) const
    {
        return static_cast<TFilterCondition *>(GetItems(aIndex));
    }

    void SetItems(qint32 aIndex, TObject *aValue) override;
    void Add(TObject *aObject) override;
    void Delete(qint32 aIndex) override;
    void Insert(qint32 aIndex, TObject *aObject) override;

private:
    // The reference that keeps aObject alive; empty for nullptr.
    static TFilterConditionPtr Share(TObject *aObject);

    // One reference per item, in the items' order.
    std::vector<TFilterConditionPtr> fHeld;
};

enum TCriteriaOperator { coAND, coOR };

class TSelectionFilter : public TFilterConditionCollection
{
public:
    bool NegateSelection() const { return fNegateSelection; }
    void setNegateSelection(bool aValue) { fNegateSelection = aValue; }
    TCriteriaOperator CriteriaOperator() const { return fCriteriaOperator; }
    void setCriteriaOperator(TCriteriaOperator aValue) { fCriteriaOperator = aValue; }
    // Made on first use; every PassesConditions empties it and Apply fills it.
    TIntegerList *SelectedLines() const { return fSelectedLines.get(); }

    bool PassesConditions(const QString &aString, qint32 aLineNumber);
    // Makes this filter's conditions the very objects of aFilter's, shared with it; a dropped
    // condition is freed once no filter holds it any more.
    void AssignConditions(const TSelectionFilter &aFilter);
    // The indexes of the lines that pass, also left in SelectedLines.
    TIntegerList Apply(const QStringList &aStrings);
    // Takes over aFilter's conditions (shared, in its order), its operator and its negation.
    void Assign(const TSelectionFilter &aFilter);
    // The indexes of the lines aFirst..aLast of aLines (clipped to them) that pass, in order,
    // an index counted from the first line of aLines. As PassesConditions decides, in time
    // linear in the lines (a list of indexes is looked up, not searched). It reports no
    // progress, so that it may run after a command's last checkpoint (the status bar).
    // Only the lines a condition reads are decoded, one at a time.
    std::vector<qint32> Passing(const TStringList &aLines, qint32 aFirst, qint32 aLast) const;

private:
    bool fNegateSelection = false;
    TCriteriaOperator fCriteriaOperator = coAND;
    std::unique_ptr<TIntegerList> fSelectedLines;
};
