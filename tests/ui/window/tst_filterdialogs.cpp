// The Filter menu, the filter and condition dialogs, and the filter applied to the commands.
#include "document/filteredrun.h"
#include "filter/filtertext.h"
#include "ui/filter/frmfilter.h"
#include "windowhelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QStringList listed(QWidget *aFilterDialog)
{
    QStringList items;
    auto *list = aFilterDialog->findChild<QListWidget *>("lstConditions");
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Answers the condition dialog that the next New or Edit opens in aFilterDialog: a match
// condition at the beginning of the line, with aText.
void answerCondition(QWidget *aFilterDialog, const QString &aText)
{
    // The handler is queued now and runs when the next New or Edit click opens the condition
    // dialog, after this function has returned. aText is captured by value because the caller's
    // string, often a temporary made from a literal, is gone by then.
    answerModal(
        [aText](QWidget *c) {
            c->findChild<QRadioButton *>("radioMatch")->setChecked(true);
            c->findChild<QRadioButton *>("radioBeginning")->setChecked(true);
            c->findChild<QLineEdit *>("txtMatch")->setText(aText);
            c->findChild<QPushButton *>("cmdOk")->click();
        },
        aFilterDialog);
}

// Chooses the operator and the negation in the filter dialog, then OK.
void closeFilter(QWidget *aFilterDialog, const char *aOperator, bool aNegate)
{
    // aOperator is the object name of one of the operator radio buttons; the tests pass "radioAND"
    // or "radioOR".
    aFilterDialog->findChild<QRadioButton *>(aOperator)->setChecked(true);
    aFilterDialog->findChild<QCheckBox *>("chkNegateSelection")->setChecked(aNegate);
    aFilterDialog->findChild<QPushButton *>("cmdOk")->click();
}

} // namespace

