// Justify, align, number, ruler, duplicate and inflate through the main window.
#include "engine/textentries.h"
#include "ui/commanddialogs/frmjustify.h"
#include "ui/commanddialogs/frmnumber.h"
#include "ui/window/commandtable.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

class TestLayoutCommands : public TWindowTest
{
    Q_OBJECT

private slots:
    // Builds the dialog directly, without the window, to check how the pad field drives its code
    // label and how the justify type setter treats values it does not know.
    void justifyPadLabel()
    {
        TfrmJustify d;
        auto *pad = d.findChild<QLineEdit *>("txtPadChar");
        auto *label = d.findChild<QLabel *>("lblPadCode");
        QCOMPARE(label->text(), QString("<None specified >"));
        QCOMPARE(d.tagJustifyType(), 1);
        QCOMPARE(d.tagPadChar(), QChar(0));
        // The field keeps only the first character typed, and the label shows that character's
        // decimal code, '*' giving 42.
        pad->setText("*x");
        QCOMPARE(pad->text(), QString("*"));
        QCOMPARE(label->text(), QString("42"));
        QCOMPARE(d.tagPadChar(), QChar('*'));
        pad->clear();
        QCOMPARE(label->text(), QString("<None specified>"));
        // A known type is kept as set; 7 is outside the known types and reads back as 0.
        d.setTagJustifyType(3);
        QCOMPARE(d.tagJustifyType(), 3);
        d.setTagJustifyType(7);
        QCOMPARE(d.tagJustifyType(), 0);
    }

