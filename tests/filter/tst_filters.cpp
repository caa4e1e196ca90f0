// The selection filter: text and interval conditions, AND/OR, negation, descriptions.
#include "../testhelpers.h"
#include "filter/filters.h"

#include <QtTest>

namespace {

// Counts how often it is asked, to show where the evaluation stops.
class CountingCondition : public TFilterCondition
{
public:
    explicit CountingCondition(bool aAnswer) : answer(aAnswer) {}
    void Assign(const TFilterCondition *) override {}
    bool Matches(const QString &, qint32) const override
    {
        ++asked;
        return answer;
    }
    QString AsText() const override { return QString(); }
    bool answer;
    mutable int asked = 0;
};

// A new condition, watched through aWatch so that a test sees when it is freed.
template <typename T> std::shared_ptr<T> watched(std::weak_ptr<TFilterCondition> &aWatch)
{
    auto condition = std::make_shared<T>();
    aWatch = condition;
    return condition;
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

private slots:
    void emptyFilter()
    {
        TSelectionFilter f;
        QVERIFY(f.PassesConditions("x", 0));
        f.setCriteriaOperator(coOR);
        QVERIFY(!f.PassesConditions("x", 0));
        f.setNegateSelection(true);
        QVERIFY(f.PassesConditions("x", 0));
        f.setCriteriaOperator(coAND);
        QVERIFY(!f.PassesConditions("x", 0));
        QVERIFY(f.SelectedLines());
        QCOMPARE(f.SelectedLines()->Count(), 0);
    }

    void evaluationStopsEarly()
    {
        auto no = std::make_shared<CountingCondition>(false);
        auto yes = std::make_shared<CountingCondition>(true);
        auto later = std::make_shared<CountingCondition>(true);
        TSelectionFilter f;
        f.Add(no.get());
        f.Add(later.get());
        QVERIFY(!f.PassesConditions("x", 0));
        QCOMPARE(later->asked, 0);
        f.setCriteriaOperator(coOR);
        TSelectionFilter g;
        g.setCriteriaOperator(coOR);
        g.Add(yes.get());
        g.Add(later.get());
        QVERIFY(g.PassesConditions("x", 0));
        QCOMPARE(later->asked, 0);
    }

    void textConditions_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("passes");
        QTest::newRow("beginning, any case, ABC")
            << int(tmlBeginning) << "ab" << false << "ABC" << true;
        QTest::newRow("beginning, any case, xab")
            << int(tmlBeginning) << "ab" << false << "xab" << false;
        QTest::newRow("beginning, match case, ABC")
            << int(tmlBeginning) << "ab" << true << "ABC" << false;
        QTest::newRow("beginning, match case, abx")
            << int(tmlBeginning) << "ab" << true << "abx" << true;
        QTest::newRow("end, line too short") << int(tmlEnd) << "xyz" << true << "yz" << false;
        QTest::newRow("anywhere") << int(tmlAnywhere) << "b" << true << "abc" << true;
        QTest::newRow("anywhere, empty text never")
            << int(tmlAnywhere) << "" << true << "abc" << false;
        QTest::newRow("beginning, empty text always")
            << int(tmlBeginning) << "" << true << "" << true;
        QTest::newRow("accents are not folded")
            << int(tmlAnywhere) << "\u00e9" << false << "\u00c9" << false;
    }
    void textConditions()
    {
        QFETCH(int, location);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(QString, line);
        QFETCH(bool, passes);
        TTextMatchFilterCondition c;
        c.setLocation(TTextMatchLocation(location));
        c.setText(text);
        c.setMatchCase(matchCase);
        QCOMPARE(c.Matches(line, 5), passes);
    }

    void intervalConditionAndDescriptions()
    {
        auto c = std::make_shared<TIntervalFilterCondition>();
        c->Intervals().Add(IntegerArray{0, 2});
        TSelectionFilter f;
        f.Add(c.get());
        QCOMPARE(f.Apply({"a", "b", "c", "d"}).Count(), 2);
        QCOMPARE(f.SelectedLines()->Count(), 2);
        QCOMPARE(f.SelectedLines()->GetItems(0), 0);
        QCOMPARE(f.SelectedLines()->GetItems(1), 2);
        QVERIFY(f.PassesConditions("anything", 2));
        QVERIFY(!f.PassesConditions("anything", 1));
        TIntervalFilterCondition d;
        d.Intervals().Add(IntegerArray{1, 5, 9});
        QCOMPARE(d.AsText(), QString("INTERVAL: Pattern=1,5,9"));
        QCOMPARE(TIntervalFilterCondition().AsText(), QString("INTERVAL: Pattern="));
        TTextMatchFilterCondition t;
        t.setLocation(tmlBeginning);
        t.setText("abc");
        QCOMPARE(t.AsText(), QString("MATCH: Location=Beginning, AnyCase, Text=abc"));
        t.setMatchCase(true);
        t.setLocation(tmlEnd);
        QCOMPARE(t.AsText(), QString("MATCH: Location=End, MatchCase, Text=abc"));
    }

