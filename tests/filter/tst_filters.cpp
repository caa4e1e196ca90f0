// The selection filter: text and interval conditions, AND/OR, negation, descriptions, the
// passing lines of a range and the text form.
#include "../testhelpers.h"
#include "filter/filters.h"
#include "filter/filtertext.h"

#include <QtTest>

namespace {

// Counts how often it is asked, to show where the evaluation stops.
class CountingCondition : public TFilterCondition
{
public:
    // Always gives the answer fixed here; Assign and AsText do nothing, and the tests exercise
    // only Matches.
    explicit CountingCondition(bool aAnswer) : answer(aAnswer) {}
    void Assign(const TFilterCondition *) override {}
    bool Matches(const QString &, qint32) const override
    {
        // Matches is const, so the count lives in a mutable field; the early-exit test reads it to
        // see whether a condition was reached.
        ++asked;
        return answer;
    }
    QString AsText() const override { return QString(); }
    bool answer;
    mutable int asked = 0;
};

// A new condition, watched through aWatch so that a test sees when it is freed.
template <typename T> std::shared_ptr<T> watched(std::weak_ptr<TFilterCondition> &aWatch)
{
    // Made with make_shared because a filter refuses conditions that no shared pointer owns; the
    // weak pointer does not keep it alive, so once the caller drops the returned pointer only the
    // filters hold it.
    auto condition = std::make_shared<T>();
    aWatch = condition;
    return condition;
}

// The rows refer to these lines by index: 0 and 3 hold "apple" in two cases, 0 and 5 end in "pie"
// in two cases, 1 and 7 begin with '#', 4 begins with two blanks, 6 is empty and 8 holds quotes
// and a backslash.
const QStringList kLines{"Apple pie", "# note", "banana",           "apple", "  x", "PIE",
                         "",          "#",      "say \"hi\" \\ now"};

// The indexes of kLines that pass aFilter, one line at a time by PassesConditions.
QList<int> passingOneByOne(TSelectionFilter &aFilter)
{
    // Asks PassesConditions once per line, so the result is the reference that Passing over a
    // range is compared with.
    QList<int> passing;
    for (qint32 i = 0; i < kLines.size(); ++i) {
        if (aFilter.PassesConditions(kLines.at(i), i))
            passing << i;
    }
    return passing;
}

QList<int> passingOf(const TSelectionFilter &aFilter, qint32 aFirst, qint32 aLast)
{
    // Passing works on a TStringList over an index range and returns a vector; the vector is
    // turned into a QList so QCOMPARE can compare it with the row's list.
    const std::vector<qint32> passing = aFilter.Passing(TStringList(kLines), aFirst, aLast);
    return QList<int>(passing.begin(), passing.end());
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

private slots:
    void emptyFilter()
    {
        // With no conditions, an AND filter passes every line and an OR filter passes none;
        // negation flips each, and SelectedLines already exists, empty, before any Apply.
        TSelectionFilter f;
        QVERIFY(f.PassesConditions("x", 0));
        f.setCriteriaOperator(coOR);
        QVERIFY(!f.PassesConditions("x", 0));
        f.setNegateSelection(true);
        QVERIFY(f.PassesConditions("x", 0));
        f.setCriteriaOperator(coAND);
        QVERIFY(!f.PassesConditions("x", 0));
        QVERIFY(f.SelectedLines());
        QCOMPARE(f.SelectedLines()->Count(), 0);
    }

    void evaluationStopsEarly()
    {
        auto no = std::make_shared<CountingCondition>(false);
        auto yes = std::make_shared<CountingCondition>(true);
        auto later = std::make_shared<CountingCondition>(true);
        TSelectionFilter f;
        // Under the default AND, the false first condition decides the line, so later is never
        // asked.
        f.Add(no.get());
        f.Add(later.get());
        QVERIFY(!f.PassesConditions("x", 0));
        QCOMPARE(later->asked, 0);
        f.setCriteriaOperator(coOR);
        TSelectionFilter g;
        // Under OR, the true first condition decides, and later again stays unasked.
        g.setCriteriaOperator(coOR);
        g.Add(yes.get());
        g.Add(later.get());
        QVERIFY(g.PassesConditions("x", 0));
        QCOMPARE(later->asked, 0);
    }

    void textConditions_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("passes");
        // Without match case, "ab" matches the start of "ABC"; with match case, only "abx"
        // matches.
        QTest::newRow("beginning, any case, ABC")
            << int(tmlBeginning) << "ab" << false << "ABC" << true;
        QTest::newRow("beginning, any case, xab")
            << int(tmlBeginning) << "ab" << false << "xab" << false;
        QTest::newRow("beginning, match case, ABC")
            << int(tmlBeginning) << "ab" << true << "ABC" << false;
        QTest::newRow("beginning, match case, abx")
            << int(tmlBeginning) << "ab" << true << "abx" << true;
        QTest::newRow("end, line too short") << int(tmlEnd) << "xyz" << true << "yz" << false;
        QTest::newRow("anywhere") << int(tmlAnywhere) << "b" << true << "abc" << true;
        // An empty text is found nowhere in a line, but it matches at the beginning of any line,
        // even an empty one.
        QTest::newRow("anywhere, empty text never")
            << int(tmlAnywhere) << "" << true << "abc" << false;
        QTest::newRow("beginning, empty text always")
            << int(tmlBeginning) << "" << true << "" << true;
        // Ignoring case does not fold accented letters: é does not match É.
        QTest::newRow("accents are not folded")
            << int(tmlAnywhere) << "\u00e9" << false << "\u00c9" << false;
    }
    void textConditions()
    {
        QFETCH(int, location);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(QString, line);
        QFETCH(bool, passes);
        TTextMatchFilterCondition c;
        c.setLocation(TTextMatchLocation(location));
        c.setText(text);
        c.setMatchCase(matchCase);
        QCOMPARE(c.Matches(line, 5), passes);
    }

