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
        CountingCondition no(false), yes(true), later(true);
        TSelectionFilter f;
        f.Add(&no);
        f.Add(&later);
        QVERIFY(!f.PassesConditions("x", 0));
        QCOMPARE(later.asked, 0);
        f.setCriteriaOperator(coOR);
        TSelectionFilter g;
        g.setCriteriaOperator(coOR);
        g.Add(&yes);
        g.Add(&later);
        QVERIFY(g.PassesConditions("x", 0));
        QCOMPARE(later.asked, 0);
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
        TIntervalFilterCondition c;
        c.Intervals().Add(IntegerArray{0, 2});
        TSelectionFilter f;
        f.Add(&c);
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
        auto *shared = new TIntervalFilterCondition;
        auto *dropped = new TIntervalFilterCondition;
        auto *added = new TTextMatchFilterCondition;
        TSelectionFilter mine, theirs;
        mine.Add(shared);
        mine.Add(dropped);
        theirs.Add(added);
        theirs.Add(shared);
        mine.AssignConditions(theirs); // frees "dropped"
        QCOMPARE(mine.Count(), 2);
        QCOMPARE(mine.GetItems(0), shared);
        QCOMPARE(mine.GetItems(1), added);
        delete shared;
        delete added;
    }
};

QTEST_APPLESS_MAIN(TestFilters)
#include "tst_filters.moc"
