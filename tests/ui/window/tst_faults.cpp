// Faults a user can run into through the window: files that cannot be written or read, odd
// files, a clipboard without text, an expression that backtracks without end, and one enormous
// line. Each ends in a message or the usual behaviour, and the document is never lost. And the
// ways work could be thrown away: New forgets the file it replaced, every way of leaving the
// text asks first while it is modified, Save As asks before it replaces a file, a file keeps
// the line ends it was read with, and the hex view shows the bytes Save writes.
#include "ui/tools/hexview.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/frmmain.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Lowers the file size limit while alive (see limitFileSize).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t aBytes) { fOk = limitFileSize(aBytes, &fOld); }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    bool ok() const { return fOk; }

private:
    rlimit fOld{};
    bool fOk = false;
};

QStringList numberedLines(int aCount)
{
    QStringList lines;
    for (int i = 0; i < aCount; ++i)
        lines << QStringLiteral("line %1 of the document").arg(i);
    return lines;
}

} // namespace

class TestFaults : public TWindowTest
{
    Q_OBJECT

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
    // A save that fails part-way, or cannot start, leaves the file on disk as it was and the
    // document, its name and its modified flag as they were.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // A read-only file in it too: a writable one would be written in place.
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "Cannot create file \"%1\". Permission denied";
        QTest::newRow("disk full part-way") << "disk full"
                                            << "Cannot write file \"%1\". File too large";
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString name = folder.filePath("doc.txt");
        const QByteArray old = "old one\r\nold two\r\n";
        QVERIFY(writeBytes(name, old));
        open(name);
        QCOMPARE(doc(*w), (QStringList{"old one", "old two"}));
        setClipboard(numberedLines(20000).join('\n'));
        click(*w, "Paste");
        const QStringList lines = doc(*w);
        QCOMPARE(lines.size(), 20002);
        QVERIFY(w->Modified());

