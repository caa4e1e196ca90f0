// Make Chars and Add Breaks.
#include "ui/commanddialogs/frmaddbreaks.h"
#include "ui/tools/frmmakechar.h"
#include "ui/window/commandtable.h"
#include "windowhelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

// Drives the Make Chars and Add Breaks dialogs through their buttons and checks what they build,
// read and report.
class TestTools : public QObject
{
    Q_OBJECT

private slots:
    void makeCharsButtons()
    {
        TfrmMakeChar d;
        d.show();
        // The clipboard is seeded first so that Copy is seen to replace its text, since the check
        // after it is exact.
        setClipboard("before");
        d.findChild<QPushButton *>("cmdCR")->click();
        d.findChild<QPushButton *>("cmdLF")->click();
        d.findChild<QPushButton *>("cmdCopy")->click();
        QCOMPARE(clipboard(), QString("\r\n"));
        d.findChild<QPushButton *>("cmdClear")->click();
        // The value is typed into the line edit inside the spin box, so AddValue reads the text as
        // it stands there.
        auto *value = d.findChild<QWidget *>("spnValue")->findChild<QLineEdit *>("edit");
        value->setText("65");
        d.AddValue();
        d.AddValue();
        QCOMPARE(d.Sequence(), QString("AA"));
        for (const char *name : {"cmdTAB", "cmdSPACE", "cmdEOF", "cmdBACKSPACE"})
            d.findChild<QPushButton *>(name)->click();
        QCOMPARE(d.Sequence(), QString("AA\t \u001a\b"));
        value->setText("321"); // used as typed: the low 16 bits, not 255
        d.AddValue();
        QCOMPARE(d.Sequence().right(1), QString("\u0141"));

        value->clear();
        QString error;
        // An empty value makes Add report an error and append nothing: the sequence keeps its 7
        // characters, "AA", the four from the buttons and U+0141.
        catchError(&error);
        d.findChild<QPushButton *>("cmdAdd")->click();
        QCOMPARE(error, QString("'' is not a valid integer value"));
        QCOMPARE(d.Sequence().size(), 7);

        setClipboard("xy");
        auto *sequence = d.findChild<QLineEdit *>("txtSequence");
        // With the caret after the first character, Paste inserts "xy" there: "AA…" becomes
        // "AxyA…", and 7 + 2 gives 9 characters.
        sequence->setCursorPosition(1);
        d.findChild<QPushButton *>("cmdPaste")->click(); // at the caret
        QCOMPARE(d.Sequence().left(4), QString("AxyA"));
        QCOMPARE(d.Sequence().size(), 9);
        d.findChild<QPushButton *>("cmdCopy")->click();
        QCOMPARE(clipboard(), d.Sequence());
        // CR is added after one copy and copied again, so the clipboard at the end shows whether
        // OK leaves the sequence as that last Copy left it.
        d.findChild<QPushButton *>("cmdCR")->click();
        d.findChild<QPushButton *>("cmdCopy")->click();

        // Escape does not close the dialog; only OK hides it here.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible()); // no cancel
        d.findChild<QPushButton *>("cmdOk")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(clipboard(), d.Sequence()); // as the last Copy left it
    }

    // Running Make Chars records it as the last action without touching the undo history or the
    // modified flag, and Repeat Last Action opens the same dialog again.
    void makeCharsCommandRecordsItself()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        // The answer is scheduled before the click that opens the modal dialog.
        answerModal([](QWidget *d) { d->findChild<QPushButton *>("cmdOk")->click(); });
        click(w, "Make Chars");
        QCOMPARE(w.LastAction(), FindCommand("Make Chars"));
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(!w.Modified());
        bool opened = false;
        answerModal([&](QWidget *d) {
            opened = d->windowTitle() == "Make Chars";
            d->findChild<QPushButton *>("cmdOk")->click();
        });
        menu(w, "Action|Repeat Last Action");
        QVERIFY(opened);
    }

    void addBreaksTemplates()
    {
        QTemporaryDir dir;
        // Each template row is name~start~end~line break with CR LF line ends; the "short" row has
        // only two fields, and two rows share the name xml.
        QVERIFY(writeBytes(dir.filePath("addbreakstemplates.txt"),
                           "xml~<~>~CR LF\r\nxml~[~]~LF\r\nshort~(\r\n"));
        QVERIFY(writeBytes(dir.filePath("linebreaks.txt"), "CR LF\nLF\n"));
        const QString previous = QDir::currentPath();
        // The dialog reads both files from the current directory when it is constructed, so the
        // directory is changed only around the constructor and restored at once.
        QDir::setCurrent(dir.path());
        TfrmAddBreaks d;
        QDir::setCurrent(previous);
        QCOMPARE(d.LoadError(), QString());
        auto *templates = d.findChild<QComboBox *>("cbotemplate");
        QCOMPARE(templates->count(), 3);
        QCOMPARE(d.findChild<QComboBox *>("cboLineBreak")->count(), 2);
        // Looked up by the text "XML", the template gives the xml row's tokens and line break, not
        // the second row's "[" and "]".
        templates->setCurrentText("XML");
        d.findChild<QPushButton *>("cmdSetTemplate")->click();
        QCOMPARE(d.tagStartToken(), QString("<")); // the first of two same names
        QCOMPARE(d.tagEndToken(), QString(">"));
        QCOMPARE(d.tagLineBreak(), QString("CR LF"));
        templates->setCurrentText("short");
        d.findChild<QPushButton *>("cmdSetTemplate")->click();
        QCOMPARE(d.tagStartToken(), QString("("));
        QCOMPARE(d.tagEndToken(), QString()); // missing fields count as empty
        d.show();
        QString message;
        // An unknown template name reports "Template not found." through the error hook set here.
        catchError(&message);
        templates->setCurrentText("nothing");
        d.findChild<QPushButton *>("cmdSetTemplate")->click();
        QCOMPARE(message, QString("Template not found."));
    }

    // With neither file in the current directory, Add Breaks first shows an error box and then
    // opens the dialog anyway; accepting it leaves the document, undo history, modified flag,
    // status panel and last action as they were.
    void addBreaksChangesNothing()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path()); // neither file exists here
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        const QString panel = w.StatusPanel(0)->text();
        QString error;
        // First the error about the missing files, then the dialog all the same.
        answerModal([&](QWidget *m) {
            auto *box = qobject_cast<QMessageBox *>(m);
            QVERIFY(box);
            error = box->text();
            answerModal([](QWidget *d) {
                QVERIFY(qobject_cast<TfrmAddBreaks *>(d));
                d->findChild<QPushButton *>("cmdOk")->click();
            });
            box->accept();
        });
        click(w, "Add Breaks");
        // The directory is restored only after the click, since the dialog is built while the
        // command runs.
        QDir::setCurrent(previous);
        QVERIFY2(error.startsWith("Cannot open file"), qPrintable(error));
        QCOMPARE(doc(w), QStringList{"a"});
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(!w.Modified());
        QCOMPARE(w.StatusPanel(0)->text(), panel); // no refresh either
        QVERIFY(w.LastAction() == nullptr);
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