    void intervalConditionAndDescriptions()
    {
        auto c = std::make_shared<TIntervalFilterCondition>();
        c->Intervals().Add(IntegerArray{0, 2});
        TSelectionFilter f;
        f.Add(c.get());
        QCOMPARE(f.Apply({"a", "b", "c", "d"}).Count(), 2);
        QCOMPARE(f.SelectedLines()->Count(), 2);
        QCOMPARE(f.SelectedLines()->GetItems(0), 0);
        QCOMPARE(f.SelectedLines()->GetItems(1), 2);
        // For an interval condition the line index alone decides, whatever the text.
        QVERIFY(f.PassesConditions("anything", 2));
        QVERIFY(!f.PassesConditions("anything", 1));
        TIntervalFilterCondition d;
        d.Intervals().Add(IntegerArray{1, 5, 9});
        // AsText joins the indexes with commas and shows nothing after "Pattern=" when there are
        // none.
        QCOMPARE(d.AsText(), QString("INTERVAL: Pattern=1,5,9"));
        QCOMPARE(TIntervalFilterCondition().AsText(), QString("INTERVAL: Pattern="));
        TTextMatchFilterCondition t;
        t.setLocation(tmlBeginning);
        t.setText("abc");
        QCOMPARE(t.AsText(), QString("MATCH: Location=Beginning, AnyCase, Text=abc"));
        t.setMatchCase(true);
        t.setLocation(tmlEnd);
        QCOMPARE(t.AsText(), QString("MATCH: Location=End, MatchCase, Text=abc"));
    }

