// The commands of the main window through its buttons, menu items and dialogs: the line
// clipboard, marking, the text sources, document files, undo and repeat, and the menus.
#include "support/codecs.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"
#include "windowtest.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <unistd.h>

namespace {

// Answers the next editor window: replaces its text when aText is given, then OK or Cancel.
void answerEditor(const QString &aNewText, bool aOk, QString *aShown = nullptr)
{
    // The lambda copies the text, the flag and the pointer, because it runs later, when the editor
    // window opens during the caller's next click. Whatever aShown points to must therefore
    // outlive that click.
    answerModal([=](QWidget *w) {
        auto *editor = qobject_cast<Tfrmedit *>(w);
        // A failed QVERIFY returns from this lambda only, so neither button is clicked; the
        // failure is still recorded against the running test.
        QVERIFY(editor);
        if (aShown)
            *aShown = editor->tagText();
        // A null string keeps the shown text, while an empty but non-null string empties the
        // editor. The "emptied editor deletes the range" row relies on that difference.
        if (!aNewText.isNull())
            editor->setTagText(aNewText);
        // The buttons are found by object name, so renaming cmdOk or cmdCancel in the editor
        // window breaks every test that answers it.
        w->findChild<QPushButton *>(aOk ? "cmdOk" : "cmdCancel")->click();
    });
}

} // namespace

// Each test works on the fixture's main window through w and keeps its files under dir.
class TestCommands : public TWindowTest
{
    Q_OBJECT

private slots:
    // ---- the line clipboard and marking ----

