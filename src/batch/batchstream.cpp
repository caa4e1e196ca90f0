// Streaming a line-local job: one thread reads blocks cut right after a line break, this one
// works on them, and a third writes what they give, each block as soon as the one before it is
// through.
#include "batch/batchstream.h"

#include "batch/batchoutput.h"
#include "batch/batchthread.h"
#include "support/codecs.h"
#include "support/error.h"
#include "support/filereading.h"
#include "support/linereader.h"
#include "support/parallel.h"
#include "support/progress.h"

#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

TBatchInput::TBatchInput(const QString &aFileName) : fName(aFileName)
{
    if (aFileName.isEmpty()) {
        fFd = STDIN_FILENO;
    } else {
        fFd = OpenFileForReading(aFileName);
        fOwned = true;
    }
    struct stat status {
    };
    if (fstat(fFd, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t at = ::lseek(fFd, 0, SEEK_CUR);
        if (at >= 0) {
            fRegular = true;
            fStart = at;
            fSize = std::max<qint64>(qint64(status.st_size) - at, 0);
        }
    }
}

TBatchInput::~TBatchInput()
{
    if (fOwned)
        ::close(fFd);
}

QString TBatchInput::Described() const
{
    return fName.isEmpty() ? QStringLiteral("Standard input")
                           : QStringLiteral("File \"%1\"").arg(fName);
}

void TBatchInput::fail(int aError) const
{
    if (fName.isEmpty())
        throw StrandloomError(QStringLiteral("Cannot read standard input. ") + SystemError(aError));
    throw StrandloomError(FileError(QStringLiteral("Cannot read file"), fName, aError));
}

qsizetype TBatchInput::Read(char *aTo, qsizetype aMax)
{
    // A file is read to the end it had when opened: output appended to it meanwhile (the
    // runner's own, with >> FILE) is not read again.
    if (fRegular)
        aMax = qsizetype(std::min<qint64>(aMax, fSize - fRead));
    if (aMax <= 0)
        return 0;
    for (;;) {
        if (!fRegular && !WaitUntilReady(fFd, POLLIN, fRead, 0))
            fail(errno);
        const ssize_t got = ::read(fFd, aTo, size_t(aMax));
        if (got >= 0) {
            fRead += got;
            return qsizetype(got);
        }
        if (errno != EINTR && errno != EAGAIN)
            fail(errno);
    }
}

void TBatchInput::ReadRest(QByteArray &aBytes)
{
    constexpr qsizetype kPiece = 1 << 20;
    if (fRegular)
        aBytes.reserve(qsizetype(fSize - fRead) + aBytes.size() + 1);
    for (;;) {
        const qsizetype had = aBytes.size();
        aBytes.resize(had + std::max<qsizetype>(aBytes.capacity() - had, kPiece));
        const qsizetype got = Read(aBytes.data() + had, aBytes.size() - had);
        aBytes.resize(had + got);
        if (got == 0)
            break;
        if (!fRegular)
            CheckProgress(fRead, 0);
    }
}

void TBatchInput::Rewind(qint64 aOffset)
{
    if (!fRegular)
        return;
    if (::lseek(fFd, fStart + aOffset, SEEK_SET) < 0)
        fail(errno);
    fRead = aOffset;
}

qsizetype TBatchInput::ReadAt(qint64 aOffset, char *aTo, qsizetype aSize) const
{
    aSize = qsizetype(std::clamp<qint64>(fSize - aOffset, 0, aSize));
    qsizetype done = 0;
    while (done < aSize) {
        const ssize_t got = ::pread(fFd, aTo + done, size_t(aSize - done), fStart + aOffset + done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += got;
    }
    return done;
}

TStepsStream::TStepsStream(TSteps aSteps, const TOperationContext &aContext,
                           std::optional<TFileEncoding> aOutEncoding,
                           std::optional<TLineEnd> aLineEnd)
    : fSteps(std::move(aSteps)), fContext(aContext), fOutEncoding(aOutEncoding), fLineEnd(aLineEnd)
{}

TFileEncoding TStepsStream::outputEncoding(const TStreamFormat &aFormat, bool &aWithMark) const
{
    TBatchDocument input;
    input.encoding = aFormat.encoding;
    input.hasMark = aFormat.hasMark;
    return BatchOutputEncoding(fOutEncoding, input, aWithMark);
}

void TStepsStream::Start(const TStreamFormat &aFormat)
{
    fEncoding = outputEncoding(aFormat, fWithMark);
    fLinesOut = 0;
    fStepLineBases.clear();
    if (!std::exchange(fOpened, true))
        Open();
}

TBlockRule TStepsStream::BlockRule(const TStreamFormat &aFormat) const
{
    bool withMark = false;
    const TFileEncoding encoding = outputEncoding(aFormat, withMark);
    // Written as read: UTF-8 in and out, the mark as it came, each line's own break.
    if (!fMakeBlockRule || !IsUtf8(aFormat.encoding) || encoding != aFormat.encoding ||
        withMark != aFormat.hasMark || fLineEnd)
        return {};
    return fMakeBlockRule(aFormat.lineEnd);
}

bool TStepsStream::RuleSeesBytes() const
{
    // Only where a text read as Windows-1252 is written back as it came, too.
    TStreamFormat ansi;
    ansi.encoding = TFileEncoding::Ansi;
    bool withMark = false;
    return fWay.seesBytes && outputEncoding(ansi, withMark) == TFileEncoding::Ansi && !withMark;
}

QByteArray TStepsStream::Process(TStringList &aLines, qint64 aLineBase, bool aFirst)
{
    TOperationContext context = fContext;
    context.lineBase = aLineBase;
    context.stepLineBases = &fStepLineBases;
    fSteps(aLines, context);
    return EncodeStreamBlock(aLines, fEncoding, fWithMark && aFirst, fLineEnd, fLinesOut);
}

qsizetype StreamBlockBytes()
{
    bool ok = false;
    const qsizetype set = qEnvironmentVariableIntValue("STRANDLOOM_BLOCK_BYTES", &ok);
    return ok && set > 0 ? set : qsizetype(2) << 20;
}

namespace {

// Bytes of the input cut into blocks that end right after an LF (the last one wherever the
// input ends): at least aBlock bytes each, or a whole line when that is longer.
class TBlockCutter
{
public:
    using TReader = std::function<qsizetype(char *, qsizetype)>;
    TBlockCutter(qsizetype aBlock, TReader aRead) : fBlock(aBlock), fRead(std::move(aRead)) {}

    // Starts from bytes read already.
    void Begin(QByteArray aBytes) { fCarry = std::move(aBytes); }
    bool AtEnd() const { return fEnded && fCarry.isEmpty(); }

    // The next block; empty at the end.
    QByteArray Next()
    {
        QByteArray block = std::exchange(fCarry, QByteArray());
        // The block's last LF, looked for in each piece as it comes.
        qsizetype lf = LastLf(block, 0);
        for (;;) {
            if (fEnded || (block.size() >= fBlock && lf >= 0)) {
                const qsizetype end = fEnded ? block.size() : lf + 1;
                if (end < block.size())
                    fCarry = block.sliced(end);
                block.truncate(end);
                return block;
            }
            // Room for the rest of the block, or for as much again of a line longer than one.
            const qsizetype had = block.size();
            const qsizetype want = std::max({fBlock - had, had, fBlock / 2 + 1});
            block.resize(had + want);
            const qsizetype got = fRead(block.data() + had, want);
            block.resize(had + got);
            fEnded = got == 0;
            const qsizetype found = LastLf(block, had);
            if (found >= 0)
                lf = found;
        }
    }

    // The last LF of aBytes from aFrom on, or -1.
    static qsizetype LastLf(const QByteArray &aBytes, qsizetype aFrom)
    {
        const void *at = memrchr(aBytes.constData() + aFrom, '\n', size_t(aBytes.size() - aFrom));
        return at ? static_cast<const char *>(at) - aBytes.constData() : -1;
    }

private:
    qsizetype fBlock;
    TReader fRead;
    QByteArray fCarry;
    bool fEnded = false;
};

// Reads the start of the input: at least aBlock bytes and an LF, unless it ends first.
QByteArray readHead(TBatchInput &aInput, qsizetype aBlock, bool &aEnded)
{
    QByteArray head;
    aEnded = false;
    bool lf = false;
    while (!aEnded && (head.size() < aBlock || !lf)) {
        const qsizetype had = head.size();
        const qsizetype want = std::max({aBlock - had, had, aBlock / 2 + 1});
        head.resize(had + want);
        const qsizetype got = aInput.Read(head.data() + had, want);
        head.resize(had + got);
        aEnded = got == 0;
        lf = lf || TBlockCutter::LastLf(head, had) >= 0;
    }
    return head;
}

// How many bytes at the end of aBytes start a UTF-8 sequence that goes on past them.
qsizetype openSequence(QByteArrayView aBytes)
{
    for (qsizetype back = 1; back <= 3 && back <= aBytes.size(); ++back) {
        const uchar c = uchar(aBytes[aBytes.size() - back]);
        if (c < 0x80)
            return 0;
        if (c >= 0xC0)
            return (c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2) > back ? back : 0;
    }
    return 0;
}

// Whether the whole of a regular file is UTF-8 from aFrom on (where a sequence starts), read
// again in parts on all cores. Each part starts where a sequence starts and is read a small
// piece at a time, so that its bytes are looked at while they are still in the cache.
bool fileIsUtf8(const TBatchInput &aInput, qint64 aFrom)
{
    const qint64 size = aInput.Size();
    // The first place at or after aAt that is not a continuation byte, or three on from it
    // (four continuation bytes in a row are not UTF-8, which the part after them then finds).
    auto sequenceStart = [&](qint64 aAt) {
        char next[3];
        const qsizetype got = aInput.ReadAt(aAt, next, sizeof next);
        for (qsizetype i = 0; i < got && (uchar(next[i]) & 0xC0) == 0x80; ++i)
            ++aAt;
        return aAt;
    };
    const qsizetype parts = ParallelSlices(size - aFrom, kParallelUnits);
    std::vector<qint64> bounds{aFrom};
    for (qsizetype p = 1; p < parts; ++p)
        bounds.push_back(
            std::max(bounds.back(), sequenceStart(aFrom + (size - aFrom) * qint64(p) / parts)));
    bounds.push_back(size);
    std::atomic<bool> utf8{true};
    ParallelFor(parts, 1, [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        constexpr qsizetype kPiece = qsizetype(256) << 10;
        std::unique_ptr<char[]> buffer(new char[kPiece + 3]);
        for (qsizetype part = aBegin; part < aEnd && utf8; ++part) {
            qint64 at = bounds[size_t(part)];
            const qint64 end = bounds[size_t(part) + 1];
            qsizetype carried = 0; // the start of a sequence the last piece cut off
            while (utf8 && at < end) {
                const qsizetype got = aInput.ReadAt(at, buffer.get() + carried,
                                                    qsizetype(std::min<qint64>(kPiece, end - at)));
                if (got <= 0)
                    break; // the file got shorter: reading it to work on it tells
                at += got;
                QByteArrayView piece(buffer.get(), carried + got);
                carried = at < end ? openSequence(piece) : 0;
                piece.chop(carried);
                if (!IsValidUtf8(piece))
                    utf8 = false;
                std::memmove(buffer.get(), piece.end(), size_t(carried));
                CheckProgress(0, 0);
            }
            if (carried > 0 && !IsValidUtf8(QByteArrayView(buffer.get(), carried)))
                utf8 = false;
        }
    });
    return utf8;
}

// Bytes [aBegin, aEnd) of a regular file cut into blocks from its end: each starts right after
// an LF (the last one where the bytes begin), at most aBlock bytes long, or a whole line when
// one is longer.
class TBlockCutterFromTheEnd
{
public:
    // Reads aSize bytes at an offset to a place; fewer only where the bytes end.
    using TReader = std::function<qsizetype(qint64, char *, qsizetype)>;
    TBlockCutterFromTheEnd(QString aDescribed, TReader aReadAt, qsizetype aBlock, qint64 aBegin,
                           qint64 aEnd)
        : fDescribed(std::move(aDescribed)), fReadAt(std::move(aReadAt)), fBlock(aBlock),
          fBegin(aBegin), fEnd(aEnd)
    {}

    bool AtEnd() const { return fEnd <= fBegin; }
    // Where the blocks still to come end: nothing from here on is read again.
    qint64 End() const { return fEnd; }

    // The next block, the one before the last given; empty once the start is reached.
    QByteArray Next()
    {
        for (qint64 want = fBlock; !AtEnd(); want *= 2) {
            CheckProgress(0, 0);
            const qint64 from = std::max(fBegin, fEnd - want);
            QByteArray bytes(qsizetype(fEnd - from), Qt::Uninitialized);
            if (fReadAt(from, bytes.data(), bytes.size()) != bytes.size())
                throw StrandloomError(fDescribed +
                                      QStringLiteral(" got shorter while it was read."));
            qsizetype start = 0;
            if (from > fBegin) {
                // Looked for short of the last byte: a block holds at least one line.
                const auto *lf = static_cast<const char *>(
                    std::memchr(bytes.constData(), '\n', size_t(bytes.size() - 1)));
                if (!lf)
                    continue;
                start = lf - bytes.constData() + 1;
            }
            fEnd = from + start;
            return start > 0 ? bytes.sliced(start) : bytes;
        }
        return {};
    }

private:
    QString fDescribed;
    TReader fReadAt;
    qsizetype fBlock;
    qint64 fBegin;
    qint64 fEnd;
};

// A queue of blocks between two threads, holding at most two.
template <typename T> class THandOver
{
public:
    explicit THandOver(const bool &aFailed, std::mutex &aMutex, std::condition_variable &aChanged)
        : fFailed(aFailed), fMutex(aMutex), fChanged(aChanged)
    {}
    // False when the stream failed meanwhile. aWhileWaiting is called now and then while the
    // queue is full.
    bool Put(T aItem, const std::function<void()> &aWhileWaiting = {})
    {
        std::unique_lock<std::mutex> lock(fMutex);
        waitUntil(
            lock, [&] { return fFailed || fItems.size() < 2; }, aWhileWaiting);
        if (fFailed)
            return false;
        fItems.push_back(std::move(aItem));
        fChanged.notify_all();
        return true;
    }
    // False when the stream failed meanwhile. aWhileWaiting is called now and then while the
    // queue is empty.
    bool Take(T &aItem, const std::function<void()> &aWhileWaiting = {})
    {
        std::unique_lock<std::mutex> lock(fMutex);
        waitUntil(
            lock, [&] { return fFailed || !fItems.empty(); }, aWhileWaiting);
        if (fFailed)
            return false;
        aItem = std::move(fItems.front());
        fItems.pop_front();
        fChanged.notify_all();
        return true;
    }

private:
    template <typename Ready>
    void waitUntil(std::unique_lock<std::mutex> &aLock, Ready aReady,
                   const std::function<void()> &aWhileWaiting)
    {
        while (!aReady()) {
            if (fChanged.wait_for(aLock, std::chrono::milliseconds(200)) ==
                    std::cv_status::timeout &&
                aWhileWaiting) {
                aLock.unlock();
                aWhileWaiting();
                aLock.lock();
            }
        }
    }

    const bool &fFailed;
    std::mutex &fMutex;
    std::condition_variable &fChanged;
    std::deque<T> fItems;
};

struct TReadBlock {
    QByteArray bytes;
    bool last = false;
};

struct TMadeBlock {
    QByteArray read; // only when the work compares
    QByteArray made;
    bool last = false;
};

} // namespace

bool StreamLines(TBatchInput &aInput, std::optional<TFileEncoding> aForced, TStreamWork &aWork,
                 QByteArray &aWhole, TStreamTimes &aTimes)
{
    const qsizetype blockBytes = StreamBlockBytes();
    bool ended = false;
    QByteArray head = readHead(aInput, blockBytes, ended);
    auto readWhole = [&] {
        if (!ended)
            aInput.ReadRest(head);
        aWhole = std::move(head);
        return false;
    };
    if (ended)
        return readWhole();

    // A rule from the end reads a file backwards; its blocks cannot be compared as read. A
    // work that goes only by its rule reads any other input than a file whole first (it may
    // turn out not to be UTF-8 after its start), and takes the blocks from memory; unless the
    // rule sees only bytes, which makes the same of it either way.
    const bool compares = aWork.ComparesRead();
    const bool fromTheEnd = aWork.RuleFromTheEnd();
    if (fromTheEnd && compares)
        return readWhole();
    const bool markedUtf8 = head.startsWith(ByteOrderMark(TFileEncoding::Utf8));
    const bool inMemory =
        (fromTheEnd || (aWork.OnlyByRule() && !(aWork.RuleSeesBytes() && !markedUtf8))) &&
        !aInput.Regular();
    if (inMemory) {
        QElapsedTimer clock;
        clock.start();
        aInput.ReadRest(head);
        ended = true;
        aTimes.readMs += clock.elapsed();
    }

    // A regular file that is UTF-8 as far as its head goes is taken to be so while the rest is
    // looked at beside the first blocks; nothing is written before the look ends. A file that
    // turns out not to be starts over from its start, known to be Windows-1252.
    for (bool notUtf8 = false;; notUtf8 = true) {
        TStreamFormat format;
        qsizetype markLength = 0;
        bool checkBlocks = false; // a pipe read as UTF-8 on the strength of its start
        bool looking = false;     // a regular file looked at beside the first blocks
        qsizetype headEnd = 0;
        if (aForced) {
            if (IsUtf16(*aForced))
                return readWhole();
            format.encoding = *aForced;
            const QByteArray mark = ByteOrderMark(
                *aForced == TFileEncoding::Utf8NoBom ? TFileEncoding::Utf8 : *aForced);
            if (!mark.isEmpty() && head.startsWith(mark))
                markLength = mark.size();
            if (IsUtf8(format.encoding))
                format.encoding = markLength > 0 ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;
        } else {
            if (head.startsWith(ByteOrderMark(TFileEncoding::Utf16LE)) ||
                head.startsWith(ByteOrderMark(TFileEncoding::Utf16BE)))
                return readWhole();
            const QByteArray mark = ByteOrderMark(TFileEncoding::Utf8);
            markLength = head.startsWith(mark) ? mark.size() : 0;
            // Read whole, one byte that is not UTF-8 anywhere makes all of it Windows-1252.
            headEnd = head.lastIndexOf('\n') + 1;
            bool utf8 = !notUtf8 && IsValidUtf8(QByteArrayView(head).first(headEnd));
            if (utf8 && aInput.Regular())
                looking = true;
            else if (utf8 && inMemory)
                utf8 = IsValidUtf8(QByteArrayView(head).sliced(headEnd));
            else if (utf8)
                checkBlocks = true;
            if (!utf8)
                markLength = 0;
            format.encoding = !utf8            ? TFileEncoding::Ansi
                              : markLength > 0 ? TFileEncoding::Utf8
                                               : TFileEncoding::Utf8NoBom;
        }
        format.hasMark = markLength > 0;
        format.lineEnd =
            DetectLineEnd(QByteArrayView(head).sliced(markLength), TFileEncoding::Utf8);
        // A work that goes only by its rule goes on every block or on none: bytes forced to be
        // read as UTF-8 may not be, and a block that is not would need its lines; a pipe that is
        // UTF-8 at its start only may turn out to be Windows-1252, as a whole read finds it.
        const TBlockRule blockRule = aWork.BlockRule(format);
        // Unless a UTF-8 byte-order mark starts the text (which read as Windows-1252 is a part of
        // its first line), a rule that sees only bytes needs no blocks checked.
        if (checkBlocks && blockRule && aWork.RuleSeesBytes() && markLength == 0)
            checkBlocks = false;
        if (aWork.OnlyByRule() && (!blockRule || aForced || checkBlocks))
            return readWhole();
        aWork.Start(format);

        // The threads stop at the first failure anywhere; it is thrown here once all have ended.
        std::mutex mutex;
        std::condition_variable changed;
        bool failed = false;
        std::exception_ptr failure;
        auto fail = [&](std::exception_ptr aFailure) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = aFailure;
            failed = true;
            changed.notify_all();
        };
        THandOver<TReadBlock> readQueue(failed, mutex, changed);
        THandOver<TMadeBlock> madeQueue(failed, mutex, changed);
        TProgressState *const outer = CurrentProgress();
        // Whether the run goes on: false once a stop is asked of it.
        auto runGoesOn = [outer] {
            TProgressAdopt adopt(outer);
            try {
                CheckProgress(0, 0);
                return true;
            } catch (const TCancelledError &) {
                return false;
            }
        };
        // On the reading and writing threads: a failure elsewhere stops a wait for input or for
        // room to write, and so does a stop asked of the run.
        auto threadScope = [&] {
            return [&](qint64, qint64) {
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (failed)
                        return false;
                }
                return runGoesOn();
            };
        };
        // Read from the end, the blocks leave the byte-order mark out: it is written first.
        const QByteArray mark = head.first(markLength);

        auto readAll = [&] {
            TProgressScope scope(threadScope());
            QElapsedTimer clock;
            clock.start();
            auto readAt = [&](qint64 aOffset, char *aTo, qsizetype aSize) -> qsizetype {
                if (!inMemory)
                    return aInput.ReadAt(aOffset, aTo, aSize);
                aSize = qsizetype(std::clamp<qint64>(head.size() - aOffset, 0, aSize));
                std::memcpy(aTo, head.constData() + aOffset, size_t(aSize));
                return aSize;
            };
            // Hands a block over to the work; false once the last is handed or the stream failed.
            auto handOver = [&](QByteArray aBlock, bool aLast) {
                if (aLast && inMemory)
                    head = QByteArray(); // a text in memory, all of it cut
                aTimes.readMs += clock.restart();
                const bool more = readQueue.Put({std::move(aBlock), aLast}) && !aLast;
                clock.restart();
                return more;
            };
            if (fromTheEnd) {
                TBlockCutterFromTheEnd cutter(aInput.Described(), readAt, blockBytes, markLength,
                                              inMemory ? head.size() : aInput.Size());
                for (;;) {
                    QByteArray block = cutter.Next(); // before AtEnd, which it moves
                    // A text in memory gives back what follows the blocks still to come.
                    if (inMemory && head.isDetached() && cutter.End() < head.size()) {
                        head.truncate(qsizetype(cutter.End()));
                        head.squeeze();
                    }
                    if (!handOver(std::move(block), cutter.AtEnd()))
                        return;
                }
            }
            qint64 offset = 0; // in memory
            TBlockCutter cutter(blockBytes, [&](char *aTo, qsizetype aMax) {
                if (!inMemory)
                    return aInput.Read(aTo, aMax);
                const qsizetype got = readAt(offset, aTo, aMax);
                offset += got;
                return got;
            });
            if (!inMemory)
                cutter.Begin(std::move(head)); // read again for a start over

            for (;;) {
                QByteArray block = cutter.Next();
                if (checkBlocks && !IsValidUtf8(block))
                    throw StrandloomError(
                        aInput.Described() +
                        QStringLiteral(" is not all UTF-8: bytes that are not come after its "
                                       "start, which was already read and written as UTF-8. Give "
                                       "--encoding windows-1252 to read all of it byte for byte, "
                                       "or --encoding utf-8."));
                if (!handOver(std::move(block), cutter.AtEnd()))
                    return;
            }
        };
        bool writerDone = false;
        // The look at a regular file's rest: 0 while it goes on, then 1 (UTF-8) or 2 (not).
        int verdict = looking ? 0 : 1;
        auto writeAll = [&] {
            // A reader of standard output that went ends the run as it ends one read whole: the
            // signal reaches the runner's handler from the write that met it.
            sigset_t brokenPipe;
            sigemptyset(&brokenPipe);
            sigaddset(&brokenPipe, SIGPIPE);
            pthread_sigmask(SIG_UNBLOCK, &brokenPipe, nullptr);
            TProgressScope scope(threadScope());
            QElapsedTimer clock;
            for (;;) {
                TMadeBlock block;
                if (!madeQueue.Take(block))
                    return;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return verdict != 0 || failed; });
                    if (failed || verdict == 2)
                        return; // the stream starts over, or has failed
                }
                clock.start();
                aWork.Write(block.read, block.made);
                aTimes.writeMs += clock.elapsed();
                if (block.last) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    writerDone = true;
                    changed.notify_all();
                    return;
                }
            }
        };
        auto guarded = [&](auto aBody) {
            return [&, aBody] {
                try {
                    aBody();
                } catch (...) {
                    fail(std::current_exception());
                }
            };
        };

        // The look goes on whatever else fails meanwhile, so that a failure of a block taken
        // wrongly for UTF-8 gives way to the start over; only a stop asked of the run ends it.
        // Once the others have ended, a stop is heard by this thread, which tells the look.
        bool stopLooking = false;
        bool lookEnded = false;
        auto lookAtTheRest = [&] {
            TProgressScope scope([&](qint64, qint64) {
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (stopLooking)
                        return false;
                }
                return runGoesOn();
            });
            const bool utf8 = fileIsUtf8(aInput, headEnd);
            const std::lock_guard<std::mutex> lock(mutex);
            verdict = utf8 ? 1 : 2;
            if (!utf8)
                failed = true; // the others stop; the stream starts over
            changed.notify_all();
        };
        auto look = [&, body = guarded(lookAtTheRest)] {
            body();
            const std::lock_guard<std::mutex> lock(mutex);
            lookEnded = true;
            changed.notify_all();
        };

        std::thread checker;
        std::thread reader;
        std::thread writer;
        try {
            if (looking)
                checker = StartQuietThread(look);
            reader = StartQuietThread(guarded(readAll));
            writer = StartQuietThread(guarded(writeAll));
        } catch (...) {
            fail(std::current_exception());
        }
        const qint64 total = aInput.Regular() ? aInput.Size() : 0;
        try {
            qint64 lineBase = 0;
            qint64 bytesDone = 0;
            bool first = true;
            QElapsedTimer clock;
            // While this thread waits for the others, a stop asked of the run is heard here.
            auto poll = [] {
                if (!PollProgress())
                    throw TCancelledError();
            };
            for (;;) {
                TReadBlock block;
                if (!readQueue.Take(block, poll))
                    break;
                clock.start();
                const qint64 size = block.bytes.size();
                // Bytes read as UTF-8 are valid unless the encoding was forced on them; those that
                // are not must be decoded, as the lines of the rest are.
                QByteArray made;
                if (blockRule && (!aForced || IsValidUtf8(block.bytes))) {
                    // Shared with the bytes read until the rule writes (then they are copied when
                    // Write compares, else changed where they lie).
                    made = compares ? block.bytes : std::move(block.bytes);
                    // The rule sees the text without its byte-order mark, as the lines would.
                    if (first && !fromTheEnd)
                        made.remove(0, markLength);
                    blockRule(made, block.last);
                    if (first)
                        made.prepend(mark);
                } else {
                    TStringList lines;
                    StoreTextLines(compares ? block.bytes : std::move(block.bytes),
                                   first ? markLength : 0, format.encoding, TLineCut::Source, lines,
                                   format.lineEnd);
                    const qint64 count = lines.size(); // as read, before the steps change them
                    // The steps' own progress counts within the block.
                    TProgressScope scope([&](qint64 aDone, qint64 aTotal) {
                        TProgressAdopt adopt(outer);
                        try {
                            CheckProgress(bytesDone + (aTotal > 0 ? size * aDone / aTotal : 0),
                                          total);
                            return true;
                        } catch (const TCancelledError &) {
                            return false;
                        }
                    });
                    made = aWork.Process(lines, lineBase, first);
                    lineBase += count;
                }
                // A block the rule took adds no lines to the count, which only the messages of the
                // steps read: the rules are those of steps that never name a line.
                bytesDone += size;
                first = false;
                CheckProgress(bytesDone, total);
                aTimes.workMs += clock.elapsed();
                if (!madeQueue.Put(
                        {compares ? block.bytes : QByteArray(), std::move(made), block.last},
                        poll) ||
                    block.last)
                    break;
            }
        } catch (...) {
            fail(std::current_exception());
        }
        if (reader.joinable())
            reader.join();
        if (writer.joinable()) {
            // The writer may still wait for room in a pipe: a stop asked for meanwhile is heard
            // here, and reaches it as a failure.
            std::unique_lock<std::mutex> lock(mutex);
            while (!changed.wait_for(lock, std::chrono::milliseconds(200),
                                     [&] { return writerDone || failed; })) {
                lock.unlock();
                const bool goOn = PollProgress();
                lock.lock();
                if (!goOn) {
                    failed = true;
                    if (!failure)
                        failure = std::make_exception_ptr(TCancelledError());
                    changed.notify_all();
                }
            }
            lock.unlock();
            writer.join();
        }
        if (checker.joinable()) {
            std::unique_lock<std::mutex> lock(mutex);
            while (!changed.wait_for(lock, std::chrono::milliseconds(200),
                                     [&] { return lookEnded; })) {
                lock.unlock();
                const bool goOn = PollProgress();
                lock.lock();
                if (!goOn)
                    stopLooking = true;
            }
            lock.unlock();
            checker.join();
            if (stopLooking && verdict == 0)
                throw TCancelledError();
        }
        if (verdict == 2) {
            // Nothing was written: whatever failed meanwhile did so on bytes taken wrongly for
            // UTF-8, or because the look stopped it. A stop asked of the run is heard again as
            // the stream starts over.
            aInput.Rewind(0);
            head = readHead(aInput, blockBytes, ended);
            continue;
        }
        if (failure)
            std::rethrow_exception(failure);
        // Read from its end, a file is left at its end all the same, as a reader of the whole
        // of standard input leaves it for whoever reads it next.
        aInput.Rewind(aInput.Size());
        return true;
    }
}
