// Duplicates, replace, expand template, delete lines and fix symbols through the main window.
#include "ui/commanddialogs/frmdeletelines.h"
#include "ui/window/commandtable.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

// Each slot loads the document with setDoc and sets up the dialog answer or error capture before
// the click or menu call that opens it. It then checks the document, the undo history, the
// Modified flag and LastAction.
class TestFilterCommands : public TWindowTest
{
    Q_OBJECT

private slots:
    // Expected results are lines joined with '|'. On b,a,b,c,a,Apple,apple, No Dupes keeps the
    // first copy of each line. Keep Unique keeps the lines seen once (c, Apple, apple), Keep
    // Multiples keeps one copy of each repeated line (b, a), and All Multiples keeps every copy of
    // them (b,a,b,a).
    void duplicateButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("No Dupes") << "No Dupes"
                                  << "b|a|c|Apple|apple";
        QTest::newRow("Keep Unique") << "Keep Unique"
                                     << "c|Apple|apple";
        QTest::newRow("Keep Multiples") << "Keep Multiples"
                                        << "b|a";
        QTest::newRow("All Multiples") << "All Multiples"
                                       << "b|a|b|a";
    }
    void duplicateButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        setDoc(*w, {"b", "a", "b", "c", "a", "Apple", "apple"}); // the commands match case
        click(*w, button);
        QCOMPARE(doc(*w), lines(expected));
        // The clicked button is recorded as the last action, under the same text.
        QCOMPARE(QString(w->LastAction()->button), button);
    }

    // Replace, and Replace (Regular Expression) in the same dialog with a pattern; a refused
    // pattern or replacement shows why and changes nothing.
    void replace_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("error");
        const QString plain = "Replace";
        const QString regex = "Replace (Regular Expression)";
        // Ignoring case, both "Cat" and "cat" match, giving "dog dog"; matching case leaves "Cat",
        // giving "Cat dog".
        QTest::newRow("ignoring case") << plain << "cat"
                                       << "dog" << false << true << "dog dog" << QString();
        QTest::newRow("matching case") << plain << "cat"
                                       << "dog" << true << true << "Cat dog" << QString();
        QTest::newRow("cancel") << plain << "cat"
                                << "dog" << false << false << "Cat cat" << QString();
        // Both "$2" and "\1" refer to groups. "cat" becomes t+"a"+c = "tac", and "Cat" becomes
        // "taC" because group 1 captured the capital C.
        QTest::newRow("expression, ignoring case")
            << regex << "(c)a(t)"
            << "$2a\\1" << false << true << "taC tac" << QString();
        QTest::newRow("expression, matching case")
            << regex << "(c)a(t)"
            << "$2a\\1" << true << true << "Cat tac" << QString();
        QTest::newRow("expression, cancel") << regex << "(c)a(t)"
                                            << "$2a\\1" << false << false << "Cat cat" << QString();
        // Rows with an error message are refused after OK; the line stays "Cat cat" and the
        // message is shown instead.
        QTest::newRow("expression, a group it lacks")
            << regex << "(c)"
            << "$2" << true << true << "Cat cat"
            << "The replacement refers to group 2, but the pattern has 1 group.";
        QTest::newRow("expression that does not compile")
            << regex << "c["
            << "d" << true << true << "Cat cat"
            << "The regular expression is not valid: missing terminating ] for character class "
               "(at character 3).";
    }
    void replace()
    {
        QFETCH(QString, command);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        setDoc(*w, {"Cat cat"});
        // A refusal after OK: with the preview, the pane shows it and OK is disabled
        // (tst_preview).
        w->setPreviewShown(error.isEmpty());
        // Only the regex variant names its search field txtPattern and has a menu entry ending in
        // "...".
        const bool regex = command != "Replace";
        QString title;
        answerDialog(
            [&](QWidget *d) {
                title = d->windowTitle();
                d->findChild<QLineEdit *>(regex ? "txtPattern" : "txtSearchFor")->setText(search);
                d->findChild<QLineEdit *>("txtReplaceWith")->setText(replacement);
                d->findChild<QCheckBox *>("chkMatchCase")->setChecked(matchCase);
            },
            ok);
        QString shown;
        if (!error.isEmpty())
            catchError(&shown);
        // The dialog's title must equal the command name, checked below.
        menu(*w, "Action|Actions|Merging|" + command + (regex ? "..." : ""));
        QCOMPARE(title, command);
        QCOMPARE(shown, error);
        QCOMPARE(doc(*w), QStringList{expected});
        // A change needs both OK and no refusal; a change adds exactly one undo entry.
        const bool changed = ok && error.isEmpty();
        QCOMPARE(w->UndoHistory().size(), changed ? 1 : 0);
        QCOMPARE(w->Modified(), changed); // Cancel and a refusal change nothing
        // A refused run is not compared with the command-table entry from FindCommand.
        if (error.isEmpty())
            QCOMPARE(w->LastAction(), FindCommand(command));
    }

    // The editor buffer is chosen as the source and filled with a,1,b,2. The clipboard is then set
    // to "wrong" so that a result built from it would differ. With step 2, the first pass fills #0
    // and #1 with a and 1, moves two lines on, and fills them with b and 2.
    void expandTemplate()
    {
        menu(*w, "Source|Obtain from Editor");
        setClipboard("a\n1\nb\n2");
        menu(*w, "Source|Paste clipboard text to editor");
        setClipboard("wrong");
        setDoc(*w, {"put <:#0> = <:#1>;"});
        QString title, prompt, start;
        answerDialog([&](QWidget *d) {
            title = d->windowTitle();
            prompt = d->findChild<QLabel *>("lblText")->text();
            auto *field = d->findChild<QLineEdit *>("edit");
            start = field->text();
            field->setText("2");
        });
        click(*w, "Exp Template");
        QCOMPARE(title, QString("Expand Template"));
        QCOMPARE(prompt, QString("Enter the number of lines to increment after each iteration:"));
        // The step field opens holding 1.
        QCOMPARE(start, QString("1"));
        QCOMPARE(doc(*w), (QStringList{"put a = 1;", "put b = 2;"}));
    }

    // A step of 0 is refused with an error and leaves no undo entry. The step is typed and
    // confirmed with Return in the modal dialog.
    void expandTemplateStepZeroIsAnError()
    {
        setClipboard("a");
        setDoc(*w, {"<:#0>"});
        answerModal([](QWidget *d) {
            auto *field = d->findChild<QLineEdit *>("edit");
            field->setFocus();
            field->setText("0");
            QTest::keyClick(field, Qt::Key_Return); // taken as typed
        });
        QString error;
        catchError(&error);
        click(*w, "Exp Template");
        QCOMPARE(error, QString("SkipValue is 0"));
        QCOMPARE(doc(*w), QStringList{"<:#0>"});
        QVERIFY(w->UndoHistory().isEmpty());
    }

    // Here the dialog is built on its own, without the main window. Its result label updates as
    // soon as the sample or the expression changes.
    void deleteLinesDialogTestLabel()
    {
        TfrmDeleteLines d;
        d.show();
        auto *result = d.findChild<QLabel *>("lblRegExResult");
        auto *regex = d.findChild<QLineEdit *>("txtRegEx");
        auto *sample = d.findChild<QLineEdit *>("txtRegExTestCriteria");
        QCOMPARE(result->text(), QString("< No results >"));
        QVERIFY(d.findChild<QRadioButton *>("radioMethodRegEx")->isChecked());
        QVERIFY(regex->isVisible());
        sample->setText("cat");
        QCOMPARE(result->text(), QString("<No expression to test>"));
        regex->setText("a");
        QCOMPARE(result->text(), QString("Matches"));
        regex->setText("^A");
        QCOMPARE(result->text(), QString("Does not match"));
        // The inline (?i) option makes "^C.T$" match the lowercase "cat".
        regex->setText("(?i)^C.T$");
        QCOMPARE(result->text(), QString("Matches"));
        regex->setText("(a");
        QCOMPARE(result->text(), QString("Error in expression."));
        // A valid pattern can still show the error text, depending on the sample: "(a+)+$" against
        // 5000 a's followed by b.
        regex->setText("(a+)+$");
        sample->setText(QString(5000, 'a') + "b");
        QCOMPARE(result->text(), QString("Error in expression."));
        // One criteria panel at a time.
        d.findChild<QRadioButton *>("radioMethodContains")->setChecked(true);
        QVERIFY(d.findChild<QPlainTextEdit *>("memoContains")->isVisible());
        QVERIFY(!regex->isVisible());
        QVERIFY(!d.findChild<QPlainTextEdit *>("memoInterval")->isVisible());
        QCOMPARE(d.DeleteMethod(), dlmContains);
    }

    // Every row runs on #a, b, #C. Clear empties matching lines in place ("|b|" splits to "", "b",
    // ""), and Remove drops them. Negate acts on the lines that do not match, so it keeps only #a
    // and #C. "contains c" without case sensitivity removes #C. "ends with C" with case
    // sensitivity removes #C. Interval "1" removes only b.
    void deleteLines_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("negate");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("expected");
        QTest::newRow("starts with, clear") << "radioMethodStartsWith"
                                            << "memoStartsWith"
                                            << "#" << false << false << true << "|b|";
        QTest::newRow("starts with, remove") << "radioMethodStartsWith"
                                             << "memoStartsWith"
                                             << "#" << true << false << true << "b";
        QTest::newRow("remove, negated") << "radioMethodStartsWith"
                                         << "memoStartsWith"
                                         << "#" << true << true << true << "#a|#C";
        QTest::newRow("contains, case ignored") << "radioMethodContains"
                                                << "memoContains"
                                                << "c" << true << false << false << "#a|b";
        QTest::newRow("ends with") << "radioMethodEndsWith"
                                   << "memoEndsWith"
                                   << "C" << true << false << true << "#a|b";
        QTest::newRow("interval") << "radioMethodInterval"
                                  << "memoInterval"
                                  << "1" << true << false << true << "#a|#C";
        QTest::newRow("regex") << "radioMethodRegEx"
                               << "txtRegEx"
                               << "^#" << true << false << true << "b";
    }
    // The criteria go into the named field, and the method, action, negate and case options are
    // set on the dialog before OK.
    void deleteLines()
    {
        QFETCH(QString, method);
        QFETCH(QString, memo);
        QFETCH(QString, criteria);
        QFETCH(bool, remove);
        QFETCH(bool, negate);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, expected);
        setDoc(*w, {"#a", "b", "#C"});
        answerDialog([&](QWidget *d) {
            d->findChild<QRadioButton *>(method)->setChecked(true);
            // The regex row uses a QLineEdit (txtRegEx), while the other methods use plain-text
            // memos, so the memo lookup may come back null.
            if (auto *text = d->findChild<QPlainTextEdit *>(memo))
                text->setPlainText(criteria);
            else
                d->findChild<QLineEdit *>(memo)->setText(criteria);
            d->findChild<QRadioButton *>(remove ? "radioRemove" : "radioClear")->setChecked(true);
            d->findChild<QCheckBox *>("chkNegate")->setChecked(negate);
            d->findChild<QCheckBox *>("chkCaseSensitive")->setChecked(caseSensitive);
        });
        click(*w, "Delete Lines");
        QCOMPARE(doc(*w), expected.split('|'));
        QCOMPARE(w->UndoHistory().size(), 1);
        // Unlike the other commands in this class, a successful Delete Lines leaves LastAction
        // null.
        QVERIFY(w->LastAction() == nullptr);
    }

    void deleteLinesErrorsAndCancel()
    {
        setDoc(*w, {"a"});
        // Without the preview, OK runs the command, which refuses the empty expression (with
        // it, the pane says so and OK is disabled: tst_preview).
        w->setPreviewShown(false);
        QString error;
        // Empty setup accepts the dialog with its defaults.
        answerDialog({}); // opens on the regular expression, which is empty
        catchError(&error);
        click(*w, "Delete Lines");
        QCOMPARE(error, QString("There is no regular expression to search with."));
        QCOMPARE(doc(*w), QStringList{"a"});
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(!w->Modified()); // the failed command changed nothing

        // Cancel: nothing runs, so neither the undo history nor the Modified flag changes.
        answerDialog({}, false);
        click(*w, "Delete Lines");
        QVERIFY(!w->Modified());
        QVERIFY(w->UndoHistory().isEmpty());
    }

    // The symbol pairs come from the clipboard or from the editor buffer.
    void fixSymbols_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("clipboard") << false;
        QTest::newRow("editor buffer") << true;
    }
    void fixSymbols()
    {
        QFETCH(bool, editor);
        if (editor) {
            menu(*w, "Source|Obtain from Editor");
            setClipboard("cat=dog");
            menu(*w, "Source|Paste clipboard text to editor");
            // The clipboard now differs from the buffer, so "dog" in the result shows the buffer
            // was read.
            setClipboard("cat=bird");
        } else {
            setClipboard("cat=dog");
        }
        setDoc(*w, {"cat catalog"});
        // Sort gives LastAction a known value before the cancelled Fix Symbols runs.
        click(*w, "Sort"); // recorded before
        answerDialog({}, false);
        click(*w, "Fix Symbols");
        QCOMPARE(w->LastAction(), FindCommand("Sort")); // Cancel records nothing
        bool wholeWord = false, keyList = false;
        // These defaults are read before the accepted run. Whole word is why "catalog" stays while
        // the lone "cat" becomes "dog".
        answerDialog([&](QWidget *d) {
            wholeWord = d->findChild<QCheckBox *>("chkWholeWord")->isChecked();
            keyList = d->findChild<QRadioButton *>("radioKeyList")->isChecked();
        });
        click(*w, "Fix Symbols");
        QVERIFY(wholeWord);
        QVERIFY(keyList);
        QCOMPARE(doc(*w), QStringList{"dog catalog"});
        QCOMPARE(w->LastAction(), FindCommand("Fix Symbols"));
    }

    // Choosing the XML source is refused with an error; the document and the undo history stay
    // untouched.
    void fixSymbolsXmlIsRefused()
    {
        setClipboard("cat=dog");
        setDoc(*w, {"cat"});
        answerDialog(
            [](QWidget *d) { d->findChild<QRadioButton *>("radioXml")->setChecked(true); });
        QString error;
        catchError(&error);
        click(*w, "Fix Symbols");
        QCOMPARE(error, QString("OpenXMl not provided."));
        QCOMPARE(doc(*w), QStringList{"cat"});
        QVERIFY(w->UndoHistory().isEmpty());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestFilterCommands)
#include "tst_filtercommands.moc"
