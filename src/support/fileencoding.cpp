// File encodings: Windows-1252, UTF-8 and UTF-16 with byte-order-mark detection.
#include "support/fileencoding.h"

#include "support/error.h"
#include "support/parallel.h"
#include "support/progress.h"
#include "support/stopsignals.h"
#include "support/stringlist.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// The length of the UTF-8 sequence at aAt (1 to 4), or 0 when none starts there.
int utf8SequenceAt(const uchar *aAt, const uchar *aEnd)
{
    const uchar c = *aAt;
    if (c < 0x80)
        return 1;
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
        return 0;
    }
    if (aEnd - aAt <= extra)
        return 0;
    char32_t code = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((aAt[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (aAt[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return extra + 1;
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

QString DecodeUtf8(QByteArrayView aBytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(aBytes);
}

static QString decodeAs(QByteArrayView aBytes, TFileEncoding aEncoding)
{
    switch (aEncoding) {
    case TFileEncoding::Ansi:
        return DecodeAnsi(aBytes);
    case TFileEncoding::Utf8:
    case TFileEncoding::Utf8NoBom:
        return DecodeUtf8(aBytes);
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
        const int length = utf8SequenceAt(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

TFileEncoding DetectFileEncoding(QByteArrayView aBytes, qsizetype *aMarkLength)
{
    for (TFileEncoding candidate :
         {TFileEncoding::Utf8, TFileEncoding::Utf16LE, TFileEncoding::Utf16BE}) {
        const QByteArray mark = ByteOrderMark(candidate);
        if (!aBytes.startsWith(mark))
            continue;
        // Bytes after the mark that the encoding cannot hold (malformed UTF-8, half a UTF-16
        // unit) would be lost on the way back: such a file is read byte for byte instead.
        const QByteArrayView rest = aBytes.sliced(mark.size());
        if (candidate == TFileEncoding::Utf8 ? !IsValidUtf8(rest) : rest.size() % 2 != 0)
            break;
        if (aMarkLength)
            *aMarkLength = mark.size();
        return candidate;
    }
    if (aMarkLength)
        *aMarkLength = 0;
    return IsValidUtf8(aBytes) ? TFileEncoding::Utf8NoBom : TFileEncoding::Ansi;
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

namespace {

// True when some unit of aText, masked with aMask, equals aValue (aEqual), or differs from it.
bool anyUnitMatches(QStringView aText, char16_t aMask, char16_t aValue, bool aEqual)
{
    const auto *units = reinterpret_cast<const char16_t *>(aText.data());
    const qsizetype size = aText.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(short(aMask));
    const __m128i value = _mm_set1_epi16(short(aValue));
    const int none = aEqual ? 0 : 0xFFFF;
    for (; i + 8 <= size; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, mask), value)) != none)
            return true;
    }
#endif
    for (; i < size; ++i) {
        if (((units[i] & aMask) == aValue) == aEqual)
            return true;
    }
    return false;
}

} // namespace

bool IsAscii(QStringView aText)
{
    return !anyUnitMatches(aText, 0xFF80, 0, false);
}

bool HasSurrogate(QStringView aText)
{
    return anyUnitMatches(aText, 0xF800, 0xD800, true);
}

bool CanEncode(QStringView aText, TFileEncoding aEncoding)
{
    if (aEncoding != TFileEncoding::Ansi || IsAscii(aText))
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

namespace {

// The surrogates that stand for the bytes of a name that are not UTF-8.
constexpr char16_t kNameByte = 0xDC00;

QString systemError(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

// How long a wait for input lasts before it asks again whether to stop.
constexpr int kWaitSliceMs = 200;

} // namespace

QString DecodeFileName(QByteArrayView aBytes)
{
    if (IsValidUtf8(aBytes))
        return DecodeUtf8(aBytes);
    QString name;
    name.reserve(aBytes.size());
    const auto *at = reinterpret_cast<const uchar *>(aBytes.data());
    const auto *end = at + aBytes.size();
    while (at < end) {
        const int length = utf8SequenceAt(at, end);
        if (length == 0) {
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
    if (!HasSurrogate(aName))
        return aName.toUtf8();
    QByteArray bytes;
    bytes.reserve(aName.size() * 3);
    for (qsizetype i = 0; i < aName.size(); ++i) {
        const QChar c = aName[i];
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
    return slash == 0 ? QByteArrayLiteral("/") : aPath.left(slash);
}

bool IsSystemFileName(const QByteArray &aPath)
{
    return aPath.startsWith("/dev/") || aPath.startsWith("/proc/");
}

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
        throw StrandloomError(fileError(what, aFileName, systemError(ENOENT)));
    // Without O_NONBLOCK, opening a FIFO waits in open() for a writer, where nothing asks
    // whether to stop (and QFile retries the open after a signal).
    int fd;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw StrandloomError(fileError(what, aFileName, systemError(errno)));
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
        throw StrandloomError(fileError(what, aFileName, systemError(reason)));
    }
    return fd;
}

QByteArray ReadDescriptor(int aFd, const QString &aFileName)
{
    auto fail = [&](int aError) {
        throw StrandloomError(
            fileError(QStringLiteral("Cannot read file"), aFileName, systemError(aError)));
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

// The lines of a document's text. UTF-8 and Windows-1252 text is cut right after line feeds
// into pieces of a few megabytes, decoded and split on all cores: a line feed byte is always a
// line feed in both, and a cut after one is a line break of the whole text as well, so the
// pieces' lines one after the other are the text's lines. Only a piece at a time per core is
// ever held as one string, not the whole text.
static QStringList decodeFileLines(QByteArrayView aBytes, TFileEncoding aEncoding)
{
    const bool byteCuts = aEncoding == TFileEncoding::Ansi || aEncoding == TFileEncoding::Utf8 ||
                          aEncoding == TFileEncoding::Utf8NoBom;
    constexpr qsizetype kPieceBytes = 4 << 20;
    const qsizetype slices =
        byteCuts ? std::max(ParallelSlices(aBytes.size(), kParallelUnits),
                            (aBytes.size() + kPieceBytes - 1) / kPieceBytes)
                 : 1;
    if (slices <= 1)
        return SplitFileLines(decodeAs(aBytes, aEncoding));
    std::vector<qsizetype> cuts{0};
    for (qsizetype s = 1; s < slices; ++s) {
        const qsizetype from = std::max(cuts.back(), qsizetype(qint64(aBytes.size()) * s / slices));
        const qsizetype lineFeed = aBytes.indexOf('\n', from);
        cuts.push_back(lineFeed < 0 ? aBytes.size() : lineFeed + 1);
    }
    cuts.push_back(aBytes.size());
    std::vector<QStringList> parts(static_cast<size_t>(slices));
    ParallelFor(slices, 0, [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        for (qsizetype s = aBegin; s < aEnd; ++s) {
            const qsizetype from = cuts[size_t(s)];
            parts[size_t(s)] = SplitFileLines(
                decodeAs(aBytes.sliced(from, cuts[size_t(s) + 1] - from), aEncoding));
        }
    });
    return JoinParts(parts);
}

QStringView LineEndText(TLineEnd aLineEnd)
{
    switch (aLineEnd) {
    case TLineEnd::CrLf:
        return u"\r\n";
    case TLineEnd::Cr:
        return u"\r";
    case TLineEnd::Lf:
        break;
    }
    return u"\n";
}

TLineEnd DetectLineEnd(QByteArrayView aBytes, TFileEncoding aEncoding)
{
    if (aEncoding != TFileEncoding::Utf16LE && aEncoding != TFileEncoding::Utf16BE) {
        const qsizetype lf = aBytes.indexOf('\n');
        if (lf >= 0)
            return lf > 0 && aBytes[lf - 1] == '\r' ? TLineEnd::CrLf : TLineEnd::Lf;
        return aBytes.contains('\r') ? TLineEnd::Cr : TLineEnd::Lf;
    }
    const bool little = aEncoding == TFileEncoding::Utf16LE;
    auto unitAt = [&](qsizetype aIndex) {
        const uchar low = uchar(aBytes[2 * aIndex + (little ? 0 : 1)]);
        const uchar high = uchar(aBytes[2 * aIndex + (little ? 1 : 0)]);
        return char16_t(low | high << 8);
    };
    bool sawCr = false;
    for (qsizetype i = 0, units = aBytes.size() / 2; i < units; ++i) {
        const char16_t unit = unitAt(i);
        if (unit == u'\n')
            return i > 0 && unitAt(i - 1) == u'\r' ? TLineEnd::CrLf : TLineEnd::Lf;
        sawCr = sawCr || unit == u'\r';
    }
    return sawCr ? TLineEnd::Cr : TLineEnd::Lf;
}

void ReadDocumentFile(const QString &aFileName, TStringList &aList)
{
    const QByteArray bytes = ReadFileBytes(aFileName);
    qsizetype markLength = 0;
    const TFileEncoding encoding = DetectFileEncoding(bytes, &markLength);
    const QByteArrayView text = QByteArrayView(bytes).sliced(markLength);
    TStringList lines(decodeFileLines(text, encoding));
    lines.setEncoding(encoding);
    lines.setLineEnd(DetectLineEnd(text, encoding));
    aList = std::move(lines);
}

namespace {

// Narrows aSize UTF-16 units to bytes at aOut when every one of them is ASCII; false when one
// is not (what was written to aOut by then is left for the caller to overwrite).
bool narrowAscii(const char16_t *aFrom, qsizetype aSize, char *aOut)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= aSize; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(aFrom + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(aFrom + i + 8));
        const __m128i outside = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(outside, zero)) != 0xFFFF)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(aOut + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < aSize; ++i) {
        if (aFrom[i] >= 0x80)
            return false;
        aOut[i] = char(aFrom[i]);
    }
    return true;
}

// Encodes lines into a buffer: ASCII text is narrowed directly, anything else goes through the
// encoding's own encoder. One per thread.
class LineEncoder
{
public:
    LineEncoder(TFileEncoding aEncoding, QStringView aLineBreak)
        : fBreak(EncodeText(aLineBreak, aEncoding))
    {
        switch (aEncoding) {
        case TFileEncoding::Utf8:
        case TFileEncoding::Utf8NoBom:
            fEncoder.emplace(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            fPerUnit = 3;
            break;
        case TFileEncoding::Utf16LE:
        case TFileEncoding::Utf16BE:
            fEncoder.emplace(aEncoding == TFileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
            fPerUnit = 2;
            break;
        case TFileEncoding::Ansi:
            break;
        }
    }
    // The most bytes that lines of aUnits units in all, each with its break, can take.
    qsizetype Bound(qint64 aUnits, qsizetype aLines) const
    {
        return qsizetype(aUnits * fPerUnit + qint64(aLines) * fBreak.size() + 16);
    }
    // Writes aLine and the line break at aOut; returns the end of what it wrote.
    char *Put(char *aOut, QStringView aLine)
    {
        const auto *units = reinterpret_cast<const char16_t *>(aLine.data());
        if (fPerUnit != 2 && narrowAscii(units, aLine.size(), aOut)) {
            aOut += aLine.size();
        } else if (fEncoder) {
            aOut = fEncoder->appendToBuffer(aOut, aLine);
        } else {
            for (qsizetype i = 0; i < aLine.size(); ++i)
                *aOut++ = ansiByte(units[i]);
        }
        std::memcpy(aOut, fBreak.constData(), size_t(fBreak.size()));
        return aOut + fBreak.size();
    }

private:
    QByteArray fBreak;
    std::optional<QStringEncoder> fEncoder;
    int fPerUnit = 1;
};

} // namespace

void WriteLines(QIODevice &aDevice, const QStringList &aLines, TFileEncoding aEncoding,
                bool aWithMark, QStringView aLineBreak)
{
    if (aWithMark)
        WriteAll(aDevice, ByteOrderMark(aEncoding));
    // Blocks of lines are encoded on every core at once, each into a buffer of its own, and
    // written in order, a round at a time: while one round is written, the next is encoded on
    // a thread of its own into a second set of buffers. No copy of the whole text is ever
    // held. The text of a line is fetched ahead, since after a sort the lines lie all over
    // memory. (A TParallelOverride's minimum, for tests, makes the blocks small, though never
    // tiny.)
    const qsizetype blockLines = std::max<qsizetype>(ParallelThreshold(16384), 64);
    constexpr qsizetype kAhead = 8;
    const qsizetype count = aLines.size();
    const QString *lines = aLines.constData();
    const qsizetype threads = ParallelSlices(count, kParallelLines);
    struct Round {
        std::vector<QByteArray> buffers;
        std::vector<qsizetype> used;
    };
    std::array<Round, 2> rounds;
    for (Round &round : rounds) {
        round.buffers.resize(static_cast<size_t>(threads));
        round.used.resize(static_cast<size_t>(threads));
    }
    auto encodeBlock = [&](Round &aRound, qsizetype aSlot, qsizetype aBegin, qsizetype aEnd) {
        LineEncoder encoder(aEncoding, aLineBreak);
        qint64 units = 0;
        for (qsizetype i = aBegin; i < aEnd; ++i)
            units += lines[i].size();
        QByteArray &buffer = aRound.buffers[size_t(aSlot)];
        const qsizetype bound = encoder.Bound(units, aEnd - aBegin);
        if (buffer.size() < bound)
            buffer = QByteArray(bound, Qt::Uninitialized);
        char *out = buffer.data();
        for (qsizetype i = aBegin; i < aEnd; ++i) {
            if (i + kAhead < aEnd) {
                const char *ahead = reinterpret_cast<const char *>(lines[i + kAhead].constData());
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            out = encoder.Put(out, lines[i]);
        }
        aRound.used[size_t(aSlot)] = out - buffer.constData();
    };
    auto encodeRound = [&](Round &aRound, qsizetype aFirst, qsizetype aSize) {
        if (threads == 1) {
            encodeBlock(aRound, 0, aFirst, aFirst + aSize);
            return;
        }
        ParallelFor(aSize, 0, [&](qsizetype s, qsizetype begin, qsizetype end) {
            encodeBlock(aRound, s, aFirst + begin, aFirst + end);
        });
    };
    auto roundSize = [&](qsizetype aFirst) {
        return std::min(count - aFirst, threads * blockLines);
    };
    if (count > 0)
        encodeRound(rounds[0], 0, roundSize(0));
    for (qsizetype first = 0, current = 0; first < count; current ^= 1) {
        Round &round = rounds[size_t(current)];
        Round &following = rounds[size_t(current ^ 1)];
        const qsizetype next = first + roundSize(first);
        std::thread encoder;
        std::exception_ptr failure;
        if (next < count) {
            try {
                encoder = std::thread([&, next] {
                    try {
                        encodeRound(following, next, roundSize(next));
                    } catch (...) {
                        failure = std::current_exception();
                    }
                });
            } catch (...) {
                // No thread to be had: the next round is encoded after this one is written.
            }
        }
        try {
            for (size_t s = 0; s < round.buffers.size(); ++s)
                WriteAll(aDevice,
                         QByteArray::fromRawData(round.buffers[s].constData(), round.used[s]));
        } catch (...) {
            if (encoder.joinable())
                encoder.join();
            throw;
        }
        std::fill(round.used.begin(), round.used.end(), 0);
        if (encoder.joinable())
            encoder.join();
        else if (next < count)
            encodeRound(following, next, roundSize(next));
        if (failure)
            std::rethrow_exception(failure);
        first = next;
    }
}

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
                setErrorString(systemError(n < 0 ? errno : ENOSPC));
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
        throw StrandloomError(fileError(aWhat, name, systemError(aErrno)));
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
            fileError(QStringLiteral("Cannot write file"), d->name, d->device->errorString()));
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
                           : stream == QLatin1String("err") ? 2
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
            fileError(QStringLiteral("Cannot write file"), aFileName, e.message()));
    }
    writer.Commit();
}

void WriteAll(QIODevice &aDevice, const QByteArray &aBytes)
{
    if (aDevice.write(aBytes) != aBytes.size())
        throw StrandloomError(aDevice.errorString());
}

void WriteDocumentFile(const QString &aFileName, const QStringList &aLines, TFileEncoding aEncoding,
                       TLineEnd aLineEnd)
{
    WriteFileAtomically(aFileName, [&](QIODevice &device) {
        WriteLines(device, aLines, aEncoding, true, LineEndText(aLineEnd));
    });
}

void WriteDocumentFile(const QString &aFileName, const TStringList &aList)
{
    WriteDocumentFile(aFileName, aList, aList.Encoding(), aList.LineEnd());
}

QByteArray DocumentFileBytes(const TStringList &aList)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLines(buffer, aList, aList.Encoding(), true, LineEndText(aList.LineEnd()));
    return buffer.data();
}

void SaveBytesToFile(const QString &aFileName, const QByteArray &aBytes)
{
    WriteFileAtomically(aFileName, [&aBytes](QIODevice &device) { WriteAll(device, aBytes); });
}
