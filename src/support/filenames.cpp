// File names: the bytes of a name as text and back, and what a name leads to.
#include "support/filenames.h"

#include "support/codecs.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The surrogates that stand for the bytes of a name that are not UTF-8.
constexpr char16_t kNameByte = 0xDC00;

} // namespace

QString DecodeFileName(QByteArrayView aBytes)
{
    // Valid UTF-8 is decoded whole; otherwise the name is walked one sequence at a time so that
    // only the bytes outside a sequence become surrogates.
    if (IsValidUtf8(aBytes))
        return DecodeUtf8(aBytes);
    QString name;
    name.reserve(aBytes.size());
    const auto *at = reinterpret_cast<const uchar *>(aBytes.data());
    const auto *end = at + aBytes.size();
    while (at < end) {
        const int length = Utf8SequenceLength(at, end);
        if (length == 0) {
            // A byte that starts no sequence becomes kNameByte plus its value, so 0xE9 becomes
            // U+DCE9, which EncodeFileName turns back into 0xE9.
            name += QChar(char16_t(kNameByte + *at++));
            continue;
        }
        name += DecodeUtf8(QByteArrayView(at, length));
        at += length;
    }
    return name;
}

QByteArray EncodeFileName(QStringView aName)
{
    // A name with no surrogate cannot hold an escaped byte, so plain UTF-8 is enough.
    if (!HasSurrogate(aName))
        return aName.toUtf8();
    QByteArray bytes;
    // One UTF-16 unit yields at most three UTF-8 bytes.
    bytes.reserve(aName.size() * 3);
    for (qsizetype i = 0; i < aName.size(); ++i) {
        const QChar c = aName[i];
        // A proper pair is one character outside the BMP and is encoded together.
        if (c.isHighSurrogate() && i + 1 < aName.size() && aName[i + 1].isLowSurrogate()) {
            bytes += aName.sliced(i, 2).toUtf8();
            ++i;
        } else if (c.unicode() >= kNameByte + 0x80 && c.unicode() <= kNameByte + 0xFF) {
            bytes += char(c.unicode() - kNameByte);
        } else {
            bytes += QStringView(&c, 1).toUtf8();
        }
    }
    return bytes;
}

QByteArray FolderOf(const QByteArray &aPath)
{
    const qsizetype slash = aPath.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // "a/b" gives "a", "/x" gives "/", and "x" gives ".".
    return slash == 0 ? QByteArrayLiteral("/") : aPath.left(slash);
}

bool IsSystemFileName(const QByteArray &aPath)
{
    // Only the name's prefix is checked; links are not followed.
    return aPath.startsWith("/dev/") || aPath.startsWith("/proc/");
}

QByteArray FileIdentity(const QString &aName)
{
    QByteArray path = EncodeFileName(aName);
    struct stat status;
    // stat follows links, so two names of one existing file give the same "device:inode" text.
    if (::stat(path.constData(), &status) == 0)
        return QByteArray::number(quint64(status.st_dev)) + ':' +
               QByteArray::number(quint64(status.st_ino));
    // A writer makes the file where a symbolic link to nothing points.
    for (int links = 0;
         links < 40 && ::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
         ++links) {
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            break;
        // readlink does not end the target with a NUL, so only its n bytes are kept.
        target.truncate(n);
        // A relative target is taken from the folder holding the link.
        path = target.startsWith('/') ? target : FolderOf(path) + '/' + target;
    }
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    // Only the folder is resolved, since the file itself does not exist yet.
    char *folder = realpath(FolderOf(path).constData(), nullptr);
    // With no such folder, the path is returned as the links led.
    if (!folder)
        return path;
    const QByteArray where = QByteArray(folder) + '/' + base;
    std::free(folder);
    return where;
}
