// The line view's lines and marks.
#include "ui/view/stringselectlist.h"

#include <QtTest>

namespace {

QList<int> marksOf(const TStringSelectList &v)
{
    QList<int> marks;
    for (qint32 i = 0; i < v.SelectedRows().Count(); ++i)
        marks.append(v.SelectedRows().GetItems(i));
    return marks;
}

void fill(TStringSelectList &v, int aCount)
{
    v.Strings()->clear();
    for (int i = 0; i < aCount; ++i)
        v.Strings()->append(QString::number(i));
}

} // namespace

class TestStringSelectList : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty()
    {
        TStringSelectList v;
        QVERIFY(v.Strings()->isEmpty());
        QVERIFY(marksOf(v).isEmpty());
        QCOMPARE(v.RowIndex(), 0);
        QCOMPARE(v.ColIndex(), 0);
        QCOMPARE(v.RowsVisible(), 0);
        QCOMPARE(v.ColsVisible(), 0);
    }

    void selectAll_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("empty document") << 0 << QList<int>{} << -1 << -1;
        QTest::newRow("one line") << 1 << QList<int>{0} << 0 << 0;
        QTest::newRow("ten lines") << 10 << QList<int>{0, 9} << 0 << 9;
    }
    void selectAll()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, marks);
        QFETCH(int, first);
        QFETCH(int, last);
        TStringSelectList v;
        fill(v, lines);
        v.SetSelected(4, true);
        v.SelectAll();
        QCOMPARE(marksOf(v), marks);
        QCOMPARE(v.FirstSelection(), first);
        QCOMPARE(v.LastSelection(), last);
        for (int i = 1; i < lines - 1; ++i)
            QVERIFY(!v.GetSelected(i));
    }

    void marksAreASet()
    {
        TStringSelectList v;
        fill(v, 10);
        v.SetSelected(4, true);
        v.SetSelected(4, true);
        QCOMPARE(marksOf(v), QList<int>{4});
        v.SetSelected(7, true);
        v.SetSelected(2, true);
        QCOMPARE(marksOf(v), (QList<int>{4, 7, 2})); // in the order they were set
        QCOMPARE(v.FirstSelection(), 2);
        QCOMPARE(v.LastSelection(), 7);
        v.SetSelected(4, false);
        v.SetSelected(7, false);
        v.SetSelected(5, false); // not marked: nothing happens
        QCOMPARE(marksOf(v), QList<int>{2});
        v.SetSelected(2, false);
        QVERIFY(marksOf(v).isEmpty());
        QCOMPARE(v.FirstSelection(), -1);
        QCOMPARE(v.LastSelection(), -1);
    }

    void anyIndexIsAccepted()
    {
        TStringSelectList v;
        fill(v, 3);
        v.SetSelected(-5, true);
        v.SetSelected(40, true);
        QVERIFY(v.GetSelected(-5));
        QCOMPARE(v.FirstSelection(), -5);
        QCOMPARE(v.LastSelection(), 40);
    }

    void purgeDropsMarksBeyondTheDocument()
    {
        TStringSelectList v;
        fill(v, 10);
        v.SetSelected(8, true);
        fill(v, 5);
        QCOMPARE(v.LastSelection(), 8); // marks are plain numbers: the shrink alone keeps them
        v.PurgeSelection();
        QVERIFY(marksOf(v).isEmpty());
        QCOMPARE(v.FirstSelection(), -1);
        QCOMPARE(v.LastSelection(), -1);

        v.SetSelected(9, true);
        v.SetSelected(1, true);
        v.SetSelected(4, true);
        v.SetSelected(6, true);
        v.PurgeSelection();
        QCOMPARE(marksOf(v), (QList<int>{1, 4}));
        QCOMPARE(v.LastSelection(), 4);
    }

    void scrollFieldsStoreTheirValue()
    {
        TStringSelectList v;
        v.setRowIndex(12);
        v.setColIndex(3);
        v.setRowsVisible(20);
        v.setColsVisible(80);
        QCOMPARE(v.RowIndex(), 12);
        QCOMPARE(v.ColIndex(), 3);
        QCOMPARE(v.RowsVisible(), 20);
        QCOMPARE(v.ColsVisible(), 80);
    }
};

QTEST_MAIN(TestStringSelectList)
#include "tst_stringselectlist.moc"