    void pasteAndInsert_data()
    {
        // The marked column lists the line numbers set before the click. In this file a marked
        // range is given by its first and last line. The document and expected columns are
        // "|"-separated lines, and source is the raw clipboard text.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paste after the range") << "Paste" << QList<int>{1, 2} << "a|b|c|d"
                                               << "x\r\ny"
                                               << "a|b|c|x|y|d";
        // Insert puts the same two lines before the first marked line b, giving a|x|y|b|c|d.
        QTest::newRow("insert before the range") << "Insert" << QList<int>{1, 2} << "a|b|c|d"
                                                 << "x\r\ny"
                                                 << "a|x|y|b|c|d";
        // With nothing marked, Paste appends at the end. The source's final LF adds no empty last
        // line.
        QTest::newRow("paste, nothing marked") << "Paste" << QList<int>{} << "a|b"
                                               << "x\ny\n"
                                               << "a|b|x|y";
        // With nothing marked, Insert puts the text in front of the first line.
        QTest::newRow("insert, nothing marked") << "Insert" << QList<int>{} << "a|b"
                                                << "x"
                                                << "x|a|b";
        // A lone CR also ends a line, so "x\ry" becomes two lines.
        QTest::newRow("paste into an empty document") << "Paste" << QList<int>{} << ""
                                                      << "x\ry"
                                                      << "x|y";
        // The text is unchanged, yet like every other row this one still expects one undo step and
        // the Modified flag.
        QTest::newRow("empty source") << "Paste" << QList<int>{0} << "a"
                                      << ""
                                      << "a";
    }
    // The final checks hold for every row. In the Insert row the marks stay {1, 2}, so they now
    // cover x and y. Paste and Insert are also never stored as the action to repeat.
    void pasteAndInsert()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, marked);
        QFETCH(QString, document);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        setDoc(*w, lines(document));
        // SetMarked is called on the document directly, so no click or menu step comes between
        // marking and the paste.
        for (int m : marked)
            w->Document().SetMarked(m, true);
        setClipboard(source);
        click(*w, button);
        QCOMPARE(doc(*w), lines(expected));
        QCOMPARE(marks(*w), marked); // marks keep their numbers
        QCOMPARE(w->UndoHistory().size(), 1);
        QVERIFY(w->Modified());
        QVERIFY(w->LastAction() == nullptr);
    }

    // Copy changes neither the history nor the Modified flag. Cut, Delete and Delete again each
    // add one snapshot, which gives the three counted at the end.
    void copyCutAndDelete()
    {
        setDoc(*w, {"a", "b", "c", "d"});
        mark(*w, {1});
        click(*w, "Copy");
        // The copied text is the marked line with an LF after it.
        QCOMPARE(clipboard(), QString("b\n"));
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(!w->Modified());
        // Putting other text on the clipboard first shows that Cut writes the clipboard itself.
        setClipboard("other");
        click(*w, "Cut");
        QCOMPARE(clipboard(), QString("b\n"));
        QCOMPARE(doc(*w), (QStringList{"a", "c", "d"}));
        QCOMPARE(marks(*w), QList<int>());
        QCOMPARE(w->UndoHistory().size(), 1);

        // The marks {0, 2} span all three remaining lines a, c and d, so Delete empties the
        // document.
        mark(*w, {0, 2});
        click(*w, "Delete");
        QVERIFY(doc(*w).isEmpty());
        click(*w, "Copy"); // an empty document copies the empty text
        QCOMPARE(clipboard(), QString());
        // Delete on an empty document still records a snapshot, the third after Cut and the first
        // Delete.
        click(*w, "Delete"); // still a snapshot
        QCOMPARE(w->UndoHistory().size(), 3);
    }

    // In editor mode Copy fills the editor buffer instead of the system clipboard. Paste then
    // takes from that buffer, until the clipboard mode is chosen again.
    void editorModeKeepsTheClipboard()
    {
        setDoc(*w, {"a", "b", "c", "d"});
        menu(*w, "Source|Obtain from Editor");
        QVERIFY(!w->FindMenuItem("Source|Obtain from Clipboard")->isChecked());
        setClipboard("untouched");
        mark(*w, {1, 3});
        click(*w, "Copy");
        QCOMPARE(clipboard(), QString("untouched"));
        QCOMPARE(QStringList(w->EditorSource()), (QStringList{"b", "c", "d"}));
        // Writing the buffer to the clipboard ends each line with LF.
        menu(*w, "Source|Write editor text to clipboard");
        QCOMPARE(clipboard(), QString("b\nc\nd\n"));
        // Paste now takes the editor buffer.
        w->UnmarkAll();
        // Nothing is marked, so the three buffered lines are appended: 4 + 3 = 7 lines.
        click(*w, "Paste");
        QCOMPARE(doc(*w), (QStringList{"a", "b", "c", "d", "b", "c", "d"}));
        menu(*w, "Source|Obtain from Clipboard");
        // The clipboard now holds "b\nc\nd\n", and Insert with nothing marked puts those three
        // lines first: 7 + 3 = 10.
        click(*w, "Insert");
        QCOMPARE(doc(*w).first(), QString("b"));
        QCOMPARE(doc(*w).size(), 10);
    }

    void edit_data()
    {
        // The shown column is what the editor receives: the marked lines, or the whole document
        // when nothing is marked, each ending in CR LF.
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // null: Cancel
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing marked, delete the middle line") << QList<int>{} << "a\r\nb\r\nc\r\n"
                                                                << "a\r\nc\r\n"
                                                                << "a|c";
        // Only b is marked and shown. Its three replacement lines take its place, so the document
        // grows from three lines to five.
        QTest::newRow("marked range grows") << QList<int>{1} << "b\r\n"
                                            << "x\ny\nz"
                                            << "a|x|y|z|c";
        // Lines a and b are marked. OK with an empty editor removes them, leaving only c.
        QTest::newRow("emptied editor deletes the range") << QList<int>{0, 1} << "a\r\nb\r\n"
                                                          << ""
                                                          << "c";
        QTest::newRow("cancel") << QList<int>{} << "a\r\nb\r\nc\r\n" << QString() << "a|b|c";
    }
    // An undo step is added only when the editor is accepted. Edit becomes the last action either
    // way.
    void edit()
    {
        QFETCH(QList<int>, marked);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        setDoc(*w, {"a", "b", "c"});
        for (int m : marked)
            w->Document().SetMarked(m, true);
        QString seen;
        // The answer is armed before the click, because the editor opens modally inside that
        // click.
        answerEditor(typed, !typed.isNull(), &seen);
        click(*w, "Edit");
        QCOMPARE(seen, shown);
        QCOMPARE(doc(*w), lines(expected));
        QCOMPARE(w->UndoHistory().size(), typed.isNull() ? 0 : 1);
        QCOMPARE(w->LastAction(), FindCommand("Edit")); // also when cancelled
    }

    void editorWindowShowsItsLineCount()
    {
        // The size is checked exactly, so any change to the window's default geometry fails this
        // test.
        Tfrmedit editor;
        QCOMPARE(editor.windowTitle(), QString("Edit"));
        QCOMPARE(editor.size(), QSize(394, 396));
        // LF and lone CR are both accepted. The final break does not start a fourth line, so the
        // panel counts 3.
        editor.setTagText("one\ntwo\rthree\n");
        auto *panel = editor.findChild<QLabel *>("panel0");
        QCOMPARE(panel->text(), QString("Lines: 3"));
        // The panel is exactly as wide as its text, with no margin.
        QCOMPARE(panel->width(), panel->fontMetrics().horizontalAdvance("Lines: 3"));
        // tagText gives the text back with every line ending in CR LF, whatever breaks were set.
        QCOMPARE(editor.tagText(), QString("one\r\ntwo\r\nthree\r\n"));
        editor.Memo()->moveCursor(QTextCursor::End);
        // Typing "four" after the final break starts a fourth line, and the panel updates as the
        // text changes.
        editor.Memo()->insertPlainText("four");
        QCOMPARE(panel->text(), QString("Lines: 4"));
        QStringList hints;
        // Separators are skipped, so only the five buttons' tooltips are compared, in toolbar
        // order.
        for (QAction *a : editor.findChild<QToolBar *>("ToolBar1")->actions())
            if (!a->isSeparator())
                hints << a->toolTip();
        QCOMPARE(hints, (QStringList{"Accept changes and return", "New", "Load from file",
                                     "Save to file", "Discard changes and return"}));
    }

    void markAllAndUnmarkAll()
    {
        // On a one-line document Mark All gives a range whose first and last line are both 0.
        setDoc(*w, {"only"});
        click(*w, "Mark All");
        QCOMPARE(marks(*w), QList<int>{0});
        setDoc(*w, {"a", "b", "c"});
        menu(*w, "&Edit|Mark All");
        // For three lines the range is reported by its ends, 0 and 2. Neither the button nor the
        // menu item touches the history or the Modified flag.
        QCOMPARE(marks(*w), (QList<int>{0, 2}));
        click(*w, "Unmark All");
        QCOMPARE(marks(*w), QList<int>());
        QVERIFY(w->UndoHistory().isEmpty());
        QVERIFY(!w->Modified());
    }

    void lineCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("twelve") << 12;
    }
    void lineCount()
    {
        QFETCH(int, count);
        // The count covers the whole document whatever is marked; the empty row gives "0 lines.".
        setDoc(*w, QStringList(count, "x"));
        mark(*w, {1});
        QString text;
        // The message catcher is armed before the click that shows the message box.
        readMessage(&text);
        click(*w, "Line Count");
        QCOMPARE(text, QString("%1 lines.").arg(count));
    }

    // ---- undo, redo, repeat ----

    void undoWalkThrough()
    {
        // The paste onto the empty document makes S0, the first history entry, which Undo never
        // goes behind.
        setClipboard("b\r\na\r\nc");
        click(*w, "Paste"); // S0
        click(*w, "Sort");  // S1
        QCOMPARE(doc(*w), (QStringList{"a", "b", "c"}));
        mark(*w, {1});
        // UndoPointer moves back from 1 to 0, and the marks are cleared along with the text.
        click(*w, "Undo");
        QCOMPARE(doc(*w), (QStringList{"b", "a", "c"}));
        QCOMPARE(marks(*w), QList<int>()); // Undo clears the marks
        click(*w, "Undo");                 // the first result cannot be undone
        QCOMPARE(doc(*w), (QStringList{"b", "a", "c"}));
        QCOMPARE(w->UndoPointer(), 0);
        click(*w, "Redo");
        QCOMPARE(doc(*w), (QStringList{"a", "b", "c"}));
        // At the newest entry Redo changes nothing, and the pointer stays at 1.
        click(*w, "Redo"); // nothing newer
        QCOMPARE(w->UndoPointer(), 1);

        click(*w, "Reverse"); // S2
        click(*w, "Undo");
        click(*w, "Undo");
        // Two Undos from S2 leave the pointer at 0. A new command then drops every entry after the
        // pointer and appends its own, so the history holds S0 and the Swap result, and Redo has
        // nothing to do.
        click(*w, "Swap"); // drops S1 and S2
        QCOMPARE(w->UndoHistory().size(), 2);
        const QStringList now = doc(*w);
        click(*w, "Redo");
        QCOMPARE(doc(*w), now);
    }

    // Modified says whether the text differs from the saved one: Undo back to the saved
    // text, or Redo back to it, makes the document unmodified again.
    void undoToTheSavedTextIsUnmodified()
    {
        // Sort makes the first entry a|b, and Save As records that text as saved. Reverse differs
        // from it, Undo returns to it, and Redo leaves it again; the Modified flag follows each
        // step.
        setDoc(*w, {"b", "a"});
        click(*w, "Sort");
        chooseFile(dir.filePath("saved.txt"));
        click(*w, "Save As...");
        QVERIFY(!w->Modified());
        click(*w, "Reverse");
        QVERIFY(w->Modified());
        menu(*w, "&Edit|Undo");
        QVERIFY(!w->Modified());
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
        menu(*w, "&Edit|Redo");
        QVERIFY(w->Modified());
        menu(*w, "&Edit|Undo");
        QVERIFY(!w->Modified());
    }

    void saveDropsTheRedoPart()
    {
        // Sort, Reverse and Swap make three entries, and two Undos point back at the first. Save
        // keeps only the entries up to the pointer, so Redo afterwards does nothing and the saved
        // file holds the sorted text with LF ends.
        const QString name = dir.filePath("redo.txt");
        setDoc(*w, {"b", "a", "c"});
        click(*w, "Sort");
        click(*w, "Reverse");
        click(*w, "Swap");
        click(*w, "Undo");
        click(*w, "Undo");
        chooseFile(name);
        click(*w, "Save");
        QCOMPARE(w->UndoHistory().size(), 1);
        click(*w, "Redo");
        QCOMPARE(doc(*w), (QStringList{"a", "b", "c"}));
        QCOMPARE(readBytes(name), QByteArray("a\nb\nc\n"));
    }

    void repeatLastAction()
    {
        // The message is caught before any command has run, when no action is stored yet.
        QString text;
        readMessage(&text);
        menu(*w, "Action|Repeat Last Action");
        QCOMPARE(text, QString("Cannot repeat action because no action is stored."));

        setDoc(*w, {"c", "a", "b", "d"});
        click(*w, "Sort");
        mark(*w, {0, 2});
        // Delete is not stored, so Sort remains the action that Repeat runs on the new text.
        click(*w, "Delete"); // never recorded
        QCOMPARE(doc(*w), (QStringList{"d"}));
        setDoc(*w, {"z", "y", "x"});
        menu(*w, "Action|Repeat Last Action");
        QCOMPARE(doc(*w), (QStringList{"x", "y", "z"}));

        click(*w, "Reverse");
        mark(*w, {0, 1});
        menu(*w, "Action|Repeat Last Action"); // on the current marks
        QCOMPARE(doc(*w), (QStringList{"y", "z", "x"}));
        QCOMPARE(w->LastAction(), FindCommand("Reverse"));
    }

    void openEditorRecordsItself()
    {
        // Accepting the editor stores its text as the editor source. Open Editor becomes the last
        // action, so Repeat opens the editor again.
        answerEditor("one\ntwo", true);
        menu(*w, "Source|Open Editor");
        QCOMPARE(QStringList(w->EditorSource()), (QStringList{"one", "two"}));
        QCOMPARE(w->LastAction(), FindCommand("Open Editor"));
        QString shown;
        answerEditor("changed", false, &shown);
        menu(*w, "Action|Repeat Last Action");
        // The repeated editor shows the stored source with CR LF ends. Cancelling it keeps that
        // source, and neither run touches the document's history.
        QCOMPARE(shown, QString("one\r\ntwo\r\n"));
        QCOMPARE(QStringList(w->EditorSource()), (QStringList{"one", "two"}));
        QVERIFY(w->UndoHistory().isEmpty());
    }

    // The title names the document and shows "*" while it differs from the saved text; the
    // status bar gives the line count, the marked range, the encoding and the line ends.
    void titleAndStatusFollowTheDocument()
    {
        const QString name = dir.filePath("state.txt");
        // The file starts with a UTF-8 byte order mark and uses CR LF, which the status bar is
        // expected to name.
        QVERIFY(writeBytes(name, QByteArray("\xEF\xBB\xBF") + QByteArray("b\r\na\r\nc\r\n")));
        const auto status = [this] { return w->DocumentStatus()->text().trimmed(); };
        open(name);
        QCOMPARE(w->windowTitle(), QString("state.txt - Strandloom"));
        // The four status fields are separated by three spaces each.
        QCOMPARE(status(), QString("3 lines   nothing marked   UTF-8 with BOM   CR LF"));
        mark(*w, {2});
        QCOMPARE(status(), QString("3 lines   line 3 marked   UTF-8 with BOM   CR LF"));
        mark(*w, {0});
        QCOMPARE(status(), QString("3 lines   lines 1\u20133 marked   UTF-8 with BOM   CR LF"));
        click(*w, "Sort");
        QCOMPARE(w->windowTitle(), QString("state.txt* - Strandloom"));
        click(*w, "Undo");
        QCOMPARE(w->windowTitle(), QString("state.txt - Strandloom"));
        click(*w, "Redo");
        QCOMPARE(w->windowTitle(), QString("state.txt* - Strandloom"));
        click(*w, "Delete");
        // Deleting every line keeps the encoding and line ends that were read from the file.
        QCOMPARE(status(), QString("0 lines   nothing marked   UTF-8 with BOM   CR LF"));
        // The document differs from the file, so New asks first; Discard lets it go ahead.
        answerSaveChanges(QMessageBox::Discard);
        click(*w, "New");
        QCOMPARE(w->windowTitle(), QString("Untitled - Strandloom"));
    }

    // Revert asks, then brings the saved text back as one step that Undo takes back.
    void revert_data()
    {
        // When yes is set the question is answered Yes, otherwise Cancel.
        QTest::addColumn<bool>("yes");
        QTest::newRow("revert") << true;
        QTest::newRow("cancel") << false;
    }
    void revert()
    {
        QFETCH(bool, yes);
        const QString name = dir.filePath("revert.txt");
        QVERIFY(writeBytes(name, "b\na\n"));
        open(name);
        // The file is b|a. Sort changes it to a|b and the mark is set, so Revert has both a change
        // and a mark to undo.
        click(*w, "Sort");
        mark(*w, {0});
        QString question;
        answerModal([&](QWidget *m) {
            auto *box = qobject_cast<QMessageBox *>(m);
            QVERIFY(box);
            QCOMPARE(box->objectName(), QString("RevertQuestion"));
            question = box->text();
            // The box is found by its object name, and its text is kept for the check after the
            // menu step.
            box->button(yes ? QMessageBox::Yes : QMessageBox::Cancel)->click();
        });
        menu(*w, "Action|Actions|Action History|Revert...");
        QCOMPARE(question, QString("Go back to the saved text of revert.txt? Undo brings the "
                                   "changes back."));
        // Yes brings back the file's order b|a, unmodified and with no marks. Cancel leaves the
        // sorted text, the Modified flag and the mark in place.
        QCOMPARE(doc(*w), yes ? lines("b|a") : lines("a|b"));
        QCOMPARE(w->Modified(), !yes);
        QCOMPARE(marks(*w), yes ? QList<int>{} : QList<int>{0});
        if (!yes)
            return;
        // Undo after Revert returns to the sorted text, which differs from the file again.
        menu(*w, "&Edit|Undo");
        QCOMPARE(doc(*w), lines("a|b"));
        QVERIFY(w->Modified());
        QCOMPARE(readBytes(name), QByteArray("b\na\n")); // the file is only read
    }

    // White Space toggles the view's blanks, from the button or either copy of the menu item,
    // and every item shows the state.
    void whiteSpaceToggles()
    {
        // The line has blanks, so toggling the display could change how it is drawn but not its
        // text.
        setDoc(*w, {"a b "});
        QVERIFY(!w->ListBox()->ShowWhiteSpace());
        menu(*w, "Action|Actions|Spacing|White Space");
        QVERIFY(w->ListBox()->ShowWhiteSpace());
        QVERIFY(w->FindMenuItem("Action|Actions|Spacing|White Space")->isChecked());
        // The button toggles the same state as the menu item and clears the item's check mark.
        click(*w, "White Space");
        QVERIFY(!w->ListBox()->ShowWhiteSpace());
        QVERIFY(!w->FindMenuItem("Action|Actions|Spacing|White Space")->isChecked());
        QCOMPARE(doc(*w), QStringList{"a b "}); // the text is only shown differently
        QVERIFY(w->UndoHistory().isEmpty());
    }

    void notYetImplementedMessages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // The only row is Revert on a document with no changes since it was set, which shows a
        // message and does nothing else.
        QTest::newRow("Revert, nothing changed")
            << "Action|Actions|Action History|Revert..."
            << "There are no changes since the text was opened or saved.";
    }
    void notYetImplementedMessages()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // The check after the menu step shows the message leaves both the text and the history
        // untouched.
        setDoc(*w, {"a"});
        QString text;
        readMessage(&text);
        menu(*w, path);
        QCOMPARE(text, message);
        QCOMPARE(doc(*w), QStringList{"a"});
        QVERIFY(w->UndoHistory().isEmpty());
    }

    // ---- document files ----

    void openAndSaveKeepTheEncoding_data()
    {
        // The bytes column is the file as written, lines is what Open must show, and saved is what
        // Save must write back. In each row saved equals bytes, so the encoding, line ends and any
        // missing final break survive a round trip.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("UTF-8 mark, CR LF")
            << QByteArray("\xef\xbb\xbfone\r\ntwo\r\n") << QStringList{"one", "two"}
            << QByteArray("\xef\xbb\xbfone\r\ntwo\r\n");
        QTest::newRow("ANSI with LF, no final break")
            << QByteArray("caf\xe9\nlast") << QStringList{"caf\u00e9", "last"}
            << QByteArray("caf\xe9\nlast");
        // The explicit length keeps the embedded zero bytes, which the plain char-pointer
        // constructor would stop at.
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe"
                                                 "a\0\r\0\n\0",
                                                 8)
                                   << QStringList{"a"}
                                   << QByteArray("\xff\xfe"
                                                 "a\0\r\0\n\0",
                                                 8);
        QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff\0a\0\n", 6) << QStringList{"a"}
                                   << QByteArray("\xfe\xff\0a\0\n", 6);
        QTest::newRow("UTF-16 BE, CR LF")
            << QByteArray("\xfe\xff\0a\0\r\0\n", 8) << QStringList{"a"}
            << QByteArray("\xfe\xff\0a\0\r\0\n", 8);
        QTest::newRow("CR only") << QByteArray("a\rb") << QStringList{"a", "b"}
                                 << QByteArray("a\rb");
        // An empty file opens as no lines and saves as zero bytes.
        QTest::newRow("0-byte file") << QByteArray() << QStringList{} << QByteArray();
        // In a file a NUL is a character: nothing after it is lost on the next save.
        QTest::newRow("NUL is a character")
            << QByteArray("ab\ncd\0ef\ngh", 11)
            << QStringList{"ab", QString("cd") + QChar(0) + "ef", "gh"}
            << QByteArray("ab\ncd\0ef\ngh", 11);
    }
    void openAndSaveKeepTheEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, saved);
        const QString name = dir.filePath("doc.txt");
        // The document holds a previous text first, so the test shows that Open replaces it.
        QVERIFY(writeBytes(name, bytes));
        setDoc(*w, {"previous"});
        chooseFile(name);
        menu(*w, "&File|&Open");
        QCOMPARE(doc(*w), lines);
        QCOMPARE(w->FileName(), name);
        QVERIFY(!w->Modified());
        // Open leaves exactly one history entry, the text as read.
        QCOMPARE(w->UndoHistory().size(), 1);
        // Overwriting the file before Save shows that the saved bytes come from the document and
        // not from the file on disk.
        QVERIFY(writeBytes(name, "overwritten"));
        menu(*w, "&File|&Save");
        QCOMPARE(readBytes(name), saved);

        // New keeps the encoding but not the name: Save asks for one, and the new text's
        // lines end in LF.
        click(*w, "New");
        QVERIFY(doc(*w).isEmpty());
        QVERIFY(w->FileName().isEmpty());
        // New also leaves one history entry, the empty text.
        QCOMPARE(w->UndoHistory().size(), 1);
        setClipboard("x");
        click(*w, "Paste");
        const QString other = dir.filePath("new.txt");
        chooseFile(other);
        click(*w, "Save");
        // Saving the untitled text goes to the newly chosen file, and the first file stays as it
        // was.
        QCOMPARE(readBytes(name), saved);
        QCOMPARE(w->FileName(), other);
        // The expected bytes are the row's byte order mark, taken from the start of saved (empty
        // for rows without one), followed by "x" and an LF in the same encoding.
        QCOMPARE(readBytes(other),
                 saved.left(ByteOrderMark(w->Document().Lines().Encoding()).size()) +
                     EncodeText(u"x\n", w->Document().Lines().Encoding()));
    }

    void saveAsWritesAnsiWithReplacements()
    {
        const QString name = dir.filePath("ansi.txt");
        // Two lines, the second empty, so the file ends in two LFs.
        setDoc(*w, {"\u20ac and \u0141", ""});
        chooseFile(name);
        // U+0141 is not in Windows-1252: asked first, the user keeps the code page.
        answerModal(
            [](QWidget *question) { question->findChild<QPushButton *>("cmdReplace")->click(); });
        // Save As first asks about the character that cannot be encoded. The answer chosen above
        // keeps the code page and writes "?" in its place.
        menu(*w, "&File|Save &As...");
        QCOMPARE(readBytes(name), QByteArray("\x80 and ?\n\n"));
        QCOMPARE(w->FileName(), name);
        QVERIFY(!w->Modified());
    }

    void cancelledOpenEmptiesTheDocument()
    {
        setDoc(*w, {"keep", "me"});
        // PushUndo records the text as a history entry, and MarkSaved makes it the saved text, so
        // Open has no changes to ask about.
        TDocumentTestAccess::PushUndo(w->Document());
        TDocumentTestAccess::MarkSaved(w->Document()); // nothing to ask about before Open
        // An empty file name stands for a cancelled file dialog.
        chooseFile(QString());
        click(*w, "Open");
        QVERIFY(doc(*w).isEmpty());
        QCOMPARE(w->FileName(), QString());
        // The cancelled Open still replaces the text with an empty one, which Undo can take back
        // to the saved lines.
        QVERIFY(w->Modified()); // the empty text is not what was saved
        click(*w, "Undo");
        QCOMPARE(doc(*w), (QStringList{"keep", "me"}));
        QVERIFY(!w->Modified());
    }

    void cancelledSaveAsChangesNothing()
    {
        setDoc(*w, {"a"});
        // Sort makes the document differ from the saved text, so a cancelled Save As must leave it
        // modified.
        click(*w, "Sort");
        chooseFile(QString());
        click(*w, "Save As...");
        QVERIFY(w->Modified());
        QCOMPARE(w->FileName(), QString());
    }

    void failedOpenKeepsEverything_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Only the start of the message is compared, because the rest may name the file or the
        // reason.
        QTest::newRow("missing file") << "missing.txt"
                                      << "Cannot open file";
        QTest::newRow("a folder") << "."
                                  << "Cannot open file";
    }
    void failedOpenKeepsEverything()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // "." resolves to the temporary folder itself.
        const QString path = QDir(dir.path()).filePath(name);
        const QString opened = dir.filePath("first.txt");
        QVERIFY(writeBytes(opened, "first\r\n"));
        chooseFile(opened);
        click(*w, "Open");
        setClipboard("typed");
        // After the paste the document has two history entries, opening and pasting, and differs
        // from the file.
        click(*w, "Paste");
        const QStringList before = doc(*w);
        QString text;
        // Open first asks about the unsaved paste. Choosing the next file and catching the message
        // are armed in the callback, after that question is answered, so they serve the failing
        // Open and not the question.
        answerSaveChanges(QMessageBox::Discard, nullptr, [&] {
            chooseFile(path);
            readMessage(&text);
        });
        click(*w, "Open");
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QCOMPARE(doc(*w), before);
        QCOMPARE(w->FileName(), opened);
        // The failed Open leaves the document, the file name, both history entries and the
        // Modified flag as they were.
        QCOMPARE(w->UndoHistory().size(), 2);
        QVERIFY(w->Modified());
    }

    void unreadableFileKeepsEverything()
    {
        // The root user reads files whatever their permission bits, so the test would not see a
        // failure.
        if (geteuid() == 0)
            QSKIP("file permissions do not bind root");
        const QString name = dir.filePath("locked.txt");
        QVERIFY(writeBytes(name, "secret"));
        // An empty permission set removes every read and write bit, so opening the file fails.
        QFile::setPermissions(name, QFileDevice::Permissions());
        setDoc(*w, {"mine"});
        chooseFile(name);
        QString text;
        readMessage(&text);
        click(*w, "Open");
        QVERIFY(text.startsWith("Cannot open file"));
        QCOMPARE(doc(*w), QStringList{"mine"});
    }

    void unwritableTargetKeepsTheOldFile()
    {
        // The folder does not exist, so the file cannot be created.
        const QString name = dir.filePath("no-such-folder/out.txt");
        setDoc(*w, {"a"});
        chooseFile(name);
        QString text;
        readMessage(&text);
        click(*w, "Save As...");
        QVERIFY2(text.startsWith("Cannot create file"), qPrintable(text));
        QCOMPARE(doc(*w), QStringList{"a"});
        // No file appears at the target, not even an empty one.
        QVERIFY(!QFile::exists(name));
    }

    // ---- the Source menu ----

    void clipboardFiles()
    {
        const QString name = dir.filePath("clip.txt");
        // The clipboard text has a CR LF inside and a non-ASCII letter, which is written as a
        // single byte.
        setClipboard("one\r\ntw\u00f6");
        chooseFile(name);
        menu(*w, "Source|Paste clipboard text to file");
        // The clipboard's own line breaks stay; the program's final one is LF.
        QCOMPARE(readBytes(name), QByteArray("one\r\ntw\xf6\n"));

        // The file has a lone CR, an LF and no final break.
        QVERIFY(writeBytes(name, "x\ry\nz"));
        chooseFile(name);
        menu(*w, "Source|Load file into clipboard");
        // Loaded into the clipboard, the lone CR does not start a line, and every line gets an LF.
        QCOMPARE(clipboard(), QString("xy\nz\n"));

        chooseFile(dir.filePath("absent.txt"));
        menu(*w, "Source|Load file into clipboard");
        // A missing file empties the clipboard. The document and its history stay untouched.
        QCOMPARE(clipboard(), QString());
        QVERIFY(doc(*w).isEmpty());
        QVERIFY(w->UndoHistory().isEmpty());
    }

    void editorFiles()
    {
        const QString in = dir.filePath("editor-in.txt");
        const QString out = dir.filePath("editor-out.txt");
        // The file is UTF-16 LE with an LF between two lines and no final break.
        QVERIFY(writeBytes(in, QByteArray("\xff\xfe"
                                          "a\0\n\0b\0",
                                          8)));
        chooseFile(in);
        menu(*w, "Source|Load file into editor");
        // Loading into the editor source leaves the document alone and splits the text into its
        // two lines.
        QCOMPARE(QStringList(w->EditorSource()), (QStringList{"a", "b"}));
        chooseFile(out);
        menu(*w, "Source|Write editor text to file");
        // Written as it was read, the last line still without a break.
        QCOMPARE(readBytes(out), QByteArray("\xff\xfe"
                                            "a\0\n\0b\0",
                                            8));

        setClipboard("p\nq");
        // Pasting the clipboard into the editor splits on LF as well.
        menu(*w, "Source|Paste clipboard text to editor");
        QCOMPARE(QStringList(w->EditorSource()), (QStringList{"p", "q"}));
    }

    // ---- menus ----

    void actionsSubmenuCopiesTheTemplate()
    {
        // The Actions submenu is built from ActionsTemplate. Every group and item must match the
        // template in order, text and enabled state, and no copied item may carry a shortcut.
        QAction *actions = w->FindMenuItem("Action|Actions");
        QVERIFY(actions && actions->menu());
        const QList<QAction *> groups = actions->menu()->actions();
        const QList<QAction *> templateGroups = w->ActionsTemplate()->actions();
        QCOMPARE(groups.size(), 14);
        QCOMPARE(groups.size(), templateGroups.size());
        // The loop goes two levels deep, groups and then their items, and assumes every group has
        // a submenu.
        for (int g = 0; g < groups.size(); ++g) {
            QCOMPARE(groups[g]->text(), templateGroups[g]->text());
            const QList<QAction *> items = groups[g]->menu()->actions();
            const QList<QAction *> templateItems = templateGroups[g]->menu()->actions();
            QCOMPARE(items.size(), templateItems.size());
            for (int i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i]->text(), templateItems[i]->text());
                QCOMPARE(items[i]->isEnabled(), templateItems[i]->isEnabled());
                QCOMPARE(items[i]->shortcut(), QKeySequence()); // template items have none
            }
        }
        QCOMPARE(groups.first()->text(), QString("Clipboard"));
        QCOMPARE(groups.last()->text(), QString("Duplicate"));
        // Choosing a copy runs its command.
        setDoc(*w, {"b", "a"});
        // Choosing the copy of Sort runs the command and records it as the last action, as the
        // original would.
        menu(*w, "Action|Actions|Line Order|Sort");
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
        QCOMPARE(w->LastAction(), FindCommand("Sort"));
        QString text;
        readMessage(&text);
        // With two lines in the document, Line Count reports "2 lines.".
        menu(*w, "Action|Tools|Line Count");
        QCOMPARE(text, QString("2 lines."));
    }

    void everyMenuPathHasOneCommand()
    {
        QStringList claimed;
        QMap<QString, QList<int>> positions;
        // Every menu place of every command row is gathered as a full path, and its position is
        // filed under its group's name.
        for (const TCommandRow &row : CommandTable())
            for (const TMenuPlace &place : row.menus) {
                claimed << MenuPath(place);
                positions[QString::fromLatin1(place.group)] << place.position;
            }
        for (const QString &path : std::as_const(claimed)) {
            // A path that is claimed twice would put two commands on one menu item.
            QCOMPARE(claimed.count(path), 1);
            QVERIFY2(!path.isEmpty(), "a menu place names no group");
        }
        // Every group that is not a copy holds items, one at each position; its separators
        // follow items it has.
        for (const TMenuGroup &group : MenuGroups()) {
            const QList<int> taken = positions.value(QString::fromLatin1(group.name));
            // Groups whose copies field is set must hold no places of their own, and every other
            // group must hold at least one.
            QCOMPARE(taken.isEmpty(), group.copies != nullptr);
            for (int p : taken)
                QVERIFY2(taken.count(p) == 1, group.name);
            // Each separator must follow a position that an item in the group takes.
            for (int p : group.separatorsAfter)
                QVERIFY2(taken.contains(p), group.name);
        }
        // The fixed-shave menu items run the plain shaves.
        const TCommandRow *leftShave = nullptr;
        for (const TCommandRow &row : CommandTable())
            if (QString(row.name) == "Left Shave")
                leftShave = &row;
        QVERIFY(leftShave);
        // Left Shave has two places, and its second one is the fixed-shave item in the Crop group.
        QCOMPARE(leftShave->menus.size(), size_t(2));
        QCOMPARE(MenuPath(leftShave->menus[1]), QString("Actions|Crop|Fixed Shave Left"));
    }

    void shortcuts_data()
    {
        // Paths use the menu captions with their "&" marks and "|" between levels. Keys use
        // QKeySequence's portable text form.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("keys");
        QTest::newRow("save") << "&File|&Save"
                              << "Ctrl+S";
        QTest::newRow("exit") << "&File|E&xit"
                              << "Ctrl+Q";
        QTest::newRow("undo") << "&Edit|Undo"
                              << "Ctrl+Z";
        QTest::newRow("redo") << "&Edit|Redo"
                              << "Ctrl+Alt+Z";
        QTest::newRow("copy") << "&Edit|Copy"
                              << "Ctrl+C";
        QTest::newRow("cut") << "&Edit|Cut"
                             << "Ctrl+X";
        QTest::newRow("paste") << "&Edit|Paste"
                               << "Ctrl+V";
        QTest::newRow("delete") << "&Edit|Delete"
                                << "Ctrl+D";
        QTest::newRow("mark all") << "&Edit|Mark All"
                                  << "Ctrl+A";
        QTest::newRow("unmark all") << "&Edit|Unmark All"
                                    << "Ctrl+Alt+A";
        QTest::newRow("open editor") << "Source|Open Editor"
                                     << "Ctrl+E";
        QTest::newRow("repeat") << "Action|Repeat Last Action"
                                << "Ctrl+R";
        QTest::newRow("edit filter") << "Filter|Edit Filter..."
                                     << "Ctrl+Shift+F";
        QTest::newRow("new") << "&File|&New"
                             << "Ctrl+N";
        QTest::newRow("open") << "&File|&Open"
                              << "Ctrl+O";
        QTest::newRow("save as") << "&File|Save &As..."
                                 << "Ctrl+Shift+S";
        QTest::newRow("find") << "&Edit|Find..."
                              << "Ctrl+F";
        QTest::newRow("find next") << "&Edit|Find Next"
                                   << "F3";
        QTest::newRow("find previous") << "&Edit|Find Previous"
                                       << "Shift+F3";
        QTest::newRow("go to line") << "&Edit|Go to Line..."
                                    << "Ctrl+G";
        QTest::newRow("about") << "&Help|&About"
                               << "F1";
    }
    void shortcuts()
    {
        QFETCH(QString, path);
        QFETCH(QString, keys);
        QAction *item = w->FindMenuItem(path);
        QVERIFY(item);
        // Only the first shortcut is compared here; Redo's extra keys are checked elsewhere.
        QCOMPARE(item->shortcut(), QKeySequence(keys));
    }

    // The item of every menu place that has keys shows them (its first), no key sequence
    // belongs to two items, and Redo also takes the keys other programs use for it.
    void everyShortcutIsShownAndOnlyOnce()
    {
        for (const TCommandRow &row : CommandTable())
            for (const TMenuPlace &place : row.menus) {
                // Places without keys are skipped.
                if (!place.shortcut)
                    continue;
                QAction *item = w->FindMenuItem(MenuPath(place));
                QVERIFY2(item, qPrintable(MenuPath(place)));
                // The item's first shortcut must equal the table's, and it must have a visible
                // native text.
                QCOMPARE(item->shortcut(), QKeySequence(QString::fromLatin1(place.shortcut)));
                QVERIFY(!item->shortcut().toString(QKeySequence::NativeText).isEmpty());
            }
        QMap<QString, QString> owners;
        // The walk goes into every submenu. A key sequence already in owners fails the test and
        // names both items that hold it.
        std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &items) {
            for (QAction *a : items) {
                if (a->menu())
                    collect(a->menu()->actions());
                for (const QKeySequence &keys : a->shortcuts()) {
                    // A failed QVERIFY in the lambda returns from that call only, but the failure
                    // is still recorded for the test.
                    QVERIFY2(!owners.contains(keys.toString()),
                             qPrintable(keys.toString() + ": " + owners.value(keys.toString()) +
                                        ", " + a->text()));
                    owners.insert(keys.toString(), a->text());
                }
            }
        };
        collect(w->menuBar()->actions());
        // Redo's keys are in this order, the table's own first and the two other common keys after
        // it.
        QCOMPARE(w->FindMenuItem("&Edit|Redo")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Alt+Z"), QKeySequence("Ctrl+Y"),
                                      QKeySequence("Ctrl+Shift+Z")}));
    }

    void redoKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The modifiers are stored as an int and turned back into KeyboardModifiers when the keys
        // are pressed.
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void redoKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        setDoc(*w, {"b", "a"});
        // PushUndo makes the starting text the entry at pointer 0. Sort then moves to 1, Ctrl+Z
        // goes back to 0, and each redo key must reach 1 again.
        TDocumentTestAccess::PushUndo(w->Document()); // as after Open: the text to go back to
        // The window must be active for the key presses to reach its shortcuts.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        click(*w, "Sort");
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc(*w), (QStringList{"b", "a"}));
        QCOMPARE(w->UndoPointer(), 0);
        QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
        QCOMPARE(w->UndoPointer(), 1);
    }

    void shortcutKeysRunCommands()
    {
        setDoc(*w, {"a", "b"});
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(marks(*w), (QList<int>{0, 1}));
        QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(doc(*w).isEmpty());
        // The deletion is not saved: Exit asks first.
        QString asked;
        // The question's text is caught, and Discard lets Exit close the window.
        answerSaveChanges(QMessageBox::Discard, &asked);
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(asked, QString("Save changes to Untitled?"));
        QVERIFY(!w->isVisible());
    }

    void sourceModeIsOneOfTwo()
    {
        QAction *clip = w->FindMenuItem("Source|Obtain from Clipboard");
        QAction *editor = w->FindMenuItem("Source|Obtain from Editor");
        QVERIFY(clip->isChecked() && !editor->isChecked());
        // Choosing the editor item clears the clipboard item, so exactly one of the two is checked
        // at any time.
        editor->trigger();
        QVERIFY(!clip->isChecked() && editor->isChecked());
        editor->trigger(); // choosing the checked one keeps it
        QVERIFY(editor->isChecked());
        clip->trigger();
        QVERIFY(clip->isChecked() && !editor->isChecked());
    }
};

// QTEST_MAIN supplies main and runs each private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
