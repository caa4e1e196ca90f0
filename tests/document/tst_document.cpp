// The document without a window: Apply with undo and redo, the saved point, a failing Apply,
// the steps that follow the undo pointer, the range the marks give, new text, commands on the
// lines that pass a filter, changing a step taken earlier, and the undo budget.
#include "../documentaccess.h"
#include "../testhelpers.h"
#include "document/document.h"
#include "document/filteredrun.h"
#include "filter/filtertext.h"
#include "support/integerlist.h"
#include "support/progress.h"

#include <QSignalSpy>
#include <thread>

Q_DECLARE_METATYPE(TRecipeStep)
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString describe(const TRecipeStep &aStep)
{
    QString text = aStep.operation + QLatin1Char('(') + aStep.arguments.join(QLatin1Char(',')) +
                   QLatin1Char(')');
    if (!aStep.wholeDocument)
        text += QStringLiteral("@%1..%2").arg(aStep.first).arg(aStep.last);
    if (!aStep.filter.isEmpty())
        text += QStringLiteral("[") + aStep.filter + QStringLiteral("]");
    if (aStep.hasSource)
        text += QStringLiteral("<") + aStep.sourceText;
    return text;
}

QStringList stepsOf(const TDocument &aDocument)
{
    QStringList result;
    for (const TRecipeStep &step : aDocument.Steps())
        result << describe(step);
    return result;
}

