// The selection filter model.
#include "filter/filters.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <algorithm>

// Only another TTextMatchFilterCondition is accepted; the cast yields null for any other kind, so
// a mismatch throws before any of the three fields changes.
void TTextMatchFilterCondition::Assign(const TFilterCondition *aFilterCondition)
{
    const auto *other = dynamic_cast<const TTextMatchFilterCondition *>(aFilterCondition);
    if (!other)
        throw StrandloomError(
            QStringLiteral("Filter condition is not a TTextMatchFilterCondition"));
    fLocation = other->fLocation;
    fText = other->fText;
    fMatchCase = other->fMatchCase;
}

// The index argument is ignored; only the text, its location and the case flag decide the result.
bool TTextMatchFilterCondition::Matches(const QString &aString, qint32) const
{
    const qsizetype k = fText.size();
    switch (fLocation) {
    // An empty search text never matches anywhere, so a condition with no text selects nothing
    // here.
    case tmlAnywhere:
        return !fText.isEmpty() && FindText(aString, fText, 0, fMatchCase) >= 0;
    case tmlBeginning:
        // A line shorter than the text fails before any comparison; with text "abc", the line
        // "abcx" compares its first 3 characters against "abc".
        return aString.size() >= k && SameText(QStringView(aString).left(k), fText, fMatchCase);
    case tmlEnd:
        return aString.size() >= k && SameText(QStringView(aString).right(k), fText, fMatchCase);
    }
    // Reached only for a location value outside the three enumerators.
    return false;
}

QString TTextMatchFilterCondition::AsText() const
{
    // Indexed by fLocation, so the order must follow the enumerators; for example, "MATCH:
    // Location=End, AnyCase, Text=abc".
    static const char *const names[] = {"Anywhere", "Beginning", "End"};
    return QStringLiteral("MATCH: Location=") + QLatin1String(names[fLocation]) +
           (fMatchCase ? QStringLiteral(", MatchCase, ") : QStringLiteral(", AnyCase, ")) +
           QStringLiteral("Text=") + fText;
}

void TIntervalFilterCondition::Assign(const TFilterCondition *aFilterCondition)
{
    const auto *other = dynamic_cast<const TIntervalFilterCondition *>(aFilterCondition);
    if (!other)
        throw StrandloomError(QStringLiteral("Filter condition is not a TIntervalFilterCondition"));
    fIntervals = other->fIntervals;
}

// Decides by position alone and ignores the text; Passing does not call this for interval
// conditions and binary-searches a sorted copy of the list instead.
bool TIntervalFilterCondition::Matches(const QString &, qint32 aIndex) const
{
    return fIntervals.IndexOf(aIndex) != -1;
}

QString TIntervalFilterCondition::AsText() const
{
    // Each stored index is written in list order, with no ranges joined up, for example "INTERVAL:
    // Pattern=0,4,5".
    QStringList numbers;
    for (qint32 i = 0; i < fIntervals.Count(); ++i)
        numbers.append(QString::number(fIntervals.GetItems(i)));
    return QStringLiteral("INTERVAL: Pattern=") + numbers.join(QLatin1Char(','));
}

// Empties SelectedLines on every call and creates it on first use. The result starts true for AND
// and false for OR, so with no conditions AND passes every line and OR passes none, before
// negation. For example, OR over [miss, match] stops at the match with true, which NegateSelection
// turns into false.
bool TSelectionFilter::PassesConditions(const QString &aString, qint32 aLineNumber)
{
    if (!fSelectedLines)
        fSelectedLines = std::make_unique<TIntegerList>();
    fSelectedLines->Clear();
    bool result = fCriteriaOperator == coAND;
    for (qint32 i = 0; i < Count(); ++i) {
        const bool matches = Condition(i)->Matches(aString, aLineNumber);
        if (fCriteriaOperator == coAND && !matches) {
            result = false;
            break;
        }
        if (fCriteriaOperator == coOR && matches) {
            result = true;
            break;
        }
    }
    return fNegateSelection ? !result : result;
}

// A condition not owned by a shared_ptr has an expired weak_from_this, so lock gives null; that
// case, and any object that is not a TFilterCondition, throws.
TFilterConditionPtr TFilterConditionCollection::Share(TObject *aObject)
{
    if (!aObject)
        return {};
    auto *condition = dynamic_cast<TFilterCondition *>(aObject);
    TFilterConditionPtr shared = condition ? condition->weak_from_this().lock() : nullptr;
    if (!shared)
        throw StrandloomError(
            QStringLiteral("A filter holds only conditions made with std::make_shared."));
    return shared;
}

// Share runs first so that a rejected value throws before the base items change; fHeld then takes
// the matching slot and releases the old reference.
void TFilterConditionCollection::SetItems(qint32 aIndex, TObject *aValue)
{
    TFilterConditionPtr shared = Share(aValue);
    TObjectCollection::SetItems(aIndex, aValue);
    fHeld[size_t(aIndex)] = std::move(shared);
}

