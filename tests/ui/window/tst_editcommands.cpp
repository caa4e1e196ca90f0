// The commands of the line edits, spacing, case and parse families: their prompts, what Cancel
// does, and whether they record themselves for Repeat Last Action.
#include "ui/commanddialogs/frmparse.h"
#include "ui/window/commandtable.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Answers the next one-line input query; a null answer cancels it.
void answerQuery(const QString &aAnswer, QString *aPrompt = nullptr)
{
    // The lambda captures the answer and the prompt pointer by value, because it runs later, when
    // the query opens inside the caller's next click or menu call; it must be armed before that
    // call. It first checks the window title and that the field starts blank, then answers.
    answerModal([=](QWidget *w) {
        auto *query = qobject_cast<QInputDialog *>(w);
        QVERIFY(query);
        QCOMPARE(query->windowTitle(), QString("Strandloom"));
        QCOMPARE(query->textValue(), QString()); // the field always starts empty
        // The prompt is kept only when the caller passes somewhere to put it, so tests that do not
        // check the wording can omit it.
        if (aPrompt)
            *aPrompt = query->labelText();
        // A null string and an empty one differ here: QString() rejects the query, while "" is
        // typed and accepted. fixedShave relies on this, keeping "empty is refused" apart from
        // "cancel".
        if (aAnswer.isNull()) {
            query->reject();
        } else {
            query->setTextValue(aAnswer);
            query->accept();
        }
    });
}

} // namespace

// Each slot acts on the window provided by TWindowTest and reads the result through its helpers:
// doc for the lines, UndoHistory for snapshots and LastAction for what Repeat Last Action would
// run.
class TestEditCommands : public TWindowTest
{
    Q_OBJECT

