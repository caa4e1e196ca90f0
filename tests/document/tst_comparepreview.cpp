// What a preview tells of a result: the counts of changed, removed and added lines, and the
// rows around the first change with their marks.
#include "document/preview.h"
#include "support/error.h"

#include <QtTest>

namespace {

// The rows as "mark line text" words: "=2:b" an unchanged line 2, "~3:C" changed, "+4:x"
// added, "-5:e" removed (lines 1-based, removed ones in the text before).
QStringList rowWords(const TPreviewResult &aResult)
{
    QStringList words;
    for (const TPreviewRow &row : aResult.rows) {
        const char mark = row.mark == TPreviewMark::Changed   ? '~'
                          : row.mark == TPreviewMark::Added   ? '+'
                          : row.mark == TPreviewMark::Removed ? '-'
                                                              : '=';
        // row.line is 0-based, so the +1 gives the 1-based numbers of the words: a Changed row at
        // index 3 with text "D" becomes "~4:D".
        words << QStringLiteral("%1%2:%3").arg(QLatin1Char(mark)).arg(row.line + 1).arg(row.text);
    }
    return words;
}

} // namespace

// Each test checks both parts of a preview: the summary string that DescribeLineChanges makes from
// result.changes, and the rows as rowWords spells them.
class TestComparePreview : public QObject
{
    Q_OBJECT

private slots:
    void countsAndRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("rows");
        // The first rows share this six-line text, so each case differs from it only by the edit
        // under test.
        const QStringList abcdef{"a", "b", "c", "d", "e", "f"};
        QTest::newRow("nothing changed")
            << abcdef << abcdef << "0 lines changed, 0 removed, 0 added" << QStringList();
        QTest::newRow("one line changed, context before and after")
            << abcdef << QStringList{"a", "b", "c", "D", "e", "f"}
            << "1 line changed, 0 removed, 0 added"
            << QStringList{"=1:a", "=2:b", "=3:c", "~4:D", "=5:e", "=6:f"};
        // Removed rows carry their number in the text before, and the other rows carry theirs in
        // the text after. Here "-2:b" is followed by "=2:c", and "-5:e" by "=4:f".
        QTest::newRow("scattered removals are removals, not changes")
            << abcdef << QStringList{"a", "c", "d", "f"} << "0 lines changed, 2 removed, 0 added"
            << QStringList{"=1:a", "-2:b", "=2:c", "=3:d", "-5:e", "=4:f"};
        QTest::newRow("lines added between others")
            << QStringList{"a", "b", "c"} << QStringList{"a", "x", "b", "y", "c"}
            << "0 lines changed, 0 removed, 2 added"
            << QStringList{"=1:a", "+2:x", "=3:b", "+4:y", "=5:c"};
        // Of the three "a" lines, the first is kept as unchanged, and both the second and the
        // fourth count as removed.
        QTest::newRow("duplicates removed keep the first")
            << QStringList{"a", "a", "b", "a"} << QStringList{"a", "b"}
            << "0 lines changed, 2 removed, 0 added" << QStringList{"=1:a", "-2:a", "=2:b", "-4:a"};
        // When no line matches, the lines are paired by position as changes, and what is left of
        // the longer text is removed. Three before and two after give 2 changed and 1 removed.
        QTest::newRow("changed and fewer: line by line, the rest removed")
            << QStringList{"a,b", "c,d", "e"} << QStringList{"a|b", "c|d"}
            << "2 lines changed, 1 removed, 0 added" << QStringList{"~1:a|b", "~2:c|d", "-3:e"};
        // The line "a,b" pairs with "a" as a change, and "b" counts as an added line, since the
        // text has one line more.
        QTest::newRow("split into more lines")
            << QStringList{"k", "a,b", "z"} << QStringList{"k", "a", "b", "z"}
            << "1 line changed, 0 removed, 1 added" << QStringList{"=1:k", "~2:a", "+3:b", "=4:z"};
        QTest::newRow("everything removed")
            << QStringList{"a", "b"} << QStringList() << "0 lines changed, 2 removed, 0 added"
            << QStringList{"-1:a", "-2:b"};
        QTest::newRow("into an empty document")
            << QStringList() << QStringList{"x"} << "0 lines changed, 0 removed, 1 added"
            << QStringList{"+1:x"};
    }
    void countsAndRows()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, summary);
        QFETCH(QStringList, rows);
        // The last argument is the number of rows asked for. At 50 it is larger than any row list
        // here, so every row of these cases shows.
        const TPreviewResult result = ComparePreview(TStringList(before), TStringList(after), 50);
        QCOMPARE(DescribeLineChanges(result.changes), summary);
        QCOMPARE(rowWords(result), rows);
        // The preview also carries the whole resulting text, which must be the after text itself.
        QCOMPARE(QStringList(result.lines), after);
    }

    // Far into a long text: three lines before the first change, then as many rows as asked.
    void rowsStartNearTheFirstChange()
    {
        QStringList before;
        for (int i = 0; i < 1000; ++i)
            before << QString::number(i);
        QStringList after = before;
        after[500] = QStringLiteral("x");
        after[990] = QStringLiteral("y");
        const TPreviewResult result = ComparePreview(TStringList(before), TStringList(after), 5);
        QCOMPARE(rowWords(result),
                 (QStringList{"=498:497", "=499:498", "=500:499", "~501:x", "=502:501"}));
        QCOMPARE(result.changes.changed, 2);
    }

    // The operation runs on a copy: the range, the filter and the text source as given, and
    // the lines given stay as they are.
    void previewOfAnOperation()
    {
        TPreviewBase base;
        base.lines = TStringList(QStringList{"a1", "b2", "a3", "b4"});
        // TRange{1, 3} covers indexes 1 to 3, so "a1" is outside it though it passes the filter.
        // Only "a3" is in the range and contains an "a", which gives 1 changed.
        base.range = TRange{1, 3};
        base.filterText = QStringLiteral("contains a");
        const TPreviewResult result =
            PreviewOperation(base, QStringLiteral("prefix"), {QStringLiteral("> ")}, false, 50);
        QCOMPARE(QStringList(result.lines), (QStringList{"a1", "b2", "> a3", "b4"}));
        // The lines given to PreviewOperation are left as they were, because the operation ran on
        // a copy.
        QCOMPARE(QStringList(base.lines), (QStringList{"a1", "b2", "a3", "b4"}));
        QCOMPARE(result.changes.changed, 1);

        // With no filter and no range, piggyback covers all four lines. Each line gets the source
        // line at the same position: "a1" with "m1" gives "a1m1".
        base.filterText.clear();
        base.range.reset();
        base.sourceText = QStringLiteral("m1\nm2\nm3\nm4\n");
        const TPreviewResult merged =
            PreviewOperation(base, QStringLiteral("piggyback"), {}, false, 50);
        QCOMPARE(QStringList(merged.lines), (QStringList{"a1m1", "b2m2", "a3m3", "b4m4"}));

        // PreviewOperation lets the StrandloomError reach its caller, so code that asks for a
        // preview must be ready to catch it.
        QVERIFY_THROWS_EXCEPTION(
            StrandloomError, PreviewOperation(base, QStringLiteral("lshave"), {"x"}, false, 50));
    }
};

QTEST_MAIN(TestComparePreview)
#include "tst_comparepreview.moc"
