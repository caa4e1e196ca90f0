// Files in and out: UTF-8 validation, what a document file reads as and writes back, and the
// two-step writer with the files it must not replace or damage.
#include "../testhelpers.h"
#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/filenames.h"
#include "support/filereading.h"
#include "support/filewriter.h"
#include "support/parallel.h"
#include "support/stringlist.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(TFileEncoding)

namespace {

struct stat statOf(const QString &aName, bool aFollow = true)
{
    struct stat st {
    };
    const QByteArray path = QFile::encodeName(aName);
    (aFollow ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st));
    return st;
}

void writeWith(const QString &aName, const QByteArray &aBytes)
{
    WriteFileAtomically(aName, [&](QIODevice &device) { WriteAll(device, aBytes); });
}

// Every name in the folder, hidden ones too: a writer must leave no temporary file behind.
QStringList entries(const QString &aFolder)
{
    return QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
}

constexpr uid_t kOtherUser = 65534;

} // namespace

class TestFileEncoding : public QObject
{
    Q_OBJECT

private slots:
    void isValidUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const QByteArray ascii(40, 'a');
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("ASCII with NUL") << QByteArray("a\0b", 3) << true;
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xc3\xa9\xe2\x86\x92\xf0\x9f\x98\x80") << true;
        QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
        QTest::newRow("long ASCII, then a bad byte") << ascii + "\xe9" + ascii << false;
        QTest::newRow("long ASCII, then a good one") << ascii + "\xc3\xa9" + ascii << true;
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << false;
        QTest::newRow("Windows-1252 e acute") << QByteArray("caf\xe9") << false;
        QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("overlong four bytes") << QByteArray("\xf0\x80\x80\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("F5 lead byte") << QByteArray("\xf5\x80\x80\x80") << false;
        QTest::newRow("cut off at the end") << QByteArray("ok\xe2\x86") << false;
        QTest::newRow("ASCII in place of a continuation") << QByteArray("\xc3(") << false;
        // Long texts are checked 32 bytes at a time: sequences across the seams, and the
        // faults and the end just there.
        const QByteArray a31(31, 'a'), a62(62, 'a'), wide = QByteArray("\xc3\xa9").repeated(40);
        QTest::newRow("four bytes across a seam") << a62 + "\xf0\x9f\x98\x80" + a31 << true;
        QTest::newRow("cut off at a seam, ASCII after")
            << wide + QByteArray(14, 'a') + "\xe2\x86" + a62 << false;
        QTest::newRow("cut off at the end of a whole block")
            << wide + QByteArray(14, 'a') + "\xe2\x86" << false;
        QTest::newRow("cut off in the rest") << wide + "\xf0\x9f\x98" << false;
        QTest::newRow("surrogate across a seam") << wide + a31 + "\xed\xa0\x80" << false;
        QTest::newRow("continuation after a full sequence") << wide + "\x80" + a62 << false;
        QTest::newRow("F4 90 after many") << wide + "\xf4\x90\x80\x80" + wide << false;
        QTest::newRow("FF after many") << wide + "\xff" + wide << false;
        QTest::newRow("E0 A0 after many") << wide + "\xe0\xa0\x80" + wide << true;
    }
    void isValidUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(IsValidUtf8(bytes), valid);
        // The detection rule follows from it when there is no mark.
        QCOMPARE(DetectFileEncoding(bytes), valid ? TFileEncoding::Utf8NoBom : TFileEncoding::Ansi);
    }

    // Random texts of good and bad pieces, checked against the check of one sequence at a
    // time, at every length around the seams of the 32-byte check.
    void isValidUtf8AsSequencesSay()
    {
        const QList<QByteArray> good{"a",
                                     "\n",
                                     "\xc3\xa9",
                                     "\xe2\x86\x92",
                                     "\xf0\x9f\x98\x80",
                                     "\xf4\x8f\xbf\xbf",
                                     "\xed\x9f\xbf",
                                     "\xee\x80\x80",
                                     "\xe0\xa0\x80",
                                     "\xf0\x90\x80\x80"};
        const QList<QByteArray> bad{"\x80",
                                    "\xbf",
                                    "\xc0\x80",
                                    "\xc1\xbf",
                                    "\xe0\x9f\xbf",
                                    "\xed\xa0\x80",
                                    "\xf0\x8f\xbf\xbf",
                                    "\xf4\x90\x80\x80",
                                    "\xf5\x80\x80\x80",
                                    "\xff",
                                    "\xc3",
                                    "\xe2\x86",
                                    "\xf0\x9f\x98"};
        auto sequences = [](const QByteArray &aBytes) {
            const auto *at = reinterpret_cast<const uchar *>(aBytes.constData());
            const auto *end = at + aBytes.size();
            for (int length; at < end; at += length) {
                if ((length = Utf8SequenceLength(at, end)) == 0)
                    return false;
            }
            return true;
        };
        QRandomGenerator random(20261214);
        int invalid = 0;
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int pieces = random.bounded(1, 90);
            // Mostly long runs of one kind, so that whole blocks are ASCII or not.
            const bool ascii = random.bounded(2) == 0;
            for (int i = 0; i < pieces; ++i)
                bytes += ascii && random.bounded(8) ? QByteArray("b")
                                                    : good[random.bounded(good.size())];
            if (random.bounded(2))
                bytes.insert(random.bounded(bytes.size() + 1), bad[random.bounded(bad.size())]);
            const bool valid = sequences(bytes);
            invalid += !valid;
            if (IsValidUtf8(bytes) != valid)
                QFAIL(qPrintable("disagrees on " + bytes.toHex(' ')));
        }
        QVERIFY(invalid > 5000 && invalid < 15000);
    }

    // Bytes of a document file, the lines and encoding they read as, and what the list writes
    // back: the same bytes, each line with its own break and the last one without one where it
    // had none.
    void documentRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TFileEncoding>("encoding");
        QTest::addColumn<QByteArray>("saved");
        const QChar nul(0);
        const QByteArray ascii("abc\r\ndef\r\n");
        QTest::newRow("ASCII") << ascii << QStringList{"abc", "def"} << TFileEncoding::Utf8NoBom
                               << ascii;
        const QByteArray withNul("abc\0def\r\nghi\r\n", 14);
        QTest::newRow("NUL inside a line")
            << withNul << QStringList{QString("abc") + nul + "def", "ghi"}
            << TFileEncoding::Utf8NoBom << withNul;
        QTest::newRow("UTF-16 LE without a mark: every character kept")
            << QByteArray("h\0i\0\r\0\n\0", 8)
            << QStringList{QString("h") + nul + "i" + nul, QString(nul), QString(nul)}
            << TFileEncoding::Utf8NoBom << QByteArray("h\0i\0\r\0\n\0", 8);
        const QByteArray ansi("caf\xe9\0\x80\r\n", 8);
        QTest::newRow("Windows-1252 with a NUL")
            << ansi << QStringList{QString("caf\u00e9") + nul + "\u20ac"} << TFileEncoding::Ansi
            << ansi;
        const QByteArray utf8("caf\xc3\xa9 \xe2\x86\x92\r\n");
        QTest::newRow("UTF-8 without a mark")
            << utf8 << QStringList{"caf\u00e9 \u2192"} << TFileEncoding::Utf8NoBom << utf8;
        const QByteArray marked("\xef\xbb\xbf\xf0\x9f\x98\x80\r\n");
        QTest::newRow("UTF-8 with a mark")
            << marked << QStringList{"\U0001F600"} << TFileEncoding::Utf8 << marked;
        const QByteArray twoMarks("\xef\xbb\xbf\xef\xbb\xbfx\r\n");
        QTest::newRow("a second mark is text")
            << twoMarks << QStringList{QChar(0xfeff) + QString("x")} << TFileEncoding::Utf8
            << twoMarks;
        const QByteArray badAfterMark("\xef\xbb\xbf" "caf\xe9\r\n");
        QTest::newRow("malformed UTF-8 after a mark: read byte for byte")
            << badAfterMark << QStringList{"\u00ef\u00bb\u00bfcaf\u00e9"} << TFileEncoding::Ansi
            << badAfterMark;
        const QByteArray oddUtf16("\xff\xfeh\0\r\0\n\0x", 9);
        QTest::newRow("half a UTF-16 unit after a mark: read byte for byte")
            << oddUtf16
            << QStringList{QString("\u00ff\u00feh") + nul, QString(nul), nul + QString("x")}
            << TFileEncoding::Ansi << oddUtf16;
        // The first line break sets the line end the file is written back with.
        QTest::newRow("LF ends stay LF") << QByteArray("a\nb") << QStringList{"a", "b"}
                                         << TFileEncoding::Utf8NoBom << QByteArray("a\nb");
        QTest::newRow("lone CR ends stay CR") << QByteArray("a\rb\r") << QStringList{"a", "b"}
                                              << TFileEncoding::Utf8NoBom << QByteArray("a\rb\r");
        QTest::newRow("mixed: each line keeps its break")
            << QByteArray("a\r\nb\nc\rd\n\re") << QStringList{"a", "b", "c", "d", "", "e"}
            << TFileEncoding::Utf8NoBom << QByteArray("a\r\nb\nc\rd\n\re");
        QTest::newRow("UTF-16 LE with a mark, LF")
            << QByteArray("\xff\xfe\x0d\x01\n\0", 6) << QStringList{"\u010d"}
            << TFileEncoding::Utf16LE << QByteArray("\xff\xfe\x0d\x01\n\0", 6);
        QTest::newRow("UTF-16 LE: a CR unit that is half a character is no break")
            << QByteArray("\xff\xfe\r\x01\r\0\n\0", 8) << QStringList{"\u010d"}
            << TFileEncoding::Utf16LE << QByteArray("\xff\xfe\r\x01\r\0\n\0", 8);
    }
    void documentRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(TFileEncoding, encoding);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        QVERIFY(writeBytes(name, bytes));
        TStringList list;
        ReadDocumentFile(name, list);
        QCOMPARE(QStringList(list), lines);
        QCOMPARE(list.Encoding(), encoding);
        WriteDocumentFile(name, list);
        QCOMPARE(readBytes(name), saved);
    }

    // A large document is decoded in slices cut after line feeds; any cut gives the lines of
    // reading it whole.
    void documentReadInSlices_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF") << QByteArray("one\ntwo\n\nthree\nfour\nfive\nsix\n");
        QTest::newRow("CR LF, no final break") << QByteArray("a\r\nb\r\n\r\nc\r\nd\r\ne\r\nf");
        QTest::newRow("mixed breaks") << QByteArray("a\rb\r\n\nc\r\rd\n\re\r\n\r\nf\r");
        QTest::newRow("UTF-8 with marks inside")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx\n\xef\xbb\xbfy\r\ncaf\xc3\xa9\n\xe2\x86\x92\n");
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9\n\x80\r\nna\xefve\n\n\xff");
        QTest::newRow("CR only") << QByteArray("a\rb\rc\rd\re\r");
        QTest::newRow("one long line then many")
            << QByteArray(300, 'x') + QByteArray("\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe\x61\0\n\0b\0\r\0\n\0c\0", 14);
    }
    void documentReadInSlices()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        QVERIFY(writeBytes(name, bytes));
        TStringList whole;
        {
            const TParallelOverride oneSlice(1, 0);
            ReadDocumentFile(name, whole);
        }
        QVERIFY(!whole.isEmpty());
        for (qsizetype slices : {2, 3, 5, 9}) {
            const TParallelOverride split(slices, 0);
            TStringList sliced;
            ReadDocumentFile(name, sliced);
            QCOMPARE(QStringList(sliced), QStringList(whole));
            QCOMPARE(sliced.Encoding(), whole.Encoding());
        }
    }

    void canEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ansi");
        QTest::newRow("Latin-1 and the euro") << "caf\u00e9 \u20ac" << true;
        QTest::newRow("a question mark itself") << "why?" << true;
        QTest::newRow("arrow") << "\u2192" << false;
        QTest::newRow("CJK") << "\u65e5\u672c" << false;
        QTest::newRow("outside the BMP") << "\U0001F600" << false;
        QTest::newRow("arrow after a long ASCII run") << "abcdefghijklmnopqrst\u2192" << false;
        QTest::newRow("Latin-1 after a long ASCII run") << "abcdefghijklmnopqrst\u00e9" << true;
    }
    void canEncode()
    {
        QFETCH(QString, text);
        QFETCH(bool, ansi);
        QCOMPARE(CanEncode(text, TFileEncoding::Ansi), ansi);
        QCOMPARE(CanEncode(QStringList{"x", text}, TFileEncoding::Ansi), ansi);
        QVERIFY(CanEncode(text, TFileEncoding::Utf8NoBom));
        // What it promises holds: the text comes back from the bytes unchanged.
        if (ansi)
            QCOMPARE(DecodeAnsi(EncodeAnsi(text)), text);
    }

    // Until Commit the target is untouched; a writer dropped without Commit leaves it so, and
    // neither leaves a temporary file behind.
    void nothingChangesBeforeCommit()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        QVERIFY(writeBytes(name, "old"));
        {
            TFileWriter writer(name);
            WriteAll(writer.Device(), "new text");
            QCOMPARE(readBytes(name), QByteArray("old"));
        }
        QCOMPARE(readBytes(name), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{"doc.txt"});
        TFileWriter writer(name);
        WriteAll(writer.Device(), QByteArray(300'000, 'x')); // past the device's buffer
        WriteAll(writer.Device(), "end");
        QCOMPARE(readBytes(name), QByteArray("old"));
        writer.Commit();
        QCOMPARE(readBytes(name), QByteArray(300'000, 'x') + "end");
        QCOMPARE(entries(dir.path()), QStringList{"doc.txt"});
    }

    void newFileTakesTheUmask()
    {
        QTemporaryDir dir;
        const mode_t old = umask(027);
        writeWith(dir.filePath("new.txt"), "x");
        umask(old);
        QCOMPARE(statOf(dir.filePath("new.txt")).st_mode & 07777, mode_t(0640));
    }

    // The replaced file keeps its mode, owner and group.
    void keepsModeAndOwner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner"); // -1: our own
        QTest::newRow("read-only") << 0444 << -1;
        QTest::newRow("group-writable") << 0664 << -1;
        QTest::newRow("another user's") << 0644 << int(kOtherUser);
        QTest::newRow("another user's, read-only") << 0444 << int(kOtherUser);
        // Changing the owner clears the set-user-ID and set-group-ID bits, so the mode goes
        // on after it.
        QTest::newRow("set-user-ID") << 04755 << -1;
        QTest::newRow("set-group-ID") << 02775 << -1;
        QTest::newRow("sticky") << 01644 << -1;
        QTest::newRow("another user's, set-user-ID and set-group-ID") << 06750 << int(kOtherUser);
    }
    void keepsModeAndOwner()
    {
        QFETCH(int, mode);
        QFETCH(int, owner);
        if (owner >= 0 && geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        QVERIFY(writeBytes(name, "old"));
        const QByteArray path = QFile::encodeName(name);
        if (owner >= 0)
            QCOMPARE(::chown(path.constData(), uid_t(owner), gid_t(owner)), 0);
        QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
        const struct stat before = statOf(name);
        writeWith(name, "new");
        QCOMPARE(readBytes(name), QByteArray("new"));
        const struct stat after = statOf(name);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(entries(dir.path()), QStringList{"doc.txt"});
    }

    // A file whose owner we cannot give to a new file (it is another user's, and we may
    // write it) is written in place: it keeps its owner, group and mode, and stays the same
    // file. Root can give a file to anyone, so as root the test runs with the effective user
    // id of an ordinary user; without root there is no other user's file to write.
    void ownerWeCannotGiveIsWrittenInPlace()
    {
        if (geteuid() != 0)
            QSKIP("only root can make a file of another user's for the test");
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        const QByteArray path = QFile::encodeName(name);
        QVERIFY(writeBytes(name, "a much longer old text than the new one"));
        // Root's file, which the other user may write, in a folder where they may create the
        // temporary file.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        QCOMPARE(::chown(path.constData(), 0, 0), 0);
        QCOMPARE(::chmod(path.constData(), 0666), 0);
        const struct stat before = statOf(name);
        QString error;
        {
            EffectiveUser user(kOtherUser);
            QVERIFY(user.ok());
            error = errorOf([&] { writeWith(name, "new"); });
        }
        QCOMPARE(error, QString("<no error>"));
        QCOMPARE(readBytes(name), QByteArray("new"));
        const struct stat after = statOf(name);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(entries(dir.path()), QStringList{"doc.txt"});
    }

    void hardLinkSeesTheNewText()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        const QString other = dir.filePath("link.txt");
        QVERIFY(writeBytes(name, "a much longer old text than the new one"));
        QCOMPARE(::link(QFile::encodeName(name).constData(), QFile::encodeName(other).constData()),
                 0);
        const ino_t inode = statOf(name).st_ino;
        writeWith(name, "new");
        QCOMPARE(readBytes(other), QByteArray("new"));
        QCOMPARE(statOf(name).st_ino, inode);
        QCOMPARE(entries(dir.path()), (QStringList{"doc.txt", "link.txt"}));
    }

    void symbolicLinkStaysALink()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        const QString link = dir.filePath("link.txt");
        QVERIFY(writeBytes(name, "old"));
        QVERIFY(QFile::link(name, link));
        writeWith(link, "new");
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        QCOMPARE(readBytes(name), QByteArray("new"));
    }

    // A FIFO is written to, not replaced by a regular file.
    void fifoIsWrittenDirectly()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        QByteArray received;
        std::thread reader([&] { received = readBytes(name); });
        const QByteArray text(200'000, 'p');
        const QString error = errorOf([&] { writeWith(name, text); });
        reader.join();
        QCOMPARE(error, QString("<no error>"));
        QCOMPARE(received.size(), text.size());
        QCOMPARE(received, text);
        QVERIFY(S_ISFIFO(statOf(name).st_mode));
        QCOMPARE(entries(dir.path()), QStringList{"pipe"});
    }

    // /dev/full is a device, so it is written directly, and the write gives ENOSPC.
    void fullDiskIsNamed()
    {
        if (!QFileInfo::exists("/dev/full"))
            QSKIP("no /dev/full");
        const struct stat before = statOf("/dev/full");
        QCOMPARE(errorOf([] { writeWith("/dev/full", "x"); }),
                 QString("Cannot write file \"/dev/full\". No space left on device"));
        const struct stat after = statOf("/dev/full");
        QVERIFY(S_ISCHR(after.st_mode));
        QCOMPARE(after.st_rdev, before.st_rdev);
    }

    // A write that runs into the file size limit names the reason and leaves the old file
    // whole, on the rename path and on the in-place path (a hard link) alike.
    void sizeLimitKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("replaced") << false;
        QTest::newRow("in place") << true;
    }
    void sizeLimitKeepsTheOldFile()
    {
        QFETCH(bool, linked);
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        const QByteArray old(1000, 'o');
        QVERIFY(writeBytes(name, old));
        if (linked)
            QCOMPARE(::link(QFile::encodeName(name).constData(),
                            QFile::encodeName(dir.filePath("link.txt")).constData()),
                     0);
        QString error;
        {
            rlimit saved{};
            QVERIFY(limitFileSize(4096, &saved));
            error = errorOf([&] { writeWith(name, QByteArray(100'000, 'n')); });
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        QCOMPARE(error, QString("Cannot write file \"%1\". File too large").arg(name));
        QCOMPARE(readBytes(name), old);
        QCOMPARE(entries(dir.path()).size(), linked ? 2 : 1);
    }

    // A writable file in a folder where no file can be created is written in place; a new
    // file there cannot be made. Root ignores folder permissions, so as root the test runs
    // with the effective user id of an ordinary user.
    void unwritableFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
        const QString name = folder + "/doc.txt";
        QVERIFY(writeBytes(name, "old text"));
        const bool root = geteuid() == 0;
        auto chmodOf = [](const QString &aPath, mode_t aMode) {
            return ::chmod(QFile::encodeName(aPath).constData(), aMode) == 0;
        };
        if (root) {
            // Ours to write as the other user, in a folder only root may change.
            QVERIFY(chmodOf(dir.path(), 0755));
            QCOMPARE(::chown(QFile::encodeName(name).constData(), kOtherUser, kOtherUser), 0);
        }
        QVERIFY(chmodOf(folder, 0555));
        const ino_t inode = statOf(name).st_ino;
        QString inPlace;
        QString create;
        {
            std::unique_ptr<EffectiveUser> user;
            if (root) {
                user = std::make_unique<EffectiveUser>(kOtherUser);
                QVERIFY(user->ok());
            }
            QVERIFY(::access(QFile::encodeName(folder).constData(), W_OK) != 0 || root);
            inPlace = errorOf([&] { writeWith(name, "new"); });
            create = errorOf([&] { writeWith(folder + "/other.txt", "x"); });
        }
        chmodOf(folder, 0755);
        QCOMPARE(inPlace, QString("<no error>"));
        QCOMPARE(readBytes(name), QByteArray("new"));
        QCOMPARE(statOf(name).st_ino, inode);
        QCOMPARE(create,
                 QString("Cannot create file \"%1/other.txt\". Permission denied").arg(folder));
        QCOMPARE(entries(folder), QStringList{"doc.txt"});
    }

    void cannotCreate_data()
    {
        QTest::addColumn<QString>("name"); // relative to a fresh folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "no/such/doc.txt"
                                        << "No such file or directory";
        QTest::newRow("a folder") << "."
                                  << "Is a directory";
    }
    void cannotCreate()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(errorOf([&] { TFileWriter writer(path); }),
                 QString("Cannot create file \"%1\". %2").arg(path, reason));
    }
};

QTEST_APPLESS_MAIN(TestFileEncoding)
#include "tst_fileencoding.moc"