    // The pad field keeps one whole character, a surrogate pair too, and Justify pads with the
    // character itself; a pad that is no printable character of one unit is refused with a
    // message and the lines stay.
    void justifyPadCharacter_data()
    {
        // Each row types into a fresh Justify dialog over the lines "ab" and "abcd", then checks
        // the field, the label, the lines after OK and any message box raised over the dialog.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // the field once typed into
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error"); // empty: none
        // The euro sign is one UTF-16 unit with code 8364, so "ab" gets two of them to reach the
        // width 4 of "abcd"; with no justify type chosen, the padding goes after the text.
        QTest::newRow("euro sign") << "\u20ACx"
                                   << "\u20AC"
                                   << "8364" << QStringList{"ab\u20AC\u20AC", "abcd"} << "";
        QTest::newRow("beyond U+FFFF") << "\U0001F600x"
                                       << "\U0001F600"
                                       << "128512" << QStringList{"ab", "abcd"}
                                       << "code 128512 (U+1F600) takes two UTF-16 units";
        QTest::newRow("none") << ""
                              << ""
                              << "<None specified>" << QStringList{"ab", "abcd"}
                              << "code 0 (U+0000) is a control character";
    }
    void justifyPadCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        setDoc(*w, {"ab", "abcd"});
        // OK runs the command, which refuses the character (with the preview, the pane says so
        // and OK is disabled: tst_preview).
        w->setPreviewShown(false);
        QString field, code, message;
        answerDialog([&](QWidget *d) {
            auto *pad = d->findChild<QLineEdit *>("txtPadChar");
            // Setting "x" first makes the field change even when the typed text is empty, so the
            // label is refreshed for the "none" row too.
            pad->setText("x");
            pad->setText(typed);
            field = pad->text();
            code = d->findChild<QLabel *>("lblPadCode")->text();
            // A message box is answered only when the row expects a refusal.
            if (!error.isEmpty())
                answerModal(
                    [&](QWidget *m) {
                        if (auto *box = qobject_cast<QMessageBox *>(m)) {
                            message = box->text();
                            box->accept();
                        }
                    },
                    d);
        });
        click(*w, "Justify");
        QCOMPARE(field, shown);
        QCOMPARE(code, label);
        QCOMPARE(doc(*w), expected);
        // A row with no error must raise no message; the others need the message to contain the
        // expected text.
        QVERIFY2(error.isEmpty() ? message.isEmpty() : message.contains(error),
                 qPrintable(message));
    }

    void justifyCommand_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        // Centring pads to the longest line, 4 wide: "ab" gets one dot on each side, and "a" needs
        // three, the odd one going to the right, which gives ".a..".
        QTest::newRow("centre") << true << ".ab.|abcd|.a..";
        QTest::newRow("cancel") << false << "ab|abcd|a";
    }
    void justifyCommand()
    {
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        setDoc(*w, {"ab", "abcd", "a"});
        answerDialog(
            [](QWidget *d) {
                d->findChild<QRadioButton *>("radioCenter")->setChecked(true);
                d->findChild<QLineEdit *>("txtPadChar")->setText(".");
            },
            ok);
        click(*w, "Justify");
        QCOMPARE(doc(*w), lines(expected));
        QCOMPARE(w->Modified(), ok); // Cancel changes nothing
        // Justify leaves no last action behind, unlike Align All below.
        QVERIFY(w->LastAction() == nullptr);
    }

    void alignCommands()
    {
        setDoc(*w, {"a=1", "bb=2"});
        QString title, prompt;
        answerDialog([&](QWidget *d) {
            title = d->windowTitle();
            prompt = d->findChild<QLabel *>("lblPrompt")->text();
            d->findChild<QLineEdit *>("txtDelimiter")->setText("=");
        });
        click(*w, "Align");
        QCOMPARE(title, QString("Align"));
        QCOMPARE(prompt, QString("Enter Delimiter:"));
        // The delimiter moves to the column after the longest text before it, so "a" gains one
        // space to line up with "bb".
        QCOMPARE(doc(*w), lines("a =1|bb=2"));
        setDoc(*w, {"a,b,c", "aaa,bb,c"});
        answerDialog([](QWidget *d) { d->findChild<QLineEdit *>("txtValue")->setText(","); });
        menu(*w, "Action|Actions|Spacing|Align All Tokens");
        // Every delimiter is aligned in turn: the first commas meet after "aaa" and the second
        // after "bb", so "a" gets two spaces and "b" gets one.
        QCOMPARE(doc(*w), lines("a  ,b ,c|aaa,bb,c"));
        QCOMPARE(w->LastAction(), FindCommand("Align All"));
    }

    void numberDialogProperties()
    {
        TfrmNumber d;
        QCOMPARE(d.windowTitle(), QString("Number Lines"));
        // A new dialog starts at 0, steps by 1, has a minimum of one digit, uses base 10 and
        // location 0, and counts up.
        QCOMPARE(d.tagStartingNumber(), 0);
        QCOMPARE(d.tagIncrementBy(), 1);
        QCOMPARE(d.tagMinimumDigits(), 1);
        QCOMPARE(d.tagRadix(), 10);
        QCOMPARE(d.tagLocation(), 0);
        QVERIFY(!d.tagDecrement());
        // The radix setter keeps 16 and 10 but turns 8 into 10; a location outside the known
        // values likewise turns into 0.
        d.setTagRadix(16);
        QCOMPARE(d.tagRadix(), 16);
        d.setTagRadix(8);
        QCOMPARE(d.tagRadix(), 10);
        d.setTagLocation(1);
        QCOMPARE(d.tagLocation(), 1);
        d.setTagLocation(5);
        QCOMPARE(d.tagLocation(), 0);
        d.setTagStartingNumber(-40); // no limits
        QCOMPARE(d.tagStartingNumber(), -40);
    }

    void numberCommand()
    {
        setDoc(*w, {"a", "b", "c"});
        answerDialog([](QWidget *d) {
            auto *n = qobject_cast<TfrmNumber *>(d);
            n->setTagStartingNumber(1);
            n->setTagMinimumDigits(3);
            n->setTagPrefix("[");
            n->setTagSuffix("]");
        });
        click(*w, "Number");
        QCOMPARE(doc(*w), lines("[001]a|[002]b|[003]c"));
        // The second run is cancelled; marking the document saved first lets Modified show that
        // the cancel alone changed nothing, and the one undo entry is the first Number.
        answerDialog({}, false);
        TDocumentTestAccess::MarkSaved(w->Document());
        click(*w, "Number");
        QVERIFY(!w->Modified()); // Cancel changes nothing
        QCOMPARE(w->UndoHistory().size(), 1);
    }

    void rulerCommand()
    {
        setDoc(*w, {"abc", "abcdefghijkl"});
        // The ruler spans the longest line, 12 characters: the first row holds the tens digit of
        // each column and the second the units, and both rows go above the text.
        click(*w, "Ruler");
        QCOMPARE(doc(*w), lines("000000000111|123456789012|abc|abcdefghijkl"));
    }

    void duplicateIsNotRecorded()
    {
        setDoc(*w, {"a", "b"});
        // Sort runs first so that there is a last action for Duplicate to leave in place.
        click(*w, "Sort");
        QString start;
        answerDialog([&](QWidget *d) {
            auto *field = d->findChild<QLineEdit *>("edit");
            start = field->text();
            field->setText("2");
        });
        click(*w, "Duplicate");
        QCOMPARE(start, QString("1")); // 0 raised to the lower bound
        // A count of 2 makes each line appear twice, in its place.
        QCOMPARE(doc(*w), lines("a|a|b|b"));
        QCOMPARE(w->LastAction(), FindCommand("Sort"));
    }

    void inflatePrompts()
    {
        setDoc(*w, {"A", "B", "C", "D"});
        QStringList prompts;
        // The first prompt is left at its default, which the result shows to be 1 line inserted.
        answerDialog([&](QWidget *d) {
            prompts << d->findChild<QLabel *>("lblText")->text();
            // The second prompt comes once this one is closed.
            answerDialog([&](QWidget *d2) {
                prompts << d2->findChild<QLabel *>("lblText")->text();
                d2->findChild<QLineEdit *>("edit")->setText("2");
            });
        });
        click(*w, "Inflate");
        QCOMPARE(prompts, (QStringList{"Enter the number of lines to insert:",
                                       "Enter the number of lines to skip:"}));
        // Skipping 2 and inserting 1 puts a blank after every second line, including after the
        // last.
        QCOMPARE(doc(*w), (QStringList{"A", "B", "", "C", "D", ""}));
    }

    void inflatePattern()
    {
        setDoc(*w, {"A", "B"});
        QString items;
        answerDialog([&](QWidget *d) {
            items = d->findChild<QPlainTextEdit *>("memoItems")->toPlainText();
        });
        click(*w, "Inflate Pattern");
        // The default pattern skips 1 and inserts 1, so every line is followed by a blank.
        QCOMPARE(items, QString("[1][1]"));
        QCOMPARE(doc(*w), (QStringList{"A", "", "B", ""}));

        // Without the preview, OK takes the lines and the command says what is wrong with them
        // (with it, the pane says so and OK is disabled: tst_preview).
        w->setPreviewShown(false);
        answerDialog([](QWidget *d) {
            // The first pattern line is valid and the second fails, so none of the command is
            // applied.
            d->findChild<QPlainTextEdit *>("memoItems")->setPlainText("[1][1]\n[a][1]");
        });
        QString error;
        catchError(&error);
        click(*w, "Inflate Pattern");
        QCOMPARE(error, QString("Parse error."));
        QCOMPARE(doc(*w), (QStringList{"A", "", "B", ""}));
        // The undo history still holds only the first Inflate Pattern.
        QCOMPARE(w->UndoHistory().size(), 1);
    }

    void patternLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("insert");
        // The first bracketed number is the count of lines to skip and the second the count to
        // insert; these rows show that text between them, and missing opening brackets, are
        // tolerated.
        QTest::newRow("plain") << "[1][1]" << 1 << 1;
        QTest::newRow("text around") << "[2] then [3]" << 2 << 3;
        QTest::newRow("no opening brackets") << "2]3]" << 2 << 3;
    }
    void patternLines()
    {
        QFETCH(QString, line);
        QFETCH(int, skip);
        QFETCH(int, insert);
        // ParsePatternLine returns both numbers together as one pair.
        const TPatternLine pair = ParsePatternLine(line);
        QCOMPARE(pair.skip, skip);
        QCOMPARE(pair.insert, insert);
    }

    void badPatternLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // Failing rows give the generic parse message, except a number too large for an integer,
        // whose message names the digits.
        QTest::newRow("letter") << "[a][1]"
                                << "Parse error.";
        QTest::newRow("empty line") << ""
                                    << "Parse error.";
        QTest::newRow("close before open") << "]1[[2]"
                                           << "Parse error.";
        QTest::newRow("too large") << "[99999999999][1]"
                                   << "'99999999999' is not a valid integer value";
    }
    void badPatternLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        // The message of the failing parse is compared as a whole.
        QCOMPARE(errorOf([&] { ParsePatternLine(line); }), message);
    }
};

QTEST_MAIN(TestLayoutCommands)
#include "tst_layoutcommands.moc"