// The message of the StrandloomError that f throws, "Cancelled." when it stops at the stop that
// aCancel asks for before it starts, or "<no error>".
template <typename F> QString failureOf(bool aCancel, F f)
{
    try {
        std::optional<TProgressScope> scope;
        if (aCancel)
            scope.emplace([](qint64, qint64) { return false; });
        f();
    } catch (const TCancelledError &) {
        return QStringLiteral("Cancelled.");
    } catch (const StrandloomError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

QStringList describeAll(const QList<TRecipeStep> &aSteps)
{
    QStringList result;
    for (const TRecipeStep &step : aSteps)
        result << describe(step);
    return result;
}

const QStringList kFiveBase = {"b,1", "a,2", "c,3", "d,4"};

// Five steps on an opened text: a prefix on lines 1..2; a copy that only reads the text (it
// joins the prefix's entry); a recipe of two (sort, then a suffix on the lines that pass a
// filter); and a piggyback that reads the text source.
void takeFiveSteps(TDocument &aDocument)
{
    aDocument.Load(TStringList(kFiveBase), QString());
    aDocument.Apply("prefix", {">"}, TRange{1, 2});
    aDocument.Read("substring", {"copy", "1", "1"});
    TRecipe recipe;
    recipe.steps = {makeStep("sort"), makeStep("suffix", {";"}, std::nullopt, "begins >")};
    aDocument.ApplyRecipe(recipe);
    aDocument.Apply("piggyback", {}, std::nullopt, {QStringLiteral("1\n2\n3\n4"), std::nullopt});
}

// What a filtered command must give: the command run on a document of the passing lines alone,
// its result merged back into their places (the surplus places left out, the extra lines after
// the last place).
QStringList runAloneAndMerge(const QStringList &aLines, std::optional<TRange> aRange,
                             TSelectionFilter &aFilter, const QString &aOperation,
                             const QStringList &aArguments)
{
    const TRange range = aRange.value_or(TRange{0, int(aLines.size()) - 1});
    QList<int> places;
    QStringList passing;
    for (int i = range.First; i <= range.Last; ++i) {
        if (aFilter.PassesConditions(aLines.at(i), i)) {
            places << i;
            passing << aLines.at(i);
        }
    }
    TDocument alone;
    setLines(alone, passing);
    alone.Apply(aOperation, aArguments);
    const QStringList result = alone.Lines();
    QStringList merged;
    for (int i = 0; i < aLines.size(); ++i) {
        const int k = int(places.indexOf(i));
        if (k < 0)
            merged << aLines.at(i);
        else if (k < result.size())
            merged << result.at(k);
        if (!places.isEmpty() && i == places.last())
            merged << result.mid(places.size());
    }
    return merged;
}

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void applyUndoRedo()
    {
        TDocument d;
        setLines(d, lines("c|a|b"));
        QSignalSpy changed(&d, &TDocument::linesChanged);
        d.Apply("sort", {});
        QCOMPARE(QStringList(d.Lines()), lines("a|b|c"));
        QCOMPARE(d.UndoHistory().size(), 1);
        QCOMPARE(d.UndoPointer(), 0);
        QVERIFY(d.Modified());
        QCOMPARE(d.LastAction(), QString("sort"));
        QCOMPARE(changed.count(), 1);

        TDocumentTestAccess::MarkSaved(d);
        d.Apply("prefix", {">"}, TRange{1, 2}, {QString(), QStringLiteral("Prefix")});
        QCOMPARE(QStringList(d.Lines()), lines("a|>b|>c"));
        QVERIFY(d.Modified());
        QCOMPARE(d.LastAction(), QString("Prefix"));
        QCOMPARE(d.UndoPointer(), 1);
        TDocumentTestAccess::MarkSaved(d);

        // Undo and Redo move between snapshots; away from the saved one the text is modified.
        QVERIFY(d.Undo());
        QCOMPARE(QStringList(d.Lines()), lines("a|b|c"));
        QVERIFY(d.Modified());
        QVERIFY(!d.Undo()); // the first snapshot is as far back as it goes
        QCOMPARE(QStringList(d.Lines()), lines("a|b|c"));
        QVERIFY(d.Redo());
        QCOMPARE(QStringList(d.Lines()), lines("a|>b|>c"));
        QVERIFY(!d.Modified());
        QVERIFY(!d.Redo());
        QCOMPARE(changed.count(), 4);

        // A new step after an undo drops the redo part.
        QVERIFY(d.Undo());
        d.Apply("reverse", {});
        QCOMPARE(d.UndoHistory().size(), 2);
        QCOMPARE(QStringList(d.UndoHistory().last().lines), lines("c|b|a"));
        QVERIFY(!d.Redo());
    }

    void failureLeavesAllUnchanged_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("last"); // the range 1..last, or the whole document when -1
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown operation") << "sideways" << QStringList() << "" << false << -1
                                           << "There is no operation named 'sideways'.";
        QTest::newRow("not a boolean") << "nodupes" << QStringList{"maybe"} << "" << false << -1
                                       << "nodupes: MATCHCASE must be true or false, not 'maybe'";
        QTest::newRow("too many arguments") << "sort" << QStringList{"x"} << "" << false << -1
                                            << "sort takes 0 argument(s), 1 given";
        QTest::newRow("choice out of range")
            << "merge" << QStringList{"9", "0"} << "x" << false << -1 << "";
        QTest::newRow("engine refuses the expression")
            << "deletelinesbyregex" << QStringList{"false", "(", "false"} << "" << false << -1
            << "";
        QTest::newRow("bad pattern line")
            << "inflatepattern" << QStringList{"[1][x]"} << "" << false << -1 << "";
        QTest::newRow("bad delimiter entry from the source")
            << "unparseadvanced" << QStringList{"false", "1", "", ""} << "[,]" << false << -1 << "";
        QTest::newRow("range one past the last line")
            << "sort" << QStringList() << "" << false << 3 << "List index out of bounds (3)";
        QTest::newRow("cancelled") << "sort" << QStringList() << "" << true << -1 << "Cancelled.";
    }

    void failureLeavesAllUnchanged()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, arguments);
        QFETCH(QString, source);
        QFETCH(bool, cancel);
        QFETCH(int, last);
        QFETCH(QString, message);

        TDocument d;
        TStringList start(lines("b|a|c"));
        start.setEncoding(TFileEncoding::Utf16LE);
        TDocumentTestAccess::SetLines(d, start);
        d.Apply("reverse", {});
        d.Apply("uppercase", {});
        QVERIFY(d.Undo()); // a redo part that a successful Apply would drop
        TDocumentTestAccess::MarkSaved(d);
        d.setLastAction(QStringLiteral("before"));
        const QStringList before = d.Lines();
        const QList<QStringList> history = snapshots(d);
        const QStringList steps = stepsOf(d);
        QSignalSpy changed(&d, &TDocument::linesChanged);
        QSignalSpy undoState(&d, &TDocument::undoStateChanged);
        QSignalSpy modifiedState(&d, &TDocument::modifiedChanged);

        const QString error = failureOf(cancel, [&] {
            d.Apply(operation, arguments,
                    last < 0 ? std::nullopt : std::optional<TRange>(TRange{1, last}),
                    {source, std::nullopt});
        });
        QVERIFY(error != "<no error>");
        if (!message.isEmpty())
            QCOMPARE(error, message);
        QCOMPARE(QStringList(d.Lines()), before);
        QCOMPARE(d.Encoding(), TFileEncoding::Utf16LE);
        QCOMPARE(snapshots(d), history);
        QCOMPARE(d.UndoPointer(), 0);
        QVERIFY(!d.Modified());
        QCOMPARE(d.LastAction(), QString("before"));
        QCOMPARE(stepsOf(d), steps);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(undoState.count(), 0);
        QCOMPARE(modifiedState.count(), 0);
        QVERIFY(d.Redo()); // the redo part is still there
        QCOMPARE(QStringList(d.Lines()), lines("C|A|B"));
    }

    void stepsFollowUndo()
    {
        TDocument d;
        setLines(d, lines("b|a|c"));
        d.Apply("prefix", {"x"}, TRange{1, 2});
        d.Apply("sort", {});
        QCOMPARE(stepsOf(d), (QStringList{"prefix(x)@1..2", "sort()"}));
        QVERIFY(d.Undo());
        QCOMPARE(stepsOf(d), (QStringList{"prefix(x)@1..2"}));
        d.Apply("piggyback", {}, std::nullopt, {QStringLiteral("1\r\n2"), std::nullopt});
        QCOMPARE(stepsOf(d), (QStringList{"prefix(x)@1..2", "piggyback()<1\r\n2"}));
        QVERIFY(!d.EarlierStepsLeftOut());

        // Text brought in from outside starts a fresh list; the steps before it were left out.
        d.SetMarked(0, true);
        d.ReplaceRange({"p", "q"});
        d.UnmarkAll();
        QCOMPARE(QStringList(d.Lines()), lines("p|q|xa2|xc"));
        QVERIFY(d.Steps().isEmpty());
        QVERIFY(d.EarlierStepsLeftOut());
        d.Apply("suffix", {";"});
        QCOMPARE(stepsOf(d), (QStringList{"suffix(;)"}));
        // Undoing past the brought-in text gives the steps before it again.
        QVERIFY(d.Undo());
        QVERIFY(d.Undo());
        QCOMPARE(stepsOf(d), (QStringList{"prefix(x)@1..2", "piggyback()<1\r\n2"}));
        QVERIFY(!d.EarlierStepsLeftOut());

        // A new text (New, Open) starts again with nothing left out.
        d.Load(TStringList(lines("n")), QString());
        QVERIFY(d.Steps().isEmpty());
        QVERIFY(!d.EarlierStepsLeftOut());
        d.Apply("lowercase", {});
        QCOMPARE(stepsOf(d), (QStringList{"lowercase()"}));
    }

    // Modified is true exactly when the undo position is not the saved point. Each word is one
    // operation: c a change, p a paste, u Undo, r Redo, s Save, o Open (Load), n New, v Revert;
    // after each, 1 when the document counts as modified.
    void savedPoint_data()
    {
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("modified");
        QTest::newRow("save, change, undo") << "c s c u"
                                            << "1 0 1 0";
        QTest::newRow("save, undo, redo") << "c c s u r"
                                          << "1 1 0 1 0";
        QTest::newRow("save, undo, a new change: modified for good") << "c c s u c u r u"
                                                                     << "1 1 0 1 1 1 1 1";
        QTest::newRow("the start-up text is as saved until the first change") << "c u"
                                                                              << "1 1";
        QTest::newRow("open is a saved point") << "o c u r u"
                                               << "0 1 0 1 0";
        QTest::newRow("undo to the text before open") << "c o u"
                                                      << "1 0 1";
        QTest::newRow("new is a saved point") << "c n c u"
                                              << "1 0 1 0";
        QTest::newRow("a paste is a change") << "c s p u"
                                             << "1 0 1 0";
        QTest::newRow("a second save moves the saved point") << "c s c s u r"
                                                             << "1 0 1 0 1 0";
        QTest::newRow("revert is one step back to the saved text") << "c s c c v u r"
                                                                   << "1 0 1 1 0 1 0";
        QTest::newRow("revert reads the file when its text was dropped") << "c c s u c v"
                                                                         << "1 1 0 1 1 0";
    }
    void savedPoint()
    {
        QFETCH(QString, operations);
        QFETCH(QString, modified);
        QTemporaryDir dir;
        const QString file = dir.filePath("saved.txt");
        QVERIFY(writeBytes(file, "opened\n"));
        TDocument d;
        setLines(d, lines("b|a"));
        QSignalSpy flips(&d, &TDocument::modifiedChanged);
        QStringList seen;
        QStringList savedText;
        int changes = 0;
        for (const QString &operation : operations.split(' ')) {
            const bool before = d.Modified();
            switch (operation.at(0).toLatin1()) {
            case 'c':
                d.Apply("prefix", {QString::number(++changes)});
                break;
            case 'p':
                d.PasteAfter({"pasted"});
                break;
            case 'u':
                d.Undo();
                break;
            case 'r':
                d.Redo();
                break;
            case 's':
                d.Save(file, TFileEncoding::Utf8NoBom);
                savedText = d.Lines();
                QCOMPARE(d.FileName(), file);
                break;
            case 'o':
                d.Load(file);
                savedText = d.Lines();
                break;
            case 'n':
                d.New();
                savedText = d.Lines();
                break;
            case 'v':
                d.Revert();
                QCOMPARE(QStringList(d.Lines()), savedText);
                break;
            }
            seen << (d.Modified() ? "1" : "0");
            if (d.Modified() != before) {
                QVERIFY(!flips.isEmpty());
                QCOMPARE(flips.takeLast().at(0).toBool(), d.Modified());
            }
            QVERIFY(flips.isEmpty()); // told once, and only when it flipped
        }
        QCOMPARE(seen.join(' '), modified);
    }

    // What cannot be done changes nothing: a revert with no saved text, a load of a file that
    // cannot be read, a save that cannot be written.
    void failedNewTextOrSaveChangesNothing()
    {
        QTemporaryDir dir;
        TDocument d;
        setLines(d, lines("b|a"));
        d.Apply("sort", {});
        QVERIFY(!d.CanRevert());
        QVERIFY_THROWS_EXCEPTION(StrandloomError, d.Revert());
        QVERIFY_THROWS_EXCEPTION(StrandloomError, d.Load(dir.filePath("missing.txt")));
        QVERIFY_THROWS_EXCEPTION(StrandloomError,
                                 d.Save(dir.filePath("no/such/folder.txt"), TFileEncoding::Ansi));
        QCOMPARE(QStringList(d.Lines()), lines("a|b"));
        QCOMPARE(d.UndoHistory().size(), 1);
        QVERIFY(d.Modified());
        QVERIFY(d.FileName().isEmpty());
        // A new document has no file to go back to either.
        d.New();
        d.Apply("prefix", {"x"});
        QVERIFY(d.Modified());
        QVERIFY(!d.CanRevert());
        QVERIFY_THROWS_EXCEPTION(StrandloomError, d.Revert());
    }

    // Save As in another encoding and line end: Undo back through this file's text keeps them,
    // and the text before Open keeps its own.
    void undoKeepsHowTheFileIsWritten()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("utf16.txt");
        QVERIFY(writeBytes(file, QByteArray("\xFF\xFE"
                                            "b\0\n\0a\0\n\0",
                                            10)));
        TDocument d;
        setLines(d, lines("before"));
        d.Apply("uppercase", {});
        d.Load(file);
        d.Apply("sort", {});
        d.Save(dir.filePath("crlf.txt"), TFileEncoding::Utf8NoBom, TLineEnd::CrLf);
        QVERIFY(d.Undo());
        QCOMPARE(QStringList(d.Lines()), lines("b|a"));
        QCOMPARE(d.Encoding(), TFileEncoding::Utf8NoBom);
        QCOMPARE(d.LineEnd(), TLineEnd::CrLf);
        QVERIFY(d.Undo());
        QCOMPARE(QStringList(d.Lines()), lines("BEFORE"));
        QCOMPARE(d.Encoding(), TFileEncoding::Ansi);
        QCOMPARE(d.LineEnd(), TLineEnd::Lf);
    }

    // New keeps the encoding, ends lines in LF and forgets the file; Load takes the file's.
    void newAndLoad()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("crlf.txt");
        QVERIFY(writeBytes(file, "\xEF\xBB\xBFone\r\ntwo\r\n"));
        TDocument d;
        d.SetMarked(1, true);
        d.Load(file);
        QCOMPARE(QStringList(d.Lines()), lines("one|two"));
        QCOMPARE(d.Encoding(), TFileEncoding::Utf8);
        QCOMPARE(d.LineEnd(), TLineEnd::CrLf);
        QCOMPARE(d.FileName(), file);
        QVERIFY(d.IsMarked(1)); // the marks stay
        d.New();
        QVERIFY(d.Lines().isEmpty());
        QCOMPARE(d.Encoding(), TFileEncoding::Utf8);
        QCOMPARE(d.LineEnd(), TLineEnd::Lf);
        QVERIFY(d.FileName().isEmpty());
        QCOMPARE(d.UndoHistory().size(), 1);
        QVERIFY(!d.Modified());
    }

    // A step that only reads the text (a copy to the text source) taken right after the text
    // came in belongs to that text: with the change that follows, both are the steps.
    void readRightAfterNewTextIsKept_data()
    {
        QTest::addColumn<int>("origin");         // TUndoOrigin of the text the steps start from
        QTest::addColumn<QStringList>("before"); // the steps that made it, if any
        QTest::newRow("after Open") << int(TUndoOrigin::Fresh) << QStringList();
        QTest::newRow("after Paste") << int(TUndoOrigin::External) << QStringList();
        QTest::newRow("after a step") << int(TUndoOrigin::Step) << QStringList{"sort()"};
    }
    void readRightAfterNewTextIsKept()
    {
        QFETCH(int, origin);
        QFETCH(QStringList, before);
        TDocument d;
        setLines(d, lines("b,1|a,2"));
        if (TUndoOrigin(origin) == TUndoOrigin::Step)
            d.Apply("sort", {});
        else
            TDocumentTestAccess::PushUndo(d, TUndoOrigin(origin));
        const TApplyResult copy = d.Read("substring", {"copy", "1", "1"});
        QCOMPARE(copy.sourceOut, QString(before.isEmpty() ? "b\na\n" : "a\nb\n"));
        QCOMPARE(stepsOf(d), (before + QStringList{"substring(copy,1,1)<"}));
        d.Apply("prefix", {"x"});
        QCOMPARE(stepsOf(d), (before + QStringList{"substring(copy,1,1)<", "prefix(x)"}));
        QVERIFY(!d.EarlierStepsLeftOut());
        // Undo goes back to the text the copy read, and the copy is still a step of it.
        QVERIFY(d.Undo());
        QCOMPARE(stepsOf(d), (before + QStringList{"substring(copy,1,1)<"}));
    }

    void marksGiveTheRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("marked");
        QTest::newRow("nothing marked") << 10 << QList<int>{} << 0 << 9 << 10 << false;
        QTest::newRow("two marks span") << 10 << QList<int>{5, 2} << 2 << 5 << 4 << true;
        QTest::newRow("one mark") << 10 << QList<int>{7} << 7 << 7 << 1 << true;
        QTest::newRow("last line") << 10 << QList<int>{9} << 9 << 9 << 1 << true;
        QTest::newRow("one past the last line is not seen")
            << 10 << QList<int>{10} << 0 << 9 << 10 << false;
        QTest::newRow("marks beyond are not seen")
            << 10 << QList<int>{3, 12, -1} << 3 << 3 << 1 << true;
        QTest::newRow("empty document") << 0 << QList<int>{} << 0 << 0 << 0 << false;
    }

    void marksGiveTheRange()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, marks);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, selected);
        QFETCH(bool, marked);

        TDocument d;
        QStringList start;
        for (int i = 0; i < count; ++i)
            start.append(QStringLiteral("l%1").arg(i));
        setLines(d, start);
        for (int mark : marks)
            d.SetMarked(mark, true);
        QCOMPARE(d.SelectedRange().First, first);
        QCOMPARE(d.SelectedRange().Last, last);
        QCOMPARE(d.SelectedCount(), selected);
        QCOMPARE(d.MarkedRange().has_value(), marked);

        // Apply on the marks changes exactly the range, and its step says which.
        d.Apply("uppercase", {}, d.MarkedRange());
        for (int i = 0; i < count; ++i) {
            const bool inRange = i >= first && i <= last;
            QCOMPARE(d.Lines().at(i),
                     (inRange ? QStringLiteral("L%1") : QStringLiteral("l%1")).arg(i));
        }
        QCOMPARE(d.UndoHistory().size(), 1); // an empty document still gets its snapshot
        const TRecipeStep step = d.Steps().value(0);
        QCOMPARE(step.wholeDocument, !marked);
        if (marked) {
            QCOMPARE(step.first, first);
            QCOMPARE(step.last, last);
        }
    }

    // MarkRange adds the lines not marked yet in one batch, from its first line to its last,
    // which becomes the newest mark whether or not it was marked before.
    void markRange_data()
    {
        QTest::addColumn<QList<int>>("before"); // in the order they were set
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("after"); // the marks in their order
        QTest::addColumn<int>("emitted");
        QTest::newRow("down") << QList<int>{} << 2 << 5 << QList<int>{2, 3, 4, 5} << 1;
        QTest::newRow("up") << QList<int>{} << 5 << 2 << QList<int>{5, 4, 3, 2} << 1;
        QTest::newRow("one line") << QList<int>{} << 4 << 4 << QList<int>{4} << 1;
        QTest::newRow("marks inside stay where they are")
            << QList<int>{3, 8} << 1 << 4 << QList<int>{3, 8, 1, 2, 4} << 1;
        QTest::newRow("a marked end moves to the end")
            << QList<int>{5, 9} << 3 << 5 << QList<int>{9, 3, 4, 5} << 1;
        QTest::newRow("all marked, end already newest")
            << QList<int>{2, 3} << 2 << 3 << QList<int>{2, 3} << 0;
        QTest::newRow("all marked, end not newest")
            << QList<int>{3, 2} << 2 << 3 << QList<int>{2, 3} << 1;
    }
    void markRange()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, after);
        QFETCH(int, emitted);
        TDocument d;
        setLines(d, QStringList(10, QStringLiteral("x")));
        for (int mark : before)
            d.SetMarked(mark, true);
        QSignalSpy changed(&d, &TDocument::marksChanged);
        d.MarkRange(from, to);
        QList<int> marks;
        for (qint32 i = 0; i < d.Marks().Count(); ++i)
            marks << d.Marks().GetItems(i);
        QCOMPARE(marks, after);
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(d.NewestMark(), to);
        QCOMPARE(d.FirstMark(), *std::min_element(after.begin(), after.end()));
        QCOMPARE(d.LastMark(), *std::max_element(after.begin(), after.end()));
    }

    // Apply and a recipe read the text source as the runner reads its --source: a NUL is a
    // character, and so is a lone CR in a text with LF.
    void sourceReadAsTheRunnerReadsIt_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString x = QString("X") + QChar(0) + "Y";
        QTest::newRow("piggyback") << "piggyback" << QStringList() << QStringList{"a" + x, "bZ\rW"};
        QTest::newRow("merge") << "merge" << QStringList{"alternate", "0"}
                               << QStringList{"a", x, "b", "Z\rW"};
        QTest::newRow("unparseex")
            << "unparseex" << QStringList{"false", "1", "", ""} << QStringList{"a" + x + "b"};
    }
    void sourceReadAsTheRunnerReadsIt()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        TApplyOptions options;
        options.sourceText = QString("X") + QChar(0) + "Y\nZ\rW\n";
        TDocument applied;
        setLines(applied, lines("a|b"));
        applied.Apply(operation, arguments, std::nullopt, options);
        QCOMPARE(QStringList(applied.Lines()), expected);
        TRecipeStep step;
        step.operation = operation;
        step.arguments = arguments;
        TDocument recipe;
        setLines(recipe, lines("a|b"));
        recipe.ApplyRecipe(ParseRecipe(FormatRecipeStep(step)), options);
        QCOMPARE(QStringList(recipe.Lines()), expected);
    }

    void sourceOutputs()
    {
        TDocument d;
        setLines(d, lines("a,b|c,d"));
        QString owner;
        d.Engine().setClipboardProc([&owner](const QString &aText) { owner = aText; });

        const TApplyResult cut = d.Apply("cuttoken", {"1", ",", "false"});
        QVERIFY(cut.sourceOutWritten);
        QVERIFY(cut.sourceOut.contains("b") && cut.sourceOut.contains("d"));
        QCOMPARE(QStringList(d.Lines()), lines("a|c"));
        QVERIFY(owner.isEmpty()); // the row's text went to the result, not to the owner's sink
        QVERIFY(d.Engine().ClipboardProc());
        d.Engine().ClipboardProc()(QStringLiteral("still mine"));
        QCOMPARE(owner, QString("still mine"));

        // Reading pushes no snapshot; it is a step of the current text, so a recipe copies too.
        const TApplyResult copy = d.Read("substring", {"copy", "1", "1"});
        QVERIFY(copy.sourceOutWritten);
        QCOMPARE(copy.sourceOut, QString("a\nc\n"));
        QCOMPARE(d.UndoHistory().size(), 1);
        QCOMPARE(d.Steps().size(), 2);
        QCOMPARE(d.Steps().at(1).operation, QString("substring"));
        QCOMPARE(d.Steps().at(1).arguments, QStringList({"copy", "1", "1"}));
    }

    // A filtered command is the command run on the passing lines alone, merged back: a sort, a
    // line edit, a deletion, one that drops some lines and one that adds lines, with a range
    // and without. One Undo takes it back, and its step keeps the filter.
    void filteredCommands_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("first"); // the range first..last, or the whole document when -1
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sort") << "sort" << QStringList() << -1 << -1 << "not begins #"
                              << "apple|# b|apple|# a|fig|pear";
        QTest::newRow("sort, range") << "sort" << QStringList() << 0 << 4 << "not begins #"
                                     << "apple|# b|fig|# a|pear|apple";
        QTest::newRow("line edit") << "prefix" << QStringList{"> "} << -1 << -1 << "begins #"
                                   << "pear|> # b|apple|> # a|fig|apple";
        QTest::newRow("line edit, range, or")
            << "suffix" << QStringList{";"} << 1 << 5 << "lines 0,1 or case ends ple"
            << "pear|# b;|apple;|# a|fig|apple;";
        QTest::newRow("deletion") << "delete" << QStringList() << -1 << -1 << "contains P"
                                  << "# b|# a|fig";
        QTest::newRow("deletion, range") << "delete" << QStringList() << 1 << 4 << "contains p"
                                         << "pear|# b|# a|fig|apple";
        QTest::newRow("fewer lines")
            << "nodupes" << QStringList{"true"} << -1 << -1 << "not begins #"
            << "pear|# b|apple|# a|fig";
        QTest::newRow("duplicate adds lines")
            << "duplicate" << QStringList{"2"} << -1 << -1 << "lines 1,4"
            << "pear|# b|apple|# a|# b|fig|fig|apple";
        QTest::newRow("duplicate, range") << "duplicate" << QStringList{"2"} << 0 << 3 << "ends e"
                                          << "pear|# b|apple|apple|# a|fig|apple";
        QTest::newRow("nothing passes") << "sort" << QStringList() << -1 << -1 << "contains zz"
                                        << "pear|# b|apple|# a|fig|apple";
    }
    void filteredCommands()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, arguments);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        const QStringList input = lines("pear|# b|apple|# a|fig|apple");
        const std::optional<TRange> range =
            first < 0 ? std::nullopt : std::optional<TRange>(TRange{first, last});
        const std::shared_ptr<TSelectionFilter> passing = ReadStepFilter(filter);
        TDocument d;
        setLines(d, input);
        TApplyOptions options;
        options.filter = passing.get();
        d.Apply(operation, arguments, range, options);
        QCOMPARE(QStringList(d.Lines()), lines(expected));
        QCOMPARE(QStringList(d.Lines()),
                 runAloneAndMerge(input, range, *passing, operation, arguments));
        QCOMPARE(d.UndoHistory().size(), 1);
        QCOMPARE(d.Steps().size(), 1);
        QCOMPARE(d.Steps().at(0).filter, FormatFilterText(*passing));
        QCOMPARE(d.Steps().at(0).wholeDocument, first < 0);
        // The first change has no snapshot before it; a second filtered one goes back in one.
        const QStringList once = d.Lines();
        d.Apply(operation, arguments, range, options);
        QVERIFY(d.Undo());
        QCOMPARE(QStringList(d.Lines()), once);
    }

    // A filter without conditions is no filter; Read reads the passing lines alone and leaves
    // them as they were.
    void filterWithoutConditionsAndRead()
    {
        TDocument d;
        setLines(d, lines("b,1|a,2|c,3"));
        TSelectionFilter none;
        TApplyOptions options;
        options.filter = &none;
        d.Apply("sort", {}, std::nullopt, options);
        QCOMPARE(QStringList(d.Lines()), lines("a,2|b,1|c,3"));
        QVERIFY(d.Steps().at(0).filter.isEmpty());

        const std::shared_ptr<TSelectionFilter> passing = ReadStepFilter("not lines 1");
        options.filter = passing.get();
        const TApplyResult copy = d.Read("substring", {"copy", "3", "3"}, std::nullopt, options);
        QCOMPARE(copy.sourceOut, QString("2\n3\n"));
        QCOMPARE(QStringList(d.Lines()), lines("a,2|b,1|c,3"));
        QCOMPARE(d.UndoHistory().size(), 1);
        QCOMPARE(d.Steps().at(1).filter, QString("not lines 1"));
    }

    // A filtered command that fails, or whose range lies beyond the lines, changes nothing and
    // says what the command without a filter says.
    void filteredFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("range beyond the lines")
            << "sort" << QStringList() << 3 << "List index out of bounds (3)";
        QTest::newRow("the command's own error")
            << "duplicate" << QStringList{"0"} << 2
            << "The number of copies must be 1 or more, not 0.";
    }
    void filteredFailures()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, arguments);
        QFETCH(int, last);
        QFETCH(QString, message);
        const std::shared_ptr<TSelectionFilter> passing = ReadStepFilter("lines 0:5");
        QString unfiltered, filtered;
        for (TSelectionFilter *filter : {static_cast<TSelectionFilter *>(nullptr), passing.get()}) {
            TDocument d;
            setLines(d, lines("b|a|c"));
            TApplyOptions options;
            options.filter = filter;
            try {
                d.Apply(operation, arguments, TRange{0, last}, options);
            } catch (const StrandloomError &e) {
                (filter ? filtered : unfiltered) = e.message();
            }
            QCOMPARE(QStringList(d.Lines()), lines("b|a|c"));
            QVERIFY(d.UndoHistory().isEmpty());
        }
        QCOMPARE(unfiltered, message);
        QCOMPARE(filtered, message);
    }

    // A step of five changed: the text is what the changed five give from the start, the
    // steps are the five with that one changed, and it is all one undo step.
    void editStep_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<TRecipeStep>("changed");
        QTest::newRow("the first, with another range")
            << 0 << makeStep("prefix", {"#"}, TRange{0, 1});
        QTest::newRow("a copy that only reads")
            << 1 << makeStep("substring", {"copy", "2", "2"}, std::nullopt, {}, "");
        QTest::newRow("the first step of a recipe") << 2 << makeStep("reverse");
        QTest::newRow("a filtered step of a recipe")
            << 3 << makeStep("suffix", {"!"}, std::nullopt, "begins >");
        QTest::newRow("the last, with another source")
            << 4 << makeStep("piggyfront", {}, std::nullopt, {}, "x\ny");
    }
    void editStep()
    {
        QFETCH(int, index);
        QFETCH(TRecipeStep, changed);
        TDocument d;
        takeFiveSteps(d);
        const QList<TRecipeStep> before = d.Steps();
        QCOMPARE(before.size(), 5);
        const QStringList textBefore = d.Lines();
        const qsizetype size = d.UndoHistory().size();
        QList<TRecipeStep> edited = before;
        edited[index] = changed;
        const QStringList expected = applyAlone(kFiveBase, edited);
        d.setLastAction("before");
        QSignalSpy changedLines(&d, &TDocument::linesChanged);

        d.EditStep(index, changed);
        QCOMPARE(QStringList(d.Lines()), expected);
        QCOMPARE(stepsOf(d), describeAll(edited));
        QCOMPARE(d.UndoHistory().size(), size + 1);
        QCOMPARE(d.LastAction(), QString("before"));
        QCOMPARE(changedLines.count(), 1);
        QVERIFY(d.Modified());
        QVERIFY(!d.EarlierStepsLeftOut());

        QVERIFY(d.Undo());
        QCOMPARE(QStringList(d.Lines()), textBefore);
        QCOMPARE(stepsOf(d), describeAll(before));
        QVERIFY(d.Redo());
        QCOMPARE(QStringList(d.Lines()), expected);
        QCOMPARE(stepsOf(d), describeAll(edited));
    }

    // A change that a later step cannot take, a changed step that is refused or fails, and a
    // cancel leave everything as it was; the message names the later step by its number and
    // description, and gives the changed step's own message as it stands.
    void editStepFailureChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<TRecipeStep>("changed");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("the last step's range beyond the lines")
            << 0 << makeStep("duplicate", {"1"}, TRange{0, 0}) << false
            << "Step 4 (Suffix y, line 6) fails: List index out of bounds (5)";
        QTest::newRow("the next step's range beyond the lines")
            << 1 << makeStep("keepunique", {"true"}) << false
            << "Step 3 (Sort, lines 3\u20134) fails: List index out of bounds (3)";
        QTest::newRow("the changed step refused")
            << 1 << makeStep("nodupes", {"maybe"}) << false
            << "nodupes: MATCHCASE must be true or false, not 'maybe'";
        QTest::newRow("the changed step fails") << 2 << makeStep("duplicate", {"0"}) << false
                                                << "The number of copies must be 1 or more, not 0.";
        QTest::newRow("cancelled") << 1 << makeStep("prefix", {"y"}) << true << "Cancelled.";
    }
    void editStepFailureChangesNothing()
    {
        QFETCH(int, index);
        QFETCH(TRecipeStep, changed);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        TDocument d;
        d.Load(TStringList(lines("b|a|c|d")), QString());
        d.Apply("duplicate", {"3"}, TRange{0, 0});
        d.Apply("prefix", {"x"}, TRange{0, 0});
        d.Apply("sort", {}, TRange{2, 3});
        d.Apply("suffix", {"y"}, TRange{5, 5});
        d.Apply("reverse", {});
        QVERIFY(d.Undo()); // a redo part that a change would drop
        d.setLastAction("before");
        const QStringList text = d.Lines();
        const QList<QStringList> history = snapshots(d);
        const QStringList steps = stepsOf(d);
        const qint32 pointer = d.UndoPointer();
        const bool modified = d.Modified();
        QSignalSpy changedLines(&d, &TDocument::linesChanged);
        QSignalSpy undoState(&d, &TDocument::undoStateChanged);

        const QString error = failureOf(cancel, [&] { d.EditStep(index, changed); });
        QCOMPARE(error, message);
        QCOMPARE(QStringList(d.Lines()), text);
        QCOMPARE(snapshots(d), history);
        QCOMPARE(d.UndoPointer(), pointer);
        QCOMPARE(d.Modified(), modified);
        QCOMPARE(stepsOf(d), steps);
        QCOMPARE(d.LastAction(), QString("before"));
        QCOMPARE(changedLines.count(), 0);
        QCOMPARE(undoState.count(), 0);
    }

    // A chain changed once is changed again from the text it came from; a chain after a paste
    // keeps saying that earlier steps are left out; a step whose text before it was never
    // kept, or that is not there, cannot be changed.
    void editStepAgain()
    {
        TDocument d;
        d.Load(TStringList(lines("b|a|c")), QString());
        d.Apply("prefix", {"x"});
        d.Apply("sort", {}, TRange{0, 1});
        d.EditStep(0, makeStep("suffix", {"!"}));
        QCOMPARE(QStringList(d.Lines()), lines("a!|b!|c!"));
        d.Apply("uppercase", {});
        d.EditStep(1, makeStep("reverse", {}, TRange{1, 2}));
        QCOMPARE(QStringList(d.Lines()), lines("B!|C!|A!"));
        QCOMPARE(stepsOf(d), (QStringList{"suffix(!)", "reverse()@1..2", "uppercase()"}));
        // Back through both changes to the steps as first taken.
        QVERIFY(d.Undo());
        QVERIFY(d.Undo());
        QVERIFY(d.Undo());
        QCOMPARE(stepsOf(d), (QStringList{"prefix(x)", "sort()@0..1"}));
        QCOMPARE(QStringList(d.Lines()), lines("xa|xb|xc"));

        d.SetMarked(2, true);
        d.PasteAfter({"p"});
        d.UnmarkAll();
        d.Apply("lowercase", {});
        d.EditStep(0, makeStep("suffix", {"."}, TRange{2, 3}));
        QCOMPARE(QStringList(d.Lines()), lines("xa|xb|xc.|p."));
        QVERIFY(d.EarlierStepsLeftOut());
        d.EditStep(0, makeStep("prefix", {"-"}, TRange{2, 3}));
        QCOMPARE(QStringList(d.Lines()), lines("xa|xb|-xc|-p"));
        QVERIFY(d.EarlierStepsLeftOut());

        QCOMPARE(errorOf([&] { d.PrepareStepEdit(1); }), QString("There is no step 2."));
        QCOMPARE(errorOf([&] { d.PrepareStepEdit(-1); }), QString("There is no step 0."));
        TDocument started;
        setLines(started, lines("b|a"));
        started.Apply("sort", {});
        QCOMPARE(errorOf([&] { started.EditStep(0, makeStep("reverse")); }),
                 QString("The text before step 1 is not kept, so the step cannot be changed."));
        QCOMPARE(QStringList(started.Lines()), lines("a|b"));
    }

    // What PrepareStepEdit gives is a value of its own: ReplayStepEdit gives on another thread,
    // while the document goes on changing, what EditStep gives.
    void replayStepEditOnAnotherThread()
    {
        TDocument d;
        takeFiveSteps(d);
        const TRecipeStep changed = makeStep("prefix", {"#"}, TRange{0, 1});
        const TStepEdit edit = d.PrepareStepEdit(0);
        QCOMPARE(edit.steps.size(), size_t(5)); // from the prefix's entry on
        QCOMPARE(edit.index, qsizetype(0));
        QCOMPARE(QStringList(edit.base), kFiveBase);
        TStringList replayed;
        QString error;
        std::thread worker([&] {
            try {
                replayed = ReplayStepEdit(edit, changed);
            } catch (const StrandloomError &e) {
                error = e.message();
            }
        });
        d.Apply("uppercase", {});
        d.Apply("reverse", {});
        worker.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(d.Undo());
        QVERIFY(d.Undo());
        d.EditStep(0, changed);
        QCOMPARE(QStringList(replayed), QStringList(d.Lines()));
    }

    // An undo budget with room for `keep` snapshots besides the current one (every text here is
    // eight one-letter lines, so each snapshot holds as much as the next), set before the
    // operations or after them. The history is then the newest part of the one that no budget
    // gives, and at every place in it the text, Modified, the steps and whether earlier ones
    // were left out are as there; Edit Step changes the steps whose text before them is kept.
    // Each letter is an operation: c a change (the first lines reversed), r a step that only
    // reads the text, p a line edited in, o Open, s Save, u Undo, e Edit Step of the last step,
    // v Revert.
    void undoBudget_data()
    {
        QTest::addColumn<QString>("operations");
        QTest::addColumn<int>("keep");
        QTest::addColumn<bool>("setAfter");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QList<int>>("editable");
        QTest::newRow("within the budget") << "o c c c" << 3 << false << 0 << QList<int>{0, 1, 2};
        QTest::newRow("the oldest go first") << "c c c c c" << 2 << false << 2 << QList<int>{3, 4};
        QTest::newRow("the current text alone past the budget")
            << "c c r c" << 0 << false << 2 << QList<int>{};
        QTest::newRow("the saved point moves with its snapshot")
            << "c c s c u" << 1 << false << 1 << QList<int>{};
        QTest::newRow("the saved text dropped, Revert reads the file")
            << "o c c c v" << 1 << false << 3 << QList<int>{};
        QTest::newRow("a line edited in before the kept steps still leaves earlier ones out")
            << "c c p c c" << 1 << false << 3 << QList<int>{1};
        QTest::newRow("a chain changed by Edit Step, its start dropped")
            << "o c c e c c" << 1 << false << 4 << QList<int>{3};
        QTest::newRow("a lower budget drops at once, back to the current snapshot")
            << "c c c c u u" << 1 << true << 1 << QList<int>{};
    }
    void undoBudget()
    {
        QFETCH(QString, operations);
        QFETCH(int, keep);
        QFETCH(bool, setAfter);
        QFETCH(int, dropped);
        QFETCH(QList<int>, editable);
        QTemporaryDir dir;
        const QStringList start = lines("a|b|c|d|e|f|g|h");
        // Half a snapshot to spare, so that "room for keep" does not hang on a byte.
        const qint64 snapshot = SnapshotBytes(TStringList(start));
        const qint64 budget = keep * snapshot + snapshot / 2;
        TDocument d;
        TDocument full;
        QSignalSpy drops(&d, &TDocument::undoStepsDropped);
        auto run = [&](TDocument &aDocument, const QString &aFile) {
            QVERIFY(writeBytes(aFile, "h\ng\nf\ne\nd\nc\nb\na\n"));
            setLines(aDocument, start);
            int changes = 0;
            for (const QString &operation : operations.split(' ')) {
                switch (operation.at(0).toLatin1()) {
                case 'c':
                    aDocument.Apply("reverse", {}, TRange{0, 1 + ++changes % 6});
                    break;
                case 'r':
                    aDocument.Read("substring", {"copy", "1", "1"});
                    break;
                case 'p':
                    aDocument.SetMarked(0, true);
                    aDocument.ReplaceRange({"z"});
                    aDocument.UnmarkAll();
                    break;
                case 'o':
                    aDocument.Load(aFile);
                    break;
                case 's':
                    aDocument.Save(aFile, TFileEncoding::Utf8NoBom);
                    break;
                case 'u':
                    aDocument.Undo();
                    break;
                case 'e':
                    aDocument.EditStep(qint32(aDocument.Steps().size()) - 1,
                                       makeStep("reverse", {}, TRange{0, 7}));
                    break;
                case 'v':
                    aDocument.Revert();
                    break;
                }
                QVERIFY(aDocument.UndoBytes() <= aDocument.UndoBudget() ||
                        aDocument.UndoPointer() == 0);
            }
        };
        run(full, dir.filePath("full.txt"));
        if (!setAfter)
            d.setUndoBudget(budget);
        run(d, dir.filePath("kept.txt"));
        if (setAfter)
            d.setUndoBudget(budget);
        QVERIFY(d.UndoBytes() <= budget || d.UndoPointer() == 0);

        int signalled = 0;
        for (const QList<QVariant> &signal : drops)
            signalled += signal.at(0).toInt();
        QCOMPARE(signalled, dropped);
        QCOMPARE(snapshots(d), snapshots(full).mid(dropped));
        QCOMPARE(d.UndoPointer(), full.UndoPointer() - dropped);
        for (qint32 i = 0; i < d.Steps().size(); ++i) {
            TStepEdit edit;
            const QString error = errorOf([&] { edit = d.PrepareStepEdit(i); });
            if (!editable.contains(i)) {
                QCOMPARE(error, QString("The text before step %1 is not kept, so the step cannot "
                                        "be changed.")
                                    .arg(i + 1));
                continue;
            }
            QCOMPARE(error, QString("<no error>"));
            const TStepEdit expected = full.PrepareStepEdit(i);
            QCOMPARE(QStringList(edit.base), QStringList(expected.base));
            QCOMPARE(describeAll({edit.steps.begin(), edit.steps.end()}),
                     describeAll({expected.steps.begin(), expected.steps.end()}));
            QCOMPARE(edit.index, expected.index);
            QCOMPARE(edit.first, expected.first);
        }

        // Undo down to the oldest snapshot kept, then Redo to the newest.
        auto same = [&] {
            QCOMPARE(QStringList(d.Lines()), QStringList(full.Lines()));
            QCOMPARE(d.Modified(), full.Modified());
            QCOMPARE(stepsOf(d), stepsOf(full));
            QCOMPARE(d.EarlierStepsLeftOut(), full.EarlierStepsLeftOut());
        };
        same();
        while (d.Undo()) {
            QVERIFY(full.Undo());
            same();
        }
        QCOMPARE(full.UndoPointer(), dropped);
        while (d.Redo()) {
            QVERIFY(full.Redo());
            same();
        }
        QVERIFY(!full.Redo());
    }
};

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
