// Reading files and descriptors, waiting for a FIFO or device in slices.
#include "support/filereading.h"

#include "support/error.h"
#include "support/filenames.h"
#include "support/progress.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a wait for input lasts before it asks again whether to stop.
constexpr int kWaitSliceMs = 200;

} // namespace

bool WaitUntilReady(int aFd, short aEvents, qint64 aDone, qint64 aTotal)
{
    for (;;) {
        pollfd wanted{aFd, aEvents, 0};
        const int ready = ::poll(&wanted, 1, kWaitSliceMs);
        if (ready > 0)
            return true; // an error or hang-up too: the read or write then tells
        if (ready < 0 && errno != EINTR)
            return false;
        CheckProgress(aDone, aTotal);
    }
}

int OpenFileForReading(const QString &aFileName)
{
    const QString what = QStringLiteral("Cannot open file");
    const QByteArray path = EncodeFileName(aFileName);
    if (path.isEmpty())
        throw StrandloomError(FileError(what, aFileName, ENOENT));
    // Without O_NONBLOCK, opening a FIFO waits in open() for a writer, where nothing asks
    // whether to stop (and QFile retries the open after a signal).
    int fd;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw StrandloomError(FileError(what, aFileName, errno));
    struct stat status {
    };
    int reason = 0;
    if (fstat(fd, &status) != 0)
        reason = errno;
    else if (S_ISDIR(status.st_mode))
        reason = EISDIR;
    // A regular file is read as usual; anything else keeps O_NONBLOCK and is waited for.
    else if (S_ISREG(status.st_mode) && fcntl(fd, F_SETFL, 0) != 0)
        reason = errno;
    if (reason != 0) {
        ::close(fd);
        throw StrandloomError(FileError(what, aFileName, reason));
    }
    return fd;
}

QByteArray ReadDescriptor(int aFd, const QString &aFileName)
{
    auto fail = [&](int aError) {
        throw StrandloomError(FileError(QStringLiteral("Cannot read file"), aFileName, aError));
    };
    struct stat status {
    };
    if (fstat(aFd, &status) != 0)
        fail(errno);
    const bool regular = S_ISREG(status.st_mode);
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray bytes;
    if (regular) {
        const off_t at = ::lseek(aFd, 0, SEEK_CUR);
        if (at >= 0 && status.st_size > at)
            bytes.reserve(qsizetype(status.st_size - at) + 1);
    }
    for (;;) {
        // A FIFO without a writer yet reports nothing until one comes (and a hang-up only after
        // one was there), so the wait is for data or the end of it.
        if (!regular && !WaitUntilReady(aFd, POLLIN, bytes.size(), 0))
            fail(errno);
        const qsizetype had = bytes.size();
        const qsizetype room = std::max<qsizetype>(bytes.capacity() - had, kChunk);
        bytes.resize(had + room);
        const ssize_t got = ::read(aFd, bytes.data() + had, size_t(room));
        const int error = errno;
        bytes.resize(had + std::max<qsizetype>(got, 0));
        if (got == 0)
            break;
        if (got < 0 && error != EINTR && error != EAGAIN)
            fail(error);
        if (!regular)
            CheckProgress(bytes.size(), 0);
    }
    bytes.squeeze();
    return bytes;
}

QByteArray ReadFileBytes(const QString &aFileName)
{
    const int fd = OpenFileForReading(aFileName);
    try {
        QByteArray bytes = ReadDescriptor(fd, aFileName);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}
