// Find's search over a document's lines: from a line down or up and on past either end, a text
// or a regular expression, with or without Match Case; read on one thread or in slices on
// several, it finds the same first line.
#include "document/linefinder.h"
#include "support/error.h"
#include "support/parallel.h"

#include <QtTest>

namespace {

const QStringList kLines{"alpha",   "Beta gamma", "gamma", "delta", "GAMMA ray",
                         "epsilon", "zeta gamma", "eta",   "theta", "iota"};

} // namespace

class TestLineFinder : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFirstLineInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("down");
        // With -1 no hit may be returned, and the column and length of that row are never
        // compared.
        QTest::addColumn<int>("line"); // -1: none
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("down") << "gamma" << false << false << 0 << true << 1 << 5 << 5 << false;
        QTest::newRow("from the line itself")
            << "gamma" << false << false << 2 << true << 2 << 0 << 5 << false;
        QTest::newRow("any case") << "gamma" << false << false << 3 << true << 4 << 0 << 5 << false;
        QTest::newRow("match case")
            << "gamma" << false << true << 3 << true << 6 << 5 << 5 << false;
        QTest::newRow("past the last line")
            << "gamma" << false << true << 7 << true << 1 << 5 << 5 << true;
        QTest::newRow("from below the last line")
            << "alpha" << false << false << 10 << true << 0 << 0 << 5 << true;
        QTest::newRow("up") << "gamma" << false << false << 5 << false << 4 << 0 << 5 << false;
        QTest::newRow("up past the first line")
            << "zeta" << false << false << 5 << false << 6 << 0 << 4 << true;
        QTest::newRow("up from above the first line")
            << "iota" << false << false << -1 << false << 9 << 0 << 4 << true;
        // A plain text is matched character for character, so its dot matches only a dot and no
        // line has one.
        QTest::newRow("a text's dot is a dot")
            << "g.mma" << false << false << 0 << true << -1 << 0 << 0 << false;
        // Without Match Case the anchored expression matches the whole of "Beta gamma" (length
        // 10); with it, "B" fails [a-z] and the hit moves to "zeta gamma".
        QTest::newRow("expression")
            << "^[a-z]+ gamma$" << true << false << 0 << true << 1 << 0 << 10 << false;
        QTest::newRow("expression, match case")
            << "^[a-z]+ gamma$" << true << true << 0 << true << 6 << 0 << 10 << false;
        QTest::newRow("expression, where it matched")
            << "g(a|m)+a" << true << false << 3 << true << 4 << 0 << 5 << false;
        // "omega" is in no line, so the search returns nothing even after going on past the first
        // line.
        QTest::newRow("not found")
            << "omega" << false << false << 4 << false << -1 << 0 << 0 << false;
    }
    void findsTheFirstLineInOrder()
    {
        QFETCH(QString, text);
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(int, start);
        QFETCH(bool, down);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, length);
        QFETCH(bool, wrapped);
        // Each row is run with 1 to 4 slices, and every count must give the same hit.
        for (qsizetype slices : {1, 2, 3, 4}) {
            // The override lives only for one pass of the loop, so each FindLine call sees its own
            // slice count.
            const TParallelOverride split(slices, 0);
            const std::optional<TFindHit> hit =
                FindLine(TStringList(kLines), {text, regex, matchCase}, start, down);
            // Whether a hit exists must agree with the row's expected line before its fields are
            // read.
            QCOMPARE(hit.has_value(), line >= 0);
            if (!hit)
                continue;
            QCOMPARE(hit->line, line);
            QCOMPARE(hit->column, qsizetype(column));
            QCOMPARE(hit->length, qsizetype(length));
            QCOMPARE(hit->wrapped, wrapped);
        }
    }

    void nothingToFindOrABadExpressionIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("error");
        // An empty text is refused with an error rather than answered with no hit, for a text and
        // for an expression alike.
        QTest::newRow("no text") << "" << false << "There is nothing to find.";
        QTest::newRow("no expression") << "" << true << "There is nothing to find.";
        // The refusal for an expression that does not compile carries its reason and the character
        // where it fails.
        QTest::newRow("an open group")
            << "ga(mma" << true
            << "The regular expression is not valid: missing closing parenthesis (at character 7).";
    }
    void nothingToFindOrABadExpressionIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, regex);
        QFETCH(QString, error);
        try {
            FindLine(TStringList(kLines), {text, regex, false}, 0, true);
            QFAIL("no error");
        } catch (const StrandloomError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    // A line with half of a surrogate pair on its own is no text to an expression, which
    // passes over it; a text is still found there. A whole pair is read as any character.
    void halfASurrogatePair()
    {
        const TStringList lines{QStringLiteral("x"), QStringView(u"lone \xD800 needle").toString(),
                                QStringView(u"pair \xD83D\xDE00 needle").toString()};
        const std::optional<TFindHit> text = FindLine(lines, {"needle", false, false}, 0, true);
        QVERIFY(text);
        QCOMPARE(text->line, 1);
        const std::optional<TFindHit> expression = FindLine(lines, {"e+dle", true, false}, 0, true);
        QVERIFY(expression);
        QCOMPARE(expression->line, 2);
        QCOMPARE(expression->column, qsizetype(9));
    }

    void anEmptyDocumentHasNoLineToFind()
    {
        // An empty document gives no hit rather than an error, going down from 0 or up from -1.
        QVERIFY(!FindLine(TStringList(), {"a", false, false}, 0, true));
        QVERIFY(!FindLine(TStringList(), {"a", true, false}, -1, false));
    }
};

QTEST_MAIN(TestLineFinder)
#include "tst_linefinder.moc"
