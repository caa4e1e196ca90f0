// Moving through a document in the window: the keys move the current line and scroll, Space,
// Shift+click and Shift with the keys mark, Go to Line, Find with Find Next and Find Previous
// (a cancelled search changes nothing, the options are kept in the settings), and Mark Lines.
#include "ui/dialogs/numberedit.h"
#include "ui/window/frmfind.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

constexpr int kRows = 20; // the rows the view shows in these tests

// Lines "item 0 hay", "item 1 hay" and so on: every one contains "hay" but none "haystack" or
// "needle", so the tests plant their own matches.
QStringList numbered(int aCount)
{
    QStringList lines;
    for (int i = 0; i < aCount; ++i)
        lines << QStringLiteral("item %1 hay").arg(i);
    return lines;
}

// Inclusive at both ends: span(2, 5) is 2, 3, 4, 5; empty when aFirst is greater than aLast.
QList<int> span(int aFirst, int aLast)
{
    QList<int> lines;
    for (int i = aFirst; i <= aLast; ++i)
        lines << i;
    return lines;
}

// A key as typed: to whatever has the focus. "shift-ctrl-end", "space", "f3".
void type(const QString &aKeys)
{
    static const QMap<QString, Qt::Key> keys{
        {"up", Qt::Key_Up},         {"down", Qt::Key_Down},
        {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown},
        {"home", Qt::Key_Home},     {"end", Qt::Key_End},
        {"space", Qt::Key_Space},   {"f3", Qt::Key_F3},
        {"f", Qt::Key_F},           {"g", Qt::Key_G}};
    // The last word names the key and the words before it the modifiers; an unknown key name fails
    // the test with the whole string shown.
    QStringList words = aKeys.split('-');
    const Qt::Key key = keys.value(words.takeLast(), Qt::Key_unknown);
    QVERIFY2(key != Qt::Key_unknown, qPrintable(aKeys));
    Qt::KeyboardModifiers modifiers;
    for (const QString &word : std::as_const(words))
        modifiers |= word == "shift" ? Qt::ShiftModifier : Qt::ControlModifier;
    // The key goes to the focus widget, not to the view directly, so a step that leaves the focus
    // elsewhere shows up as a wrong line.
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, qPrintable(aKeys));
    QTest::keyClick(target, key, modifiers);
}

// A step of a test: a key as typed, or "click N" / "shift-click N" on line N of the view.
void act(Tfrmmain &w, const QString &aStep)
{
    // One word is a key; two words are a click kind and a line number.
    const QStringList words = aStep.split(' ');
    if (words.size() == 1) {
        type(aStep);
        return;
    }
    TStringSelectList *view = w.ListBox();
    const QPoint at(7, (words.at(1).toInt() - view->RowIndex()) * view->GetRowHeight() + 1);
    QTest::mouseClick(view, Qt::LeftButton,
                      words.at(0) == "shift-click" ? Qt::ShiftModifier : Qt::NoModifier, at);
}

// Makes the window active again after a dialog, as a click on it would without a window manager.
void activate(Tfrmmain &w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The current line is shown, the scroll bar stands where the view does, and the keys go to the
// view.
void checkShown(Tfrmmain &w, int aLine)
{
    const TStringSelectList *view = w.ListBox();
    QCOMPARE(view->CurrentLine(), aLine);
    // The line must be one of the RowsVisible rows from RowIndex on: with top 100 and 20 rows, 100
    // to 119.
    QVERIFY2(view->RowIndex() <= aLine && aLine < view->RowIndex() + view->RowsVisible(),
             qPrintable(QString("line %1, top %2").arg(aLine).arg(view->RowIndex())));
    QCOMPARE(w.VScroll()->value(), view->RowIndex());
    // Once the window is active again after a dialog (without a window manager, only when
    // asked), the keys go to the view.
    QCOMPARE(w.focusWidget(), view);
    // The focus is checked on the window before activation and on the application after it, since
    // the application's focus widget is the view only once the window is active.
    activate(w);
    QCOMPARE(QApplication::focusWidget(), view);
}

// Answers the Find dialog with a query; aThen schedules the answers to what comes after it.
void answerFind(const TFindQuery &aQuery, const std::function<void()> &aThen = {})
{
    // The query is captured by value because the answer runs later, when the dialog opens. aThen
    // runs inside that answer, so whatever it schedules is set up only once the Find dialog is
    // open.
    answerDialog([=](QWidget *d) {
        QVERIFY(qobject_cast<TfrmFind *>(d));
        d->findChild<QLineEdit *>("txtFind")->setText(aQuery.text);
        d->findChild<QCheckBox *>("chkRegularExpression")->setChecked(aQuery.regularExpression);
        d->findChild<QCheckBox *>("chkMatchCase")->setChecked(aQuery.matchCase);
        if (aThen)
            aThen();
    });
}

} // namespace

