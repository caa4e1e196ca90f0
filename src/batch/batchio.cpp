// Reading and writing the batch runner's documents.
#include "batch/batchio.h"

#include "support/error.h"
#include "support/fileencoding.h"
#include "support/parallel.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

QByteArray ReadBatchInput(const QString &aFileName)
{
    if (!aFileName.isEmpty())
        return ReadFileBytes(aFileName);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw StrandloomError(QStringLiteral("Cannot read standard input. ") + in.errorString());
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw StrandloomError(QStringLiteral("Cannot read standard input. ") + in.errorString());
    return bytes;
}

QString DecodeBatchText(const QByteArray &aBytes)
{
    return DecodeFileBytes(aBytes, TFileEncoding::Utf8, nullptr);
}

namespace {

// Below this many bytes of input a second thread costs more than it saves.
constexpr qsizetype kParallelBytes = 1 << 20;

// UTF-8 with LF line ends only (no CR, no NUL, no UTF-16 mark): each line is decoded straight
// from the bytes, without first decoding the whole text and then copying every line out of it.
// A UTF-8 sequence never holds the byte 0x0A, so the result equals decoding the whole text.
bool splitPlainUtf8(const QByteArray &aBytes, TStringList &aLines)
{
    const char *data = aBytes.constData();
    qsizetype size = aBytes.size();
    if (aBytes.startsWith("\xff\xfe") || aBytes.startsWith("\xfe\xff") ||
        std::memchr(data, '\r', size_t(size)) || std::memchr(data, '\0', size_t(size)))
        return false;
    if (aBytes.startsWith("\xef\xbb\xbf")) {
        data += 3;
        size -= 3;
    }
    // The bytes are cut into slices just after a line feed, one per core, each decoded into a
    // list of its own; the lists are joined in order.
    auto lineStart = [&](qsizetype aPos) -> qsizetype {
        if (aPos <= 0 || aPos >= size)
            return std::clamp<qsizetype>(aPos, 0, size);
        const void *lf = std::memchr(data + aPos - 1, '\n', size_t(size - aPos + 1));
        return lf ? static_cast<const char *>(lf) - data + 1 : size;
    };
    std::vector<QStringList> parts(static_cast<size_t>(ParallelSlices(size, kParallelBytes)));
    ParallelFor(size, kParallelBytes, [&](qsizetype s, qsizetype begin, qsizetype end) {
        QStringList &lines = parts[size_t(s)];
        const char *stopAt = data + lineStart(end);
        for (const char *start = data + lineStart(begin); start < stopAt;) {
            const char *lf =
                static_cast<const char *>(std::memchr(start, '\n', size_t(stopAt - start)));
            const char *stop = lf ? lf : stopAt;
            lines.append(QString::fromUtf8(start, stop - start));
            start = stop + 1;
        }
    });
    aLines = TStringList(JoinParts(parts));
    aLines.setEncoding(TFileEncoding::Utf8);
    return true;
}

} // namespace

TStringList DecodeBatchDocument(const QByteArray &aBytes, qint64 *aNulLine)
{
    TStringList fast;
    if (splitPlainUtf8(aBytes, fast)) {
        if (aNulLine)
            *aNulLine = -1;
        return fast;
    }
    TFileEncoding encoding;
    const QString text = DecodeFileBytes(aBytes, TFileEncoding::Utf8, &encoding);
    if (aNulLine) {
        const qsizetype nul = text.indexOf(QChar(0));
        // A character in place of the NUL makes its line count even when it starts a line.
        *aNulLine = nul < 0 ? -1 : SplitLines(text.left(nul) + QLatin1Char('x')).size() - 1;
    }
    TStringList lines(SplitLines(text));
    lines.setEncoding(encoding);
    return lines;
}

namespace {

void writeTarget(const QString &aFileName, const std::function<void(QIODevice &)> &aWrite)
{
    if (!aFileName.isEmpty()) {
        WriteFileAtomically(aFileName, aWrite);
        return;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw StrandloomError(QStringLiteral("Cannot write standard output. ") + out.errorString());
    aWrite(out);
    if (!out.flush())
        throw StrandloomError(QStringLiteral("Cannot write standard output. ") + out.errorString());
}

} // namespace

void WriteBatchLines(const QString &aFileName, const QStringList &aLines, QStringView aLineBreak)
{
    writeTarget(aFileName, [&](QIODevice &device) {
        WriteLines(device, aLines, TFileEncoding::Utf8, false, aLineBreak);
    });
}

void WriteBatchText(const QString &aFileName, const QString &aText)
{
    writeTarget(aFileName, [&](QIODevice &device) { WriteAll(device, aText.toUtf8()); });
}
