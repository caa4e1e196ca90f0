// Advanced unparse, merge, piggyback, token and substring through the main window: the
// dialogs' compute buttons and validation, and where each command reads and writes its text
// in both source modes.
#include "ui/commanddialogs/frmsubstring.h"
#include "ui/commanddialogs/frmunparseadvanced.h"
#include "ui/window/commandtable.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Fills a numeric field, given as the named container widget that holds a line edit called "edit".
void setField(QWidget *aDialog, const char *aName, int aValue)
{
    aDialog->findChild<QWidget *>(aName)->findChild<QLineEdit *>("edit")->setText(
        QString::number(aValue));
}

// Reads such a field back; text that is not a number reads as 0.
int field(QWidget *aDialog, const char *aName)
{
    return aDialog->findChild<QWidget *>(aName)->findChild<QLineEdit *>("edit")->text().toInt();
}

// Answers the next message box opened over aOuter, keeping its text.
void readInnerMessage(QWidget *aOuter, QString *aText,
                      QMessageBox::StandardButton aButton = QMessageBox::Ok)
{
    answerModal(
        [=](QWidget *w) {
            // A failed check returns from this handler without pressing any button.
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            *aText = box->text();
            // The chosen button closes the box, so Yes can be given where the box offers it.
            box->button(aButton)->click();
        },
        aOuter);
}

} // namespace

class TestMergeCommands : public TWindowTest
{
    Q_OBJECT

    void useEditor(bool aEditor)
    {
        // Switches where commands take their source text from: the editor buffer or the clipboard.
        menu(*w, aEditor ? "Source|Obtain from Editor" : "Source|Obtain from Clipboard");
    }
    void setEditorText(const QString &aText)
    {
        // The text reaches the editor through the clipboard and the menu's paste, so a caller that
        // needs different clipboard text sets it again afterwards.
        setClipboard(aText);
        menu(*w, "Source|Paste clipboard text to editor");
    }

private slots:
    // ---- substring ----

    void substringComputeButtons()
    {
        Tfrmsubstring d;
        d.show();
        // A start of 2 and a length of 4 give the end 2 + 4 - 1 = 5.
        setField(&d, "spinstartpos", 2);
        setField(&d, "spinlen", 4);
        d.findChild<QPushButton *>("cmdcomputeendpos")->click();
        QCOMPARE(field(&d, "spinendpos"), 5);

        // A length of 5 cannot end at 3, so the start computation refuses with a message.
        setField(&d, "spinendpos", 3);
        setField(&d, "spinlen", 5);
        QString text;
        readInnerMessage(&d, &text);
        d.findChild<QPushButton *>("cmdcomputestartpos")->click();
        QCOMPARE(text, QString("Length cannot exceed ending position."));
        QCOMPARE(field(&d, "spinstartpos"), 1);

        // An end before the start is refused and the length stays 9; once the end is 10, the
        // length becomes 10 - 4 + 1 = 7.
        setField(&d, "spinstartpos", 4);
        setField(&d, "spinendpos", 2);
        setField(&d, "spinlen", 9);
        readInnerMessage(&d, &text);
        d.findChild<QPushButton *>("cmdcomputelen")->click();
        QCOMPARE(text, QString("Ending position cannot preceed starting position."));
        QCOMPARE(field(&d, "spinlen"), 9);
        setField(&d, "spinendpos", 10);
        d.findChild<QPushButton *>("cmdcomputelen")->click();
        QCOMPARE(field(&d, "spinlen"), 7);
    }

