// File encodings: Windows-1252, UTF-8 and UTF-16 with byte-order-mark detection.
#include "support/fileencoding.h"

#include "support/error.h"
#include "support/stringlist.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the
// C1 control characters of the same value, as the system codec does.
constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ansiByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < kAnsiHigh.size(); ++i) {
        if (kAnsiHigh[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

QString fileError(const QString &aWhat, const QString &aFileName, const QString &aReason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(aWhat, aFileName, aReason);
}

} // namespace

QString DecodeAnsi(QByteArrayView aBytes)
{
    QString text(aBytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < aBytes.size(); ++i) {
        const uchar b = uchar(aBytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kAnsiHigh[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray EncodeAnsi(QStringView aText)
{
    QByteArray bytes(aText.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < aText.size(); ++i)
        out[i] = ansiByte(aText[i].unicode());
    return bytes;
}

QByteArray ByteOrderMark(TFileEncoding aEncoding)
{
    switch (aEncoding) {
    case TFileEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TFileEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TFileEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TFileEncoding::Ansi:
    case TFileEncoding::Utf8NoBom:
        break;
    }
    return QByteArray();
}

static QString decodeAs(QByteArrayView aBytes, TFileEncoding aEncoding)
{
    switch (aEncoding) {
    case TFileEncoding::Ansi:
        return DecodeAnsi(aBytes);
    case TFileEncoding::Utf8:
    case TFileEncoding::Utf8NoBom:
        return QString::fromUtf8(aBytes);
    case TFileEncoding::Utf16LE: {
        QStringDecoder decoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return decoder.decode(aBytes);
    }
    case TFileEncoding::Utf16BE: {
        QStringDecoder decoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return decoder.decode(aBytes);
    }
    }
    return QString();
}

bool IsValidUtf8(QByteArrayView aBytes)
{
    const auto *p = reinterpret_cast<const uchar *>(aBytes.data());
    const auto *end = p + aBytes.size();
    while (p < end) {
        // ASCII eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t min;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        char32_t code = c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

TFileEncoding DetectFileEncoding(QByteArrayView aBytes, qsizetype *aMarkLength)
{
    for (TFileEncoding candidate :
         {TFileEncoding::Utf8, TFileEncoding::Utf16LE, TFileEncoding::Utf16BE}) {
        const QByteArray mark = ByteOrderMark(candidate);
        if (aBytes.startsWith(mark)) {
            if (aMarkLength)
                *aMarkLength = mark.size();
            return candidate;
        }
    }
    if (aMarkLength)
        *aMarkLength = 0;
    return IsValidUtf8(aBytes) ? TFileEncoding::Utf8NoBom : TFileEncoding::Ansi;
}

QString DecodeFileBytes(const QByteArray &aBytes, TFileEncoding aNoMarkEncoding,
                        TFileEncoding *aDetected)
{
    TFileEncoding encoding = aNoMarkEncoding;
    qsizetype markLength = 0;
    for (TFileEncoding candidate :
         {TFileEncoding::Utf8, TFileEncoding::Utf16LE, TFileEncoding::Utf16BE}) {
        const QByteArray mark = ByteOrderMark(candidate);
        if (aBytes.startsWith(mark)) {
            encoding = candidate;
            markLength = mark.size();
            break;
        }
    }
    if (aDetected)
        *aDetected = encoding;
    return decodeAs(QByteArrayView(aBytes).sliced(markLength), encoding);
}

QByteArray EncodeText(QStringView aText, TFileEncoding aEncoding)
{
    switch (aEncoding) {
    case TFileEncoding::Ansi:
        return EncodeAnsi(aText);
    case TFileEncoding::Utf8:
    case TFileEncoding::Utf8NoBom:
        return aText.toUtf8();
    case TFileEncoding::Utf16LE: {
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return encoder.encode(aText);
    }
    case TFileEncoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return encoder.encode(aText);
    }
    }
    return QByteArray();
}

bool CanEncode(QStringView aText, TFileEncoding aEncoding)
{
    if (aEncoding != TFileEncoding::Ansi)
        return true;
    for (QChar c : aText) {
        if (c != u'?' && ansiByte(c.unicode()) == '?')
            return false;
    }
    return true;
}

bool CanEncode(const QStringList &aLines, TFileEncoding aEncoding)
{
    for (const QString &line : aLines) {
        if (!CanEncode(line, aEncoding))
            return false;
    }
    return true;
}

QByteArray ReadFileBytes(const QString &aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw StrandloomError(
            fileError(QStringLiteral("Cannot open file"), aFileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StrandloomError(
            fileError(QStringLiteral("Cannot read file"), aFileName, file.errorString()));
    return bytes;
}

void ReadDocumentFile(const QString &aFileName, TStringList &aList, TFileEncoding aNoMarkEncoding)
{
    TFileEncoding encoding;
    const QString text = DecodeFileBytes(ReadFileBytes(aFileName), aNoMarkEncoding, &encoding);
    TStringList lines(SplitLines(text));
    lines.setEncoding(encoding);
    aList = std::move(lines);
}

void WriteLines(QIODevice &aDevice, const QStringList &aLines, TFileEncoding aEncoding,
                bool aWithMark, QStringView aLineBreak)
{
    constexpr qsizetype kChunk = 1 << 20;
    auto put = [&aDevice](const QByteArray &bytes) { WriteAll(aDevice, bytes); };
    if (aWithMark)
        put(ByteOrderMark(aEncoding));
    if (aEncoding == TFileEncoding::Utf8 || aEncoding == TFileEncoding::Utf8NoBom) {
        // Encoded line by line straight into the output buffer, without gathering the text
        // first.
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QByteArray buffer(kChunk + 4096, Qt::Uninitialized);
        char *out = buffer.data();
        auto flush = [&] {
            put(QByteArray::fromRawData(buffer.constData(), out - buffer.constData()));
            out = buffer.data();
        };
        for (const QString &line : aLines) {
            const qsizetype needed = encoder.requiredSpace(line.size() + aLineBreak.size());
            if ((out - buffer.constData()) + needed > buffer.size()) {
                flush();
                if (needed > buffer.size())
                    buffer.resize(needed);
                out = buffer.data();
            }
            out = encoder.appendToBuffer(out, line);
            out = encoder.appendToBuffer(out, aLineBreak);
        }
        if (out != buffer.constData())
            flush();
        return;
    }
    QString chunk;
    chunk.reserve(kChunk + 1024);
    for (const QString &line : aLines) {
        chunk += line;
        chunk += aLineBreak;
        if (chunk.size() >= kChunk) {
            put(EncodeText(chunk, aEncoding));
            chunk.clear();
        }
    }
    if (!chunk.isEmpty())
        put(EncodeText(chunk, aEncoding));
}

struct TFileWriter::Private {
    QSaveFile file;
    QString name;
    bool committed = false;
};

TFileWriter::TFileWriter(const QString &aFileName) : d(new Private)
{
    d->name = aFileName;
    d->file.setFileName(aFileName);
    if (!d->file.open(QIODevice::WriteOnly)) {
        const QString reason = d->file.errorString();
        delete d;
        throw StrandloomError(fileError(QStringLiteral("Cannot create file"), aFileName, reason));
    }
}

TFileWriter::~TFileWriter()
{
    if (!d->committed)
        d->file.cancelWriting();
    delete d;
}

QIODevice &TFileWriter::Device()
{
    return d->file;
}

void TFileWriter::Commit()
{
    d->committed = true;
    if (!d->file.commit())
        throw StrandloomError(
            fileError(QStringLiteral("Cannot write file"), d->name, d->file.errorString()));
}

void WriteFileAtomically(const QString &aFileName, const std::function<void(QIODevice &)> &aWrite)
{
    TFileWriter writer(aFileName);
    try {
        aWrite(writer.Device());
    } catch (const StrandloomError &e) {
        throw StrandloomError(
            fileError(QStringLiteral("Cannot write file"), aFileName, e.message()));
    }
    writer.Commit();
}

void WriteAll(QIODevice &aDevice, const QByteArray &aBytes)
{
    if (aDevice.write(aBytes) != aBytes.size())
        throw StrandloomError(aDevice.errorString());
}

void WriteDocumentFile(const QString &aFileName, const TStringList &aList)
{
    WriteFileAtomically(aFileName, [&aList](QIODevice &device) {
        WriteLines(device, aList, aList.Encoding(), true, u"\r\n");
    });
}

void SaveBytesToFile(const QString &aFileName, const QByteArray &aBytes)
{
    WriteFileAtomically(aFileName, [&aBytes](QIODevice &device) { WriteAll(device, aBytes); });
}
