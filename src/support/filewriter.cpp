// The file writer: content goes to a temporary file and replaces the target only when whole.
#include "support/filewriter.h"

#include "support/error.h"
#include "support/filenames.h"
#include "support/stopsignals.h"

#include <QIODevice>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A write-only device over a file descriptor. Unlike QFile it keeps the system's reason for a
// failed write ("No space left on device"), and it buffers on its own so that small writes
// stay cheap.
class TDescriptorDevice : public QIODevice
{
public:
    explicit TDescriptorDevice(int aFd) : fFd(aFd) { open(QIODevice::WriteOnly | Unbuffered); }
    bool isSequential() const override { return true; }

    // Writes out what is buffered; false (with errorString() set) on a failure.
    bool Flush()
    {
        if (fFailed)
            return false;
        const bool ok = writeOut(fBuffer.constData(), fBuffer.size());
        fBuffer.clear();
        return ok;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *aData, qint64 aSize) override
    {
        constexpr qsizetype kBuffer = 1 << 16;
        if (fBuffer.size() + aSize > kBuffer && !Flush())
            return -1;
        if (aSize >= kBuffer)
            return writeOut(aData, aSize) ? aSize : -1;
        fBuffer.append(aData, aSize);
        return aSize;
    }

private:
    bool writeOut(const char *aData, qint64 aSize)
    {
        while (aSize > 0) {
            const ssize_t n = ::write(fFd, aData, size_t(aSize));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fFailed = true;
                setErrorString(SystemError(n < 0 ? errno : ENOSPC));
                return false;
            }
            aData += n;
            aSize -= n;
        }
        return true;
    }

    int fFd;
    QByteArray fBuffer;
    bool fFailed = false;
};

// How the new content reaches the target at Commit.
enum class TWriteMode {
    Replace, // a temporary file beside the target is renamed over it
    InPlace, // the target is overwritten (hard links, a folder we cannot create files in)
    Direct   // not a regular file (a FIFO, a terminal, a device): written to as it is
};

// Temporary files are named .strandloom-XXXXXX: short whatever the target's name (a name of
// the longest length a folder takes still leaves room for them), and plainly ours.
constexpr char kTemporaryName[] = "/.strandloom-XXXXXX";
// The old text kept while a file is overwritten in place gets this after that name.
constexpr char kOldTextSuffix[] = ".old";

// A temporary file in aFolder, opened for writing; -1 with errno set when it cannot be made.
int makeTemporary(const QByteArray &aFolder, QByteArray &aName, const char *aSuffix = "")
{
    aName = aFolder + kTemporaryName + aSuffix;
    return mkostemps(aName.data(), int(std::strlen(aSuffix)), O_CLOEXEC);
}

