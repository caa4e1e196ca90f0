// Writing the batch runner's results, to files or standard output.
#include "batch/batchoutput.h"

#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/error.h"
#include "support/filereading.h"
#include "support/filewriter.h"
#include "support/linereader.h"
#include "support/parallel.h"
#include "support/progress.h"

#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Passes writes on to a device, or to standard output, a slice at a time; before each slice it
// asks CheckProgress whether to go on, and a cancel makes the write fail.
class CheckedSink : public QIODevice
{
public:
    CheckedSink(QIODevice *aTarget, qint64 aTotal) : fTarget(aTarget), fTotal(aTotal)
    {
        struct stat status;
        fPaced = !aTarget && !(fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode));
        if (fPaced && S_ISFIFO(status.st_mode)) {
            // A larger pipe wakes the reader less often; where the system allows no more,
            // the pipe stays as it is.
            fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeSize);
            fPipeSize = fcntl(STDOUT_FILENO, F_GETPIPE_SZ);
        }
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool Cancelled() const { return fCancelled; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *aData, qint64 aSize) override
    {
        try {
            for (qint64 done = 0; done < aSize;) {
                CheckProgress(fWritten, fTotal);
                const qint64 written = writeSlice(aData + done, aSize - done);
                if (written < 0)
                    return -1;
                done += written;
                fWritten += written;
            }
        } catch (const TCancelledError &e) {
            fCancelled = true;
            setErrorString(e.message());
            return -1;
        }
        return aSize;
    }

private:
    qint64 writeSlice(const char *aData, qint64 aSize)
    {
        constexpr qint64 kSlice = 1 << 20;
        if (fTarget) {
            const qint64 written = fTarget->write(aData, std::min(kSlice, aSize));
            if (written < 0)
                setErrorString(fTarget->errorString());
            return written;
        }
        // A pipe or terminal may have no room for long: wait for room, then write no more
        // than it surely takes at once.
        if (fPaced && !WaitUntilReady(STDOUT_FILENO, POLLOUT, fWritten, fTotal)) {
            setErrorString(SystemError(errno));
            return -1;
        }
        const ssize_t written = ::write(
            STDOUT_FILENO, aData, size_t(std::min<qint64>(fPaced ? pacedSlice() : kSlice, aSize)));
        if (written < 0 && errno == EINTR)
            return 0;
        if (written < 0)
            setErrorString(SystemError(errno));
        return written;
    }

    // What a pipe or terminal surely takes at once once it is ready: PIPE_BUF, or for a pipe
    // the room its unread bytes leave, less two pages (the page being read and the one being
    // filled may each be only partly used).
    qint64 pacedSlice() const
    {
        int unread = 0;
        if (fPipeSize <= 0 || ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0)
            return PIPE_BUF;
        return std::max<qint64>(PIPE_BUF, qint64(fPipeSize) - unread - 2 * 4096);
    }

    static constexpr int kPipeSize = 1 << 20;
    QIODevice *fTarget;
    qint64 fTotal;
    qint64 fWritten = 0;
    int fPipeSize = -1;
    bool fPaced = false;
    bool fCancelled = false;
};

} // namespace

TBatchOutput::TBatchOutput(const QString &aFileName) : fName(aFileName)
{
    if (!aFileName.isEmpty())
        fWriter = std::make_unique<TFileWriter>(aFileName);
}

TBatchOutput::~TBatchOutput() = default;

void TBatchOutput::write(qint64 aTotalBytes, const std::function<void(QIODevice &)> &aWrite)
{
    CheckedSink sink(fWriter ? &fWriter->Device() : nullptr, aTotalBytes);
    try {
        aWrite(sink);
    } catch (const StrandloomError &e) {
        if (sink.Cancelled())
            throw TCancelledError();
        if (!fWriter)
            throw StrandloomError(QStringLiteral("Cannot write standard output. ") + e.message());
        throw StrandloomError(FileError(QStringLiteral("Cannot write file"), fName, e.message()));
    }
}

void TBatchOutput::WriteLines(const TStringList &aLines, TFileEncoding aEncoding, bool aWithMark,
                              std::optional<TLineEnd> aUniform)
{
    const qint64 bytes = aLines.TextBytes() + 2 * aLines.size();
    write(IsUtf16(aEncoding) ? 2 * bytes : bytes,
          [&](QIODevice &device) { ::WriteLines(device, aLines, aEncoding, aWithMark, aUniform); });
}

void TBatchOutput::WriteText(const QString &aText, TFileEncoding aEncoding, bool aWithMark)
{
    const QByteArray bytes =
        (aWithMark ? ByteOrderMark(aEncoding) : QByteArray()) + EncodeText(aText, aEncoding);
    write(bytes.size(), [&](QIODevice &device) { WriteAll(device, bytes); });
}

