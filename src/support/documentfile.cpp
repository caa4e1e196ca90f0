// Reading and writing documents: their lines decoded and encoded on all cores.
#include "support/documentfile.h"

#include "support/codecs.h"
#include "support/filereading.h"
#include "support/filewriter.h"
#include "support/parallel.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringEncoder>

#include <array>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

namespace {

// The lines of a document's text. UTF-8 and Windows-1252 text is cut right after line feeds
// into pieces of a few megabytes, decoded and split on all cores: a line feed byte is always a
// line feed in both, and a cut after one is a line break of the whole text as well, so the
// pieces' lines one after the other are the text's lines. Only a piece at a time per core is
// ever held as one string, not the whole text.
QStringList decodeFileLines(QByteArrayView aBytes, TFileEncoding aEncoding)
{
    const bool byteCuts = aEncoding == TFileEncoding::Ansi || IsUtf8(aEncoding);
    constexpr qsizetype kPieceBytes = 4 << 20;
    const qsizetype slices = byteCuts ? std::max(ParallelSlices(aBytes.size(), kParallelUnits),
                                                 (aBytes.size() + kPieceBytes - 1) / kPieceBytes)
                                      : 1;
    if (slices <= 1)
        return SplitFileLines(DecodeText(aBytes, aEncoding));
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
                DecodeText(aBytes.sliced(from, cuts[size_t(s) + 1] - from), aEncoding));
        }
    });
    return JoinParts(parts);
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
        if (fPerUnit != 2 && NarrowAscii(units, aLine.size(), aOut)) {
            aOut += aLine.size();
        } else if (fEncoder) {
            aOut = fEncoder->appendToBuffer(aOut, aLine);
        } else {
            for (qsizetype i = 0; i < aLine.size(); ++i)
                *aOut++ = AnsiByte(units[i]);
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

void ReadDocumentFile(const QString &aFileName, TStringList &aList)
{
    DecodeDocumentBytes(ReadFileBytes(aFileName), aList);
}

void DecodeDocumentBytes(const QByteArray &aBytes, TStringList &aList)
{
    qsizetype markLength = 0;
    const TFileEncoding encoding = DetectFileEncoding(aBytes, &markLength);
    const QByteArrayView text = QByteArrayView(aBytes).sliced(markLength);
    TStringList lines(decodeFileLines(text, encoding));
    lines.setEncoding(encoding);
    lines.setLineEnd(DetectLineEnd(text, encoding));
    aList = std::move(lines);
}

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
