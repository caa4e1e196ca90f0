// The default line comparison: the locale collation with case ignored, also when the process
// runs in the C locale (as the tests do).
#include "support/collation.h"

#include <QtTest>

class TestCollation : public QObject
{
    Q_OBJECT

private slots:
    void sorts_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("case ignored") << QStringList{"b", "A", "c"} << QStringList{"A", "b", "c"};
        QTest::newRow("accents by collation, not code point")
            << QStringList{"f", "\u00e9", "e", "z"} << QStringList{"e", "\u00e9", "f", "z"};
        QTest::newRow("accented capital")
            << QStringList{"\u00c9a", "eb", "Ea"} << QStringList{"Ea", "\u00c9a", "eb"};
        QTest::newRow("empty line first") << QStringList{"a", ""} << QStringList{"", "a"};
        QTest::newRow("equal lines keep their order")
            << QStringList{"b", "X", "a", "x"} << QStringList{"a", "b", "X", "x"};
    }
    void sorts()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, sorted);
        SortByDefaultCompare(input);
        QCOMPARE(input, sorted);
    }

    // Large inputs are sorted in slices on several threads and merged: the result must be the
    // same ordered, stable sort.
    void largeSortIsOrderedAndStable()
    {
        const QStringList words{"delta", "Alpha", "alpha", "\u00e9cho", "echo",
                                "ECHO",  "b",     " ",     "z9"};
        QRandomGenerator rng(7);
        QStringList input;
        for (int i = 0; i < 60000; ++i)
            input.append(words[rng.bounded(int(words.size()))] +
                         words[rng.bounded(int(words.size()))]);
        QHash<const QChar *, int> position;
        for (int i = 0; i < input.size(); ++i) {
            input[i].detach();
            position.insert(input[i].constData(), i);
        }
        QStringList sorted = input;
        SortByDefaultCompare(sorted);
        QCOMPARE(sorted.size(), input.size());
        for (int i = 1; i < sorted.size(); ++i) {
            const int order = DefaultCompare(sorted[i - 1], sorted[i]);
            QVERIFY2(order <= 0, qPrintable(QString::number(i)));
            if (order == 0)
                QVERIFY(position.value(sorted[i - 1].constData()) <
                        position.value(sorted[i].constData()));
        }
    }

    void compareIgnoresCaseOnly()
    {
        QCOMPARE(DefaultCompare("abc", "ABC"), 0);
        QVERIFY(DefaultCompare("e", "\u00e9") < 0);
        QVERIFY(DefaultCompare("\u00e9", "f") < 0);
        QVERIFY(DefaultCompare("B", "a") > 0);
    }
};

QTEST_APPLESS_MAIN(TestCollation)
#include "tst_collation.moc"