    const TCommandRow *row(const char *aName) { return FindCommand(aName); }

private slots:
    // Rows for commands that edit lines without asking anything: the toolbar button to click, one
    // input line and the line expected after it.
    void plainCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Trim") << "Trim"
                              << "\t a \t"
                              << "a";
        QTest::newRow("LTrim") << "LTrim"
                               << "  a  "
                               << "a  ";
        QTest::newRow("RTrim") << "RTrim"
                               << "  a  "
                               << "  a";
        QTest::newRow("LShave") << "LShave"
                                << "abc"
                                << "bc";
        QTest::newRow("RShave") << "RShave"
                                << "abc"
                                << "ab";
        QTest::newRow("SingleSpace") << "SingleSpace"
                                     << "a   b"
                                     << "a b";
        QTest::newRow("DoubleSpace") << "DoubleSpace"
                                     << "a b"
                                     << "a  b";
        QTest::newRow("HalfSpace") << "HalfSpace"
                                   << "a     b"
                                   << "a   b";
        QTest::newRow("No Space") << "No Space"
                                  << " a b "
                                  << "ab";
        QTest::newRow("Double Tab") << "Double Tab"
                                    << "  x"
                                    << "      x";
        QTest::newRow("Half Tab") << "Half Tab"
                                  << "   x"
                                  << "  x";
        QTest::newRow("Indent") << "Indent"
                                << "x"
                                << " x";
        QTest::newRow("Undent") << "Undent"
                                << "  x"
                                << " x";
        // The accented letter stays as it was, so this row also pins which letters Uppercase
        // changes.
        QTest::newRow("Uppercase") << "Uppercase"
                                   << "ab\u00e9"
                                   << "AB\u00e9";
        QTest::newRow("Lowercase") << "Lowercase"
                                   << "AB"
                                   << "ab";
        QTest::newRow("Toggle Case") << "Toggle Case"
                                     << "aB"
                                     << "Ab";
        QTest::newRow("Mixed Case") << "Mixed Case"
                                    << "THE cat"
                                    << "The Cat";
    }
    void plainCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        setDoc(*w, {"untouched", input});
        mark(*w, {1});
        click(*w, button);
        QCOMPARE(doc(*w), (QStringList{"untouched", expected}));
        QCOMPARE(w->UndoHistory().size(), 1);
        QVERIFY(w->LastAction());
        QCOMPARE(QString(w->LastAction()->button), button);
        // Repeat runs it again on the current range.
        w->UnmarkAll();
        menu(*w, "Action|Repeat Last Action");
        QCOMPARE(w->UndoHistory().size(), 2);
    }

    // Prefix records itself before it asks, so Repeat asks again. Cancelling a later Suffix still
    // replaces LastAction and adds a snapshot.
    void prefixAsksAfterTheRange()
    {
        setDoc(*w, {"a", "b", "c"});
        mark(*w, {1});
        QString prompt;
        answerQuery("x", &prompt);
        // The query opens during this click, which is why answerQuery was called first.
        click(*w, "Prefix");
        QCOMPARE(prompt, QString("Prefix: "));
        QCOMPARE(doc(*w), (QStringList{"a", "xb", "c"}));
        // Repeat asks again with an empty field and applies the new answer to the new marks.
        w->UnmarkAll();
        mark(*w, {2});
        answerQuery("y");
        menu(*w, "Action|Repeat Last Action");
        QCOMPARE(doc(*w), (QStringList{"a", "xb", "yc"}));
        // Cancel: nothing prefixed, but a snapshot all the same.
        answerQuery(QString());
        click(*w, "Suffix");
        QCOMPARE(doc(*w), (QStringList{"a", "xb", "yc"}));
        // Three snapshots: the first Prefix, the repeated Prefix and the cancelled Suffix.
        QCOMPARE(w->UndoHistory().size(), 3);
        QCOMPARE(w->LastAction(), row("Suffix"));
    }

    // recorded says whether the answer made the command set LastAction and Modified; snapshots
    // counts undo entries. An answer of "0" is still accepted and pushes a snapshot even though
    // the text stays "abcdef". "002" parses as 2, so it removes "ab".
    void fixedShave_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<int>("snapshots");
        QTest::newRow("left 3") << "FixLShave"
                                << "3"
                                << "def" << true << 1;
        QTest::newRow("right 3") << "FixRShave"
                                 << "3"
                                 << "abc" << true << 1;
        QTest::newRow("zero still pushes") << "FixLShave"
                                           << "0"
                                           << "abcdef" << true << 1;
        QTest::newRow("leading zeros") << "FixLShave"
                                       << "002"
                                       << "cdef" << true << 1;
        QTest::newRow("negative is refused") << "FixLShave"
                                             << "-1"
                                             << "abcdef" << false << 0;
        QTest::newRow("letters are refused") << "FixRShave"
                                             << "2x"
                                             << "abcdef" << false << 0;
        QTest::newRow("empty is refused") << "FixRShave"
                                          << ""
                                          << "abcdef" << false << 0;
        QTest::newRow("cancel") << "FixLShave" << QString() << "abcdef" << false << 0;
    }
    // A refused answer leaves no snapshot and no LastAction, unlike Prefix, which records before
    // it asks.
    void fixedShave()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(bool, recorded);
        QFETCH(int, snapshots);
        setDoc(*w, {"abcdef"});
        QString prompt;
        answerQuery(answer, &prompt);
        click(*w, button);
        QCOMPARE(prompt, button == "FixLShave" ? QString("How many bytes to lshave?")
                                               : QString("How many bytes to rshave?"));
        QCOMPARE(doc(*w), QStringList{expected});
        QCOMPARE(w->UndoHistory().size(), snapshots);
        QCOMPARE(w->LastAction() != nullptr, recorded);
        // Modified follows recorded even for "0", where the text itself does not change.
        QCOMPARE(w->Modified(), recorded);
    }

    // 99999999999 is larger than a 32-bit int can hold, so it is reported as an error rather than
    // silently refused like "2x". LastAction is then the "Fixed Left Shave" row, which the
    // FixLShave button runs, while the refused rows in fixedShave leave it null.
    void fixedShaveTooLargeIsAnError()
    {
        setDoc(*w, {"abcdef"});
        answerQuery("99999999999");
        QString message;
        catchError(&message);
        click(*w, "FixLShave");
        // The message repeats the typed text in quotes.
        QCOMPARE(message, QString("'99999999999' is not a valid integer value"));
        QCOMPARE(doc(*w), QStringList{"abcdef"});
        QVERIFY(w->UndoHistory().isEmpty());
        QCOMPARE(w->LastAction(), row("Fixed Left Shave"));
        QVERIFY(!w->Modified()); // nothing changed
    }

    // With "," as the delimiter and 2 as the count, "a,b,c,d" loses everything up to the second
    // comma from the front ("c,d") or from the second comma on from the end ("a,b"). Cancel leaves
    // the text and Modified untouched.
    void deleteToFrontAndEnd_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("modified");
        QTest::newRow("Del FOL") << "Del FOL" << true << "c,d" << true;
        QTest::newRow("Del EOL") << "Del EOL" << true << "a,b" << true;
        QTest::newRow("Del FOL cancelled") << "Del FOL" << false << "a,b,c,d" << false;
        QTest::newRow("Del EOL cancelled") << "Del EOL" << false << "a,b,c,d" << false;
    }
    void deleteToFrontAndEnd()
    {
        QFETCH(QString, button);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        QFETCH(bool, modified);
        setDoc(*w, {"a,b,c,d"});
        QString title, prompt;
        // The callback fills the dialog; the second argument decides whether it closes with OK or
        // Cancel, as the cancelled rows show.
        answerDialog(
            [&](QWidget *d) {
                title = d->windowTitle();
                prompt = d->findChild<QLabel *>("lblPrompt")->text();
                d->findChild<QLineEdit *>("txtDelimiter")->setText(",");
                d->findChild<QLineEdit *>("edit")->setText("2");
            },
            ok);
        click(*w, button);
        QCOMPARE(title, QString("Strandloom"));
        QCOMPARE(prompt, QString("Enter delimiter:"));
        QCOMPARE(doc(*w), QStringList{expected});
        QCOMPARE(w->UndoHistory().size(), ok ? 1 : 0);
        QCOMPARE(w->Modified(), modified);
        QVERIFY(w->LastAction()); // recorded before the dialog
        QCOMPARE(QString(w->LastAction()->button), button);
    }

    // A negative width is accepted, and "-2" leaves "x" with no indent, so the field has no lower
    // bound.
    void fixedTab_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four") << true << "4"
                              << "    x";
        QTest::newRow("unbounded, any value") << true << "-2"
                                              << "x";
        QTest::newRow("cancel") << false << "4"
                                << "  x";
    }
    void fixedTab()
    {
        QFETCH(bool, ok);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        setDoc(*w, {"  x"});
        QString title, prompt, start;
        answerDialog(
            [&](QWidget *d) {
                title = d->windowTitle();
                prompt = d->findChild<QLabel *>("lblText")->text();
                auto *field = d->findChild<QLineEdit *>("edit");
                start = field->text();
                field->setText(typed);
            },
            ok);
        click(*w, "Fixed Tab");
        QCOMPARE(title, QString("Fixed Tab"));
        QCOMPARE(prompt, QString("Enter the number of spaces to indent:"));
        // The field starts at "0", not empty as in the one-line queries.
        QCOMPARE(start, QString("0"));
        QCOMPARE(doc(*w), QStringList{expected});
        QCOMPARE(w->UndoHistory().size(), ok ? 1 : 0);
        QCOMPARE(w->Modified(), ok); // Cancel changes nothing
    }

    // Sort runs first so that LastAction is not null; it should still be Sort after Parse runs.
    void parseDialogAndCommand()
    {
        setDoc(*w, {"a,b"});
        click(*w, "Sort"); // recorded
        QString delimiter;
        bool quote = true;
        bool discard = false;
        // The dialog's starting state is read before it is changed: an empty delimiter,
        // quote-aware off and Discard chosen. KeepTop with "," then splits "a,b" into "a," and
        // "b", leaving the comma on the upper part.
        answerDialog([&](QWidget *d) {
            auto *parse = qobject_cast<Tfrmparse *>(d);
            QVERIFY(parse);
            delimiter = parse->tagDelimiter();
            quote = parse->tagQuoteAware();
            discard = d->findChild<QRadioButton *>("radioDelimiterActionDiscard")->isChecked();
            d->findChild<QLineEdit *>("txtdelimiter")->setText(",");
            d->findChild<QRadioButton *>("radioDelimiterActionKeepTop")->setChecked(true);
        });
        click(*w, "Parse");
        QCOMPARE(delimiter, QString());
        QVERIFY(!quote);
        QVERIFY(discard);
        QCOMPARE(doc(*w), (QStringList{"a,", "b"}));
        QCOMPARE(w->LastAction(), row("Sort")); // Parse records nothing

        // An empty callback with Cancel: the size stays 2 (Sort and the first Parse), so a
        // cancelled Parse adds no snapshot.
        answerDialog({}, false);
        click(*w, "Parse");
        QCOMPARE(w->UndoHistory().size(), 2);
    }

    // The action property maps to the radio buttons by index, with 3 being the own-line choice. An
    // index that matches no button unchecks every radio button, and reading it back gives 0, the
    // same value as a fresh dialog.
    void parseDialogActionProperty()
    {
        Tfrmparse d;
        QCOMPARE(d.tagDelimiterAction(), 0);
        d.setTagDelimiterAction(3);
        QCOMPARE(d.tagDelimiterAction(), 3);
        QVERIFY(d.findChild<QRadioButton *>("radioDelimiterActionOwnLine")->isChecked());
        d.setTagDelimiterAction(9); // none checked reads as 0
        for (QRadioButton *r : d.findChildren<QRadioButton *>())
            QVERIFY(!r->isChecked());
        QCOMPARE(d.tagDelimiterAction(), 0);
    }

    // In expected, '|' separates lines. Both commands share one dialog but set it up differently.
    void unparseDialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("modified");
        QTest::newRow("UnParse") << "UnParse" << true << "a;|b;|c" << true;
        QTest::newRow("UnParse cancelled") << "UnParse" << false << "a;|b;|c" << false;
        QTest::newRow("Unparse 2") << "Unparse 2" << true << "a;b;c" << true;
        QTest::newRow("Unparse 2 cancelled") << "Unparse 2" << false << "a;|b;|c" << false;
    }
    // Each line already ends in ";" and ";" is given as the value. UnParse joins the lines with it
    // into "a;;b;;c", while Unparse 2 gives "a;b;c".
    void unparseDialogs()
    {
        QFETCH(QString, button);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        QFETCH(bool, modified);
        setDoc(*w, {"a;", "b;", "c"});
        QString title, prompt;
        bool matchCaseShown = false;
        answerDialog(
            [&](QWidget *d) {
                title = d->windowTitle();
                prompt = d->findChild<QLabel *>("lblPrompt")->text();
                matchCaseShown = !d->findChild<QCheckBox *>("chkMatchCase")->isHidden();
                d->findChild<QLineEdit *>("txtValue")->setText(";");
            },
            ok);
        click(*w, button);
        if (button == "UnParse") {
            QCOMPARE(title, QString("Unparse"));
            QCOMPARE(prompt, QString("Enter delimiter:"));
            QVERIFY(!matchCaseShown);
        } else {
            // Unparse 2 leaves the title empty and shows the Match Case box that UnParse hides.
            QCOMPARE(title, QString());
            QCOMPARE(prompt, QString("Enter Value:"));
            QVERIFY(matchCaseShown);
        }
        if (ok && button == "UnParse")
            QCOMPARE(doc(*w), QStringList{"a;;b;;c"});
        else
            QCOMPARE(doc(*w), expected.split('|'));
        QCOMPARE(w->Modified(), modified);
        QCOMPARE(QString(w->LastAction()->button), button); // recorded before the dialog
    }

    // Rotate with "," moves the first field to the end, so "a,b,c" becomes "b,c,a". It records
    // nothing, and LastAction stays null in a fresh window.
    void rotateIsNotRecorded()
    {
        setDoc(*w, {"a,b,c"});
        QString title;
        answerDialog([&](QWidget *d) {
            title = d->windowTitle();
            d->findChild<QLineEdit *>("txtDelimiter")->setText(",");
        });
        click(*w, "Rotate");
        QCOMPARE(title, QString("Rotate"));
        QCOMPARE(doc(*w), QStringList{"b,c,a"});
        QVERIFY(w->LastAction() == nullptr);
    }

    // Each row is a menu path, split on '|', and the line expected from "abc". The Fixed Shave
    // items run the one-character shave without a query, since none is answered here.
    void menuItemsReachTheCommands_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Fixed Shave Left runs the plain shave")
            << "Action|Actions|Crop|Fixed Shave Left"
            << "bc";
        QTest::newRow("Fixed Shave Right runs the plain shave")
            << "Action|Actions|Crop|Fixed Shave Right"
            << "ab";
        // "abc" has no trailing space, so Trim Right must leave it as it is.
        QTest::newRow("Trim Right") << "Action|Actions|Crop|Trim Right"
                                    << "abc";
        QTest::newRow("Upper Case") << "Action|Actions|Case|Upper Case"
                                    << "ABC";
        QTest::newRow("Undent") << "Action|Actions|Indentation|Undent"
                                << "abc";
    }
    void menuItemsReachTheCommands()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        setDoc(*w, {"abc"});
        menu(*w, path);
        QCOMPARE(doc(*w), QStringList{expected});
    }
};

// The class declares Q_OBJECT inside this .cpp, so its moc output is included here; QTEST_MAIN
// supplies main and runs every private slot.
QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