// An absolute path without "." and ".." parts, worked out from the name alone.
QByteArray absolutePath(const QByteArray &aPath)
{
    QByteArray full = aPath;
    if (!full.startsWith('/')) {
        if (char *cwd = getcwd(nullptr, 0)) {
            full = QByteArray(cwd) + '/' + full;
            std::free(cwd);
        }
    }
    QList<QByteArray> parts;
    for (const QByteArray &part : full.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return '/' + parts.join('/');
}

// Where a symbolic link points, as an absolute path.
QByteArray linkTarget(const QByteArray &aLink)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(aLink.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return aLink;
        if (n < buffer.size()) {
            buffer.truncate(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return absolutePath(buffer.startsWith('/') ? buffer : FolderOf(aLink) + '/' + buffer);
}

// The folder for temporary files that cannot go beside the target: $TMPDIR, else /tmp.
QByteArray temporaryFolder()
{
    QByteArray folder = qgetenv("TMPDIR");
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder.isEmpty() ? QByteArrayLiteral("/tmp") : folder;
}

bool writableByUs(const QByteArray &aPath)
{
    return faccessat(AT_FDCWD, aPath.constData(), W_OK, AT_EACCESS) == 0;
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes all of aSize bytes from aData to aFd at aOffset (pwrite) or at its position; false
// with errno set when that fails.
bool writeFully(int aFd, const char *aData, size_t aSize, off_t aOffset, bool aAtOffset)
{
    for (size_t put = 0; put < aSize;) {
        const ssize_t m = aAtOffset ? ::pwrite(aFd, aData + put, aSize - put, aOffset + off_t(put))
                                    : ::write(aFd, aData + put, aSize - put);
        if (m < 0 && errno == EINTR)
            continue;
        if (m <= 0) {
            if (m == 0)
                errno = ENOSPC;
            return false;
        }
        put += size_t(m);
    }
    return true;
}

// Copies aSize bytes of aFrom (from its start, by position) to aTo (by position, or one after
// the other when !aAtOffset); the number of the error that stopped it, or 0.
int copyBytes(int aFrom, int aTo, off_t aSize, bool aAtOffset)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    off_t done = 0;
    while (done < aSize) {
        const ssize_t n = ::pread(aFrom, buffer.data(),
                                  size_t(std::min<off_t>(buffer.size(), aSize - done)), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (!writeFully(aTo, buffer.constData(), size_t(n), done, aAtOffset))
            return errno;
        done += n;
    }
    return 0;
}

// For tests only: when STRANDLOOM_TEST_WRITE_GATE names a FIFO, a write into a file in place
// opens it and reads it to its end right before the first byte goes into the file (the old
// text kept, the stop signals held), so that a test knows the write has begun and can send
// signals, or end the process, at that point.
void passTestGate()
{
    const QByteArray gate = qgetenv("STRANDLOOM_TEST_WRITE_GATE");
    if (gate.isEmpty())
        return;
    const int fd = ::open(gate.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char byte;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
    }
    ::close(fd);
}

// Extended attributes that a file can do without when they cannot be given to its new
// content: the system's security labels and those of trusted processes.
bool optionalAttribute(const char *aName)
{
    return std::strncmp(aName, "security.", 9) == 0 || std::strncmp(aName, "trusted.", 8) == 0;
}

} // namespace

struct TFileWriter::Private {
    QString name;      // as the caller gave it, for messages
    QByteArray given;  // the name made absolute, symbolic links not resolved
    QByteArray target; // the file that is written, symbolic links resolved
    QByteArray temp;   // where the content waits for Commit
    QByteArray old;    // a copy of the old text while the file is overwritten in place
    int fd = -1;
    std::unique_ptr<TDescriptorDevice> device;
    TWriteMode mode = TWriteMode::Replace;
    bool existed = false;
    struct stat status {
    };

    [[noreturn]] void fail(const QString &aWhat, int aErrno) const
    {
        throw StrandloomError(FileError(aWhat, name, aErrno));
    }
    void closeTemp()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    void copyIntoTarget();
    void replaceTarget();
    void copyAttributes();
    void keepOldText(off_t aSize);
    QString restoreOldText(int aOut, const QString &aError);
};

TFileWriter::TFileWriter(const QString &aFileName) : d(new Private)
{
    std::unique_ptr<Private> p(d);
    const QString create = QStringLiteral("Cannot create file");
    p->name = aFileName;
    const QByteArray path = EncodeFileName(aFileName);
    if (path.isEmpty())
        p->fail(create, ENOENT);
    p->target = path;
    p->given = absolutePath(path);
    p->existed = ::stat(path.constData(), &p->status) == 0;
    // A symbolic link to a file that does not exist yet: the file is made where it points, and
    // the link stays.
    struct stat link {
    };
    if (!p->existed && ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode))
        p->target = linkTarget(path);
    if (p->existed) {
        if (S_ISDIR(p->status.st_mode))
            p->fail(create, EISDIR);
        // Through symbolic links to the file itself, so that a link stays a link. A name that
        // resolves to nothing on disk (/dev/stdout on a pipe) is written as it is named.
        if (char *real = realpath(path.constData(), nullptr)) {
            p->target = real;
            std::free(real);
        }
        // /dev/stdout and its kind are written through even when they lead to a regular file.
        if (!S_ISREG(p->status.st_mode) || IsSystemFileName(p->given) ||
            IsSystemFileName(p->target))
            p->mode = TWriteMode::Direct;
        else if (p->status.st_nlink > 1)
            p->mode = TWriteMode::InPlace;
        if (p->mode != TWriteMode::Replace && !writableByUs(p->target))
            p->fail(create, errno);
    }
    if (p->mode != TWriteMode::Direct)
        p->fd = makeTemporary(FolderOf(p->target), p->temp);
    if (p->fd < 0 && p->mode == TWriteMode::Replace) {
        // A folder we may not create files in: a file we may write is then written in place.
        const int reason = errno;
        if (!p->existed || !writableByUs(p->target))
            p->fail(create, reason);
        p->mode = TWriteMode::InPlace;
    }
    if (p->fd < 0)
        p->fd = makeTemporary(temporaryFolder(), p->temp);
    if (p->fd < 0)
        p->fail(create, errno);
    p->device = std::make_unique<TDescriptorDevice>(p->fd);
    p.release();
}

TFileWriter::~TFileWriter()
{
    d->device.reset();
    d->closeTemp();
    if (!d->temp.isEmpty())
        ::unlink(d->temp.constData());
    if (!d->old.isEmpty())
        ::unlink(d->old.constData());
    delete d;
}

QIODevice &TFileWriter::Device()
{
    return *d->device;
}

void TFileWriter::Flush()
{
    if (!d->device->Flush())
        throw StrandloomError(
            FileError(QStringLiteral("Cannot write file"), d->name, d->device->errorString()));
}

bool TFileWriter::CommitsByRename() const
{
    return d->mode == TWriteMode::Replace;
}

void TFileWriter::Commit()
{
    Flush();
    if (d->mode == TWriteMode::Replace)
        d->replaceTarget();
    else
        d->copyIntoTarget();
}

void TFileWriter::Private::replaceTarget()
{
    const QString write = QStringLiteral("Cannot write file");
    if (fdatasync(fd) != 0 && errno != EINVAL)
        fail(write, errno);
    if (existed) {
        // The new file takes the old one's owner, group and mode. When the owner cannot be
        // given away (we are not root), the file is written in place so that it keeps them.
        if (fchown(fd, status.st_uid, status.st_gid) != 0 && writableByUs(target)) {
            mode = TWriteMode::InPlace;
            copyIntoTarget();
            return;
        }
        // After the owner: changing it clears the set-user-ID bit.
        if (fchmod(fd, status.st_mode & 07777) != 0)
            fail(write, errno);
        // After the mode: an access control list sets the group bits of the mode its own way.
        copyAttributes();
    } else if (fchmod(fd, newFileMode()) != 0) {
        fail(write, errno);
    }
    if (::close(fd) != 0) {
        fd = -1;
        fail(write, errno);
    }
    fd = -1;
    if (::rename(temp.constData(), target.constData()) != 0)
        fail(write, errno);
    temp.clear();
}

// The old file's extended attributes (its access control lists among them) go to the new
// content, as its mode and owner do.
void TFileWriter::Private::copyAttributes()
{
    const QString write = QStringLiteral("Cannot write file");
    QByteArray names;
    for (;;) {
        const ssize_t size = ::listxattr(target.constData(), nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            return; // a file system without them
        if (size < 0)
            fail(write, errno);
        if (size == 0)
            return;
        names.resize(size);
        const ssize_t got = ::listxattr(target.constData(), names.data(), size_t(size));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE) // ERANGE: one was added meanwhile
            fail(write, errno);
    }
    QByteArray value;
    for (const char *attribute = names.constData(); attribute < names.constEnd();
         attribute += std::strlen(attribute) + 1) {
        ssize_t size = -1;
        for (;;) {
            size = ::getxattr(target.constData(), attribute, nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            size = ::getxattr(target.constData(), attribute, value.data(), size_t(value.size()));
            if (size >= 0 || errno != ERANGE)
                break;
        }
        if (size < 0) {
            if (errno == ENODATA || optionalAttribute(attribute))
                continue; // gone meanwhile, or one we may not read
            fail(write, errno);
        }
        if (::fsetxattr(fd, attribute, value.constData(), size_t(size), 0) != 0 &&
            !optionalAttribute(attribute))
            fail(write, errno);
    }
}

// Keeps a copy of the target's aSize bytes of old text in a temporary file beside the one that
// holds the new text, on the disk before the target is touched: should the process end
// half-way through overwriting it (a power cut, SIGKILL), the old text is still there. A file
// we may write but not read has no copy.
void TFileWriter::Private::keepOldText(off_t aSize)
{
    const QString write = QStringLiteral("Cannot write file");
    const int in = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeIn{in};
    const QByteArray folder = FolderOf(temp);
    const int copy = makeTemporary(folder, old, kOldTextSuffix);
    if (copy < 0) {
        old.clear();
        fail(write, errno);
    }
    Closer closeCopy{copy};
    // Its owner may read it; nobody else.
    if (fchown(copy, status.st_uid, status.st_gid) != 0) {
        // Not ours to give away: it stays ours.
    }
    if (const int error = copyBytes(in, copy, aSize, true); error != 0)
        fail(write, error);
    if (fdatasync(copy) != 0 && errno != EINVAL)
        fail(write, errno);
    // Its name on the disk too.
    const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        ::close(directory);
    }
}

// After a failed write into the target: puts the old text back from its copy. Returns the
// message to give: aError, and where the old text is when it could not be put back.
QString TFileWriter::Private::restoreOldText(int aOut, const QString &aError)
{
    if (old.isEmpty())
        return aError;
    const int copy = ::open(old.constData(), O_RDONLY | O_CLOEXEC);
    struct stat copyStatus {
    };
    bool restored = copy >= 0 && fstat(copy, &copyStatus) == 0 &&
                    copyBytes(copy, aOut, copyStatus.st_size, true) == 0 &&
                    ftruncate(aOut, copyStatus.st_size) == 0 && fdatasync(aOut) == 0;
    if (copy >= 0)
        ::close(copy);
    if (restored) {
        ::unlink(old.constData());
        old.clear();
        return aError;
    }
    const QString kept = DecodeFileName(old);
    old.clear(); // it stays where it is
    return aError + QStringLiteral(". Its old text is kept in \"%1\"").arg(kept);
}

void TFileWriter::Private::copyIntoTarget()
{
    const QString write = QStringLiteral("Cannot write file");
    struct stat content {
    };
    if (fstat(fd, &content) != 0)
        fail(write, errno);
    const off_t size = content.st_size;
    // A name for one of our own descriptors (/dev/stdout, /proc/self/fd/3) is written through
    // that descriptor, at its position and with its append mode; opening the name again would
    // start at the beginning of whatever file it leads to. Anything else is opened only now: a
    // FIFO blocks here until someone reads it.
    static const QRegularExpression ownDescriptor(
        QStringLiteral("^/(?:dev/(?:std(in|out|err)|fd/(\\d+))|proc/self/fd/(\\d+))$"));
    const QRegularExpressionMatch own = mode == TWriteMode::Direct
                                            ? ownDescriptor.match(DecodeFileName(given))
                                            : QRegularExpressionMatch();
    int out = -1;
    if (own.hasMatch()) {
        const QString stream = own.captured(1);
        const int number = stream == QLatin1String("in")    ? 0
                           : stream == QLatin1String("out") ? 1
                           : stream == QLatin1String("err")
                               ? 2
                               : (own.captured(2) + own.captured(3)).toInt();
        out = ::fcntl(number, F_DUPFD_CLOEXEC, 0);
    } else {
        out = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    }
    if (out < 0)
        fail(write, errno);
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{out};
    struct stat outStatus {
    };
    // Only a file overwritten in place is written by position and cut to its new length; what is
    // written directly gets the bytes one after the other, wherever it stands.
    const bool regular =
        mode == TWriteMode::InPlace && fstat(out, &outStatus) == 0 && S_ISREG(outStatus.st_mode);
    std::optional<THoldStopSignals> hold;
    if (regular) {
        // What would fail half-way is found out before the old text is touched: a size limit,
        // and (where the file system can reserve space) a disk too full for the new text.
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            rlim_t(size) > limit.rlim_cur)
            fail(write, EFBIG);
        if (size > outStatus.st_size && fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
            (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
            fail(write, errno);
        keepOldText(outStatus.st_size);
        // From the first byte written into the file to the last, a stop would leave it neither
        // old nor new: Ctrl+C, SIGTERM, SIGHUP and SIGPIPE wait until it is whole.
        hold.emplace();
        passTestGate();
    }
    try {
        if (const int error = copyBytes(fd, out, size, regular); error != 0)
            fail(write, error);
        if (regular && (ftruncate(out, size) != 0 || fdatasync(out) != 0))
            fail(write, errno);
    } catch (const StrandloomError &e) {
        if (regular)
            throw StrandloomError(restoreOldText(out, e.message()));
        throw;
    }
    if (!old.isEmpty()) {
        ::unlink(old.constData());
        old.clear();
    }
    closer.fd = -1;
    if (::close(out) != 0)
        fail(write, errno);
}

void WriteFileAtomically(const QString &aFileName, const std::function<void(QIODevice &)> &aWrite)
{
    TFileWriter writer(aFileName);
    try {
        aWrite(writer.Device());
    } catch (const StrandloomError &e) {
        throw StrandloomError(
            FileError(QStringLiteral("Cannot write file"), aFileName, e.message()));
    }
    writer.Commit();
}

void WriteAll(QIODevice &aDevice, const QByteArray &aBytes)
{
    if (aDevice.write(aBytes) != aBytes.size())
        throw StrandloomError(aDevice.errorString());
}

void SaveBytesToFile(const QString &aFileName, const QByteArray &aBytes)
{
    WriteFileAtomically(aFileName, [&aBytes](QIODevice &device) { WriteAll(device, aBytes); });
}
