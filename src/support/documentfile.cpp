// Reading and writing documents: their lines decoded and encoded on all cores.
#include "support/documentfile.h"

#include "support/codecs.h"
#include "support/filereading.h"
#include "support/filewriter.h"
#include "support/linereader.h"
#include "support/parallel.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringEncoder>

#include <array>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

void ReadDocumentFile(const QString &aFileName, TStringList &aList)
{
    DecodeDocumentBytes(ReadFileBytes(aFileName), aList);
}

void DecodeDocumentBytes(const QByteArray &aBytes, TStringList &aList)
{
    qsizetype markLength = 0;
    const TFileEncoding encoding = DetectFileEncoding(aBytes, &markLength);
    StoreTextLines(aBytes, markLength, encoding, TLineCut::File, aList);
}

void WriteLines(QIODevice &aDevice, const TStringList &aLines, TFileEncoding aEncoding,
                bool aWithMark, std::optional<TLineEnd> aUniform)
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
    const qsizetype count = aLines.size();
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
        QByteArray &buffer = aRound.buffers[size_t(aSlot)];
        buffer.resize(0);
        AppendEncodedLines(aLines, aBegin, aEnd, aEncoding, aUniform ? &*aUniform : nullptr,
                           buffer);
        aRound.used[size_t(aSlot)] = buffer.size();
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

void WriteDocumentFile(const QString &aFileName, const TStringList &aLines, TFileEncoding aEncoding,
                       TLineEnd aLineEnd)
{
    // The lines' own breaks when written with the line end they were read with; another line
    // end is a conversion of every line.
    const std::optional<TLineEnd> uniform =
        aLineEnd == aLines.LineEnd() ? std::nullopt : std::optional<TLineEnd>(aLineEnd);
    WriteFileAtomically(aFileName, [&](QIODevice &device) {
        WriteLines(device, aLines, aEncoding, true, uniform);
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
    WriteLines(buffer, aList, aList.Encoding(), true);
    return buffer.data();
}