class TestFilterDialogs : public QObject
{
    Q_OBJECT

private slots:
    // In each row, match picks the match page or the interval page, input is typed there, ok picks
    // OK or Cancel, listedText is the one row the filter dialog should then list, and error is the
    // message box text expected on OK, empty for none.
    void newConditions_data()
    {
        QTest::addColumn<bool>("match");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("listedText");
        QTest::addColumn<QString>("error");
        QTest::newRow("match") << true << "abc" << true
                               << "MATCH: Location=Beginning, MatchCase, Text=abc"
                               << "";
        QTest::newRow("interval") << false << "3\n7" << true << "INTERVAL: Pattern=3,7"
                                  << "";
        // An empty interval memo is still accepted and added as a condition with an empty pattern.
        QTest::newRow("empty interval") << false << "" << true << "INTERVAL: Pattern="
                                        << "";
        // Only 3 is kept: the 7 after the invalid line is not in the pattern. The condition is
        // still added once the error box is accepted.
        QTest::newRow("bad interval line") << false << "3\nx\n7" << true << "INTERVAL: Pattern=3"
                                           << "'x' is not a valid integer value";
        // Input is typed but Cancel is clicked, so no condition is listed and no message box
        // appears.
        QTest::newRow("cancel") << false << "3" << false << ""
                                << "";
    }
    void newConditions()
    {
        QFETCH(bool, match);
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, listedText);
        QFETCH(QString, error);
        TfrmFilter filter;
        filter.show();
        QString shownError;
        // Queued before the cmdNew click below, so it runs inside that click while the condition
        // dialog is modal. It also checks that the chosen radio button shows its own editor.
        answerModal(
            [&](QWidget *d) {
                QCOMPARE(d->windowTitle(), QString("frmCondition"));
                if (match) {
                    d->findChild<QRadioButton *>("radioMatch")->setChecked(true);
                    QVERIFY(d->findChild<QLineEdit *>("txtMatch")->isVisible());
                    d->findChild<QLineEdit *>("txtMatch")->setText(input);
                    d->findChild<QRadioButton *>("radioBeginning")->setChecked(true);
                    d->findChild<QCheckBox *>("chkMatchCase")->setChecked(true);
                } else {
                    QVERIFY(d->findChild<QPlainTextEdit *>("memoIntervals")->isVisible());
                    d->findChild<QPlainTextEdit *>("memoIntervals")->setPlainText(input);
                }
                // Only when an error is expected is a second handler queued, with d as its parent.
                // It records and accepts the message box that OK raises, which would otherwise
                // block the test.
                if (!error.isEmpty())
                    answerModal(
                        [&](QWidget *m) {
                            shownError = static_cast<QMessageBox *>(m)->text();
                            static_cast<QMessageBox *>(m)->accept();
                        },
                        d);
                d->findChild<QPushButton *>(ok ? "cmdOk" : "cmdCancel")->click();
            },
            &filter);
        filter.findChild<QPushButton *>("cmdNew")->click();
        // Cancel must leave the list empty. OK adds exactly one row in the dialog's text form.
        QCOMPARE(listed(&filter), ok ? QStringList{listedText} : QStringList{});
        QCOMPARE(shownError, error);
    }

    // setTagCondition fills the dialog from the condition it is given. A text match sets the match
    // and location radios and the text. An interval condition writes its values one per line in
    // the order given, so {4, 2} shows as "4\n2".
    void conditionDialogShowsAGivenCondition()
    {
        TfrmCondition d;
        auto text = std::make_shared<TTextMatchFilterCondition>();
        text->setText("q");
        text->setLocation(tmlEnd);
        d.setTagCondition(text);
        QVERIFY(d.findChild<QRadioButton *>("radioMatch")->isChecked());
        QVERIFY(d.findChild<QRadioButton *>("radioEnd")->isChecked());
        QCOMPARE(d.findChild<QLineEdit *>("txtMatch")->text(), QString("q"));
        auto interval = std::make_shared<TIntervalFilterCondition>();
        interval->Intervals().Add(IntegerArray{4, 2});
        // After the test's own pointer is reset, the dialog holds the only reference to the text
        // condition. Expiry after the next setTagCondition therefore shows that the dialog dropped
        // it.
        std::weak_ptr<TFilterCondition> shown = text;
        text.reset();
        d.setTagCondition(interval); // lets go of the text condition
        QVERIFY(shown.expired());
        QCOMPARE(d.findChild<QPlainTextEdit *>("memoIntervals")->toPlainText(), QString("4\n2"));
    }

    void filterMenu()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        QAction *active = w.FindMenuItem("Filter|Active");
        QVERIFY(active->isCheckable());
        active->trigger();
        QVERIFY(w.FilterActive());
        QVERIFY(active->isChecked());
        active->trigger();
        QVERIFY(!w.FilterActive());
        // Toggling Active leaves this item checked, so the two are not in one exclusive group.
        QVERIFY(w.FindMenuItem("Source|Obtain from Clipboard")->isChecked()); // not in its group

        // Each opening shows the filter the last OK left, and adds to it.
        const QList<QStringList> shown{{}, {"INTERVAL: Pattern=1"}};
        for (int round = 0; round < 2; ++round) {
            // It starts as "unset" so that a dialog that never opened fails the compare instead of
            // matching the empty first-round list.
            QStringList seen{"unset"};
            answerModal([&](QWidget *f) {
                seen = listed(f);
                answerModal(
                    [](QWidget *c) {
                        c->findChild<QPlainTextEdit *>("memoIntervals")->setPlainText("1");
                        c->findChild<QPushButton *>("cmdOk")->click();
                    },
                    f);
                f->findChild<QPushButton *>("cmdNew")->click();
                f->findChild<QPushButton *>("cmdOk")->click();
            });
            menu(w, "Filter|Edit Filter...");
            QCOMPARE(seen, shown.at(round));
        }
        // Editing the filter changes only the filter: the document, the undo history and the last
        // action are untouched.
        QCOMPARE(FormatFilterText(w.Filter()), QString("lines 1 or lines 1"));
        QCOMPARE(doc(w), QStringList{"a"});
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(w.LastAction() == nullptr);
    }

    // The editor opens with the window's filter (conditions, operator, negation); OK hands
    // back the edited one, Cancel keeps the window's as it was, also after an Edit of a
    // condition it shares; Delete takes a condition out.
    void editorKeepsTheFilter()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        // Builds two "begins" conditions, x then y, with AND and negation. The window's stored
        // filter formats as the string checked below.
        answerModal([](QWidget *f) {
            answerCondition(f, "x");
            f->findChild<QPushButton *>("cmdNew")->click();
            answerCondition(f, "y");
            f->findChild<QPushButton *>("cmdNew")->click();
            closeFilter(f, "radioAND", true);
        });
        menu(w, "Filter|Edit Filter...");
        QCOMPARE(FormatFilterText(w.Filter()), QString("not begins x and begins y"));

        // Edit the first condition and delete the second, then Cancel.
        QStringList seen, edited;
        bool and_ = false, negated = false;
        // The dialog's list, operator and negation are read as it opens. Then row 0 is edited to z
        // and row 1 is deleted before Cancel. Because the window's filter still reads x
        // afterwards, the dialog's edit did not reach the condition the window holds.
        answerModal([&](QWidget *f) {
            seen = listed(f);
            and_ = f->findChild<QRadioButton *>("radioAND")->isChecked();
            negated = f->findChild<QCheckBox *>("chkNegateSelection")->isChecked();
            auto *list = f->findChild<QListWidget *>("lstConditions");
            list->setCurrentRow(0);
            QString before;
            answerModal(
                [&before](QWidget *c) {
                    before = c->findChild<QLineEdit *>("txtMatch")->text();
                    c->findChild<QLineEdit *>("txtMatch")->setText("z");
                    c->findChild<QPushButton *>("cmdOk")->click();
                },
                f);
            f->findChild<QPushButton *>("cmdEdit")->click();
            // The Edit dialog opened showing the selected condition's text.
            QCOMPARE(before, QString("x"));
            list->setCurrentRow(1);
            f->findChild<QPushButton *>("cmdDelete")->click();
            edited = listed(f);
            f->findChild<QPushButton *>("cmdCancel")->click();
        });
        menu(w, "Filter|Edit Filter...");
        QCOMPARE(seen, (QStringList{"MATCH: Location=Beginning, AnyCase, Text=x",
                                    "MATCH: Location=Beginning, AnyCase, Text=y"}));
        QVERIFY(and_);
        QVERIFY(negated);
        QCOMPARE(edited, QStringList{"MATCH: Location=Beginning, AnyCase, Text=z"});
        QCOMPARE(FormatFilterText(w.Filter()), QString("not begins x and begins y"));

        // The same with OK, and the operator and negation changed back.
        answerModal([&](QWidget *f) {
            // Row 0 (x) is edited to z and stays selected, so Delete removes z. That leaves y,
            // then q is added and the operator is switched to OR without negation: "begins y or
            // begins q".
            f->findChild<QListWidget *>("lstConditions")->setCurrentRow(0);
            answerCondition(f, "z");
            f->findChild<QPushButton *>("cmdEdit")->click();
            f->findChild<QPushButton *>("cmdDelete")->click(); // the edited row stays selected
            answerCondition(f, "q");
            f->findChild<QPushButton *>("cmdNew")->click();
            closeFilter(f, "radioOR", false);
        });
        menu(w, "Filter|Edit Filter...");
        QCOMPARE(FormatFilterText(w.Filter()), QString("begins y or begins q"));
        QCOMPARE(w.Filter().CriteriaOperator(), coOR);
    }

    // While Active is checked, a command changes only the lines of the range that pass, and
    // one Undo takes it back; the status bar counts the lines that pass.
    void activeFilterAppliesToCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("status");
        QTest::newRow("Sort") << "Sort"
                              << "not begins #" << QList<int>{} << "apple|# b|apple|# a|fig|pear"
                              << "Filter active (4 of 6 lines pass)";
        QTest::newRow("Reverse, marked")
            << "Reverse"
            << "not begins #" << QList<int>{1, 4} << "pear|# b|fig|# a|apple|apple"
            << "Filter active (4 of 6 lines pass)";
        QTest::newRow("All Multiples") << "All Multiples"
                                       << "contains p" << QList<int>{} << "apple|# b|apple|# a|fig"
                                       << "Filter active (2 of 5 lines pass)";
        QTest::newRow("Delete, marked")
            << "Delete"
            << "ends e or lines 1" << QList<int>{0, 3} << "pear|# a|fig|apple"
            << "Filter active (2 of 4 lines pass)";
    }
    void activeFilterAppliesToCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, filter);
        QFETCH(QList<int>, marks);
        QFETCH(QString, expected);
        QFETCH(QString, status);
        const QStringList input = lines("pear|# b|apple|# a|fig|apple");
        const std::shared_ptr<TSelectionFilter> passing = ReadStepFilter(filter);
        // The filter is set but Active is never turned on. The result must differ from the
        // filtered expectation, and no filter status shows.
        Tfrmmain plain; // not active: the command works on the whole range
        plain.show();
        setDoc(plain, input);
        for (int m : marks)
            plain.Document().SetMarked(m, true);
        plain.setFilter(*passing);
        click(plain, button);
        QVERIFY(doc(plain) != lines(expected));
        QCOMPARE(plain.FilterStatus()->text(), QString());

        Tfrmmain w;
        w.show();
        setDoc(w, input);
        // Gives the history an earlier snapshot, so after the command it has two entries and one
        // Undo lands on pointer 0 with the input restored.
        TDocumentTestAccess::PushUndo(w.Document()); // something to go back to
        for (int m : marks)
            w.Document().SetMarked(m, true);
        w.setFilter(*passing);
        menu(w, "Filter|Active");
        click(w, button);
        QCOMPARE(doc(w), lines(expected));
        QCOMPARE(w.FilterStatus()->text(), status);
        QCOMPARE(w.UndoHistory().last().steps.size(), 1);
        // The undo step records the filter as the same text it was read from.
        QCOMPARE(w.UndoHistory().last().steps.at(0).filter, filter);
        QCOMPARE(w.UndoHistory().size(), 2);
        menu(w, "&Edit|Undo");
        QCOMPARE(doc(w), input);
        QCOMPARE(w.UndoPointer(), 0);
        menu(w, "Filter|Active");
        QCOMPARE(w.FilterStatus()->text(), QString());
        // With Active off, the filter status clears and panel 0 is back to the scroll read-out.
        QVERIFY(w.StatusPanel(0)->text().startsWith("vscroll.max: "));
    }

    // The count follows the lines and the filter; a filter without conditions passes every
    // line and changes nothing about the commands.
    void statusCountsThePassingLines()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"b", "a", "c"});
        menu(w, "Filter|Active");
        // A filter with no conditions counts every line as passing.
        QCOMPARE(w.FilterStatus()->text(), QString("Filter active (3 of 3 lines pass)"));
        click(w, "Sort");
        QCOMPARE(doc(w), (QStringList{"a", "b", "c"}));
        QVERIFY(w.UndoHistory().last().steps.at(0).filter.isEmpty());
        // setFilter alone updates the count, with no command run. Of the 3 lines, 2 pass.
        w.setFilter(*ReadStepFilter("lines 0,2 or contains zz"));
        QCOMPARE(w.FilterStatus()->text(), QString("Filter active (2 of 3 lines pass)"));
        // Replacing the document also recounts, against the filter still set.
        setDoc(w, {"x"});
        QCOMPARE(w.FilterStatus()->text(), QString("Filter active (1 of 1 lines pass)"));
        click(w, "Reverse");
        QCOMPARE(w.StatusPanel(4)->text(), QString());
    }

    // With a filter active, Copy takes the lines Delete removes: Cut then Paste gives the
    // passing lines back, and the others are never doubled.
    void cutTakesThePassingLines()
    {
        Tfrmmain w;
        w.show();
        // The clipboard is cleared so the compare sees only what this Cut put there.
        setClipboard(QString());
        setDoc(w, {"a1", "b2", "a3", "b4"});
        w.setFilter(*ReadStepFilter("begins a"));
        menu(w, "Filter|Active");
        click(w, "Cut");
        // Only the passing lines a1 and a3 are copied, each followed by a newline, and only they
        // are removed.
        QCOMPARE(clipboard(), QString("a1\na3\n"));
        QCOMPARE(doc(w), (QStringList{"b2", "b4"}));
        // Active is turned off so that Paste is not filtered. With b4 marked, the pasted lines
        // land after it, at the end.
        menu(w, "Filter|Active");
        w.Document().SetMarked(1, true);
        click(w, "Paste");
        QCOMPARE(doc(w), (QStringList{"b2", "b4", "a1", "a3"}));
    }
};

// Builds the QApplication and runs every private slot as a test, each _data slot feeding its
// namesake.
QTEST_MAIN(TestFilterDialogs)
#include "tst_filterdialogs.moc"
