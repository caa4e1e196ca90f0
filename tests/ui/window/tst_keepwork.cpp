// The window never throws a user's work away: New forgets the file it replaced, every way of
// leaving the text asks first while it is modified, Save As asks before it replaces a file,
// a file keeps the line ends it was read with, and the hex view shows the bytes Save writes.
#include "ui/tools/hexview.h"
#include "ui/window/frmmain.h"
#include "windowhelpers.h"

#include <QTemporaryDir>
#include <QtTest>

class TestKeepWork : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tfrmmain> w;
    QTemporaryDir dir;

    void open(const QString &aName)
    {
        chooseFile(aName);
        click(*w, "Open");
    }

    // What each command does to a modified document once the user lets it go on.
    static void leave(Tfrmmain &aWindow, const QString &aCommand)
    {
        if (aCommand == "Exit")
            menu(aWindow, "&File|E&xit");
        else if (aCommand == "close the window")
            aWindow.close();
        else
            click(aWindow, aCommand);
    }

private slots:
    void init()
    {
        w = std::make_unique<Tfrmmain>();
        w->show();
    }
    void cleanup() { w.reset(); }

    // New starts a document without a file: Save asks for a name instead of writing over the
    // file opened before.
    void newForgetsTheFileName()
    {
        const QString name = dir.filePath("A.txt");
        QVERIFY(writeBytes(name, "precious\n"));
        open(name);
        click(*w, "New");
        QVERIFY(w->FileName().isEmpty());
        setClipboard("scratch");
        click(*w, "Paste");
        bool asked = false;
        answerModal([&](QWidget *m) {
            auto *dialog = qobject_cast<QFileDialog *>(m);
            asked = dialog && dialog->acceptMode() == QFileDialog::AcceptSave;
            m->close();
        });
        menu(*w, "&File|&Save");
        QVERIFY(asked);
        QCOMPARE(readBytes(name), QByteArray("precious\n"));
        QVERIFY(w->Modified());
    }

    // Exit, closing the window, New and Open ask "Save changes to NAME?" while the document is
    // modified. Cancel, or a save that fails or is cancelled, leaves everything as it was.
    void unsavedChangesAreAskedFor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer"); // save, discard, cancel, failing save, cancelled save
        for (const char *command : {"Exit", "close the window", "New", "Open"})
            for (const char *answer :
                 {"save", "discard", "cancel", "failing save", "cancelled save"})
                QTest::addRow("%s, %s", command, answer) << command << answer;
    }
    void unsavedChangesAreAskedFor()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        const QString folder = dir.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        const QString name = folder + "/A.txt";
        const QString other = dir.filePath("B.txt");
        QVERIFY(writeBytes(name, "old\n"));
        QVERIFY(writeBytes(other, "other\n"));
        if (answer == "cancelled save") {
            // A document without a file: Save goes through a Save As dialog, cancelled.
            setClipboard("typed");
            click(*w, "Paste");
        } else {
            open(name);
            setClipboard("typed");
            click(*w, "Paste");
        }
        QVERIFY(w->Modified());
        const QStringList before = doc(*w);
        const QString fileBefore = w->FileName();
        if (answer == "failing save") // the folder is gone: the file cannot be written
            QVERIFY(QDir(folder).removeRecursively());

        QString asked, error;
        const auto button = answer == "discard"  ? QMessageBox::Discard
                            : answer == "cancel" ? QMessageBox::Cancel
                                                 : QMessageBox::Save;
        answerSaveChanges(button, &asked, [&] {
            if (answer == "failing save")
                readMessage(&error);
            else if (answer == "cancelled save")
                chooseFile(QString());
            else if (command == "Open" && answer != "cancel")
                chooseFile(other);
        });
        leave(*w, command);

        QCOMPARE(
            asked,
            QString("Save changes to %1?").arg(answer == "cancelled save" ? "Untitled" : "A.txt"));
        const bool goesOn = answer == "save" || answer == "discard";
        if (!goesOn) {
            if (answer == "failing save")
                QVERIFY2(error.startsWith("Cannot create file"), qPrintable(error));
            QVERIFY(w->isVisible());
            QCOMPARE(doc(*w), before);
            QCOMPARE(w->FileName(), fileBefore);
            QVERIFY(w->Modified());
            if (answer != "failing save")
                QCOMPARE(readBytes(name), QByteArray("old\n"));
            return;
        }
        QCOMPARE(readBytes(name),
                 answer == "save" ? QByteArray("old\ntyped\n") : QByteArray("old\n"));
        if (command == "Exit" || command == "close the window") {
            QVERIFY(!w->isVisible());
        } else if (command == "New") {
            QVERIFY(doc(*w).isEmpty());
            QVERIFY(!w->Modified());
        } else {
            QCOMPARE(doc(*w), QStringList{"other"});
            QCOMPARE(w->FileName(), other);
        }
    }

    // Nothing modified: nothing is asked (an unanswered question would hold the test).
    void unmodifiedDocumentGoesWithoutAQuestion()
    {
        const QString name = dir.filePath("quiet.txt");
        QVERIFY(writeBytes(name, "a\n"));
        open(name);
        click(*w, "New");
        QVERIFY(doc(*w).isEmpty());
        menu(*w, "&File|E&xit");
        QVERIFY(!w->isVisible());
    }

    // Save As asks before it replaces a file; No leaves the file alone and the dialog open.
    void saveAsAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("keep") << false;
    }
    void saveAsAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        const QString name = dir.filePath("existing.txt");
        QVERIFY(writeBytes(name, "keep me\n"));
        setDoc(*w, {"new"});
        QString question;
        bool dialogStayed = false;
        answerModal([&](QWidget *m) {
            auto *dialog = qobject_cast<QFileDialog *>(m);
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(name);
            answerModal(
                [&](QWidget *q) {
                    auto *box = qobject_cast<QMessageBox *>(q);
                    QVERIFY(box);
                    question = box->text();
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                },
                dialog);
            static_cast<QDialog *>(dialog)->accept();
            dialogStayed = dialog->isVisible();
            if (dialogStayed)
                dialog->reject();
        });
        click(*w, "Save As...");
        QVERIFY2(question.contains("already exists"), qPrintable(question));
        QCOMPARE(dialogStayed, !replace);
        QCOMPARE(readBytes(name), replace ? QByteArray("new\n") : QByteArray("keep me\n"));
        QCOMPARE(w->FileName(), replace ? name : QString());
    }

    // A file keeps the line ends it was read with; what the program makes gets LF.
    void lineEndsAreKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("a shell script")
            << QByteArray("#!/bin/sh\necho hi\n") << QByteArray("#!/bin/sh\necho hi\nadded\n");
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n")
                               << QByteArray("one\r\ntwo\r\nadded\r\n");
        QTest::newRow("UTF-16 LE, LF") << QByteArray("\xff\xfex\0\n\0", 6)
                                       << QByteArray("\xff\xfex\0\n\0a\0d\0d\0e\0d\0\n\0", 18);
    }
    void lineEndsAreKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        const QString name = dir.filePath("ends.txt");
        QVERIFY(writeBytes(name, bytes));
        open(name);
        setClipboard("added");
        click(*w, "Paste");
        click(*w, "Save");
        QCOMPARE(readBytes(name), saved);
        // The clipboard gets LF whatever the file has.
        click(*w, "Copy");
        QVERIFY(!clipboard().contains('\r'));
        QVERIFY(clipboard().endsWith("added\n"));
    }

    // The hex view shows the bytes Save writes: the encoding, its mark and the line ends.
    void hexViewShowsTheSavedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("\xe2\x82\xac \xe4\xb8\xad\n");
        QTest::newRow("UTF-8 with a mark, CR LF")
            << QByteArray("\xef\xbb\xbf\xe4\xb8\xad\r\nx\r\n");
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe\xac\x20\n\0", 6);
        QTest::newRow("UTF-16 BE, CR LF") << QByteArray("\xfe\xff\x4e\x2d\0\r\0\n", 8);
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9\r\n\x80\r\n");
    }
    void hexViewShowsTheSavedBytes()
    {
        QFETCH(QByteArray, bytes);
        const QString name = dir.filePath("hex.txt");
        QVERIFY(writeBytes(name, bytes));
        open(name);
        QByteArray shown;
        answerModal([&](QWidget *d) {
            auto *view = qobject_cast<Tfrmbinaryview *>(d);
            QVERIFY(view);
            shown = view->Frame()->Data();
            view->findChild<QAction *>("tbClose")->trigger();
        });
        click(*w, "HexView");
        QCOMPARE(shown, bytes);
        click(*w, "Save");
        QCOMPARE(readBytes(name), shown);
    }
};

QTEST_MAIN(TestKeepWork)
#include "tst_keepwork.moc"