        if (fault == "read-only folder" && geteuid() == 0)
            QSKIP("folder permissions do not bind root; the disk-full row covers it");
        QString text;
        readMessage(&text);
        if (fault == "read-only folder") {
            QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner));
            QVERIFY(QFile::setPermissions(folder.path(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            click(*w, "Save");
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
            QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            click(*w, "Save");
        }
        QCOMPARE(text, message.arg(name));
        QCOMPARE(readBytes(name), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"doc.txt"});
        QCOMPARE(doc(*w), lines);
        QCOMPARE(w->FileName(), name);
        QVERIFY(w->Modified());

        // With the fault gone the same Save goes through.
        click(*w, "Save");
        QCOMPARE(readBytes(name).size(), QFileInfo(name).size());
        QVERIFY(readBytes(name).startsWith("old one\r\nold two\r\nline 0 of the document\r\n"));
        QVERIFY(!w->Modified());
    }

    // Files that are not text, or nothing at all. None may cost the document in the window.
    void oddFilesOnOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");    // "" when the file opens
        QTest::addColumn<QStringList>("opened"); // the document after a good open
        QTest::newRow("folder") << QByteArray() << true << "Cannot open file" << QStringList{};
        QTest::newRow("missing file")
            << QByteArray() << false << "Cannot open file" << QStringList{};
        QTest::newRow("0-byte file") << QByteArray("") << false << "" << QStringList{};
        // A NUL is a character like any other: nothing after it is lost.
        const QChar nul(0);
        QTest::newRow("binary with NULs")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << false << ""
            << QStringList{"\u2030PNG", "\x1a", QString(3, nul),
                           QString("IHDR") + nul + nul + QChar(1) + nul};
        QByteArray high;
        for (int i = 1; i < 256; ++i)
            high += char(i);
        QTest::newRow("binary without NULs") << high << false << "" << QStringList();
    }
    void oddFilesOnOpen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QFETCH(QString, message);
        QFETCH(QStringList, opened);
        QString name = dir.filePath(QTest::currentDataTag());
        if (folder)
            QVERIFY(QDir().mkpath(name));
        else if (!message.isEmpty())
            name = dir.filePath("no-such-file.txt");
        else
            QVERIFY(writeBytes(name, bytes));

        const QStringList before{"keep", "these", "lines"};
        setDoc(*w, before);
        TDocumentTestAccess::PushUndo(w->Document());
        TDocumentTestAccess::MarkSaved(w->Document()); // nothing to ask about before Open
        chooseFile(name);
        QString text;
        if (!message.isEmpty())
            readMessage(&text);
        click(*w, "Open");
        if (!message.isEmpty()) {
            QVERIFY2(text.startsWith(message), qPrintable(text));
            QCOMPARE(doc(*w), before);
            QCOMPARE(w->UndoHistory().size(), 1);
            return;
        }
        if (QByteArray(QTest::currentDataTag()) == "binary without NULs") {
            // Every byte arrives as some character; line breaks split it.
            const QString text = doc(*w).join(QString());
            QCOMPARE(text.size(), bytes.size() - 2); // less the CR and the LF
        } else {
            QCOMPARE(doc(*w), opened);
        }
        QCOMPARE(w->FileName(), name);
        w->grab(); // paints whatever came in
        click(*w, "Undo");
        QCOMPARE(doc(*w), before);
    }

    // A clipboard holding an image and no text reads as empty: Paste, Insert and a command that
    // takes its pairs from the clipboard change nothing and raise nothing.
    void clipboardWithoutText()
    {
        auto *data = new QMimeData;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        QApplication::clipboard()->setMimeData(data);
        QVERIFY(!QApplication::clipboard()->mimeData()->hasText());

        setDoc(*w, {"a", "b"});
        TDocumentTestAccess::PushUndo(w->Document());
        click(*w, "Paste");
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
        click(*w, "Insert");
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));

        QString error;
        answerDialog({});
        catchError(&error);
        click(*w, "Fix Symbols");
        QCOMPARE(error, QString());
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
        click(*w, "Undo");
        QCOMPARE(doc(*w), (QStringList{"a", "b"}));
    }

    // An expression that backtracks without end stops at the matching library's limit: a
    // message, the document untouched, and the window free again.
    void catastrophicRegex()
    {
        const QStringList lines{"first", QString(40, 'a') + "b", "last"};
        setDoc(*w, lines);
        TDocumentTestAccess::PushUndo(w->Document());
        QString error;
        answerDialog([](QWidget *d) {
            d->findChild<QRadioButton *>("radioMethodRegEx")->setChecked(true);
            d->findChild<QLineEdit *>("txtRegEx")->setText("(a+)+$");
            d->findChild<QRadioButton *>("radioRemove")->setChecked(true);
        });
        catchError(&error);
        click(*w, "Delete Lines");
        QCOMPARE(error, QString("The regular expression reached the matching limit on line 2 "
                                "(match limit exceeded); nothing was deleted."));
        QCOMPARE(doc(*w), lines);
        QCOMPARE(w->UndoHistory().size(), 1);
        click(*w, "Reverse");
        QCOMPARE(doc(*w).first(), QString("last"));
    }

    // One line of 200 MB: it opens, paints only what is on screen, scrolls to its far end, and
    // the hex view shows it without filling more than its visible rows.
    void hugeSingleLine()
    {
        const qsizetype size = 200'000'000;
        const QString name = dir.filePath("one-line.txt");
        QVERIFY(writeLongLine(name, size));
        open(name);
        QCOMPARE(w->Document().Lines().size(), qsizetype(1));
        QCOMPARE(w->Document().Lines().at(0).size(), size);
        QVERIFY(!w->grab().isNull());

        QScrollBar *h = w->HScroll();
        QVERIFY(h->maximum() > 0);
        h->setValue(h->maximum());
        QVERIFY(w->ListBox()->ColIndex() > 0);
        QVERIFY(!w->grab().isNull());

        QStringList summary;
        int filledRows = -1;
        answerModal([&](QWidget *d) {
            auto *view = qobject_cast<Tfrmbinaryview *>(d);
            QVERIFY(view);
            summary = view->SummaryLines();
            filledRows = view->Frame()->ValueGrid()->rowCount();
            view->findChild<QAction *>("tbClose")->trigger();
        });
        click(*w, "HexView");
        QVERIFY(!summary.isEmpty());
        QCOMPARE(summary.first(), QString("Data Size : %1").arg(size)); // no final break
        QVERIFY2(filledRows >= 0 && filledRows < 200, qPrintable(QString::number(filledRows)));
        QCOMPARE(w->Document().Lines().at(0).size(), size);
    }

    // ---- work never thrown away ----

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

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
