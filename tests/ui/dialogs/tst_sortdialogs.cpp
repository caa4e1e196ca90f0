// The Sort by Field dialog and the sort options dialog: what their fields show is what their
// tags read, filled in by a user and answered with OK or Cancel.
#include "../../dialoghelper.h"
#include "engine/operations.h"
#include "ui/commanddialogs/frmsortfield.h"
#include "ui/commanddialogs/frmsortoptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Finds a child by object name; qFatal stops the whole run when it is missing, so a renamed widget
// fails at once instead of dereferencing null.
template <typename T> T *child(QWidget *aDialog, const char *aName)
{
    T *widget = aDialog->findChild<T *>(QString::fromLatin1(aName));
    if (!widget)
        qFatal("no %s", aName);
    return widget;
}

// The text field inside a number field, or the field itself.
QLineEdit *edit(QWidget *aDialog, const char *aName)
{
    // A number field may be a composite widget wrapping a QLineEdit; returns null if it is neither
    // a QLineEdit nor holds one.
    QWidget *field = child<QWidget>(aDialog, aName);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line;
    return field->findChild<QLineEdit *>();
}

// Clicks the named push button, aborting through child when it is absent.
void press(QWidget *aDialog, const char *aButton)
{
    child<QPushButton>(aDialog, aButton)->click();
}

// The focused widget once a shown dialog has given the focus out.
QWidget *focused()
{
    // Polls for up to 2000 ms for any widget to take focus and returns null if none does.
    return QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000)
               ? QApplication::focusWidget()
               : nullptr;
}

} // namespace