    void assign()
    {
        TIntervalFilterCondition interval;
        interval.Intervals().Add(4);
        TTextMatchFilterCondition text;
        text.setText("keep");
        QCOMPARE(errorOf([&] { text.Assign(&interval); }),
                 QString("Filter condition is not a TTextMatchFilterCondition"));
        QCOMPARE(text.Text(), QString("keep"));
        QCOMPARE(errorOf([&] { interval.Assign(&text); }),
                 QString("Filter condition is not a TIntervalFilterCondition"));
        TIntervalFilterCondition copy;
        copy.Assign(&interval);
        interval.Intervals().Add(8); // each keeps its own list
        QCOMPARE(copy.Intervals().Count(), 1);
        TTextMatchFilterCondition other;
        other.Assign(&text);
        QCOMPARE(other.Text(), QString("keep"));
    }

    void assignConditionsSharesAndFrees()
    {
        std::weak_ptr<TFilterCondition> shared, dropped, added;
        {
            TSelectionFilter mine;
            {
                TSelectionFilter theirs;
                {
                    const auto s = watched<TIntervalFilterCondition>(shared);
                    mine.Add(s.get());
                    mine.Add(watched<TIntervalFilterCondition>(dropped).get());
                    theirs.Add(watched<TTextMatchFilterCondition>(added).get());
                    theirs.Add(s.get());
                } // from here on only the filters hold the conditions
                mine.AssignConditions(theirs);
                QVERIFY(dropped.expired()); // held by no filter any more
                QCOMPARE(mine.Count(), 2);
                QCOMPARE(mine.GetItems(0), shared.lock().get());
                QCOMPARE(mine.GetItems(1), added.lock().get());
            }
            // The other filter is gone; what this one shares with it lives on.
            QVERIFY(!shared.expired());
            QVERIFY(!added.expired());
            QVERIFY(mine.PassesConditions("x", 0) == false); // both still answer
        }
        QVERIFY(shared.expired());
        QVERIFY(added.expired());
    }

    // A condition held twice is let go twice and freed once (it was freed twice before, a
    // double free); one shared with a third filter stays alive for it (it was freed under it).
    void assignConditionsNeverFreesAHeldCondition_data()
    {
        QTest::addColumn<bool>("heldTwice");
        QTest::addColumn<bool>("sharedWithThird");
        QTest::newRow("held twice") << true << false;
        QTest::newRow("shared with a third filter") << false << true;
        QTest::newRow("both") << true << true;
    }
    void assignConditionsNeverFreesAHeldCondition()
    {
        QFETCH(bool, heldTwice);
        QFETCH(bool, sharedWithThird);
        std::weak_ptr<TFilterCondition> held;
        TSelectionFilter third;
        {
            TSelectionFilter mine;
            const TSelectionFilter empty;
            {
                const auto c = watched<TTextMatchFilterCondition>(held);
                c->setText("keep");
                mine.Add(c.get());
                if (heldTwice)
                    mine.Add(c.get());
                if (sharedWithThird)
                    third.Add(c.get());
            }
            mine.AssignConditions(empty);
            QCOMPARE(mine.Count(), 0);
        }
        QCOMPARE(held.expired(), !sharedWithThird);
        if (sharedWithThird) {
            QCOMPARE(third.Count(), 1);
            QVERIFY(third.PassesConditions("keep it", 0)); // reads the condition's own text
            third.Delete(0);
            QVERIFY(held.expired());
        }
    }

    // Every way into a filter takes a reference and every way out lets it go; a condition that
    // no shared pointer owns is refused before the filter changes.
    void collectionKeepsItsConditionsAlive()
    {
        std::weak_ptr<TFilterCondition> a, b, c;
        TSelectionFilter f;
        f.Add(watched<TIntervalFilterCondition>(a).get());
        f.Add(watched<TIntervalFilterCondition>(b).get());
        f.Insert(0, watched<TIntervalFilterCondition>(c).get());
        QCOMPARE(f.GetItems(0), c.lock().get());
        QVERIFY(!a.expired() && !b.expired() && !c.expired());
        auto replacement = std::make_shared<TTextMatchFilterCondition>();
        f.SetItems(1, replacement.get()); // "a" was there
        QVERIFY(a.expired());
        f.Delete(0);
        QVERIFY(c.expired());
        TTextMatchFilterCondition onTheStack;
        QCOMPARE(errorOf([&] { f.Add(&onTheStack); }),
                 QString("A filter holds only conditions made with std::make_shared."));
        QCOMPARE(f.Count(), 2);
        f.Clear();
        QVERIFY(b.expired());
        QCOMPARE(replacement.use_count(), 1L);
    }
};

QTEST_APPLESS_MAIN(TestFilters)
#include "tst_filters.moc"
