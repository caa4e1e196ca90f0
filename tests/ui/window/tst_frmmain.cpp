// The main window: layout, the range rule, the command protocol with its snapshots and status
// read-out, the general error handler, the mouse wheel and start-up.
#include "../../dialoghelper.h"
#include "../../testhelpers.h"
#include "ui/view/fonts.h"
#include "ui/view/rulers.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"
#include "ui/window/startup.h"

#include "../../documentaccess.h"
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

namespace {

// Puts the lines straight into the document with the given encoding, Ansi by default, through test
// access. No command runs, so no snapshot is pushed and no refresh happens.
void setDocument(Tfrmmain &w, const QStringList &aLines,
                 TFileEncoding aEncoding = TFileEncoding::Ansi)
{
    TStringList lines(aLines);
    lines.setEncoding(aEncoding);
    TDocumentTestAccess::SetLines(w.Document(), std::move(lines));
}

QStringList numbered(int aCount)
{
    QStringList lines;
    for (int i = 0; i < aCount; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

// Sends one vertical wheel event to the list box at (10, 10) with no pixel delta. aDelta is in Qt
// angle units, where 120 is one notch and positive turns upward.
void wheel(Tfrmmain &w, int aDelta, Qt::KeyboardModifiers aModifiers = {})
{
    QWidget *target = w.ListBox();
    const QPointF at(10, 10);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, aDelta), Qt::NoButton,
                      aModifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The lines a wheel notch scrolls, as the system would set them, while it lives.
class WheelLines
{
public:
    // Sets the application-wide lines per notch for as long as the object lives. The destructor
    // restores the previous value so that later tests are not affected.
    explicit WheelLines(int aLines) : fBefore(QApplication::wheelScrollLines())
    {
        QApplication::setWheelScrollLines(aLines);
    }
    ~WheelLines() { QApplication::setWheelScrollLines(fBefore); }

private:
    int fBefore;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void layoutAtStart()
    {
        Tfrmmain w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Untitled - Strandloom"));
        QCOMPARE(w.DocumentStatus()->text().trimmed(),
                 QString("0 lines   nothing marked   Windows-1252   LF"));
        QCOMPARE(w.centralWidget()->size(), QSize(523, 424 - 19));
        QCOMPARE(w.statusBar()->height(), 19);
        // The ruler's height comes from its own geometry. The list box and the vertical bar start
        // where the ruler ends and stop at 388, where the horizontal bar begins.
        const int rulerBottom = w.HRuler()->geometry().bottom() + 1;
        QCOMPARE(w.HRuler()->geometry(), QRect(0, 0, 265, rulerBottom));
        QCOMPARE(w.ListBox()->geometry(), QRect(0, rulerBottom, 265, 388 - rulerBottom));
        QCOMPARE(w.VScroll()->geometry(), QRect(265, rulerBottom, 16, 388 - rulerBottom));
        QCOMPARE(w.HScroll()->geometry(), QRect(0, 388, 265, 16));
        QCOMPARE(w.ListBox()->HRuler(), w.HRuler());
        QCOMPARE(w.ListBox()->VRuler(), nullptr);
        QCOMPARE(w.HRuler()->StartingNumber(), 1u);
        // No refresh before the first command: empty panels, scroll range 0..100.
        QCOMPARE(w.VScroll()->maximum(), 100);
        QCOMPARE(w.StatusPanel(0)->text(), QString());
        QCOMPARE(w.UndoPointer(), -1);
        QVERIFY(w.LastAction() == nullptr);
    }

    void buttonGrid()
    {
        Tfrmmain w;
        const QList<QPushButton *> buttons = w.centralWidget()->findChildren<QPushButton *>();
        // Counts every push button in the central widget; a button added or removed changes this
        // number.
        QCOMPARE(buttons.size(), 75);
        QCOMPARE(w.Button("New")->geometry(), QRect(283, 0, 75, 17));
        QCOMPARE(w.Button("Sort")->geometry(), QRect(363, 96, 75, 17));
        QCOMPARE(w.Button("Token")->geometry(), QRect(283, 384, 75, 17));
        QCOMPARE(w.Button("Align All")->geometry(), QRect(443, 368, 75, 17));
        QCOMPARE(w.Button("Find")->geometry(), QRect(363, 384, 75, 17));
        // No button is disabled: every one runs its command.
        QStringList disabled;
        for (QPushButton *b : buttons)
            if (!b->isEnabled())
                disabled << b->text();
        QCOMPARE(disabled, QStringList());
        QCOMPARE(w.Button("Open Recent")->geometry(), QRect(443, 384, 75, 17));
        QVERIFY(!w.findChild<QPushButton *>("cmdunused"));

        // Every menu item runs its command.
        std::function<void(const QList<QAction *> &)> check = [&](const QList<QAction *> &items) {
            for (QAction *a : items) {
                if (a->isSeparator())
                    continue;
                if (a->menu())
                    check(a->menu()->actions());
                else
                    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            }
        };
        check(w.menuBar()->actions());
    }

    void resizeFollowsTheAnchors()
    {
        Tfrmmain w;
        w.show();
        const QRect view = w.ListBox()->geometry();
        const QRect ruler = w.HRuler()->geometry();
        const QRect hscroll = w.HScroll()->geometry();
        const QRect vscroll = w.VScroll()->geometry();
        const QRect button = w.Button("Sort")->geometry();
        // The window grows by 100 by 50. The list box grows both ways, the ruler only widens, the
        // horizontal bar moves down and widens, the vertical bar moves right and lengthens, and
        // buttons only move right.
        w.resize(w.width() + 100, w.height() + 50);
        // QTRY_COMPARE waits for the layout to follow the resize; the later checks run after it
        // has.
        QTRY_COMPARE(w.ListBox()->geometry(), view.adjusted(0, 0, 100, 50));
        QCOMPARE(w.HRuler()->geometry(), ruler.adjusted(0, 0, 100, 0));
        QCOMPARE(w.HScroll()->geometry(), hscroll.adjusted(0, 50, 100, 50));
        QCOMPARE(w.VScroll()->geometry(), vscroll.adjusted(100, 0, 100, 50));
        QCOMPARE(w.Button("Sort")->geometry(), button.translated(100, 0));
        QCOMPARE(w.ListBox()->ColsVisible(), w.ListBox()->width() / w.ListBox()->GetColWidth());
    }

    // The range runs from the lowest to the highest mark whatever order the marks were set in, so
    // {5, 2} gives 2..5, which is 4 lines. With no mark inside 0..lines-1 it is the whole
    // document. Marks outside that range are ignored, so {10, 9} sees only 9. An empty document
    // gives 0, 0 and a count of 0.
    void rangeRule_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing marked") << 10 << QList<int>{} << 0 << 9 << 10;
        QTest::newRow("marks 2 and 5") << 10 << QList<int>{5, 2} << 2 << 5 << 4;
        QTest::newRow("one mark") << 10 << QList<int>{7} << 7 << 7 << 1;
        QTest::newRow("empty document") << 0 << QList<int>{} << 0 << 0 << 0;
        QTest::newRow("marks beyond the end are not seen")
            << 10 << QList<int>{12, -1} << 0 << 9 << 10;
        QTest::newRow("mark beyond the end beside a real one")
            << 10 << QList<int>{3, 40} << 3 << 3 << 1;
        QTest::newRow("mark one past the last line is not seen")
            << 10 << QList<int>{10} << 0 << 9 << 10;
        QTest::newRow("mark one past the last line beside a real one")
            << 10 << QList<int>{4, 10} << 4 << 4 << 1;
        QTest::newRow("marks on the last line and one past it")
            << 10 << QList<int>{10, 9} << 9 << 9 << 1;
    }
    void rangeRule()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, marks);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, count);
        Tfrmmain w;
        setDocument(w, numbered(lines));
        for (int m : marks)
            w.Document().SetMarked(m, true);
        QCOMPARE(w.Document().SelectedRange().First, first);
        QCOMPARE(w.Document().SelectedRange().Last, last);
        QCOMPARE(w.Document().SelectedCount(), count);
    }

    void buttonsRunTheirCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("records");
        // The input is "b|A|c| x|" (the last line is empty). Marks limit the range, so Sort with
        // marks 0 and 2 orders only b, A, c, and Swap with marks 0 and 4 exchanges those two
        // lines.
        QTest::newRow("Sort, nothing marked") << "Sort" << QList<int>{} << "| x|A|b|c" << true;
        QTest::newRow("Sort between marks") << "Sort" << QList<int>{0, 2} << "A|b|c| x|" << true;
        QTest::newRow("Reverse") << "Reverse" << QList<int>{1, 3} << "b| x|c|A|" << true;
        QTest::newRow("Swap") << "Swap" << QList<int>{0, 4} << "|A|c| x|b" << true;
        QTest::newRow("Compact") << "Compact" << QList<int>{} << "b|A|c| x" << true;
        // Delete removes the marked range and also clears the marks, and it is not recorded as the
        // last action.
        QTest::newRow("Delete") << "Delete" << QList<int>{1, 2} << "b| x|" << false;
    }
    void buttonsRunTheirCommands()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, marks);
        QFETCH(QString, expected);
        QFETCH(bool, records);
        Tfrmmain w;
        w.show();
        setDocument(w, {"b", "A", "c", " x", ""});
        for (int m : marks)
            w.Document().SetMarked(m, true);
        QTest::mouseClick(w.Button(button), Qt::LeftButton);
        QCOMPARE(QStringList(w.Document().Lines()), expected.split('|'));
        QCOMPARE(w.UndoHistory().size(), 1);
        QCOMPARE(w.UndoPointer(), 0);
        // The single snapshot holds the document as it was after the command.
        QCOMPARE(QStringList(w.UndoHistory().at(0).lines), expected.split('|'));
        if (records)
            QCOMPARE(QString(w.LastAction()->button), button);
        QVERIFY(w.Modified());
        QCOMPARE(w.LastAction() != nullptr, records);
        const int lines = expected.split('|').size();
        // vscroll.max is the line count minus one; for all five outcomes, hscroll.max is 1.
        QCOMPARE(w.StatusPanel(0)->text(), QString("vscroll.max: %1").arg(lines - 1));
        QCOMPARE(w.StatusPanel(1)->text(), QString("vscroll.pos: 0"));
        QCOMPARE(w.StatusPanel(2)->text(), QString("hscroll.max: 1"));
        QCOMPARE(w.StatusPanel(3)->text(), QString("hscroll.pos: 0"));
        if (button == "Delete")
            QCOMPARE(w.Document().Marks().Count(), 0);
        else
            QCOMPARE(w.Document().Marks().Count(), marks.size());
    }

    void statusReadOutAfterACommand()
    {
        Tfrmmain w;
        w.show();
        setDocument(w, {"twelve chars", "a", "bb"});
        w.RunCommand(FindCommand("Reverse"));
        QCOMPARE(w.StatusPanel(0)->text(), QString("vscroll.max: 2"));
        // The longest line has 12 characters, so the horizontal maximum is 11. The panel is its
        // text width plus 5.
        QCOMPARE(w.StatusPanel(2)->text(), QString("hscroll.max: 11"));
        QCOMPARE(w.StatusPanel(0)->width(),
                 w.StatusPanel(0)->fontMetrics().horizontalAdvance("vscroll.max: 2") + 5);
        QCOMPARE(w.StatusPanel(4)->text(), QString());
    }

    void everyCommandPushesASnapshot()
    {
        Tfrmmain w;
        w.show();
        setDocument(w, {"b", "a"});
        w.RunCommand(FindCommand("Sort"));
        w.RunCommand(FindCommand("Reverse"));
        // With nothing marked, Delete takes the whole document, so the third snapshot is empty.
        w.RunCommand(FindCommand("Delete"));
        QCOMPARE(w.UndoHistory().size(), 3);
        QCOMPARE(w.UndoPointer(), 2);
        QCOMPARE(QStringList(w.UndoHistory().at(0).lines), (QStringList{"a", "b"}));
        QCOMPARE(QStringList(w.UndoHistory().at(1).lines), (QStringList{"b", "a"}));
        QVERIFY(w.UndoHistory().at(2).lines.isEmpty());
        // An empty document still gets its snapshot.
        w.RunCommand(FindCommand("Sort"));
        QCOMPARE(w.UndoHistory().size(), 4);
        // RunCommand leaves the last action unset, while Execute records the command it ran.
        QVERIFY(w.LastAction() == nullptr); // run directly, not from its button or menu item
        w.Execute(*FindCommand("Sort"));
        QCOMPARE(w.LastAction(), FindCommand("Sort"));
    }

    void snapshotsKeepTheEncoding()
    {
        Tfrmmain w;
        setDocument(w, {"x"}, TFileEncoding::Utf16BE);
        w.RunCommand(FindCommand("Sort"));
        QCOMPARE(w.UndoHistory().at(0).lines.Encoding(), TFileEncoding::Utf16BE);
        QCOMPARE(w.Document().Lines().Encoding(), TFileEncoding::Utf16BE);
    }

    void newStartsTheHistoryAgain()
    {
        Tfrmmain w;
        setDocument(w, {"a"});
        for (int i = 0; i < 3; ++i)
            TDocumentTestAccess::PushUndo(w.Document());
        QCOMPARE(w.UndoPointer(), 2);
        // New restarts the history with a single empty snapshot at pointer 0, dropping the three
        // pushed before.
        w.Document().New();
        QCOMPARE(w.UndoHistory().size(), 1);
        QCOMPARE(w.UndoPointer(), 0);
        QVERIFY(w.UndoHistory().at(0).lines.isEmpty());
    }

    void errorIsShownAfterTheRefresh()
    {
        Tfrmmain w;
        w.show();
        setDocument(w, {"b", "a"});
        QString shown;
        QString panelWhenShown;
        // The handler reads status panel 0 while the box is open. Finding "vscroll.max: 1" there
        // shows the view was refreshed before the error was shown.
        answerModal([&](QWidget *box) {
            shown = static_cast<QMessageBox *>(box)->text();
            panelWhenShown = w.StatusPanel(0)->text();
            static_cast<QMessageBox *>(box)->accept();
        });
        w.RunCommand([&] { w.ApplyOperation("inflatepattern", {"[1][0]", "[0]"}); });
        QCOMPARE(shown, QString("Parse error."));
        QCOMPARE(panelWhenShown, QString("vscroll.max: 1"));
        // The failed operation pushed no snapshot and left both the lines and the modified flag
        // untouched.
        QCOMPARE(w.UndoHistory().size(), 0);
        QCOMPARE(QStringList(w.Document().Lines()), (QStringList{"b", "a"}));
        QVERIFY(!w.Modified()); // a command that failed changed nothing
    }

    void scrollPositionFollowsAShrinkingDocument()
    {
        Tfrmmain w;
        w.show();
        setDocument(w, numbered(100));
        w.RefreshView();
        w.VScroll()->setValue(80);
        QCOMPARE(w.ListBox()->RowIndex(), 80);
        QCOMPARE(w.StatusPanel(1)->text(), QString("vscroll.pos: 80"));
        w.Document().SetMarked(10, true);
        w.Document().SetMarked(99, true);
        w.RunCommand(FindCommand("Delete"));
        QCOMPARE(w.Document().Lines().Count(), 10);
        QCOMPARE(w.VScroll()->maximum(), 9);
        QCOMPARE(w.VScroll()->value(), 9);
        QCOMPARE(w.ListBox()->RowIndex(), 9);
        QCOMPARE(w.StatusPanel(1)->text(), QString("vscroll.pos: 9"));
    }

    void horizontalScrollMovesViewAndRuler()
    {
        Tfrmmain w;
        w.show();
        setDocument(w, {QString(200, 'x')});
        w.RefreshView();
        // A 200-character line gives a horizontal maximum of 199. Setting the bar moves the view's
        // column and the ruler's offset together.
        QCOMPARE(w.HScroll()->maximum(), 199);
        w.HScroll()->setValue(5);
        QCOMPARE(w.ListBox()->ColIndex(), 5);
        QCOMPARE(w.HRuler()->offset(), 5);
        QCOMPARE(w.StatusPanel(3)->text(), QString("hscroll.pos: 5"));
    }

    void wheel_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("linesPerNotch"); // the system's setting
        // With one line per notch, three turns of 40 add up to 120, one notch, so the row goes
        // from 50 to 49 only on the third event. A turn of 200 moves one line and keeps 80, which
        // the next 40 completes into a second notch. With Ctrl held, one notch moves by the 20
        // visible rows, so 50 goes to 30 or to 70. With three lines per notch, 120 then -240 goes
        // 47 then 53, and 40 plus 80 goes back to 50. Every move is clamped to 0..lines-1.
        QTest::addColumn<QList<int>>("rows");   // the row index after each event
        QTest::newRow("three small turns make one notch")
            << 100 << 50 << QList<int>{40, 40, 40} << false << 1 << QList<int>{50, 50, 49};
        QTest::newRow("one event of three notches")
            << 100 << 50 << QList<int>{360} << false << 1 << QList<int>{47};
        QTest::newRow("two notches down")
            << 100 << 50 << QList<int>{-240} << false << 1 << QList<int>{52};
        QTest::newRow("remainder is kept")
            << 100 << 50 << QList<int>{200, 40} << false << 1 << QList<int>{49, 48};
        QTest::newRow("opposite turns cancel")
            << 100 << 50 << QList<int>{100, -100, 100} << false << 1 << QList<int>{50, 50, 50};
        QTest::newRow("ctrl pages by the visible rows")
            << 100 << 50 << QList<int>{120} << true << 1 << QList<int>{30};
        QTest::newRow("ctrl page stops at line 0")
            << 100 << 5 << QList<int>{120} << true << 1 << QList<int>{0};
        QTest::newRow("down at the last line stays")
            << 10 << 9 << QList<int>{-120} << false << 1 << QList<int>{9};
        QTest::newRow("empty document")
            << 0 << 3 << QList<int>{-120} << false << 1 << QList<int>{0};
        QTest::newRow("three lines a notch") << 100 << 50 << QList<int>{120, -240, 40, 80} << false
                                             << 3 << QList<int>{47, 53, 53, 50};
        QTest::newRow("three lines a notch stop at line 0")
            << 100 << 2 << QList<int>{120} << false << 3 << QList<int>{0};
        QTest::newRow("five lines a notch stop at the last line")
            << 100 << 97 << QList<int>{-120} << false << 5 << QList<int>{99};
        QTest::newRow("ctrl pages whatever the lines a notch")
            << 100 << 50 << QList<int>{-120} << true << 3 << QList<int>{70};
    }
    void wheel()
    {
        QFETCH(int, lines);
        QFETCH(int, startRow);
        QFETCH(QList<int>, deltas);
        QFETCH(bool, ctrl);
        QFETCH(int, linesPerNotch);
        QFETCH(QList<int>, rows);
        const WheelLines system(linesPerNotch);
        Tfrmmain w;
        w.show();
        setDocument(w, numbered(lines));
        w.RefreshView();
        w.VScroll()->setValue(startRow);
        w.ListBox()->setRowIndex(startRow); // also where the bar cannot go (empty document)
        // Fixes the visible rows at 20, so Ctrl paging does not depend on the window's height.
        w.ListBox()->setRowsVisible(20);
        for (int i = 0; i < deltas.size(); ++i) {
            ::wheel(w, deltas[i], ctrl ? Qt::ControlModifier : Qt::NoModifier);
            QCOMPARE(w.ListBox()->RowIndex(), rows[i]);
        }
        QCOMPARE(w.VScroll()->value(), rows.last());
    }

    void wheelOverAButtonScrollsTheView()
    {
        const WheelLines system(1);
        Tfrmmain w;
        w.show();
        setDocument(w, numbered(50));
        w.RefreshView();
        w.ListBox()->setRowIndex(10);
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A wheel event sent to the horizontal bar still scrolls the view one line up (10 to 9)
        // and leaves the horizontal bar where it was.
        QApplication::sendEvent(w.HScroll(), &event);
        QCOMPARE(w.ListBox()->RowIndex(), 9);
        QCOMPARE(w.HScroll()->value(), 0);
    }

    void aboutWindow()
    {
        Tfrmmain w;
        w.show();
        QString title, heading, notes;
        QSize size;
        answerModal([&](QWidget *dialog) {
            title = dialog->windowTitle();
            heading = dialog->findChild<QLabel *>("lblTitle")->text();
            notes = dialog->findChild<QPlainTextEdit *>("memoNotes")->toPlainText();
            size = dialog->size();
            dialog->findChild<QPushButton *>("cmdOk")->click();
        });
        w.FindMenuItem("&Help|&About")->trigger();
        QCOMPARE(title, QString("About"));
        QCOMPARE(heading, QString("Strandloom (64 bit)"));
        QCOMPARE(notes, QString("Strandloom Version : 0.08\nTTSEngine Version : 0.01"));
        QCOMPARE(size, QSize(267, 211));
    }

    void appearanceChangesTheView()
    {
        Tfrmmain w;
        w.show();
        setDocument(w, {"a"});
        // The faces offered are the installed fixed-pitch ones; a size goes with the face.
        const QString face = FixedPitchFamilies().value(0);
        QVERIFY(!face.isEmpty());
        answerModal([face](QWidget *dialog) {
            auto *combo = dialog->findChild<QComboBox *>("cboFont");
            combo->setCurrentIndex(combo->findText(face));
            dialog->findChild<QSpinBox *>("spinFontSize")->setValue(15);
            QTest::keyClick(dialog, Qt::Key_Escape); // no cancel: the choice applies
        });
        w.FindMenuItem("Options|Appearance...")->trigger();
        QCOMPARE(w.ListBox()->ColorSet()->FontName(), face);
        QCOMPARE(w.ListBox()->font().pointSize(), 15);
        // After the font change, the visible columns and rows are recomputed from the new
        // character cell size. The change pushes no snapshot and records no last action.
        QCOMPARE(w.ListBox()->ColsVisible(), w.ListBox()->width() / w.ListBox()->GetColWidth());
        QCOMPARE(w.ListBox()->RowsVisible(), w.ListBox()->height() / w.ListBox()->GetRowHeight());
        QCOMPARE(w.ListBox()->ColorSet()->SelectedBackColor(), TColor(0xFFC088));
        QCOMPARE(w.UndoHistory().size(), 0);
        QVERIFY(w.LastAction() == nullptr);
    }

    void failedSelfTestShowsNoWindow()
    {
        char name[] = "strandloom";
        // argv ends with a null pointer, as main's does.
        char *argv[] = {name, nullptr};
        int argc = 1;
        // A self-test callback that returns false makes the start-up return 1, and no main window
        // is left among the top-level widgets.
        QCOMPARE(RunStrandloom(argc, argv, [] { return false; }), 1);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<Tfrmmain *>(top));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_frmmain.moc"