class TestSortDialogs : public QObject
{
    Q_OBJECT

private slots:
    // A user who types a delimiter and field and picks a mode gets those in the tags.
    void fieldAnswered_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("expected");
        // Each row pairs a radio button's object name with the mode value expected in the tag.
        QTest::newRow("by text") << "radioByText" << int(sfmText);
        QTest::newRow("naturally") << "radioNaturally" << int(sfmNatural);
        QTest::newRow("numerically") << "radioNumerically" << int(sfmNumeric);
    }
    void fieldAnswered()
    {
        QFETCH(QString, mode);
        QFETCH(int, expected);
        TfrmSortField dialog;
        QWidget *firstFocus = nullptr;
        // The answer is set up before exec, since exec blocks until the dialog closes; results are
        // copied into locals and checked after exec returns.
        answerModal([&](QWidget *w) {
            // Focus is read first, before typing could move it.
            firstFocus = focused();
            QTest::keyClicks(edit(w, "txtDelimiter"), QStringLiteral("::"));
            // The spin field's text is set directly instead of typed, replacing whatever it held.
            edit(w, "spinField")->setText(QStringLiteral("3"));
            child<QRadioButton>(w, qPrintable(mode))->click();
            child<QCheckBox>(w, "chkDescending")->click();
            press(w, "cmdOk");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // The delimiter field is the one that receives focus first.
        QCOMPARE(firstFocus, edit(&dialog, "txtDelimiter"));
        // Using a delimiter leaves by-columns off; match case stays at its default off, and
        // descending, clicked once, reads true.
        QCOMPARE(dialog.tagByColumns(), false);
        QCOMPARE(dialog.tagDelimiter(), QStringLiteral("::"));
        QCOMPARE(dialog.tagField(), 3);
        QCOMPARE(dialog.tagMode(), expected);
        QCOMPARE(dialog.tagMatchCase(), false);
        QCOMPARE(dialog.tagDescending(), true);
    }

    // Choosing columns makes the column fields, and only those, editable.
    void columnsAnswered()
    {
        TfrmSortField dialog;
        bool delimiterOff = false, columnsOnBefore = true;
        answerModal([&](QWidget *w) {
            // The column fields are disabled until radioByColumns is chosen.
            columnsOnBefore = edit(w, "spinFromColumn")->isEnabled();
            child<QRadioButton>(w, "radioByColumns")->click();
            // The field spinner is checked as a whole widget, not only its inner text field.
            delimiterOff = !edit(w, "txtDelimiter")->isEnabled() &&
                           !child<QWidget>(w, "spinField")->isEnabled();
            edit(w, "spinFromColumn")->setText(QStringLiteral("4"));
            edit(w, "spinToColumn")->setText(QStringLiteral("12"));
            child<QCheckBox>(w, "chkMatchCase")->click();
            press(w, "cmdOk");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(!columnsOnBefore);
        QVERIFY(delimiterOff);
        QCOMPARE(dialog.tagByColumns(), true);
        QCOMPARE(dialog.tagFromColumn(), 4);
        QCOMPARE(dialog.tagToColumn(), 12);
        QCOMPARE(dialog.tagMatchCase(), true);
        QCOMPARE(dialog.tagDescending(), false);
        // The mode stays at text when no mode button is clicked.
        QCOMPARE(dialog.tagMode(), int(sfmText));
    }

    // What a command sets before showing the dialog is what the fields show.
    void tagsShowInTheFields()
    {
        TfrmSortField dialog;
        // Each setter updates its widget at once, without the dialog being shown.
        dialog.setTagByColumns(true);
        dialog.setTagDelimiter(QStringLiteral(";"));
        dialog.setTagField(2);
        dialog.setTagFromColumn(5);
        dialog.setTagToColumn(9);
        dialog.setTagMode(sfmNumeric);
        dialog.setTagMatchCase(true);
        dialog.setTagDescending(true);
        QVERIFY(child<QRadioButton>(&dialog, "radioByColumns")->isChecked());
        QCOMPARE(edit(&dialog, "txtDelimiter")->text(), QStringLiteral(";"));
        QCOMPARE(edit(&dialog, "spinField")->text(), QStringLiteral("2"));
        QCOMPARE(edit(&dialog, "spinFromColumn")->text(), QStringLiteral("5"));
        QCOMPARE(edit(&dialog, "spinToColumn")->text(), QStringLiteral("9"));
        QVERIFY(child<QRadioButton>(&dialog, "radioNumerically")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "chkMatchCase")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "chkDescending")->isChecked());
        // Switching back to fields enables the delimiter again and disables the column fields.
        dialog.setTagByColumns(false);
        QVERIFY(edit(&dialog, "txtDelimiter")->isEnabled());
        QVERIFY(!edit(&dialog, "spinToColumn")->isEnabled());
        // A field number below 1 is brought up to 1 when it is set.
        dialog.setTagField(0);
        QCOMPARE(dialog.tagField(), 1);
    }

    void fieldCancelled()
    {
        TfrmSortField dialog;
        // Cancel makes exec return Rejected.
        answerModal([](QWidget *w) { press(w, "cmdCancel"); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    // The options dialog shows the boxes its command has, the first one focused.
    void options_data()
    {
        // No row has both boxes hidden.
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("descending");
        QTest::newRow("both") << true << true;
        QTest::newRow("descending only") << false << true;
        QTest::newRow("match case only") << true << false;
    }
    void options()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, descending);
        // The constructor takes the window title and which of the two boxes to show.
        TfrmSortOptions dialog(QStringLiteral("Sort Naturally"), matchCase, descending);
        QWidget *firstFocus = nullptr;
        bool matchShown = false, descendingShown = false;
        answerModal([&](QWidget *w) {
            firstFocus = focused();
            auto *chkMatchCase = child<QCheckBox>(w, "chkMatchCase");
            auto *chkDescending = child<QCheckBox>(w, "chkDescending");
            matchShown = chkMatchCase->isVisible();
            descendingShown = chkDescending->isVisible();
            (matchCase ? chkMatchCase : chkDescending)->click();
            press(w, "cmdOk");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sort Naturally"));
        QCOMPARE(matchShown, matchCase);
        QCOMPARE(descendingShown, descending);
        // Focus starts on the first box shown: match case when present, otherwise descending.
        QCOMPARE(firstFocus, child<QWidget>(&dialog, matchCase ? "chkMatchCase" : "chkDescending"));
        QCOMPARE(dialog.tagMatchCase(), matchCase);
        QCOMPARE(dialog.tagDescending(), !matchCase);
    }
};

QTEST_MAIN(TestSortDialogs)
#include "tst_sortdialogs.moc"