// Share and the reserve come before the base Add, so a throw leaves the items and fHeld unchanged,
// and fHeld keeps one reference per item in the same order.
void TFilterConditionCollection::Add(TObject *aObject)
{
    TFilterConditionPtr shared = Share(aObject);
    fHeld.reserve(fHeld.size() + 1); // what can fail fails before the items change
    TObjectCollection::Add(aObject);
    fHeld.push_back(std::move(shared));
}

void TFilterConditionCollection::Insert(qint32 aIndex, TObject *aObject)
{
    TFilterConditionPtr shared = Share(aObject);
    fHeld.reserve(fHeld.size() + 1);
    TObjectCollection::Insert(aIndex, aObject);
    // The reference goes in at the same index as the item, keeping fHeld parallel to the items.
    fHeld.insert(fHeld.begin() + aIndex, std::move(shared));
}

void TFilterConditionCollection::Delete(qint32 aIndex)
{
    // The item leaves the base collection before its reference is released, so the collection
    // never lists an object that has already been freed.
    TObjectCollection::Delete(aIndex);
    // Freed here only when this was the last reference.
    const TFilterConditionPtr dropped = std::move(fHeld[size_t(aIndex)]);
    fHeld.erase(fHeld.begin() + aIndex);
}

void TSelectionFilter::AssignConditions(const TSelectionFilter &aFilter)
{
    // Dropping a condition only lets go of this filter's reference to it: a condition held
    // twice is let go twice and freed once, and one that another filter shares stays alive.
    for (qint32 i = Count() - 1; i >= 0; --i) {
        if (aFilter.IndexOf(GetItems(i)) < 0)
            Delete(i);
    }
    // The IndexOf check means a condition that appears twice in aFilter is added once. Conditions
    // kept from the first loop keep their old positions.
    for (qint32 i = 0; i < aFilter.Count(); ++i) {
        if (IndexOf(aFilter.GetItems(i)) < 0)
            Add(aFilter.GetItems(i));
    }
}

// Indexes are 0-based positions in aStrings, collected in ascending order.
TIntegerList TSelectionFilter::Apply(const QStringList &aStrings)
{
    TIntegerList passed;
    for (qint32 i = 0; i < aStrings.size(); ++i) {
        if (PassesConditions(aStrings.at(i), i))
            passed.Add(i);
    }
    // Every PassesConditions empties SelectedLines: the result goes in at the end.
    if (!fSelectedLines)
        fSelectedLines = std::make_unique<TIntegerList>();
    *fSelectedLines = passed;
    return passed;
}

void TSelectionFilter::Assign(const TSelectionFilter &aFilter)
{
    // Without this check, Clear would also empty aFilter before its conditions could be copied.
    if (&aFilter == this)
        return;
    Clear();
    AssignConditions(aFilter);
    fCriteriaOperator = aFilter.fCriteriaOperator;
    fNegateSelection = aFilter.fNegateSelection;
}

std::vector<qint32> TSelectionFilter::Passing(const TStringList &aLines, qint32 aFirst,
                                              qint32 aLast) const
{
    // Each list of indexes sorted once, so that a line's index is found by a binary search.
    std::vector<IntegerArray> sorted(static_cast<size_t>(Count()));
    // Marks the interval conditions; every other condition reads the line's text through Matches.
    std::vector<bool> byIndex(static_cast<size_t>(Count()), false);
    for (qint32 c = 0; c < Count(); ++c) {
        if (const auto *interval = dynamic_cast<const TIntervalFilterCondition *>(Condition(c))) {
            byIndex[size_t(c)] = true;
            IntegerArray &indexes = sorted[size_t(c)];
            indexes.reserve(size_t(interval->Intervals().Count()));
            for (qint32 k = 0; k < interval->Intervals().Count(); ++k)
                indexes.push_back(interval->Intervals().GetItems(k));
            std::sort(indexes.begin(), indexes.end());
        }
    }
    auto matches = [&](qint32 aCondition, qint32 aIndex) {
        if (byIndex[size_t(aCondition)]) {
            const IntegerArray &indexes = sorted[size_t(aCondition)];
            return std::binary_search(indexes.begin(), indexes.end(), aIndex);
        }
        return Condition(aCondition)->Matches(aLines.at(aIndex), aIndex);
    };
    std::vector<qint32> passing;
    const qint32 first = std::max(aFirst, 0);
    // Clipped to the list, so on 10 lines a range of -3..100 becomes 0..9; on an empty list last
    // is -1 and the loop does not run.
    const qint32 last = std::min<qint64>(aLast, aLines.size() - 1);
    for (qint32 i = first; i <= last; ++i) {
        // The rule of PassesConditions: AND stops at the first miss, OR at the first match.
        bool result = fCriteriaOperator == coAND;
        for (qint32 c = 0; c < Count(); ++c) {
            // For AND, a miss flips true to false; for OR, a match flips false to true. In both
            // cases the verdict is settled.
            if (matches(c, i) != (fCriteriaOperator == coAND)) {
                result = !result;
                break;
            }
        }
        // Acts as an exclusive or: a line is kept when it passes and the filter is not negated, or
        // fails and it is.
        if (result != fNegateSelection)
            passing.push_back(i);
    }
    return passing;
}