    void substringCopy_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("clipboard") << false;
        QTest::newRow("editor buffer") << true;
    }
    void substringCopy()
    {
        QFETCH(bool, editor);
        useEditor(editor);
        setClipboard("untouched");
        setDoc(*w, {"abc", "de"});
        // With the start left at its default, an end of 2 takes "ab" from "abc" and all of "de".
        answerDialog([](QWidget *d) { setField(d, "spinendpos", 2); });
        click(*w, "SubString");
        // In editor mode the result lands in the editor buffer and the clipboard keeps its text;
        // in clipboard mode the clipboard gets the lines, each ending in a newline.
        if (editor) {
            QCOMPARE(QStringList(w->EditorSource()), (QStringList{"ab", "de"}));
            QCOMPARE(clipboard(), QString("untouched"));
        } else {
            QCOMPARE(clipboard(), QString("ab\nde\n"));
        }
        // Copying only reads the document: there is no undo entry and no change, yet SubString is
        // still the last action.
        QCOMPARE(doc(*w), (QStringList{"abc", "de"}));
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(!w->Modified());
        QCOMPARE(w->LastAction(), FindCommand("SubString"));
    }

    void substringPasteTooManyLines()
    {
        setDoc(*w, {"abcd", "wxyz"});
        // Three paste lines over two document lines fail on the third line, index 2.
        setClipboard("1\r\n2\r\n3");
        answerDialog([](QWidget *d) {
            d->findChild<QRadioButton *>("radioPaste")->setChecked(true);
            setField(d, "spinstartpos", 2);
            setField(d, "spinendpos", 3);
        });
        QString text;
        catchError(&text);
        click(*w, "SubString");
        QCOMPARE(text, QString("List index out of bounds (2)"));
        QCOMPARE(doc(*w), (QStringList{"abcd", "wxyz"}));
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(!w->Modified()); // the failed command changed nothing
    }

    void substringIsolateFromEditorPasteSource()
    {
        useEditor(true);
        setEditorText("1\n2");
        // The editor buffer gives the paste lines, and columns 2 to 3 of each document line are
        // replaced by one of them, so "abcd" becomes "a1d".
        setDoc(*w, {"abcd", "wxyz"});
        answerDialog([](QWidget *d) {
            d->findChild<QRadioButton *>("radioPaste")->setChecked(true);
            setField(d, "spinstartpos", 2);
            setField(d, "spinendpos", 3);
        });
        click(*w, "SubString");
        QCOMPARE(doc(*w), (QStringList{"a1d", "w2z"}));
        QCOMPARE(w->UndoHistory().size(), 1);
    }

    // ---- advanced unparse ----

    void unparseAdvancedDefaults()
    {
        setDoc(*w, {"a", "b", "c", "d", "e"});
        answerDialog({});
        // With no field changed, the lines join into one, separated by a comma and a space.
        click(*w, "UnParseX");
        QCOMPARE(doc(*w), QStringList{"a, b, c, d, e"});
        QCOMPARE(w->LastAction(), FindCommand("Unparse Advanced"));
    }

    void unparseAdvancedBlocksAndQuotes()
    {
        setDoc(*w, {"a", "b", "c", "d", "e"});
        answerDialog([](QWidget *d) {
            d->findChild<QCheckBox *>("chkuseblockunparse")->setChecked(true);
            // Blank block lines are ignored and spaces are trimmed, so blocks of 1 and 2 lines
            // take turns: a, then b and c, then d, then e alone.
            d->findChild<QPlainTextEdit *>("memounparseblockpattern")->setPlainText(" 1 \n\n2");
            d->findChild<QPlainTextEdit *>("memounparsemultidelimiterpattern")
                ->setPlainText("[,][1]");
            d->findChild<QLineEdit *>("txtunparseadvancedprefix")->setText("'");
            d->findChild<QLineEdit *>("txtunparseadvancedsuffix")->setText("'");
        });
        click(*w, "UnParseX");
        // Each item is quoted, the items in a block join with the comma, and every output line but
        // the last keeps a trailing comma.
        QCOMPARE(doc(*w), (QStringList{"'a',", "'b','c',", "'d',", "'e'"}));
    }

    void unparseAdvancedValidation()
    {
        Tfrmunparseadvanced d;
        d.show();
        auto *blocks = d.findChild<QPlainTextEdit *>("memounparseblockpattern");
        auto *delimiters = d.findChild<QPlainTextEdit *>("memounparsemultidelimiterpattern");
        auto *ok = d.findChild<QPushButton *>("cmdOk");
        QString text;

        d.findChild<QCheckBox *>("chkuseblockunparse")->setChecked(true);
        // A block pattern of only blanks counts as none: OK shows a message and the dialog stays
        // open.
        blocks->setPlainText("  \n");
        readInnerMessage(&d, &text);
        ok->click();
        QCOMPARE(text, QString("You have chosen to use the Block Unparse option, but neglected to "
                               "enter a pattern."));
        QVERIFY(d.isVisible());

        blocks->setPlainText("2");
        // A blank delimiter pattern asks whether to use the default; Yes writes "[,][1]" into the
        // field, and the dialog still stays open for another OK.
        delimiters->setPlainText(" \n ");
        readInnerMessage(&d, &text, QMessageBox::Yes);
        ok->click();
        QCOMPARE(text,
                 QString("You must enter a delimiter pattern.\r\nWould you like me to provide "
                         "a default comma delimiter pattern?"));
        QCOMPARE(delimiters->toPlainText(), QString("[,][1]"));
        QVERIFY(d.isVisible());

        delimiters->setPlainText("[;][2]\nx\n[,][x]");
        readInnerMessage(&d, &text);
        ok->click();
        QCOMPARE(text, QString("There is a syntax error on line 2 of the delimiters list."));
        QCOMPARE(delimiters->toPlainText(), QString("[;][2]\n[,][x]")); // "x" was dropped
        readInnerMessage(&d, &text);
        QTest::mouseClick(d.findChild<QLabel *>("lbldelimiterpattern"), Qt::LeftButton);
        QCOMPARE(text, QString("Syntax error in line 2"));

        // A bracket right after the first closing bracket belongs to the delimiter, so the entries
        // expand to two semicolons and then ",]".
        delimiters->setPlainText("[;][2]\n[,]][1]");
        readInnerMessage(&d, &text);
        QTest::mouseClick(d.findChild<QLabel *>("lbldelimiterpattern"), Qt::LeftButton);
        QCOMPARE(text, QString(";\n;\n,]"));
        // The delimiters tag holds the same expansion, with a newline after each entry.
        QCOMPARE(d.tagdelimiters(), QString(";\n;\n,]\n"));
        ok->click();
        QVERIFY(!d.isVisible());
        // The last OK passes every check, so the dialog closes as accepted.
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void delimiterEntries_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("delimiters");
        // Each entry is "[delimiter][count]", with spaces around it ignored; the delimiter repeats
        // count times, and a count of 0 adds nothing.
        QTest::newRow("comma blank") << QStringList{"[, ][1]"} << -1 << QStringList{", "};
        QTest::newRow("run of 3") << QStringList{" [-][3] "} << -1 << QStringList{"-", "-", "-"};
        QTest::newRow("run of 0") << QStringList{"[,][0]"} << -1 << QStringList{};
        QTest::newRow("closing bracket inside")
            << QStringList{"[,]][1]"} << -1 << QStringList{",]"};
        QTest::newRow("opening bracket") << QStringList{"[[][2]"} << -1 << QStringList{"[", "["};
        // The error column is -1 on success and otherwise the index of the bad entry; an empty
        // delimiter fails, and so does a count outside brackets.
        QTest::newRow("empty delimiter") << QStringList{"[][1]"} << 0 << QStringList{};
        // "[,][1]" parses before "[,][x]" fails at index 1; on failure only the index is checked.
        QTest::newRow("letter run") << QStringList{"[,][1]", "[,][x]"} << 1 << QStringList{","};
        QTest::newRow("no brackets round the run") << QStringList{"[,]1"} << 0 << QStringList{};
        QTest::newRow("one character lines vanish")
            << QStringList{"x", "[,][1]", ""} << -1 << QStringList{","};
    }
    void delimiterEntries()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, error);
        QFETCH(QStringList, delimiters);
        // The list starts non-empty, so a success must replace it rather than add to it.
        QStringList result{"stale"};
        const int found = ParseDelimiterEntries(entries, result);
        QCOMPARE(found, error);
        if (error < 0)
            QCOMPARE(result, delimiters);
    }

    void unparseAdvancedBadBlockLineFails()
    {
        setDoc(*w, {"a", "b"});
        // OK runs it (with the preview, the pane says so and OK is disabled: tst_preview).
        w->setPreviewShown(false);
        answerDialog([](QWidget *d) {
            d->findChild<QPlainTextEdit *>("memounparseblockpattern")->setPlainText("x");
        });
        QString text;
        catchError(&text);
        click(*w, "UnParseX");
        // A block line must be a whole number; "x" fails inside the command and leaves the lines
        // and the undo history as they were.
        QCOMPARE(text, QString("'x' is not a valid integer value"));
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
        QVERIFY(w->UndoHistory().isEmpty());
    }

    // ---- merge and piggyback ----

    void mergeReadsTheSource_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("clipboard") << false;
        QTest::newRow("editor buffer") << true;
    }
    void mergeReadsTheSource()
    {
        QFETCH(bool, editor);
        useEditor(editor);
        if (editor) {
            // In editor mode the clipboard holds other text, so reading the wrong source would
            // show; in clipboard mode, CRLF line breaks still split the text into three lines.
            setEditorText("1\n2\n3");
            setClipboard("wrong");
        } else {
            setClipboard("1\r\n2\r\n3");
        }
        setDoc(*w, {"A", "B", "C", "D"});
        TDocumentTestAccess::PushUndo(
            w->Document()); // as the paste that brought the lines in would
        int type = -1, skip = -1;
        answerDialog([&](QWidget *d) {
            // The dialog opens on merge type 0 and a skip of 0; the value 9 only marks any other
            // choice.
            type = d->findChild<QRadioButton *>("radioMergeType0")->isChecked() ? 0 : 9;
            skip = field(d, "spinskiplines");
            setField(d, "spinskiplines", 1);
        });
        click(*w, "Merge");
        QCOMPARE(type, 0);
        QCOMPARE(skip, 0);
        // With a skip of 1, one source line follows every two document lines, and the source line
        // left over goes at the end.
        QCOMPARE(doc(*w), lines("A|B|1|C|D|2|3"));
        QCOMPARE(w->LastAction(), FindCommand("Merge"));

        // Each Undo returns the document to A to D before the next command runs.
        click(*w, "Undo");
        mark(*w, {0, 2});
        click(*w, "PiggyBack");
        // PiggyBack appends source lines to the document lines in order, and PiggyFront puts them
        // in front; D stays as it was.
        QCOMPARE(doc(*w), lines("A1|B2|C3|D"));
        click(*w, "Undo");
        click(*w, "PiggyFront");
        QCOMPARE(doc(*w), lines("1A|2B|3C|D"));
    }

    void mergeCancelledChangesNothing()
    {
        setDoc(*w, {"A"});
        setClipboard("1");
        answerDialog({}, false);
        click(*w, "Merge");
        QCOMPARE(doc(*w), QStringList{"A"});
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(!w->Modified());
    }

    // ---- tokens ----

    void tokenInsertTakesTheSource()
    {
        // The editor buffer is the source here, and the clipboard holds "wrong", so reading the
        // clipboard would show.
        useEditor(true);
        setEditorText("X\nY");
        setClipboard("wrong");
        setDoc(*w, {"a,b,c", "d"});
        answerDialog([](QWidget *d) {
            d->findChild<QLineEdit *>("txtDelimiter")->setText(",");
            setField(d, "spinTokenInstance", 1);
        });
        click(*w, "Token");
        // Instance numbers count from 0, so instance 1 makes X the second token of "a,b,c"; "d" is
        // left as it was and Y goes unused.
        QCOMPARE(doc(*w), (QStringList{"a,X,b,c", "d"}));
        // Token leaves no last action, but it does add one undo entry.
        QVERIFY(w->LastAction() == nullptr);
        QCOMPARE(w->UndoHistory().size(), 1);
    }

    void tokenCutAlwaysFillsTheClipboard()
    {
        useEditor(true);
        setEditorText("keep");
        setDoc(*w, {"a,b,c", "d"});
        answerDialog([](QWidget *d) {
            // Instance 2 picks "c", the third token; the cut token goes to the clipboard even
            // though the editor is the source, and the editor keeps its text.
            d->findChild<QRadioButton *>("radioCut")->setChecked(true);
            d->findChild<QLineEdit *>("txtDelimiter")->setText(",");
            setField(d, "spinTokenInstance", 2);
        });
        click(*w, "Token");
        QCOMPARE(doc(*w), (QStringList{"a,b", "d"}));
        QCOMPARE(clipboard(), QString("c\n"));
        QCOMPARE(QStringList(w->EditorSource()), QStringList{"keep"});
    }

    void tokenDialogDefaults()
    {
        setDoc(*w, {"a"});
        // Each value starts opposite to the dialog default it will read, so the checks show that
        // the dialog really set it.
        bool insert = false, matchCase = true;
        QString delimiter = "x";
        int number = -1;
        answerDialog(
            [&](QWidget *d) {
                insert = d->findChild<QRadioButton *>("radioInsert")->isChecked();
                matchCase = d->findChild<QCheckBox *>("chkMatchCase")->isChecked();
                delimiter = d->findChild<QLineEdit *>("txtDelimiter")->text();
                number = field(d, "spinTokenInstance");
            },
            false);
        click(*w, "Token");
        QVERIFY(insert);
        QVERIFY(!matchCase);
        QCOMPARE(delimiter, QString());
        QCOMPARE(number, 0);
        QVERIFY(w->UndoHistory().isEmpty());
    }
};

QTEST_MAIN(TestMergeCommands)
#include "tst_mergecommands.moc"