    void assign()
    {
        TIntervalFilterCondition interval;
        interval.Intervals().Add(4);
        TTextMatchFilterCondition text;
        text.setText("keep");
        // Assigning across condition types raises an error and leaves the target's text as it was.
        QCOMPARE(errorOf([&] { text.Assign(&interval); }),
                 QString("Filter condition is not a TTextMatchFilterCondition"));
        QCOMPARE(text.Text(), QString("keep"));
        QCOMPARE(errorOf([&] { interval.Assign(&text); }),
                 QString("Filter condition is not a TIntervalFilterCondition"));
        // Assign between conditions of the same type copies the index list, so adding 8 to the
        // source afterwards leaves the copy with one index.
        TIntervalFilterCondition copy;
        copy.Assign(&interval);
        interval.Intervals().Add(8); // each keeps its own list
        QCOMPARE(copy.Intervals().Count(), 1);
        TTextMatchFilterCondition other;
        other.Assign(&text);
        QCOMPARE(other.Text(), QString("keep"));
    }

    void assignConditionsSharesAndFrees()
    {
        std::weak_ptr<TFilterCondition> shared, dropped, added;
        {
            TSelectionFilter mine;
            {
                TSelectionFilter theirs;
                {
                    // s goes into both filters, dropped only into mine and added only into theirs;
                    // leaving this block drops every local owner.
                    const auto s = watched<TIntervalFilterCondition>(shared);
                    mine.Add(s.get());
                    mine.Add(watched<TIntervalFilterCondition>(dropped).get());
                    theirs.Add(watched<TTextMatchFilterCondition>(added).get());
                    theirs.Add(s.get());
                } // from here on only the filters hold the conditions
                // mine takes theirs' conditions in theirs' order, s and then the text condition,
                // and lets go of dropped, which no filter holds any more, so dropped is freed.
                mine.AssignConditions(theirs);
                QVERIFY(dropped.expired()); // held by no filter any more
                QCOMPARE(mine.Count(), 2);
                QCOMPARE(mine.GetItems(0), shared.lock().get());
                QCOMPARE(mine.GetItems(1), added.lock().get());
            }
            // The other filter is gone; what this one shares with it lives on.
            QVERIFY(!shared.expired());
            QVERIFY(!added.expired());
            QVERIFY(mine.PassesConditions("x", 0) == false); // both still answer
        }
        QVERIFY(shared.expired());
        QVERIFY(added.expired());
    }

    // A condition held twice is let go twice and freed once (it was freed twice before, a
    // double free); one shared with a third filter stays alive for it (it was freed under it).
    void assignConditionsNeverFreesAHeldCondition_data()
    {
        QTest::addColumn<bool>("heldTwice");
        QTest::addColumn<bool>("sharedWithThird");
        QTest::newRow("held twice") << true << false;
        QTest::newRow("shared with a third filter") << false << true;
        QTest::newRow("both") << true << true;
    }
    void assignConditionsNeverFreesAHeldCondition()
    {
        QFETCH(bool, heldTwice);
        QFETCH(bool, sharedWithThird);
        std::weak_ptr<TFilterCondition> held;
        // Declared outside the inner block so that it can outlive mine.
        TSelectionFilter third;
        {
            TSelectionFilter mine;
            const TSelectionFilter empty;
            {
                // The condition's only local owner ends with this block; after that only mine, and
                // possibly third, hold it.
                const auto c = watched<TTextMatchFilterCondition>(held);
                c->setText("keep");
                mine.Add(c.get());
                if (heldTwice)
                    mine.Add(c.get());
                if (sharedWithThird)
                    third.Add(c.get());
            }
            // Assigning the empty filter lets go of each reference mine holds, one per entry, even
            // when the same condition appears twice.
            mine.AssignConditions(empty);
            QCOMPARE(mine.Count(), 0);
        }
        // The condition is freed once mine lets go of it, unless third still holds it.
        QCOMPARE(held.expired(), !sharedWithThird);
        if (sharedWithThird) {
            QCOMPARE(third.Count(), 1);
            QVERIFY(third.PassesConditions("keep it", 0)); // reads the condition's own text
            // Deleting third's only entry releases the last reference, and the condition is freed.
            third.Delete(0);
            QVERIFY(held.expired());
        }
    }