class TestTravelCommands : public TWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        // The Find group is removed before each test so that options stored by an earlier Find do
        // not reach the dialog or F3 in the next test.
        QSettings().remove("Find");
        TWindowTest::init();
        activate(*w);
        // The view is held to kRows rows after the window is set up, so the paging and scroll
        // positions in the data rows do not depend on the window's size.
        w->ListBox()->setRowsVisible(kRows);
    }

    // ---- keys ----

    void keysMoveTheCurrentLineAndScroll_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("expectedLine");
        QTest::addColumn<int>("expectedTop");
        QTest::newRow("down") << 0 << 0 << QStringList{"down", "down", "down"} << 3 << 0;
        QTest::newRow("down past the last row shown")
            << 0 << 19 << QStringList{"down", "down"} << 21 << 2;
        QTest::newRow("up at the first line") << 0 << 0 << QStringList{"up"} << 0 << 0;
        QTest::newRow("up past the first row shown") << 100 << 100 << QStringList{"up"} << 99 << 99;
        QTest::newRow("page down") << 0 << 3 << QStringList{"pagedown", "pagedown"} << 43 << 40;
        QTest::newRow("page up") << 30 << 45 << QStringList{"pageup"} << 25 << 10;
        QTest::newRow("page up at the top") << 0 << 5 << QStringList{"pageup"} << 0 << 0;
        // Top 975 + 20 would leave the last page part empty, so it stops at 1000 − 20 = 980; the
        // line stops at the last one, 999.
        QTest::newRow("page down keeps the last page full")
            << 975 << 990 << QStringList{"pagedown"} << 999 << 980;
        // Home and End stay on the page shown: with top 100 they go to 100 and 100 + 19 = 119.
        QTest::newRow("home: the first line shown")
            << 100 << 105 << QStringList{"home"} << 100 << 100;
        QTest::newRow("end: the last line shown") << 100 << 105 << QStringList{"end"} << 119 << 100;
        QTest::newRow("ctrl+end") << 0 << 0 << QStringList{"ctrl-end"} << 999 << 980;
        QTest::newRow("ctrl+home") << 500 << 510 << QStringList{"ctrl-home"} << 0 << 0;
        QTest::newRow("a line scrolled away comes back")
            << 600 << 10 << QStringList{"down"} << 11 << 11;
    }
    void keysMoveTheCurrentLineAndScroll()
    {
        QFETCH(int, top);
        QFETCH(int, line);
        QFETCH(QStringList, keys);
        QFETCH(int, expectedLine);
        QFETCH(int, expectedTop);
        setDoc(*w, numbered(1000));
        // The keys go to the view from the start.
        QCOMPARE(QApplication::focusWidget(), w->ListBox());
        // The current line is set before scrolling, and the check after it confirms that the
        // scroll bar moved the view to the given top.
        w->ListBox()->setCurrentLine(line);
        w->VScroll()->setValue(top);
        QCOMPARE(w->ListBox()->RowIndex(), top);
        for (const QString &key : keys)
            type(key);
        checkShown(*w, expectedLine);
        QCOMPARE(w->ListBox()->RowIndex(), expectedTop);
        QCOMPARE(marks(*w), QList<int>()); // moving marks nothing
        QVERIFY(w->UndoHistory().isEmpty());
    }

    void marking_data()
    {
        QTest::addColumn<QList<int>>("before"); // marks, the newest last
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<int>("current");
        QTest::newRow("space toggles the current line")
            << QList<int>{} << QStringList{"down", "down", "space"} << QList<int>{2} << 2;
        QTest::newRow("space twice")
            << QList<int>{7} << QStringList{"space", "space"} << QList<int>{7} << 0;
        QTest::newRow("a click toggles and makes the line current")
            << QList<int>{} << QStringList{"click 4", "down", "space"} << QList<int>{4, 5} << 5;
        QTest::newRow("space after a click toggles the clicked line")
            << QList<int>{} << QStringList{"click 4", "space"} << QList<int>{} << 4;
        // The newest mark is 10, the last of before, so Shift+click on 6 marks 6 to 10 and keeps
        // 3.
        QTest::newRow("shift-click up to the newest mark")
            << QList<int>{3, 10} << QStringList{"shift-click 6"} << QList<int>{3, 6, 7, 8, 9, 10}
            << 6;
        // Here the newest mark is 3, so 3 to 6 are marked and 10 stays as it was.
        QTest::newRow("shift-click down from the newest mark")
            << QList<int>{10, 3} << QStringList{"shift-click 6"} << QList<int>{3, 4, 5, 6, 10} << 6;
        QTest::newRow("shift-click without marks: from the current line")
            << QList<int>{} << QStringList{"down", "down", "shift-click 5"} << span(2, 5) << 5;
        QTest::newRow("shift-clicks go on from the last")
            << QList<int>{} << QStringList{"click 2", "shift-click 5", "shift-click 8"}
            << span(2, 8) << 8;
        // After 2 to 5 are marked, a plain click on 3 toggles it off, leaving 2, 4 and 5.
        QTest::newRow("a plain click after a shift-click toggles")
            << QList<int>{} << QStringList{"click 2", "shift-click 5", "click 3"}
            << QList<int>{2, 4, 5} << 3;
        QTest::newRow("shift-down")
            << QList<int>{} << QStringList{"click 2", "shift-down", "shift-down"} << span(2, 4)
            << 4;
        QTest::newRow("shift-up") << QList<int>{} << QStringList{"click 5", "shift-up", "shift-up"}
                                  << span(3, 5) << 3;
        QTest::newRow("shift-down without marks")
            << QList<int>{} << QStringList{"shift-down"} << span(0, 1) << 1;
        // A click on 1, then Shift+Page Down moves 20 lines to 21 and marks 1 to 21.
        QTest::newRow("shift-page down")
            << QList<int>{} << QStringList{"click 1", "shift-pagedown"} << span(1, 21) << 21;
        // Two Page Downs reach 40, Space marks it, and Shift+Page Up goes to 20 and marks 20 to
        // 40.
        QTest::newRow("shift-page up")
            << QList<int>{} << QStringList{"pagedown", "pagedown", "space", "shift-pageup"}
            << span(20, 40) << 20;
        QTest::newRow("shift-ctrl-end")
            << QList<int>{} << QStringList{"click 2", "shift-ctrl-end"} << span(2, 99) << 99;
        QTest::newRow("shift-home")
            << QList<int>{} << QStringList{"click 9", "shift-home"} << span(0, 9) << 0;
        QTest::newRow("shift-down from a mark elsewhere")
            << QList<int>{60} << QStringList{"down", "shift-down"} << span(2, 60) << 2;
    }
    void marking()
    {
        QFETCH(QList<int>, before);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, expected);
        QFETCH(int, current);
        setDoc(*w, numbered(100));
        // Marks are set in the listed order so that the last of before is the newest.
        for (int line : before)
            w->Document().SetMarked(line, true);
        for (const QString &step : steps)
            act(*w, step);
        QCOMPARE(marks(*w), expected);
        checkShown(*w, current);
        // Marking must leave the text and the undo history alone.
        QCOMPARE(doc(*w), numbered(100));
        QVERIFY(w->UndoHistory().isEmpty());
    }

    // ---- Go to Line ----

    void goToLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expected");
        // The typed number counts from 1 and the current line from 0: 500 becomes 499.
        QTest::newRow("a line far down") << "500" << true << 499;
        QTest::newRow("the first line") << "1" << true << 0;
        QTest::newRow("the last line") << "1000" << true << 999;
        // Entries past the end are clamped to the last line: 5000 gives 999.
        QTest::newRow("beyond the last line") << "5000" << true << 999;
        // Zero, and text that is not a number, both give the first line, 0.
        QTest::newRow("line 0") << "0" << true << 0;
        QTest::newRow("not a number") << "abc" << true << 0;
        // Cancelling the dialog leaves the current line at 10.
        QTest::newRow("cancelled") << "500" << false << 10;
    }
    void goToLine()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(int, expected);
        setDoc(*w, numbered(1000));
        w->ListBox()->setCurrentLine(10);
        QString shown;
        answerDialog(
            [&](QWidget *d) {
                // The field is reached through the number edit's editor; its text is read before
                // it is overwritten, to check what the dialog proposed.
                QLineEdit *field = d->findChild<TNumberEdit *>("spinValue")->Editor();
                shown = field->text();
                field->setText(typed);
            },
            ok);
        type("ctrl-g");
        QCOMPARE(shown, QString("11")); // the current line
        checkShown(*w, expected);
        QCOMPARE(marks(*w), QList<int>());
    }

    // ---- Find ----

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("steps"); // "find" (Ctrl+F), "f3", "shift-f3"
        QTest::addColumn<QList<int>>("lines");  // the current line after each
        QTest::addColumn<QString>("message");   // in the status bar at the end
        // The planted lines are 1234 "Needle", 3000 "needle" and 4000 "NEEDLE"; ignoring case, F3
        // steps through them and wraps from 4000 back to 1234 with the message.
        QTest::newRow("text in any case, on past the last line")
            << "needle" << false << false << 0 << QStringList{"find", "f3", "f3", "f3"}
            << QList<int>{1234, 3000, 4000, 1234} << "Searched on from the first line.";
        // Ctrl+F from 2000 searches forward to 3000; Shift+F3 goes back to 1234, then wraps past
        // the first line to 4000.
        QTest::newRow("previous, on past the first line")
            << "needle" << false << false << 2000 << QStringList{"find", "shift-f3", "shift-f3"}
            << QList<int>{3000, 1234, 4000} << "Searched on from the last line.";
        // With case matched only 3000 fits, so F3 wraps round to it again.
        QTest::newRow("match case") << "needle" << false << true << 0 << QStringList{"find", "f3"}
                                    << QList<int>{3000, 3000} << "Searched on from the first line.";
        // The search starts at the current line itself: from 4000 it finds 4000, and with no wrap
        // there is no message.
        QTest::newRow("from the current line itself")
            << "NEEDLE" << false << true << 4000 << QStringList{"find"} << QList<int>{4000} << "";
        // Ignoring case, "needle" followed by digits at the end fits 1234 and 4000 but not 3000,
        // which has no digits.
        QTest::newRow("regular expression")
            << "needle \\d+$" << true << false << 0 << QStringList{"find", "f3"}
            << QList<int>{1234, 4000} << "";
        // Only 1234 has "N" followed by a lowercase letter, so F3 wraps back to it.
        QTest::newRow("regular expression, match case")
            << "^item \\d+ N[a-z]" << true << true << 0 << QStringList{"find", "f3"}
            << QList<int>{1234, 1234} << "Searched on from the first line.";
        // As plain text "n.edle" is in no line, so the line stays 5 and the message quotes the
        // text.
        QTest::newRow("a dot is a dot in a text")
            << "n.edle" << false << false << 5 << QStringList{"find"} << QList<int>{5}
            << "Not found: \"n.edle\".";
        // As an expression the dot matches the "e" of "Needle" on 1234.
        QTest::newRow("a dot is any character in an expression")
            << "n.edle" << true << false << 5 << QStringList{"find"} << QList<int>{1234} << "";
        QTest::newRow("not found leaves the current line")
            << "haystack" << false << false << 77 << QStringList{"find", "f3", "shift-f3"}
            << QList<int>{77, 77, 77} << "Not found: \"haystack\".";
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(int, start);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, lines);
        QFETCH(QString, message);
        QStringList document = numbered(5000);
        document[1234] = "item 1234 Needle 7";
        document[3000] = "item 3000 needle";
        document[4000] = "item 4000 NEEDLE 42";
        setDoc(*w, document);
        w->ListBox()->setCurrentLine(start);
        // Each step is followed by checkShown, so every found line must be current, visible and
        // hold the keys.
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == "find") {
                // The Find answer is scheduled before each Ctrl+F, since each one opens the
                // dialog.
                answerFind({text, regex, matchCase});
                type("ctrl-f");
            } else {
                type(steps[i]);
            }
            checkShown(*w, lines[i]);
        }
        // Only the message after the last step is checked.
        QCOMPARE(w->statusBar()->currentMessage(), message);
        QCOMPARE(doc(*w), document);
        QCOMPARE(marks(*w), QList<int>());
    }

    void findScrollsToTheColumnsOfTheMatch()
    {
        // The match starts after 300 x's, so the view and the horizontal scroll bar must both move
        // to column 300.
        setDoc(*w, {"short", QString(300, 'x') + "needle", "short"});
        answerFind({"needle", false, false});
        click(*w, "Find");
        checkShown(*w, 1);
        QCOMPARE(w->ListBox()->ColIndex(), 300);
        QCOMPARE(w->HScroll()->value(), 300);
    }

    void expressionThatIsNotValidIsRefused()
    {
        setDoc(*w, numbered(10));
        w->ListBox()->setCurrentLine(4);
        QString error;
        // The error hook is set through aThen, so it is in place only once the Find dialog has
        // been answered.
        answerFind({"needle(", true, false}, [&] { catchError(&error); });
        type("ctrl-f");
        QVERIFY2(error.startsWith("The regular expression is not valid: "), qPrintable(error));
        // Refused, the expression moves nothing.
        QCOMPARE(w->ListBox()->CurrentLine(), 4);
    }

    // The search reads every line where it stands: cancelled in its progress dialog, nothing
    // moves; run to its end, it finds the line.
    void cancelledSearchChangesNothing()
    {
        // Only the last of 20000 lines holds the needle, so the search has to read them all.
        QStringList document = numbered(20000);
        document.last() = "the needle at the end";
        setDoc(*w, document);
        mark(*w, {3, 8});
        w->ListBox()->setCurrentLine(5);
        // With no delay and no interval, the first progress update comes at once and the handler
        // cancels on it, so there is exactly one update.
        w->setProgressDelay(0);
        w->setProgressInterval(0);
        int updates = 0;
        auto cancel = connect(w.get(), &Tfrmmain::progressUpdated, [&](QProgressDialog *d) {
            ++updates;
            d->findChild<QPushButton *>("cmdCancel")->click();
        });
        answerFind({"needle", false, false});
        type("ctrl-f");
        // Disconnected before F3 so that the second search is not cancelled too.
        disconnect(cancel);
        QCOMPARE(updates, 1);
        QCOMPARE(w->statusBar()->currentMessage(), QString("Cancelled."));
        QCOMPARE(w->ListBox()->CurrentLine(), 5);
        QCOMPARE(w->ListBox()->RowIndex(), 0);
        QCOMPARE(w->VScroll()->value(), 0);
        // Marks, text, view position and undo history must be as before the search, with no dialog
        // left open.
        QCOMPARE(marks(*w), (QList<int>{3, 8}));
        QCOMPARE(doc(*w), document);
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        activate(*w);
        type("f3");
        checkShown(*w, 19999);
    }

    // ---- Find's options in the settings ----

    void findOptionsAreKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::newRow("text") << "Needle" << false << false;
        QTest::newRow("expression, match case") << "^item \\d+$" << true << true;
        QTest::newRow("match case") << "hay" << false << true;
    }
    void findOptionsAreKept()
    {
        QFETCH(QString, text);
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        setDoc(*w, numbered(10));
        // With nothing looked for yet, Find Next asks what to find.
        bool asked = false;
        // Answered with false, the dialog is refused, so nothing is stored under Find/Text.
        answerDialog([&](QWidget *d) { asked = qobject_cast<TfrmFind *>(d); }, false);
        type("f3");
        QVERIFY(asked);
        QVERIFY(!QSettings().contains("Find/Text"));
        activate(*w);

        answerFind({text, regex, matchCase});
        type("ctrl-f");
        {
            // Read right after the accepted Find, the three keys must hold the query as it was
            // typed.
            const QSettings settings;
            QCOMPARE(settings.value("Find/Text").toString(), text);
            QCOMPARE(settings.value("Find/RegularExpression").toBool(), regex);
            QCOMPARE(settings.value("Find/MatchCase").toBool(), matchCase);
        }
        // A window started later reads them back into its Find dialog.
        w = std::make_unique<Tfrmmain>();
        w->show();
        TFindQuery shown;
        // Refused, the dialog only shows the query it loaded.
        answerDialog([&](QWidget *d) { shown = static_cast<TfrmFind *>(d)->query(); }, false);
        menu(*w, "&Edit|Find...");
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.regularExpression, regex);
        QCOMPARE(shown.matchCase, matchCase);
    }

    // ---- Mark Lines ----

    void markLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QString>("error");
        // Line numbers count from 1 and marks from 0: "3-9" marks 2 to 8.
        QTest::newRow("a range") << "3-9" << span(2, 8) << "";
        // Entries are separated by commas: "3-9, 15" adds 14 to the range.
        QTest::newRow("a range and a line") << "3-9, 15" << (span(2, 8) << 14) << "";
        // Blanks around entries are ignored and the typed order does not matter.
        QTest::newRow("blanks and order") << " 15 ,3-4 " << QList<int>{2, 3, 14} << "";
        QTest::newRow("a range typed backwards") << "9-3" << span(2, 8) << "";
        QTest::newRow("the last line") << "20" << QList<int>{19} << "";
        // The empty entry between two commas is skipped: "1,,2" marks 0 and 1.
        QTest::newRow("an empty entry is left out") << "1,,2" << QList<int>{0, 1} << "";
        // Every error leaves the earlier mark 5 and reports its message; "3-21" fails as a whole,
        // though 3 to 20 exist.
        QTest::newRow("nothing") << "  " << QList<int>{5}
                                 << "Type the lines to mark, such as 3-9, 15.";
        QTest::newRow("beyond the document")
            << "3-21" << QList<int>{5} << "There is no line 21: the document has 20 lines.";
        QTest::newRow("line 0") << "0-4" << QList<int>{5}
                                << "There is no line 0: lines count from 1.";
        QTest::newRow("not a number") << "3-x" << QList<int>{5} << "\"x\" is not a line number.";
        // An open range fails on its empty right side.
        QTest::newRow("an open range") << "3-" << QList<int>{5} << "\"\" is not a line number.";
        // A blank inside an entry is not a separator, so "3 9" is one entry and not a number.
        QTest::newRow("blanks between")
            << "3 9" << QList<int>{5} << "\"3 9\" is not a line number.";
    }
    void markLines()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, expected);
        QFETCH(QString, error);
        setDoc(*w, numbered(20));
        mark(*w, {5});
        QString shown;
        QString message;
        answerDialog([&](QWidget *d) {
            auto *field = d->findChild<QLineEdit *>("txtValue");
            QVERIFY(field);
            shown = field->text();
            field->setText(typed);
            // The error hook is set only for rows that expect an error, so message stays empty
            // otherwise.
            if (!error.isEmpty())
                catchError(&message);
        });
        menu(*w, "&Edit|Mark Lines...");
        QCOMPARE(shown, QString("6")); // the marks as they were
        QCOMPARE(message, error);
        QCOMPARE(marks(*w), expected);
        // On success the first line in the list of marks becomes current and is shown.
        if (error.isEmpty())
            checkShown(*w, expected.first());
        QVERIFY(w->UndoHistory().isEmpty());
    }
};

QTEST_MAIN(TestTravelCommands)
#include "tst_travelcommands.moc"
