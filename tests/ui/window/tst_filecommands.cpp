// Files through the window: what a file reads as and saves back, the question before a save
// that would lose characters, the editor keeping its file's encoding, and saves onto files
// that must not be replaced (a FIFO, a hard link, another user's read-only file, a folder
// where no file can be created, a full device).
#include "ui/window/frmedit.h"
#include "ui/window/frmmain.h"
#include "ui/window/frmsaveencoding.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <thread>

namespace {

const QString kWide = QStringLiteral("\u2192 \u65e5\u672c \U0001F600");
const QByteArray kOld("caf\xe9\r\n"); // Windows-1252
const QByteArray
    kAsUtf8("caf\xc3\xa9\r\n\xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\r\n");
const QByteArray kReplaced("caf\xe9\r\n? ?? ??\r\n");
// The editor's text came from the clipboard: the program's own lines, ending in LF.
const QByteArray kAsUtf8Lf("caf\xc3\xa9\n\xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\n");
// The clipboard's text as it stands, and the program's LF after it.
const QByteArray
    kClipboardUtf8("caf\xc3\xa9\r\n\xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\n");
const QByteArray kClipboardReplaced("caf\xe9\r\n? ?? ??\n");
constexpr uid_t kOtherUser = 65534;

struct stat statOf(const QString &aName)
{
    struct stat st {
    };
    ::stat(QFile::encodeName(aName).constData(), &st);
    return st;
}

bool chmodOf(const QString &aName, mode_t aMode)
{
    return ::chmod(QFile::encodeName(aName).constData(), aMode) == 0;
}

// What the save question showed, and the button that answered it.
struct Question {
    bool asked = false;
    QString title;
    QString text;
    bool utf8IsDefault = false;
};

// Answers the save question; a file dialog that comes first is left to its own answer.
void answerQuestion(const QString &aButton, Question *aSeen)
{
    answerModal([aButton, aSeen](QWidget *d) {
        auto *question = qobject_cast<TfrmSaveEncoding *>(d);
        if (!question) {
            answerQuestion(aButton, aSeen);
            return;
        }
        aSeen->asked = true;
        aSeen->title = question->windowTitle();
        aSeen->text = question->findChild<QLabel *>("lblMessage")->text();
        aSeen->utf8IsDefault = question->findChild<QPushButton *>("cmdUtf8")->isDefault();
        question->findChild<QPushButton *>(aButton)->click();
    });
}

} // namespace

