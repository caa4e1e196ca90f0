// TObjectCollection: growth, index checks, the cursor, and that it never frees its objects.
#include "../testhelpers.h"
#include "support/objectcollection.h"

#include <QtTest>

#include <vector>

namespace {

// Counts its own destruction, to show that the collection frees nothing.
struct Item : TObject {
    // A null counter means the destruction is not counted.
    explicit Item(int *aFreed = nullptr) : freed(aFreed) {}
    ~Item() override
    {
        if (freed)
            ++*freed;
    }
    int *freed;
};

// Copies the stored pointers through GetItems, in index order.
std::vector<TObject *> contents(const TObjectCollection &c)
{
    std::vector<TObject *> items;
    for (qint32 i = 0; i < c.Count(); ++i)
        items.push_back(c.GetItems(i));
    return items;
}

} // namespace

class TestObjectCollection : public QObject
{
    Q_OBJECT

private slots:
    // Capacity starts at 10 and grows to Trunc(capacity * 1.1) + 1 when full. The 11th Add makes
    // it Trunc(11) + 1 = 12, and the 13th makes it Trunc(13.2) + 1 = 14. So the capacities after
    // adds 10 to 14 are 10, 12, 12, 14, 14.
    void growsByATenthPlusOne()
    {
        // The vector's size is fixed, so the pointers handed to the collection stay valid
        // throughout the test.
        std::vector<Item> items(23);
        TObjectCollection c;
        QCOMPARE(c.Capacity(), 10);
        QCOMPARE(c.Count(), 0);
        QList<int> capacities;
        for (Item &item : items) {
            c.Add(&item);
            capacities.append(c.Capacity());
        }
        QCOMPARE(capacities.mid(9, 5), (QList<int>{10, 12, 12, 14, 14}));
        QCOMPARE(c.Count(), 23);
        QCOMPARE(c.GetItems(22), &items[22]);
    }

    void insertAndDeleteShiftItems()
    {
        Item a, b, cc, d;
        TObjectCollection c;
        c.Add(&a);
        c.Add(&b);
        c.Add(&cc);
        // Delete here takes an index, not a value; removing index 1 shifts cc down to index 1.
        c.Delete(1);
        QCOMPARE(contents(c), (std::vector<TObject *>{&a, &cc}));
        c.Insert(0, &d);
        QCOMPARE(contents(c), (std::vector<TObject *>{&d, &a, &cc}));
        // An index equal to Count is refused, and the contents stay as they were.
        QCOMPARE(errorOf([&] { c.Insert(3, &b); }), QString("List index out of bounds (3)"));
        QCOMPARE(contents(c), (std::vector<TObject *>{&d, &a, &cc}));
        QCOMPARE(c.IndexOf(&cc), 2);
        QCOMPARE(c.IndexOf(&b), -1);
    }

    void indexChecks_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("index");
        // Ops 0 to 3 select GetItems, SetItems, Delete and Insert in the switch below, and each is
        // tried at -1 and at Count, which is 2.
        for (int op = 0; op < 4; ++op) {
            QTest::addRow("op %d at -1", op) << op << -1;
            QTest::addRow("op %d at count", op) << op << 2;
        }
    }
    void indexChecks()
    {
        QFETCH(int, op);
        QFETCH(int, index);
        Item a, b, x;
        TObjectCollection c;
        c.Add(&a);
        c.Add(&b);
        const QString message = errorOf([&] {
            switch (op) {
            case 0:
                c.GetItems(index);
                break;
            case 1:
                c.SetItems(index, &x);
                break;
            case 2:
                c.Delete(index);
                break;
            default:
                c.Insert(index, &x);
            }
        });
        QCOMPARE(message, QString("List index out of bounds (%1)").arg(index));
        QCOMPARE(contents(c), (std::vector<TObject *>{&a, &b}));
    }

    // freed stays 0 through Delete, SetItems, Clear and the collection's own destruction. It
    // reaches 2 only when a and b go out of scope.
    void neverFreesItsObjects()
    {
        int freed = 0;
        {
            Item a(&freed), b(&freed);
            {
                TObjectCollection c;
                c.Add(&a);
                c.Add(&b);
                c.Delete(0);
                c.SetItems(0, &a);
                c.Clear();
                QCOMPARE(c.Count(), 0);
                c.Add(&b);
            }
            QCOMPARE(freed, 0);
        }
        QCOMPARE(freed, 2);
    }

    // First returns the first item, or null when empty. Eof is true once the cursor is on the last
    // item, so with one item it is already true after First. Next at the end returns null and
    // stays at Eof.
    void cursorWalk()
    {
        TObjectCollection c;
        QCOMPARE(c.First(), nullptr);
        QVERIFY(c.Eof());
        QCOMPARE(c.Next(), nullptr);

        Item a, b;
        c.Add(&a);
        QCOMPARE(c.First(), &a);
        QVERIFY(c.Eof());
        QCOMPARE(c.Next(), nullptr);

        c.Add(&b);
        QCOMPARE(c.First(), &a);
        QVERIFY(!c.Eof());
        QCOMPARE(c.Next(), &b);
        QVERIFY(c.Eof());
        QCOMPARE(c.Next(), nullptr);
        QVERIFY(c.Eof());
    }

    void capacityWithoutAutoSize()
    {
        std::vector<Item> items(25);
        TObjectCollection c;
        c.SetCapacity(50); // ignored while AutoSize is on
        QCOMPARE(c.Capacity(), 10);
        // With AutoSize off, SetCapacity sets the exact size asked for.
        c.SetAutoSize(false);
        c.SetCapacity(3);
        QCOMPARE(c.Capacity(), 3);
        for (int i = 0; i < 3; ++i)
            c.Add(&items[i]);
        // Full and not allowed to grow: refused, nothing written past the array.
        QVERIFY(errorOf([&] { c.Add(&items[3]); }) != "<no error>");
        QVERIFY(errorOf([&] { c.Insert(0, &items[3]); }) != "<no error>");
        QCOMPARE(c.Count(), 3);
        // A capacity below the current count of 3 is refused, and the old capacity stays.
        QVERIFY(errorOf([&] { c.SetCapacity(2); }) != "<no error>");
        QCOMPARE(c.Capacity(), 3);

        // Turning AutoSize on resizes at once, which also shrinks a roomy collection.
        c.SetCapacity(40);
        c.SetAutoSize(true);
        QCOMPARE(c.Capacity(), 4); // Trunc(3 * 1.1) + 1
        // From capacity 4, the remaining 22 adds grow it step by step as each fill is reached.
        for (int i = 3; i < 25; ++i)
            c.Add(&items[i]);
        QCOMPARE(c.Count(), 25);
        QCOMPARE(c.GetItems(24), &items[24]);
    }
};

QTEST_APPLESS_MAIN(TestObjectCollection)
#include "tst_objectcollection.moc"
