// The default line comparison: the locale collation with case ignored, also when the process
// runs in the C locale (as the tests do).
#include "support/collation.h"
#include "support/stringlist.h"

#include <QtTest>

#include <numeric>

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

    // The functions on stored lines read UTF-8 bytes, compare printable ASCII by its bytes and
    // decode only the different texts of anything else: they must give what the functions on
    // decoded lines give, on a part of the list, with each kind of text and on both sides of
    // the threaded threshold.
    void storedLinesAgreeWithDecoded_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("lines");
        const QStringList ascii{"delta", "Alpha", "alpha", "a-b", "ab", "a b", "A,", "~",
                                "1",     "10",    "9",     "Z",   "z",  "aB",  "Ab", ""};
        QStringList mixed = ascii;
        mixed << "\u00e9cho"
              << "echo"
              << "ECHO"
              << "\u00c9cho";
        QStringList control = ascii;
        control << "a\tb"
                << "a\x01"
                << "\x7f";
        QStringList surrogates = ascii;
        surrogates << QString(QChar(0xD800)) << QStringLiteral("\U0001F600")
                   << QString(QChar(0xDC00)) << QStringLiteral("\uFEFFa")
                   << QStringLiteral("\uE000");
        for (int lines : {40, 60000}) {
            QTest::addRow("printable ASCII, %d lines", lines) << ascii << lines;
            QTest::addRow("accented, %d lines", lines) << mixed << lines;
            QTest::addRow("control characters, %d lines", lines) << control << lines;
            QTest::addRow("surrogates and a mark, %d lines", lines) << surrogates << lines;
        }
    }
    void storedLinesAgreeWithDecoded()
    {
        QFETCH(QStringList, words);
        QFETCH(int, lines);
        QRandomGenerator rng(11);
        QStringList all;
        for (int i = 0; i < lines; ++i)
            all.append(words[rng.bounded(int(words.size()))] +
                       words[rng.bounded(int(words.size()))]);
        const TStringList stored(all);
        const qsizetype first = 3, count = all.size() - 5;
        const QStringList part = all.mid(first, count);

        // The order: ascending ranks, equal lines in their order.
        const std::vector<qsizetype> ranks =
            CollationRanks(std::vector<QStringView>(part.cbegin(), part.cend()), false);
        std::vector<qsizetype> expected(static_cast<size_t>(count));
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
            return ranks[size_t(a)] < ranks[size_t(b)];
        });
        QCOMPARE(SortedLineOrder(stored, first, count), expected);

        for (bool caseSensitive : {false, true}) {
            QCOMPARE(EqualityClasses(stored, first, count, caseSensitive),
                     EqualityClasses(part, caseSensitive));
            QCOMPARE(EqualToPrevious(stored, first, count, caseSensitive),
                     EqualToPrevious(part, caseSensitive));
        }
        QHash<QString, qsizetype> firstOf;
        std::vector<qsizetype> exact;
        for (qsizetype i = 0; i < count; ++i)
            exact.push_back(firstOf.insert(part[i], firstOf.value(part[i], i)).value());
        QCOMPARE(ExactClasses(stored, first, count), exact);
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