void TBatchOutput::WriteBytes(const QByteArray &aBytes)
{
    write(aBytes.size(), [&](QIODevice &device) { WriteAll(device, aBytes); });
}

void TBatchOutput::Flush()
{
    if (fWriter)
        fWriter->Flush();
}

bool TBatchOutput::CommitsByRename() const
{
    return !fWriter || fWriter->CommitsByRename();
}

void TBatchOutput::Commit()
{
    if (fWriter)
        fWriter->Commit();
}

namespace {

// The position of a surrogate without its partner (UTF-16 input may hold one; no other
// encoding can), or -1.
qsizetype loneSurrogate(const QString &aLine)
{
    if (!HasSurrogate(aLine))
        return -1;
    for (qsizetype at = 0; at < aLine.size(); ++at) {
        const QChar c = aLine.at(at);
        if (c.isHighSurrogate() && at + 1 < aLine.size() && aLine.at(at + 1).isLowSurrogate())
            ++at;
        else if (c.isSurrogate())
            return at;
    }
    return -1;
}

// The first line that aEncoding cannot hold, or -1. UTF-8 holds every stored line but one with
// a lone surrogate, and Windows-1252 every ASCII one; the others are decoded and looked at. The
// lines are looked at in slices, one per core.
qsizetype firstUnencodable(const TStringList &aLines, TFileEncoding aEncoding)
{
    if (IsUtf16(aEncoding))
        return -1;
    std::vector<qsizetype> found(static_cast<size_t>(ParallelSlices(aLines.size(), kParallelLines)),
                                 -1);
    ParallelFor(aLines.size(), kParallelLines, [&](qsizetype s, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const TTextKind kind = aLines.Line(i).Kind;
            const bool fits = kind == TTextKind::Ascii ||
                              (IsUtf8(aEncoding) ? kind != TTextKind::Surrogates
                                                 : CanEncode(aLines.at(i), aEncoding));
            if (!fits) {
                found[size_t(s)] = i;
                return;
            }
        }
    });
    for (const qsizetype at : found) {
        if (at >= 0)
            return at;
    }
    return -1;
}

} // namespace

bool CheckEncodable(const TStringList &aLines, TFileEncoding aEncoding, QString &aMessage,
                    qint64 aLineBase)
{
    const qsizetype i = firstUnencodable(aLines, aEncoding);
    if (i < 0)
        return true;
    const QString line = aLines.at(i);
    if (IsUtf8(aEncoding)) {
        const qsizetype at = loneSurrogate(line);
        aMessage = QStringLiteral("utf-8 cannot hold the lone surrogate U+%1 in line %2; "
                                  "choose another --out-encoding")
                       .arg(QString::number(line.at(at).unicode(), 16).toUpper())
                       .arg(aLineBase + i + 1);
        return false;
    }
    for (qsizetype at = 0; at < line.size(); ++at) {
        if (CanEncode(QStringView(line).sliced(at, 1), aEncoding))
            continue;
        char32_t code = line.at(at).unicode();
        if (line.at(at).isHighSurrogate() && at + 1 < line.size() &&
            line.at(at + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(line.at(at), line.at(at + 1));
        const QString hex = QString::number(uint(code), 16).rightJustified(4, u'0').toUpper();
        aMessage = QStringLiteral("windows-1252 cannot hold the character U+%1 in line %2; "
                                  "choose another --out-encoding")
                       .arg(hex)
                       .arg(aLineBase + i + 1);
        break;
    }
    return false;
}

QByteArray EncodeStreamBlock(const TStringList &aLines, TFileEncoding aEncoding, bool aWithMark,
                             std::optional<TLineEnd> aUniform, qint64 &aLinesOut)
{
    QString problem;
    if (!CheckEncodable(aLines, aEncoding, problem, aLinesOut))
        throw StrandloomError(problem);
    aLinesOut += aLines.size();
    QByteArray bytes = aWithMark ? ByteOrderMark(aEncoding) : QByteArray();
    bytes.reserve(bytes.size() +
                  (aLines.TextBytes() + 2 * aLines.size()) * (IsUtf16(aEncoding) ? 2 : 1));
    AppendEncodedLines(aLines, 0, aLines.size(), aEncoding, aUniform ? &*aUniform : nullptr, bytes);
    return bytes;
}

TFileEncoding BatchOutputEncoding(std::optional<TFileEncoding> aChosen,
                                  const TBatchDocument &aInput, bool &aMark)
{
    const TFileEncoding chosen = aChosen.value_or(aInput.encoding);
    if (chosen == TFileEncoding::Ansi) {
        aMark = false;
        return chosen;
    }
    if (IsUtf8(chosen)) {
        aMark = aInput.hasMark;
        return aMark ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;
    }
    aMark = chosen != aInput.encoding || aInput.hasMark;
    return chosen;
}