    // Every way into a filter takes a reference and every way out lets it go; a condition that
    // no shared pointer owns is refused before the filter changes.
    void collectionKeepsItsConditionsAlive()
    {
        std::weak_ptr<TFilterCondition> a, b, c;
        TSelectionFilter f;
        // Insert at 0 puts c ahead of a and b, so the order is c, a, b.
        f.Add(watched<TIntervalFilterCondition>(a).get());
        f.Add(watched<TIntervalFilterCondition>(b).get());
        f.Insert(0, watched<TIntervalFilterCondition>(c).get());
        QCOMPARE(f.GetItems(0), c.lock().get());
        QVERIFY(!a.expired() && !b.expired() && !c.expired());
        auto replacement = std::make_shared<TTextMatchFilterCondition>();
        // Replacing the entry at index 1 releases a, and no other holder keeps it.
        f.SetItems(1, replacement.get()); // "a" was there
        QVERIFY(a.expired());
        f.Delete(0);
        QVERIFY(c.expired());
        TTextMatchFilterCondition onTheStack;
        // A condition made on the stack is refused with an error, and the filter keeps its two
        // entries, replacement and b.
        QCOMPARE(errorOf([&] { f.Add(&onTheStack); }),
                 QString("A filter holds only conditions made with std::make_shared."));
        QCOMPARE(f.Count(), 2);
        // Clear releases b, which is freed, and replacement, which only this test's pointer still
        // owns.
        f.Clear();
        QVERIFY(b.expired());
        QCOMPARE(replacement.use_count(), 1L);
    }

