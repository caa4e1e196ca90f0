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

    // The test looks at several characters at a time: a character outside the range is found
    // wherever it stands, and both ends of the range are inside it.
    void printableAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("printable");
        const QString base = QStringLiteral("abcdefghijklmnopq");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ends of the range")
            << QString(base).replace(3, 1, u' ').replace(12, 1, u'~') << true;
        for (const char16_t other : {u'\u001f', u'\u007f', u'\u0080', u'\u00e9', u'\uffff'}) {
            for (qsizetype at = 0; at < base.size(); ++at) {
                QString text = base;
                text[at] = QChar(other);
                QTest::addRow("U+%04X at %d", unsigned(other), int(at)) << text << false;
            }
        }
    }
    void printableAscii()
    {
        QFETCH(QString, text);
        QFETCH(bool, printable);
        QCOMPARE(IsPrintableAscii(text), printable);
    }

    // Large inputs are sorted in slices on several threads and merged, lines of plain ASCII
    // without the collation library: the result must be the same ordered, stable sort, and
    // the equality classes must be those of the collator, with and without case.
    void largeInputsAgreeWithTheCollator_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::newRow("accented words (sort keys)")
            << QStringList{"delta", "Alpha", "alpha", "\u00e9cho", "echo", "ECHO", "b", " ", "z9"};
        QTest::newRow("printable ASCII (rank table)")
            << QStringList{"delta", "Alpha", "alpha", "a-b", "ab", "a b", "A,", "'a", "_",  "~",
                           "1",     "10",    "9",     "Z",   "z",  "$x",  "X$", "aB", "Ab", "a.b"};
    }
    void largeInputsAgreeWithTheCollator()
    {
        QFETCH(QStringList, words);
        QRandomGenerator rng(7);
        QStringList input;
        for (int i = 0; i < 60000; ++i)
            input.append(words[rng.bounded(int(words.size()))] +
                         words[rng.bounded(int(words.size()))] +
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
            QVERIFY2(order <= 0, qPrintable(sorted[i - 1] + " > " + sorted[i]));
            if (order == 0)
                QVERIFY(position.value(sorted[i - 1].constData()) <
                        position.value(sorted[i].constData()));
        }

        for (bool caseSensitive : {false, true}) {
            QCollator collator(QLocale(QLocale::English));
            collator.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            const QStringList some = input.mid(0, 3000);
            const std::vector<qsizetype> classes = EqualityClasses(some, caseSensitive);
            for (qsizetype i = 0; i < some.size(); ++i) {
                const qsizetype c = classes[size_t(i)];
                QVERIFY(c <= i);
                QCOMPARE(collator.compare(some[c], some[i]), 0);
                // ...and the class is named after the first line equal to this one.
                for (qsizetype j = 0; j < c; ++j)
                    QVERIFY(collator.compare(some[j], some[i]) != 0);
            }
        }
    }

    // Whether the list shares its lines with another or not, the order is applied, and a list
    // it shares them with keeps its own.
    void lineOrderApplied()
    {
        const QStringList original{"c", "a", "b", "a"};
        QStringList shared = original;
        ApplyLineOrder(shared, {1, 3, 2, 0});
        QCOMPARE(shared, (QStringList{"a", "a", "b", "c"}));
        QCOMPARE(original, (QStringList{"c", "a", "b", "a"}));
        QStringList own = original;
        own.detach();
        ApplyLineOrder(own, {2, 0, 3, 1});
        QCOMPARE(own, (QStringList{"b", "c", "a", "a"}));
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
