// The default line comparison: the locale collation with case ignored, also when the process
// runs in the C locale (as the tests do).
#include "support/collation.h"

#include <QtTest>

class TestCollation : public QObject {
    Q_OBJECT

private slots:
    void sorts_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("case ignored") << QStringList{"b", "A", "c"} << QStringList{"A", "b", "c"};
        QTest::newRow("accents by collation, not code point")
            << QStringList{"f", "\u00e9", "e", "z"} << QStringList{"e", "\u00e9", "f", "z"};
        QTest::newRow("accented capital") << QStringList{"\u00c9a", "eb", "Ea"}
                                          << QStringList{"Ea", "\u00c9a", "eb"};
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
