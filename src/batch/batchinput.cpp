// Reading the batch runner's documents: standard input, whole files decoded from memory, and
// large files decoded as they are read, one thread per part.
#include "batch/batchinput.h"

#include "support/codecs.h"
#include "support/error.h"
#include "support/filereading.h"
#include "support/linereader.h"
#include "support/progress.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

QStringView LineBreakText(TBatchLineEnd aLineEnd)
{
    return LineEndText(aLineEnd);
}

// The runner never sits in a read or write that might wait for ever: a signal that came just
// before such a call, or that went to another thread, could not end it. It waits with
// WaitUntilReady instead, which asks CheckProgress between slices of the wait.
QByteArray ReadBatchInput(const QString &aFileName)
{
    if (!aFileName.isEmpty())
        return ReadFileBytes(aFileName);
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray bytes;
    // Standard input redirected from a file: room for all of it at once, so that nothing is
    // moved while it is read.
    struct stat status;
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
        if (at >= 0 && status.st_size >= at)
            bytes.reserve(qsizetype(status.st_size - at) + 1);
    }
    for (;;) {
        if (!WaitUntilReady(STDIN_FILENO, POLLIN, bytes.size(), 0))
            throw StrandloomError(QStringLiteral("Cannot read standard input. ") +
                                  SystemError(errno));
        const qsizetype had = bytes.size();
        const qsizetype room = bytes.capacity() - had;
        const qsizetype chunk = room > 0 ? std::min(room, kChunk) : kChunk;
        bytes.resize(had + chunk);
        const ssize_t got = ::read(STDIN_FILENO, bytes.data() + had, size_t(chunk));
        const int error = errno;
        bytes.resize(had + std::max<qsizetype>(got, 0));
        if (got == 0)
            break;
        if (got < 0 && error != EINTR)
            throw StrandloomError(QStringLiteral("Cannot read standard input. ") +
                                  SystemError(error));
        CheckProgress(bytes.size(), 0);
    }
    if (bytes.capacity() - bytes.size() > bytes.size() / 8)
        bytes.squeeze();
    return bytes;
}

TBatchDocument DecodeBatchDocument(const QByteArray &aBytes, std::optional<TFileEncoding> aForced,
                                   bool aKeepText, const QString &aFileName)
{
    const QByteArrayView bytes(aBytes);
    TFileEncoding encoding;
    qsizetype markLength = 0;
    if (aForced) {
        encoding = *aForced;
        const QByteArray mark =
            ByteOrderMark(encoding == TFileEncoding::Utf8NoBom ? TFileEncoding::Utf8 : encoding);
        if (!mark.isEmpty() && bytes.startsWith(mark))
            markLength = mark.size();
    } else {
        encoding = DetectFileEncoding(bytes, &markLength);
    }
    if (IsUtf8(encoding))
        encoding = markLength > 0 ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;

    TBatchDocument document;
    document.encoding = encoding;
    document.hasMark = markLength > 0;
    const QByteArrayView body = bytes.sliced(markLength);
    // Only a forced UTF-16 gets here with half a unit at the end (detection reads such bytes as
    // Windows-1252): the decoder would make it U+FFFD, a byte silently changed.
    if (IsUtf16(encoding) && body.size() % 2 != 0)
        throw StrandloomError(
            QStringLiteral("Cannot read %1 as %2: the UTF-16 text has an odd number of bytes (%3), "
                           "so its last byte is half a character.")
                .arg(aFileName.isEmpty() ? QStringLiteral("standard input")
                                         : QStringLiteral("file \"%1\"").arg(aFileName),
                     encoding == TFileEncoding::Utf16LE ? QStringLiteral("utf-16le")
                                                        : QStringLiteral("utf-16be"))
                .arg(bytes.size()));
    if (aKeepText) {
        // The text source: its lines are those every reader of the source takes.
        QStringDecoder decoder(
            IsUtf16(encoding) ? (encoding == TFileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE)
                              : QStringConverter::Utf8,
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = encoding == TFileEncoding::Ansi ? DecodeAnsi(body) : decoder.decode(body);
        document.lines = TStringList(SplitSourceLines(text));
        document.lines.setLineEnd(DetectLineEnd(bytes.sliced(markLength), encoding));
        document.text = std::move(text);
    } else {
        StoreTextLines(aBytes, markLength, encoding, TLineCut::Source, document.lines);
    }
    document.lineEnd = document.lines.LineEnd();
    document.lines.setEncoding(encoding);
    return document;
}

TBatchDocument ReadBatchDocument(const QString &aFileName, std::optional<TFileEncoding> aForced)
{
    return DecodeBatchDocument(ReadBatchInput(aFileName), aForced, false, aFileName);
}