    // Each text is read into a filter that passes the expected lines of kLines, and written
    // back in its plain form, which reads back into the same filter.
    void textForm_data()
    {
        // The first column is parsed and the second is what FormatFilterText writes back: keywords
        // become lower case, blanks between words become one space, and texts keep their case.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QList<int>>("passing");
        QTest::newRow("contains, any case") << "contains apple"
                                            << "contains apple" << QList<int>{0, 3};
        QTest::newRow("case") << "case contains apple"
                              << "case contains apple" << QList<int>{3};
        QTest::newRow("begins") << "begins #"
                                << "begins #" << QList<int>{1, 7};
        QTest::newRow("ends, keywords in any case") << "ENDS Pie"
                                                    << "ends Pie" << QList<int>{0, 5};
        QTest::newRow("quoted blank") << "begins \"  \""
                                      << "begins \"  \"" << QList<int>{4};
        QTest::newRow("empty text begins every line")
            << "begins \"\""
            << "begins \"\"" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("escapes") << "contains \"\\\"hi\\\" \\\\\""
                                 << "contains \"\\\"hi\\\" \\\\\"" << QList<int>{8};
        QTest::newRow("quote inside a word") << "contains a\"b"
                                             << "contains a\"b" << QList<int>{};
        QTest::newRow("lines") << "lines 6,0:2"
                               << "lines 6,0:2" << QList<int>{0, 1, 2, 6};
        // A two-line run is written out as single indexes, so 1:2 comes back as 1,2.
        QTest::newRow("short runs listed") << "lines 1:2,4"
                                           << "lines 1,2,4" << QList<int>{1, 2, 4};
        QTest::newRow("no lines") << "lines \"\""
                                  << "lines \"\"" << QList<int>{};
        QTest::newRow("or") << "begins # or lines 2"
                            << "begins # or lines 2" << QList<int>{1, 2, 7};
        QTest::newRow("and, blanks around") << "  contains e\tand   lines 0:5 "
                                            << "contains e and lines 0:5" << QList<int>{0, 1, 3, 5};
        // not negates the whole combination: begins # gives 1 and 7, ends e gives 0, 1, 3 and 5,
        // their union is 0, 1, 3, 5 and 7, and the other lines, 2, 4, 6 and 8, pass.
        QTest::newRow("not") << "not begins # or ends e"
                             << "not begins # or ends e" << QList<int>{2, 4, 6, 8};
        QTest::newRow("not and") << "NOT contains a AND contains p"
                                 << "not contains a and contains p"
                                 << QList<int>{1, 2, 4, 5, 6, 7, 8};
        // The word after a condition keyword is that condition's text even when it is a joiner,
        // and no line contains "and".
        QTest::newRow("keyword as a text") << "contains and"
                                           << "contains and" << QList<int>{};
    }
    void textForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(QList<int>, passing);
        TSelectionFilter f;
        QString error;
        // Each filter is checked line by line and over a range that runs past the last line; then
        // its written text must parse again and write back unchanged.
        QVERIFY2(ParseFilterText(text, f, error), qPrintable(error));
        QCOMPARE(passingOneByOne(f), passing);
        QCOMPARE(passingOf(f, 0, 100), passing);
        QCOMPARE(FormatFilterText(f), written);
        TSelectionFilter again;
        QVERIFY(ParseFilterText(written, again, error));
        QCOMPARE(FormatFilterText(again), written);
        QCOMPARE(passingOneByOne(again), passing);
    }

    void badTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // A row's error text only has to appear somewhere in the message; badTexts also checks the
        // prefix that every message shares.
        QTest::newRow("empty") << ""
                               << "bad filter '': no condition";
        QTest::newRow("blanks") << " \t"
                                << "no condition";
        QTest::newRow("not alone") << "not"
                                   << "a condition (contains, begins, ends or lines) "
                                      "expected at the end";
        QTest::newRow("unknown condition") << "has x"
                                           << "contains, begins, ends or lines "
                                              "expected, not 'has'";
        // case applies only to text conditions, so lines cannot follow it.
        QTest::newRow("case on lines") << "case lines 1"
                                       << "contains, begins or ends expected, "
                                          "not 'lines'";
        QTest::newRow("text missing") << "begins"
                                      << "a text after 'begins' expected at the end";
        QTest::newRow("two words") << "contains a b"
                                   << "'and' or 'or' expected, not 'b'";
        QTest::newRow("mixed joiners") << "lines 1 and lines 2 or lines 3"
                                       << "'and' and 'or' cannot be mixed";
        QTest::newRow("joiner at the end") << "lines 1 or"
                                           << "expected at the end";
        // not is accepted only at the very start, never after a joiner.
        QTest::newRow("not inside") << "lines 1 and not lines 2"
                                    << "contains, begins, ends or lines expected, not 'not'";
        // A quoted word is read as text and never as a keyword, so "lines" in quotes does not
        // start a condition.
        QTest::newRow("quoted keyword") << "\"lines\" 1"
                                        << "expected, not 'lines'";
        QTest::newRow("open quote") << "contains \"a b"
                                    << "a quote \" is not closed";
        QTest::newRow("word after a quote") << "contains \"a\"b"
                                            << "a blank must follow";
        QTest::newRow("negative") << "lines -1"
                                  << "'-1' is not a line index";
        QTest::newRow("not a number") << "lines 1,x"
                                      << "'x' is not a line index";
        QTest::newRow("plus") << "lines +1"
                              << "'+1' is not a line index";
        QTest::newRow("empty item") << "lines 1,,2"
                                    << "'' is not a line index";
        QTest::newRow("backwards") << "lines 5:2"
                                   << "'5:2' ends before it begins";
        // Only the first colon marks a run, so the part after it, "2:3", is reported as the bad
        // index.
        QTest::newRow("three parts") << "lines 1:2:3"
                                     << "'2:3' is not a line index";
        // 0:9999999 already names 10000000 lines, so index 10000000 makes one line more than the
        // limit allows.
        QTest::newRow("too many") << "lines 0:9999999,10000000"
                                  << "name more than 10000000 lines";
    }
    void badTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        TSelectionFilter f;
        // The filter starts with one condition so that the test can see a failed parse leave it
        // untouched.
        auto kept = std::make_shared<TIntervalFilterCondition>();
        f.Add(kept.get());
        QString problem;
        QVERIFY(!ParseFilterText(text, f, problem));
        QVERIFY2(problem.contains(error), qPrintable(problem));
        // Every message begins with the whole text in quotes and stays on one line.
        QVERIFY(problem.startsWith(QStringLiteral("bad filter '%1': ").arg(text)));
        QVERIFY(!problem.contains(QLatin1Char('\n')));
        QCOMPARE(f.Count(), 1); // left as it was
        QCOMPARE(f.GetItems(0), kept.get());
    }

    // A filter made in the editor: negative indexes name no line and are left out, a list in
    // any order keeps its order; a filter without conditions has no text.
    void writtenFromTheEditor()
    {
        auto lines = std::make_shared<TIntervalFilterCondition>();
        // Negative indexes are dropped when written; the ascending run 0, 1, 2 becomes 0:2, while
        // 5, 4, 3 keep their listed order.
        lines->Intervals().Add(IntegerArray{7, -3, -2, -1, 0, 1, 2, 5, 4, 3});
        auto text = std::make_shared<TTextMatchFilterCondition>();
        text->setLocation(tmlEnd);
        text->setMatchCase(true);
        // The quote and the backslash in the text are each written back escaped with a backslash,
        // inside quotes.
        text->setText("\"a b\\");
        TSelectionFilter f;
        f.Add(lines.get());
        f.Add(text.get());
        f.setCriteriaOperator(coOR);
        f.setNegateSelection(true);
        QCOMPARE(FormatFilterText(f),
                 QString("not lines 7,0:2,5,4,3 or case ends \"\\\"a b\\\\\""));
        TSelectionFilter read;
        QString error;
        QVERIFY(ParseFilterText(FormatFilterText(f), read, error));
        // Reading the written text back gives a filter that passes the same lines.
        QCOMPARE(passingOneByOne(read), passingOneByOne(f));
        // With only a negative index left, the list names no line and is written as an empty
        // quoted text.
        lines->Intervals().Clear();
        lines->Intervals().Add(-4);
        QCOMPARE(FormatFilterText(f), QString("not lines \"\" or case ends \"\\\"a b\\\\\""));
        QCOMPARE(errorOf([] { FormatFilterText(TSelectionFilter()); }),
                 QString("A filter without conditions has no text form."));
    }

    // Passing gives what PassesConditions gives line by line, over the lines a range covers;
    // a range beyond the lines is clipped to them.
    void passingOverARange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("passing");
        // The duplicate 1 passes once, and Passing gives the indexes in ascending order, whatever
        // order the list names them in.
        QTest::newRow("whole") << "lines 7,1,3,1" << 0 << 7 << QList<int>{1, 3, 7};
        QTest::newRow("range") << "lines 7,1,3" << 2 << 6 << QList<int>{3};
        QTest::newRow("negated, range") << "not lines 7,1,3" << 1 << 4 << QList<int>{2, 4};
        QTest::newRow("text, and") << "contains p and lines 1:7" << 0 << 7 << QList<int>{3, 5};
        QTest::newRow("clipped") << "begins \"\"" << 6 << 40 << QList<int>{6, 7, 8};
        QTest::newRow("before the lines") << "begins \"\"" << -5 << 0 << QList<int>{0};
    }
    void passingOverARange()
    {
        QFETCH(QString, text);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, passing);
        TSelectionFilter f;
        QString error;
        QVERIFY2(ParseFilterText(text, f, error), qPrintable(error));
        QCOMPARE(passingOf(f, first, last), passing);
        QList<int> expected;
        // The expected list is the line-by-line result cut to the range, so Passing must agree
        // with PassesConditions on every row.
        for (int i : passingOneByOne(f)) {
            if (i >= first && i <= last)
                expected << i;
        }
        QCOMPARE(passingOf(f, first, last), expected);
    }
};

QTEST_APPLESS_MAIN(TestFilters)
#include "tst_filters.moc"
