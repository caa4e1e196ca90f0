// The marks the line view shows, as its document keeps them.
#include "../../documentaccess.h"
#include "ui/view/stringselectlist.h"

#include <QtTest>

namespace {

// Copies the marks in the order the document keeps them, which is the order they were set, not
// sorted.
QList<int> marksOf(const TDocument &d)
{
    QList<int> marks;
    for (qint32 i = 0; i < d.Marks().Count(); ++i)
        marks.append(d.Marks().GetItems(i));
    return marks;
}

// Lines "0", "1" and so on replace the document's contents.
void fill(TDocument &d, int aCount)
{
    QStringList lines;
    for (int i = 0; i < aCount; ++i)
        lines.append(QString::number(i));
    setLines(d, lines);
}

} // namespace

class TestStringSelectList : public QObject
{
    Q_OBJECT

private slots:
    // Before any size is set, the view counts no visible rows or columns.
    void startsEmpty()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        QVERIFY(d.Lines().isEmpty());
        QVERIFY(marksOf(d).isEmpty());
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
        // MarkAll keeps only the first and the last line and drops the earlier mark on 4; one line
        // is marked once, and an empty document has none, with -1 for both ends.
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
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        fill(d, lines);
        d.SetMarked(4, true);
        d.MarkAll();
        QCOMPARE(marksOf(d), marks);
        QCOMPARE(d.FirstMark(), first);
        QCOMPARE(d.LastMark(), last);
        // Every line strictly between the ends stays unmarked.
        for (int i = 1; i < lines - 1; ++i)
            QVERIFY(!d.IsMarked(i));
    }

    // Setting a mark twice keeps it once; FirstMark and LastMark are the smallest and largest
    // marks, not the first and last set.
    void marksAreASet()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        fill(d, 10);
        d.SetMarked(4, true);
        d.SetMarked(4, true);
        QCOMPARE(marksOf(d), QList<int>{4});
        d.SetMarked(7, true);
        d.SetMarked(2, true);
        QCOMPARE(marksOf(d), (QList<int>{4, 7, 2})); // in the order they were set
        QCOMPARE(d.FirstMark(), 2);
        QCOMPARE(d.LastMark(), 7);
        d.SetMarked(4, false);
        d.SetMarked(7, false);
        d.SetMarked(5, false); // not marked: nothing happens
        QCOMPARE(marksOf(d), QList<int>{2});
        d.SetMarked(2, false);
        QVERIFY(marksOf(d).isEmpty());
        QCOMPARE(d.FirstMark(), -1);
        QCOMPARE(d.LastMark(), -1);
    }

    void anyIndexIsAccepted()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        fill(d, 3);
        // No range check: marks outside the document are stored and count as ends.
        d.SetMarked(-5, true);
        d.SetMarked(40, true);
        QVERIFY(d.IsMarked(-5));
        QCOMPARE(d.FirstMark(), -5);
        QCOMPARE(d.LastMark(), 40);
    }

    // PurgeMarks removes every mark at or past the line count and keeps the rest in order.
    void purgeDropsMarksBeyondTheDocument()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        fill(d, 10);
        d.SetMarked(8, true);
        fill(d, 5);
        QCOMPARE(d.LastMark(), 8); // marks are plain numbers: the shrink alone keeps them
        d.PurgeMarks();
        QVERIFY(marksOf(d).isEmpty());
        QCOMPARE(d.FirstMark(), -1);
        QCOMPARE(d.LastMark(), -1);

        d.SetMarked(9, true);
        d.SetMarked(1, true);
        d.SetMarked(4, true);
        d.SetMarked(6, true);
        // With five lines, 9 and 6 go, 1 and 4 stay, and LastMark falls to 4.
        d.PurgeMarks();
        QCOMPARE(marksOf(d), (QList<int>{1, 4}));
        QCOMPARE(d.LastMark(), 4);
    }

    void scrollFieldsStoreTheirValue()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        // The setters keep the numbers as given, even on an empty document with no size.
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
