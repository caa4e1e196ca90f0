// Reading and writing the batch runner's documents.
#include "batch/batchio.h"

#include "support/error.h"
#include "support/fileencoding.h"

#include <QFile>

#include <cstdio>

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

TStringList DecodeBatchDocument(const QByteArray &aBytes, qint64 *aNulLine)
{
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
