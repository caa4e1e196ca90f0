// TIntegerList and its enumerator.
#include "../testhelpers.h"
#include "support/integerlist.h"

#include <QtTest>

#include <climits>
#include <functional>

// Lets QFETCH carry one callable per data row, so each row can name the failing operation it runs.
Q_DECLARE_METATYPE(std::function<void(TIntegerList &)>)

namespace {

// Fills a fresh list through the array overload of Add, so each test starts from known contents.
TIntegerList listOf(const IntegerArray &aItems)
{
    TIntegerList list;
    list.Add(aItems);
    return list;
}

// Reads the list back through Count and GetItems so results compare as plain arrays; i stays below
// Count, so GetItems never raises its bounds error here.
IntegerArray itemsOf(const TIntegerList &aList)
{
    IntegerArray items;
    for (qint32 i = 0; i < aList.Count(); ++i)
        items.push_back(aList.GetItems(i));
    return items;
}

} // namespace

class TestIntegerList : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the starting items, one call that must fail and its exact error text. The
    // Swap(5, 9) row expects index 5 in the message, so the first index is checked before the
    // second. GetItems and SetItems report "List index out of bounds", while Insert, RemoveAt and
    // Swap report "Index out of bounds".
    void failuresLeaveTheListUnchanged_data()
    {
        using Op = std::function<void(TIntegerList &)>;
        QTest::addColumn<IntegerArray>("items");
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete missing")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.Delete(7); })
            << "Item not found in collection.";
        QTest::newRow("removeAt on empty")
            << IntegerArray{} << Op([](TIntegerList &l) { l.RemoveAt(0); })
            << "Index out of bounds (0)";
        QTest::newRow("insert at count")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.Insert(2, 9); })
            << "Index out of bounds (2)";
        QTest::newRow("insert negative")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.Insert(-1, 9); })
            << "Index out of bounds (-1)";
        QTest::newRow("swap checks first index first")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.Swap(5, 9); })
            << "Index out of bounds (5)";
        QTest::newRow("swap second index")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.Swap(1, 2); })
            << "Index out of bounds (2)";
        QTest::newRow("get past end")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.GetItems(2); })
            << "List index out of bounds (2)";
        QTest::newRow("set negative")
            << IntegerArray{1, 2} << Op([](TIntegerList &l) { l.SetItems(-1, 0); })
            << "List index out of bounds (-1)";
        QTest::newRow("sort") << IntegerArray{2, 1} << Op([](TIntegerList &l) { l.Sort(); })
                              << "Sort not implemented.";
    }
    void failuresLeaveTheListUnchanged()
    {
        QFETCH(IntegerArray, items);
        QFETCH(std::function<void(TIntegerList &)>, op);
        QFETCH(QString, message);
        TIntegerList list = listOf(items);
        QCOMPARE(errorOf([&] { op(list); }), message);
        // The items must match the starting ones, so every failing call has to check its input
        // before changing anything.
        QCOMPARE(itemsOf(list), items);
    }

    // From {7, 3, 7}, Delete(7) removes index 0 and keeps the later 7, giving {3, 7}.
    void deleteRemovesTheFirstOccurrenceOnly()
    {
        TIntegerList list = listOf({7, 3, 7});
        list.Delete(7);
        QCOMPARE(itemsOf(list), (IntegerArray{3, 7}));
    }

    void editsInPlace()
    {
        TIntegerList list = listOf({10, 20, 30});
        // Insert(0, 5) gives {5, 10, 20, 30}, and Insert(3, 25) then goes in before 30. Insert
        // shifts later items right, and an index equal to Count is refused, as a failure row
        // shows.
        list.Insert(0, 5);
        list.Insert(3, 25);
        QCOMPARE(itemsOf(list), (IntegerArray{5, 10, 20, 25, 30}));
        // RemoveAt(4) drops 30, leaving {5, 10, 20, 25}. Swap(0, 3) gives {25, 10, 20, 5}, and
        // SetItems(1, 11) gives {25, 11, 20, 5}.
        list.RemoveAt(4);
        list.Swap(0, 3);
        list.SetItems(1, 11);
        QCOMPARE(itemsOf(list), (IntegerArray{25, 11, 20, 5}));
        QCOMPARE(list.IndexOf(20), 2);
        QVERIFY(!list.Contains(30));
    }

    void indexOfFindsTheFirstOfEqualItems()
    {
        TIntegerList list = listOf({4, 9, 4, 9});
        QCOMPARE(list.IndexOf(9), 1);
        QCOMPARE(list.IndexOf(5), -1);
    }

    // Compare returns a - b with 32-bit wraparound: INT_MIN - 1 becomes INT_MAX, INT_MAX - (-1)
    // becomes INT_MIN, and 3 - 5 is -2.
    void compareWrapsAround()
    {
        TIntegerList list;
        QCOMPARE(list.Compare(INT_MIN, 1), INT_MAX);
        QCOMPARE(list.Compare(INT_MAX, -1), INT_MIN);
        QCOMPARE(list.Compare(3, 5), -2);
    }

    void isSorted_data()
    {
        QTest::addColumn<IntegerArray>("items");
        QTest::addColumn<bool>("sorted");
        // Lists of zero or one item count as sorted, and equal neighbours do not break the order.
        QTest::newRow("empty") << IntegerArray{} << true;
        QTest::newRow("one") << IntegerArray{5} << true;
        QTest::newRow("equal neighbours") << IntegerArray{1, 1, 2} << true;
        QTest::newRow("descending") << IntegerArray{2, 1} << false;
        QTest::newRow("late inversion") << IntegerArray{1, 2, 3, 0} << false;
        // The wrapping difference makes a big gap compare as negative.
        QTest::newRow("wrapping difference") << IntegerArray{INT_MAX, -1} << true;
    }
    void isSorted()
    {
        QFETCH(IntegerArray, items);
        QFETCH(bool, sorted);
        QCOMPARE(listOf(items).IsSorted(), sorted);
    }

    // Adding the list to itself appends only its two original items, giving four rather than
    // growing without end. The enumerator overload appends whatever the enumerator yields.
    void addingAListToItselfDoublesIt()
    {
        TIntegerList list = listOf({1, 2});
        list.Add(list);
        QCOMPARE(itemsOf(list), (IntegerArray{1, 2, 1, 2}));
        list.Add(listOf({3}).GetEnumerator());
        QCOMPARE(itemsOf(list), (IntegerArray{1, 2, 1, 2, 3}));
    }

    void enumeratorWalksItsOwnCopy()
    {
        TIntegerList list = listOf({1, 2});
        auto e = list.GetEnumerator();
        // The enumerator was taken before Clear, and it still yields 1 and 2 afterwards, so it
        // walks its own copy of the items.
        list.Clear();
        // Before the first MoveNext there is no current item, and Current raises the same error as
        // on an empty list.
        QCOMPARE(errorOf([&] { e->Current(); }), QString("The enumeration is exhausted."));
        QVERIFY(e->MoveNext());
        QCOMPARE(e->Current(), 1);
        QVERIFY(e->MoveNext());
        QCOMPARE(e->Current(), 2);
        QVERIFY(!e->MoveNext());
        QCOMPARE(e->Current(), 2); // MoveNext at the end leaves the position alone
        // Reset returns to before the first item, so the next MoveNext yields 1 again.
        e->Reset();
        QVERIFY(e->MoveNext());
        QCOMPARE(e->Current(), 1);
    }

    void enumeratorOverEmptyList()
    {
        auto e = TIntegerList().GetEnumerator();
        QVERIFY(!e->MoveNext());
        QCOMPARE(errorOf([&] { e->Current(); }), QString("The enumeration is exhausted."));
    }

    void shuffleKeepsTheItems()
    {
        // Builds 100 items that hold only the values 0 to 6, so duplicates abound; sorting both
        // arrays shows that Shuffle only reorders the items.
        IntegerArray items;
        for (int i = 0; i < 100; ++i)
            items.push_back(i % 7);
        TIntegerList list = listOf(items);
        list.Shuffle();
        IntegerArray shuffled = itemsOf(list);
        std::sort(shuffled.begin(), shuffled.end());
        std::sort(items.begin(), items.end());
        QCOMPARE(shuffled, items);
        TIntegerList empty;
        // Shuffling an empty list raises no error and leaves it empty.
        empty.Shuffle();
        QCOMPARE(empty.Count(), 0);
    }
};

QTEST_APPLESS_MAIN(TestIntegerList)
#include "tst_integerlist.moc"
