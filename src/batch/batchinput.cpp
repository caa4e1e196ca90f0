// Reading the batch runner's documents: standard input, whole files decoded from memory, and
// large files decoded as they are read, one thread per part.
#include "batch/batchinput.h"

#include "support/codecs.h"
#include "support/error.h"
#include "support/filereading.h"
#include "support/parallel.h"
#include "support/progress.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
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
    for (;;) {
        if (!WaitUntilReady(STDIN_FILENO, POLLIN, bytes.size(), 0))
            throw StrandloomError(QStringLiteral("Cannot read standard input. ") +
                                  SystemError(errno));
        const qsizetype had = bytes.size();
        bytes.resize(had + kChunk);
        const ssize_t got = ::read(STDIN_FILENO, bytes.data() + had, size_t(kChunk));
        const int error = errno;
        bytes.resize(had + std::max<qsizetype>(got, 0));
        if (got == 0)
            break;
        if (got < 0 && error != EINTR)
            throw StrandloomError(QStringLiteral("Cannot read standard input. ") +
                                  SystemError(error));
        CheckProgress(bytes.size(), 0);
    }
    bytes.squeeze();
    return bytes;
}

namespace {

// Lines decoded between two progress reports.
constexpr qsizetype kProgressLines = 1 << 16;

char16_t unitCode(char aUnit)
{
    return uchar(aUnit);
}
char16_t unitCode(QChar aUnit)
{
    return aUnit.unicode();
}

const char *findUnit(const char *aFrom, const char *aTo, char aUnit)
{
    if (aFrom == aTo) // the data of empty input may be null, which memchr must not see
        return nullptr;
    return static_cast<const char *>(std::memchr(aFrom, aUnit, size_t(aTo - aFrom)));
}
const QChar *findUnit(const QChar *aFrom, const QChar *aTo, char aUnit)
{
    const qsizetype at = QStringView(aFrom, aTo - aFrom).indexOf(QLatin1Char(aUnit));
    return at < 0 ? nullptr : aFrom + at;
}

template <typename Unit> TBatchLineEnd findLineEnd(const Unit *aData, qsizetype aSize)
{
    const Unit *lf = findUnit(aData, aData + aSize, '\n');
    if (lf)
        return lf > aData && unitCode(lf[-1]) == u'\r' ? TBatchLineEnd::CrLf : TBatchLineEnd::Lf;
    return findUnit(aData, aData + aSize, '\r') ? TBatchLineEnd::Cr : TBatchLineEnd::Lf;
}

// Cuts the units into lines at aLineEnd and decodes each line on its own, straight from the
// input, without first decoding the whole text and then copying every line out of it. The
// input is cut into slices just after a line end, one per core, each decoded into a list of
// its own; the lists are joined in order. Neither LF nor CR occurs inside a UTF-8 or
// Windows-1252 sequence, so this equals decoding the whole text first.
template <typename Unit, typename Decode>
QStringList splitLines(const Unit *aData, qsizetype aSize, TBatchLineEnd aLineEnd, Decode aDecode)
{
    const char lineEnd = aLineEnd == TBatchLineEnd::Cr ? '\r' : '\n';
    auto lineStart = [&](qsizetype aPos) -> qsizetype {
        if (aPos <= 0 || aPos >= aSize)
            return std::clamp<qsizetype>(aPos, 0, aSize);
        const Unit *end = findUnit(aData + aPos - 1, aData + aSize, lineEnd);
        return end ? end - aData + 1 : aSize;
    };
    std::vector<QStringList> parts(static_cast<size_t>(ParallelSlices(aSize, kParallelUnits)));
    ParallelFor(aSize, kParallelUnits, [&](qsizetype s, qsizetype begin, qsizetype end) {
        QStringList &lines = parts[size_t(s)];
        const Unit *first = aData + lineStart(begin);
        const Unit *stopAt = aData + lineStart(end);
        qsizetype count = 0;
        for (const Unit *start = first; start < stopAt;) {
            const Unit *found = findUnit(start, stopAt, lineEnd);
            const Unit *stop = found ? found : stopAt;
            // Only a CR right before an LF is part of a CR LF line end; any other CR is text.
            const Unit *textEnd = stop;
            if (found && aLineEnd == TBatchLineEnd::CrLf && textEnd > start &&
                unitCode(textEnd[-1]) == u'\r')
                --textEnd;
            lines.append(aDecode(start, textEnd - start));
            start = stop + 1;
            if (++count % kProgressLines == 0)
                CheckProgress(start - first, stopAt - first);
        }
    });
    return JoinParts(parts);
}

QString decodeUtf8(const char *aData, qsizetype aSize)
{
    // QString::fromUtf8 drops a byte-order mark at the start, which is a character here.
    if (aSize >= 3 && std::memcmp(aData, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(aData, aSize));
    }
    return QString::fromUtf8(aData, aSize);
}

QString decodeAnsi(const char *aData, qsizetype aSize)
{
    return DecodeAnsi(QByteArrayView(aData, aSize));
}

template <typename Unit, typename Decode>
void splitDocument(TBatchDocument &aDocument, const Unit *aData, qsizetype aSize, Decode aDecode)
{
    aDocument.lineEnd = findLineEnd(aData, aSize);
    aDocument.lines = splitLines(aData, aSize, aDocument.lineEnd, aDecode);
}

} // namespace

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
    QString text;
    if (IsUtf16(encoding)) {
        QStringDecoder decoder(encoding == TFileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                  : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        text = decoder.decode(body);
        if (!aKeepText)
            splitDocument(
                document, text.constData(), text.size(),
                [](const QChar *aData, qsizetype aSize) { return QString(aData, aSize); });
    } else {
        const auto decode = encoding == TFileEncoding::Ansi ? decodeAnsi : decodeUtf8;
        if (aKeepText)
            text = decode(body.data(), body.size());
        else
            splitDocument(document, body.data(), body.size(), decode);
    }
    if (aKeepText) {
        // The text source: its lines are those every reader of the source takes.
        document.lineEnd = findLineEnd(text.constData(), text.size());
        document.lines = SplitSourceLines(text);
        document.text = std::move(text);
    }
    document.lines.setEncoding(encoding);
    return document;
}