class TestFileCommands : public TWindowTest
{
    Q_OBJECT

private slots:
    // Save As offers the encoding and the line ends, set to the document's; what is chosen
    // is written, shown in the status bar and kept by the next Save.
    void saveAsChoosesEncodingAndLineEnds_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-16 LE, CR LF") << "UTF-16 LE"
                                          << "CR LF"
                                          << QByteArray("\xFF\xFE"
                                                        "a\0\r\0\n\0\xE9\0\r\0\n\0",
                                                        14);
        QTest::newRow("UTF-8 with BOM, CR") << "UTF-8 with BOM"
                                            << "CR"
                                            << QByteArray("\xEF\xBB\xBF"
                                                          "a\r\xC3\xA9\r");
        QTest::newRow("Windows-1252, LF") << "Windows-1252"
                                          << "LF" << QByteArray("a\n\xE9\n");
    }
    void saveAsChoosesEncodingAndLineEnds()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, lineEnd);
        QFETCH(QByteArray, bytes);
        const QString name = dir.filePath("format.txt");
        QFile::remove(name); // a new file: no question before it is replaced
        setDoc(*w, {"a", "\u00E9"});
        QString offered;
        answerModal([&](QWidget *m) {
            auto *dialog = qobject_cast<QFileDialog *>(m);
            QVERIFY(dialog);
            auto *encodings = dialog->findChild<QComboBox *>("cboEncoding");
            auto *lineEnds = dialog->findChild<QComboBox *>("cboLineEnd");
            QVERIFY(encodings && encodings->isVisible() && lineEnds && lineEnds->isVisible());
            offered = encodings->currentText() + " / " + lineEnds->currentText();
            encodings->setCurrentText(encoding);
            lineEnds->setCurrentText(lineEnd);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(name);
            static_cast<QDialog *>(dialog)->accept();
        });
        click(*w, "Save As...");
        QCOMPARE(offered, QString("Windows-1252 / LF")); // the document's own
        QCOMPARE(readBytes(name), bytes);
        QVERIFY(w->DocumentStatus()->text().contains(encoding + "   " + lineEnd));
        click(*w, "Sort");
        click(*w, "Save");
        QCOMPARE(readBytes(name), bytes); // "a" and "é" stay in order
        // The other saves do not offer the choice.
        bool hidden = false;
        answerModal([&hidden](QWidget *m) {
            auto *dialog = qobject_cast<QFileDialog *>(m);
            QVERIFY(dialog);
            hidden = !dialog->findChild<QComboBox *>("cboEncoding")->isVisible();
            dialog->reject();
        });
        menu(*w, "Source|Write editor text to file");
        QVERIFY(hidden);
    }

    // Files round-trip through Open and Save, each with the line end it was read with.
    void openAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray nul("abc\0def\r\nghi\r\n", 14);
        QTest::newRow("NUL inside a line") << nul << 2 << nul;
        // Read as UTF-8: the first line feed follows a NUL, so the lines end in LF.
        QTest::newRow("UTF-16 LE without a mark")
            << QByteArray("h\0\r\0\n\0", 6) << 3 << QByteArray("h\0\r\0\n\0", 6);
        const QByteArray lf("one\ntwo\n");
        QTest::newRow("LF") << lf << 2 << lf;
        const QByteArray script("#!/bin/sh\necho hi\n");
        QTest::newRow("a shell script") << script << 2 << script;
        const QByteArray utf8("caf\xc3\xa9\r\n");
        QTest::newRow("UTF-8 without a mark") << utf8 << 1 << utf8;
        QTest::newRow("Windows-1252") << kOld << 1 << kOld;
        const QByteArray ascii("plain\r\ntext\r\n");
        QTest::newRow("ASCII") << ascii << 2 << ascii;
    }
    void openAndSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        QFETCH(QByteArray, saved);
        const QString name = dir.filePath("doc.txt");
        QVERIFY(writeBytes(name, bytes));
        open(name);
        QCOMPARE(w->Document().Lines().size(), qsizetype(lines));
        if (QByteArray(QTest::currentDataTag()) == "UTF-8 without a mark")
            QCOMPARE(doc(*w), QStringList{"caf\u00e9"});
        click(*w, "Save");
        QCOMPARE(readBytes(name), saved);
    }

    // Text that Windows-1252 cannot store: every way of writing a file asks first.
    void saveQuestion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing written
        QTest::newRow("Save, UTF-8") << "Save"
                                     << "cmdUtf8" << kAsUtf8;
        QTest::newRow("Save, replace") << "Save"
                                       << "cmdReplace" << kReplaced;
        QTest::newRow("Save, cancel") << "Save"
                                      << "cmdCancel" << QByteArray();
        QTest::newRow("Save As, UTF-8") << "Save As..."
                                        << "cmdUtf8" << kAsUtf8;
        QTest::newRow("Save As, cancel") << "Save As..."
                                         << "cmdCancel" << QByteArray();
        QTest::newRow("editor to file, UTF-8") << "Source|Write editor text to file"
                                               << "cmdUtf8" << kAsUtf8Lf;
        QTest::newRow("editor to file, cancel") << "Source|Write editor text to file"
                                                << "cmdCancel" << QByteArray();
        QTest::newRow("clipboard to file, UTF-8") << "Source|Paste clipboard text to file"
                                                  << "cmdUtf8" << kClipboardUtf8;
        QTest::newRow("clipboard to file, replace") << "Source|Paste clipboard text to file"
                                                    << "cmdReplace" << kClipboardReplaced;
        QTest::newRow("clipboard to file, cancel") << "Source|Paste clipboard text to file"
                                                   << "cmdCancel" << QByteArray();
    }
    void saveQuestion()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QByteArray, expected);
        const QString opened = dir.filePath("doc.txt");
        const QString target = command == "Save" ? opened : dir.filePath("other.txt");
        QFile::remove(target);
        QVERIFY(writeBytes(opened, kOld));
        open(opened);
        QCOMPARE(w->Document().Lines().Encoding(), TFileEncoding::Ansi);
        setClipboard(kWide);
        click(*w, "Paste");
        setClipboard("caf\u00e9\r\n" + kWide);
        menu(*w, "Source|Paste clipboard text to editor");
        const QStringList lines = doc(*w);
        QCOMPARE(lines, (QStringList{"caf\u00e9", kWide}));
        const int history = w->UndoHistory().size();

        Question seen;
        answerQuestion(answer, &seen);
        if (command != "Save")
            chooseFile(target);
        if (command.startsWith("Source|"))
            menu(*w, command);
        else
            click(*w, command);
        QVERIFY(seen.asked);
        QCOMPARE(seen.title, QString("Strandloom"));
        QVERIFY2(seen.text.contains("Windows-1252"), qPrintable(seen.text));
        QVERIFY(seen.utf8IsDefault);

        const bool document = !command.startsWith("Source|");
        if (expected.isEmpty()) {
            // Cancel: nothing written, nothing about the document changed.
            QCOMPARE(readBytes(opened), kOld);
            QVERIFY(!QFile::exists(dir.filePath("other.txt")));
            QCOMPARE(w->FileName(), opened);
            QVERIFY(w->Modified());
            QCOMPARE(w->UndoHistory().size(), history);
            QCOMPARE(w->Document().Lines().Encoding(), TFileEncoding::Ansi);
            QCOMPARE(w->EditorSource().Encoding(), TFileEncoding::Ansi);
            return;
        }
        QCOMPARE(readBytes(target), expected);
        QCOMPARE(doc(*w), lines);
        const TFileEncoding remembered =
            answer == "cmdUtf8" ? TFileEncoding::Utf8NoBom : TFileEncoding::Ansi;
        if (document) {
            QCOMPARE(w->FileName(), target);
            QVERIFY(!w->Modified());
            QCOMPARE(w->Document().Lines().Encoding(), remembered);
        } else if (command == "Source|Write editor text to file") {
            QCOMPARE(w->EditorSource().Encoding(), remembered);
        }
        if (document && answer == "cmdUtf8") {
            // The document now remembers UTF-8: the next Save writes the same without asking
            // (a question here would wait for an answer until the test's time is up).
            click(*w, "Save");
            QCOMPARE(readBytes(target), expected);
        }
    }

    // A file loaded into the editor buffer is written back in its own encoding, also after
    // the editor window has had the text.
    void editorKeepsTheFileEncoding_data()
    {
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("buffer only") << false;
        QTest::newRow("through the editor window") << true;
    }
    void editorKeepsTheFileEncoding()
    {
        QFETCH(bool, throughWindow);
        const QByteArray bytes("\xef\xbb\xbf\xe2\x86\x92 caf\xc3\xa9\r\nx\r\n");
        const QString in = dir.filePath("editor-in.txt");
        const QString out = dir.filePath("editor-out.txt");
        QVERIFY(writeBytes(in, bytes));
        chooseFile(in);
        menu(*w, "Source|Load file into editor");
        QCOMPARE(w->EditorSource().Encoding(), TFileEncoding::Utf8);
        if (throughWindow) {
            answerDialog({});
            menu(*w, "Source|Open Editor");
        }
        chooseFile(out);
        menu(*w, "Source|Write editor text to file");
        QCOMPARE(readBytes(out), bytes);
    }

    // The editor window's own Load and Save keep the file's encoding too.
    void editorWindowLoadAndSave()
    {
        const QByteArray bytes("\xef\xbb\xbf\xe2\x86\x92\r\n");
        const QString in = dir.filePath("window-in.txt");
        const QString out = dir.filePath("window-out.txt");
        QVERIFY(writeBytes(in, bytes));
        Tfrmedit editor;
        editor.show();
        chooseFile(in);
        editor.findChild<QAction *>("tbLoad")->trigger();
        QCOMPARE(editor.tagEncoding(), TFileEncoding::Utf8);
        chooseFile(out);
        editor.findChild<QAction *>("tbSave")->trigger();
        QCOMPARE(readBytes(out), bytes);
    }

    // "Lines: N" follows the text; an empty last line is not counted. The same holds when the
    // text is laid out on another thread, as a large one is.
    void editorLineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("background");
        for (bool background : {false, true}) {
            const char *how = background ? ", in the background" : "";
            auto row = [how](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QString(name) + how));
            };
            row("empty") << "" << "" << 0 << background;
            row("one line") << "a" << "" << 1 << background;
            row("final break") << "a\r\nb\r\n" << "" << 2 << background;
            row("blank lines") << "\r\n\r\nx" << "" << 3 << background;
            row("typing a break") << "a" << "\n" << 1 << background;
            row("typing after a break") << "a" << "\nb" << 2 << background;
        }
    }
    void editorLineCount()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(bool, background);
        const qsizetype usual = Tfrmedit::BackgroundLoadSize();
        Tfrmedit::setBackgroundLoadSize(background ? 0 : usual);
        Tfrmedit editor;
        editor.show();
        editor.setTagText(text);
        Tfrmedit::setBackgroundLoadSize(usual);
        QCOMPARE(editor.Loading(), background);
        QTRY_VERIFY(!editor.Loading());
        QVERIFY(!editor.Memo()->isReadOnly());
        editor.Memo()->moveCursor(QTextCursor::End);
        for (QChar c : typed) {
            if (c == '\n')
                QTest::keyClick(editor.Memo(), Qt::Key_Return);
            else
                QTest::keyClicks(editor.Memo(), QString(c));
        }
        QCOMPARE(editor.findChild<QLabel *>("panel0")->text(), QString("Lines: %1").arg(count));
        QCOMPARE(editor.Memo()->document()->defaultFont(), editor.Memo()->font());
    }

    // The text comes back as it was given: no-break spaces, line separators and NULs stay,
    // whether the text was laid out here or on another thread.
    void editorKeepsEveryCharacter_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("here") << false;
        QTest::newRow("in the background") << true;
    }
    void editorKeepsEveryCharacter()
    {
        QFETCH(bool, background);
        const QString text = QString("10\u00a0EUR\u2028x\r\n") + QChar(0) + "\tz";
        const qsizetype usual = Tfrmedit::BackgroundLoadSize();
        Tfrmedit::setBackgroundLoadSize(background ? 0 : usual);
        Tfrmedit editor;
        editor.setTagText(text);
        Tfrmedit::setBackgroundLoadSize(usual);
        QCOMPARE(editor.tagText(), text);
    }

    // A text read back while it is still being laid out comes back whole, line breaks as CR LF.
    void editorTextReadWhileLoading()
    {
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QString("line %1\n").arg(i);
        text += "last\rx\0y";
        const qsizetype usual = Tfrmedit::BackgroundLoadSize();
        Tfrmedit::setBackgroundLoadSize(1000);
        Tfrmedit editor;
        editor.setTagText(text);
        Tfrmedit::setBackgroundLoadSize(usual);
        QVERIFY(editor.Loading());
        QString expected = text;
        expected.replace("\r", "\n").replace("\n", "\r\n");
        QCOMPARE(editor.tagText(), expected);
        QVERIFY(!editor.Loading());
    }

    // Save As onto files that must be written, not replaced.
    void saveOntoSpecialFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "FIFO";
        QTest::newRow("hard link") << "hard link";
        QTest::newRow("another user's read-only file") << "foreign";
        QTest::newRow("folder without write permission") << "locked folder";
    }
    void saveOntoSpecialFiles()
    {
        QFETCH(QString, kind);
        const bool root = geteuid() == 0;
        if (kind == "foreign" && !root)
            QSKIP("only root can give a file to another user");
        QTemporaryDir folder;
        QVERIFY(chmodOf(folder.path(), 0755));
        QString target = folder.filePath("doc.txt");
        if (kind == "locked folder") {
            QVERIFY(QDir().mkdir(folder.filePath("locked")));
            target = folder.filePath("locked/doc.txt");
        }
        const QString link = folder.filePath("link.txt");
        if (kind == "FIFO") {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else {
            QVERIFY(writeBytes(target, "the old text, longer than the new one\r\n"));
        }
        if (kind == "hard link")
            QCOMPARE(
                ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
                0);
        if (kind == "foreign" || (kind == "locked folder" && root))
            QCOMPARE(::chown(QFile::encodeName(target).constData(), kOtherUser, kOtherUser), 0);
        if (kind == "foreign")
            QVERIFY(chmodOf(target, 0444));
        if (kind == "locked folder")
            QVERIFY(chmodOf(folder.filePath("locked"), 0555));
        const struct stat before = statOf(target);

        setDoc(*w, {"one", "two"});
        const QByteArray saved("one\ntwo\n"); // a new document's lines end in LF
        QByteArray received;
        std::thread reader;
        if (kind == "FIFO")
            reader = std::thread([&] { received = readBytes(target); });
        // No answer waits for an error box: one would hold the test until its time is up.
        chooseFile(target);
        {
            // Root passes every permission check, so the folder binds only another user.
            std::unique_ptr<EffectiveUser> user;
            if (kind == "locked folder" && root)
                user = std::make_unique<EffectiveUser>(kOtherUser);
            click(*w, "Save As...");
        }
        if (reader.joinable())
            reader.join();
        chmodOf(folder.filePath("locked"), 0755);
        QVERIFY(!w->Modified());
        const struct stat after = statOf(target);
        if (kind != "foreign") // that one is replaced, taking over mode and owner
            QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (kind == "FIFO")
            QCOMPARE(received, saved);
        else
            QCOMPARE(readBytes(target), saved);
        if (kind == "hard link")
            QCOMPARE(readBytes(link), saved);
    }

    // A full device is named as such, and stays the device it was.
    void saveOntoAFullDevice()
    {
        if (!QFileInfo::exists("/dev/full"))
            QSKIP("no /dev/full");
        setDoc(*w, {"one"});
        TDocumentTestAccess::PushUndo(w->Document());
        QString error;
        chooseFile("/dev/full");
        catchError(&error);
        click(*w, "Save As...");
        QCOMPARE(error, QString("Cannot write file \"/dev/full\". No space left on device"));
        QVERIFY(S_ISCHR(statOf("/dev/full").st_mode));
        QCOMPARE(doc(*w), QStringList{"one"});
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