TBatchStorage::~TBatchStorage()
{
    for (const auto &[block, bytes] : fBlocks)
        ::munmap(block, bytes);
}

void *TBatchStorage::Allocate(size_t aBytes)
{
    // Whole huge pages where the system gives them (a fault and a page-table entry per 2 MB
    // instead of per 4 kB), and the pages put in place at once rather than faulted in one by
    // one.
    constexpr size_t kHugePage = 2 << 20;
    const size_t bytes = (aBytes + kHugePage - 1) / kHugePage * kHugePage;
    void *mapped = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t at = reinterpret_cast<uintptr_t>(mapped);
    char *block = reinterpret_cast<char *>((at + kHugePage - 1) / kHugePage * kHugePage);
    const size_t head = size_t(block - static_cast<char *>(mapped));
    if (head > 0)
        ::munmap(mapped, head);
    if (kHugePage - head > 0)
        ::munmap(block + bytes, kHugePage - head);
    ::madvise(block, bytes, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(block, bytes, MADV_POPULATE_WRITE);
#endif
    const std::lock_guard<std::mutex> lock(fMutex);
    // Kept in address order for BlockOf.
    const std::pair<void *, size_t> entry(block, bytes);
    fBlocks.insert(std::upper_bound(fBlocks.begin(), fBlocks.end(), entry), entry);
    return block;
}

std::pair<const char *, const char *> TBatchStorage::BlockOf(QStringView aText) const
{
    const char *begin = reinterpret_cast<const char *>(aText.data());
    auto after = std::upper_bound(fBlocks.begin(), fBlocks.end(), begin,
                                  [](const char *aAt, const std::pair<void *, size_t> &aBlock) {
                                      return aAt < static_cast<const char *>(aBlock.first);
                                  });
    if (after == fBlocks.begin())
        return {nullptr, nullptr};
    const auto &[block, bytes] = *std::prev(after);
    const char *start = static_cast<const char *>(block);
    if (begin >= start + bytes)
        return {nullptr, nullptr};
    return {start, start + bytes};
}

bool TBatchStorage::Holds(QStringView aText) const
{
    const auto [start, end] = BlockOf(aText);
    const char *begin = reinterpret_cast<const char *>(aText.data());
    return start && begin + aText.size() * qsizetype(sizeof(char16_t)) <= end;
}

namespace {

// Files smaller than this are read whole and decoded from memory (a TParallelOverride's
// minimum takes its place, so that tests reach the streamed path on small files).
constexpr qint64 kStreamedFile = 4 << 20;
// How much of a file each thread reads at a time: a quarter of its part, between these
// bounds. And how much is looked at first to find the encoding's mark and the line end.
constexpr qsizetype kReadChunk = 1 << 20;
constexpr qsizetype kSmallestRead = 4096;
constexpr qsizetype kProbe = 1 << 16;

// How a file is read that is decoded as it is read: where its text starts (after the mark), how
// its lines end, and how a line's bytes become a string. Lines must end in LF (or CR LF).
struct StreamPlan {
    qint64 bodyStart = 0;
    TBatchLineEnd lineEnd = TBatchLineEnd::Lf;
    TFileEncoding encoding = TFileEncoding::Utf8NoBom;
    bool checkUtf8 = false;      // the text must be valid UTF-8, else it is read another way
    qsizetype lineEstimate = 64; // bytes a line takes, on average, in the probe
};

// Reads up to aSize bytes at aOffset; fewer only at the end of the file.
qsizetype readAt(int aFd, char *aData, qsizetype aSize, qint64 aOffset, const QString &aFileName)
{
    qsizetype got = 0;
    while (got < aSize) {
        const ssize_t n = ::pread(aFd, aData + got, size_t(aSize - got), off_t(aOffset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw StrandloomError(FileError(QStringLiteral("Cannot read file"), aFileName, errno));
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Decides from the first bytes whether the file can be decoded as it is read: UTF-8 (with or
// without its mark) or Windows-1252, lines ending in LF or CR LF. Anything else (UTF-16, no
// LF among the first bytes) is read whole.
std::optional<StreamPlan> planStream(QByteArrayView aProbe, std::optional<TFileEncoding> aForced)
{
    if (aForced && IsUtf16(*aForced))
        return std::nullopt;
    StreamPlan plan;
    const bool marked = aProbe.startsWith("\xEF\xBB\xBF");
    if (aForced) {
        plan.encoding = *aForced;
        if (plan.encoding != TFileEncoding::Ansi)
            plan.encoding = marked ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;
        plan.bodyStart = plan.encoding == TFileEncoding::Utf8 ? 3 : 0;
    } else {
        if (aProbe.startsWith("\xFF\xFE") || aProbe.startsWith("\xFE\xFF"))
            return std::nullopt;
        plan.encoding = marked ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;
        plan.bodyStart = marked ? 3 : 0;
        plan.checkUtf8 = true;
    }
    const QByteArrayView body = aProbe.sliced(plan.bodyStart);
    const qsizetype lf = body.indexOf('\n');
    if (lf < 0)
        return std::nullopt;
    plan.lineEnd = lf > 0 && body[lf - 1] == '\r' ? TBatchLineEnd::CrLf : TBatchLineEnd::Lf;
    plan.lineEstimate = std::max<qsizetype>(body.size() / (body.count('\n') + 1), 1);
    return plan;
}

// Where the lines of one thread's part are decoded to: blocks of a few megabytes, taken from
// the system ready to use, each holding many lines one after the other.
class LineArena
{
public:
    explicit LineArena(TBatchStorage &aStorage) : fStorage(aStorage) {}
    // Room for aUnits units, contiguous.
    char16_t *Room(qsizetype aUnits)
    {
        if (fEnd - fNext < aUnits) {
            const size_t bytes = size_t(std::max(aUnits, kBlockUnits)) * sizeof(char16_t);
            fNext = static_cast<char16_t *>(fStorage.Allocate(bytes));
            fEnd = fNext + bytes / sizeof(char16_t);
        }
        return fNext;
    }
    void NoteSurrogates() { fStorage.NoteSurrogates(); }
    // The aUnits units at Room() as a line that points into the block.
    QString Take(qsizetype aUnits)
    {
        const QChar *text = reinterpret_cast<const QChar *>(fNext);
        fNext += aUnits;
        return QString::fromRawData(text, aUnits);
    }

private:
    static constexpr qsizetype kBlockUnits = 2 << 20;
    TBatchStorage &fStorage;
    char16_t *fNext = nullptr;
    char16_t *fEnd = nullptr;
};

// Decodes one line's bytes into the arena: ASCII is widened as it is, the rest decoded as the
// plan says. A byte-order mark at the start of a line is a character. False when the plan asks
// for valid UTF-8 and the line is not.
class LineDecoder
{
public:
    LineDecoder(const StreamPlan &aPlan, LineArena &aArena)
        : fPlan(aPlan), fArena(aArena),
          fUtf8(QStringConverter::Utf8,
                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    {}
    bool Decode(const char *aData, qsizetype aSize, QString &aLine)
    {
        if (aSize == 0) {
            aLine = QString::fromLatin1(aData, 0);
            return true;
        }
        char16_t *out = fArena.Room(aSize + 1);
        if (WidenAscii(aData, aSize, out)) {
            aLine = fArena.Take(aSize);
            return true;
        }
        if (fPlan.encoding == TFileEncoding::Ansi) {
            const QString text = decodeAnsi(aData, aSize);
            std::memcpy(out, text.constData(), size_t(aSize) * sizeof(char16_t));
            aLine = fArena.Take(aSize);
            return true;
        }
        if (fPlan.checkUtf8 && !IsValidUtf8(QByteArrayView(aData, aSize)))
            return false;
        // UTF-8 never takes more units than bytes.
        QChar *end =
            fUtf8.appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(aData, aSize));
        aLine = fArena.Take(end - reinterpret_cast<QChar *>(out));
        if (end - reinterpret_cast<QChar *>(out) > 0 && HasSurrogate(aLine))
            fArena.NoteSurrogates();
        return true;
    }

private:
    const StreamPlan &fPlan;
    LineArena &fArena;
    QStringDecoder fUtf8;
};

// The lines of the file's text from aBegin to aEnd, decoded as they are read: the lines that
// start in that part, the last of them read on to its end. False when a line is not valid
// UTF-8 and the plan asks for it (or another slice found one).
bool streamLines(int aFd, const QString &aFileName, const StreamPlan &aPlan, qint64 aBegin,
                 qint64 aEnd, std::atomic<bool> &aInvalid, QStringList &aLines,
                 TBatchStorage &aStorage)
{
    LineArena arena(aStorage);
    LineDecoder decoder(aPlan, arena);
    aLines.reserve(qsizetype((aEnd - aBegin) / aPlan.lineEstimate) * 21 / 20 + 16);
    const qsizetype chunk = std::clamp<qsizetype>((aEnd - aBegin) / 4, kSmallestRead, kReadChunk);
    std::vector<char> buffer(static_cast<size_t>(chunk));
    qint64 at = aBegin; // the file offset of buffer[0]
    qsizetype filled = 0;
    auto fill = [&]() -> bool { // reads more after what the buffer holds; false at the end
        if (filled == qsizetype(buffer.size()))
            buffer.resize(buffer.size() * 2);
        const qsizetype got = readAt(aFd, buffer.data() + filled, qsizetype(buffer.size()) - filled,
                                     at + filled, aFileName);
        filled += got;
        return got > 0;
    };
    qsizetype start = 0;
    // A part other than the first starts after the first line end at or after its beginning:
    // the line that runs into it belongs to the part before.
    if (aBegin > aPlan.bodyStart) {
        at = aBegin - 1;
        for (;;) {
            if (!fill())
                return true;
            const char *lf =
                static_cast<const char *>(std::memchr(buffer.data(), '\n', size_t(filled)));
            if (lf) {
                start = lf - buffer.data() + 1;
                break;
            }
            at += filled;
            filled = 0;
            if (at >= aEnd)
                return true; // no line starts in this part
        }
    }
    qsizetype count = 0;
    bool atEnd = false;
    while (at + start < aEnd) {
        const char *lf = static_cast<const char *>(
            std::memchr(buffer.data() + start, '\n', size_t(filled - start)));
        if (!lf && !atEnd) {
            // Keep the unfinished line, move it to the front, and read on.
            std::memmove(buffer.data(), buffer.data() + start, size_t(filled - start));
            at += start;
            filled -= start;
            start = 0;
            atEnd = !fill();
            continue;
        }
        const char *first = buffer.data() + start;
        const char *stop = lf ? lf : buffer.data() + filled;
        const char *textEnd = stop;
        // Only a CR right before an LF is part of a CR LF line end; any other CR is text.
        if (lf && aPlan.lineEnd == TBatchLineEnd::CrLf && textEnd > first && textEnd[-1] == '\r')
            --textEnd;
        QString line;
        if (!decoder.Decode(first, textEnd - first, line)) {
            aInvalid = true;
            return false;
        }
        aLines.append(std::move(line));
        if (!lf)
            break; // the last line, without a line end
        start = stop - buffer.data() + 1;
        if (++count % kProgressLines == 0) {
            if (aInvalid)
                return false;
            CheckProgress(at + start - aBegin, aEnd - aBegin);
        }
    }
    return true;
}

} // namespace

TBatchDocument ReadBatchDocument(const QString &aFileName, std::optional<TFileEncoding> aForced)
{
    if (aFileName.isEmpty())
        return DecodeBatchDocument(ReadBatchInput(aFileName), aForced, false, aFileName);
    // Opened once, without waiting (a FIFO waits for its writer as it is read), and read through
    // that one descriptor whichever way it is read.
    const int fd = OpenFileForReading(aFileName);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    auto wholeFromFile = [&] {
        return DecodeBatchDocument(ReadDescriptor(fd, aFileName), aForced, false, aFileName);
    };
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < ParallelThreshold(kStreamedFile))
        return wholeFromFile();
    const qint64 size = status.st_size;
    QByteArray probe(kProbe, Qt::Uninitialized);
    probe.truncate(readAt(fd, probe.data(), kProbe, 0, aFileName));
    const std::optional<StreamPlan> plan = planStream(probe, aForced);
    if (!plan)
        return wholeFromFile();
    // The text is cut into one part per core; each thread reads its part in chunks and decodes
    // its lines into a list of its own; the lists are joined in order.
    const qint64 body = size - plan->bodyStart;
    std::vector<QStringList> parts(static_cast<size_t>(ParallelSlices(body, kParallelUnits)));
    // The first part's list is made large enough for all the lines, so that joining the parts
    // only appends the others to it (room not written to takes no memory).
    parts.front().reserve(qsizetype(body / plan->lineEstimate) * 21 / 20 + 16);
    std::atomic<bool> invalid{false};
    auto storage = std::make_shared<TBatchStorage>();
    ParallelFor(body, kParallelUnits, [&](qsizetype s, qsizetype begin, qsizetype end) {
        streamLines(fd, aFileName, *plan, plan->bodyStart + begin, plan->bodyStart + end, invalid,
                    parts[size_t(s)], *storage);
    });
    if (invalid) {
        // Not UTF-8 after all: read as a whole, which finds its encoding from every byte.
        parts.clear();
        return wholeFromFile();
    }
    TBatchDocument document;
    document.storage = std::move(storage);
    document.encoding = plan->encoding;
    document.hasMark = plan->bodyStart > 0;
    document.lineEnd = plan->lineEnd;
    document.lines = JoinParts(parts);
    document.lines.setEncoding(plan->encoding);
    return document;
}
