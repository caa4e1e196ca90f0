// Lines read from bytes into a TStringList, and written back from it.
#include "support/linereader.h"

#include "support/codecs.h"
#include "support/parallel.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>
#include <optional>
#include <utility>

namespace {

// Whether UTF-8 made from UTF-16 holds a lone surrogate (ED A0..BF ..).
bool holdsSurrogate(const char *aText, qsizetype aSize)
{
    for (qsizetype i = 0; i + 1 < aSize; ++i) {
        if (uchar(aText[i]) == 0xED && uchar(aText[i + 1]) >= 0xA0)
            return true;
    }
    return false;
}

// The number of bytes aByte in [aText, aText + aSize), sixteen at a time.
qsizetype countByte(const char *aText, qsizetype aSize, char aByte)
{
    qsizetype count = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i byte = _mm_set1_epi8(aByte);
    const __m128i zero = _mm_setzero_si128();
    while (aSize - i >= 16) {
        // Each lane counts up to 255 matches, then the lanes are summed.
        __m128i lanes = zero;
        const qsizetype end = i + std::min<qsizetype>((aSize - i) / 16, 255) * 16;
        for (; i < end; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(aText + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, byte));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        // (Each of the two sums is at most 8 * 255.)
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; i < aSize; ++i)
        count += aText[i] == aByte;
    return count;
}

TLineBreak breakOf(TLineEnd aEnd, TLineEnd aListEnd)
{
    if (aEnd == aListEnd)
        return TLineBreak::List;
    switch (aEnd) {
    case TLineEnd::Lf:
        return TLineBreak::Lf;
    case TLineEnd::CrLf:
        return TLineBreak::CrLf;
    case TLineEnd::Cr:
        return TLineBreak::Cr;
    }
    return TLineBreak::List;
}

// How the bytes of a line that is not ASCII become stored text.
enum class TBytes { Utf8, Converted, Ansi, Forced };

// The lines of one slice of the text, with the text of lines that had to be converted. The
// lines go into a table made for all of them, from out on; without one they are only counted.
struct TSlice {
    TStoredLine *out = nullptr;
    qsizetype count = 0;
    QByteArray converted;
    std::vector<std::pair<qsizetype, qsizetype>> convertedAt; // line, offset into converted
    std::optional<bool> noCr; // whether a file's slice holds no CR, once looked for
};

struct TCutter {
    const char *text;
    qsizetype size;
    TLineCut cut;
    TLineEnd listEnd;
    TBytes bytes;
    TFileEncoding encoding;
    bool noLf; // the text holds no LF at all

    // Lines of the slice [aBegin, aEnd) into aSlice; without a table there, only their number.
    void Split(qsizetype aBegin, qsizetype aEnd, TSlice &aSlice) const
    {
        const bool crOnly = cut == TLineCut::Source && listEnd == TLineEnd::Cr;
        // A CR ends a line in a file only: where the slice has none, only LFs do.
        if (!aSlice.noCr)
            aSlice.noCr = cut == TLineCut::Source ||
                          !std::memchr(text + aBegin, '\r', size_t(aEnd - aBegin));
        const bool noCr = *aSlice.noCr;
        if (!aSlice.out && noCr) {
            // Every line ends at a break byte but the last, which may have none; a slice
            // searched for no break (a text without LF that CRs do not cut) is one line.
            const char end = crOnly ? '\r' : '\n';
            const bool searched = crOnly || !noLf;
            const qsizetype size = aEnd - aBegin;
            if (size == 0)
                aSlice.count = 0;
            else if (!searched)
                aSlice.count = 1;
            else
                aSlice.count =
                    countByte(text + aBegin, size, end) + (text[aEnd - 1] != end ? 1 : 0);
            return;
        }
        qsizetype start = aBegin;
        qsizetype count = 0;
#ifdef __SSE2__
        // Lines that only LFs end: one pass sixteen bytes at a time finds the LFs and whether
        // a line holds a byte that is not ASCII; the rest, shorter than sixteen bytes or a line
        // not yet ended, goes on as below.
        if (!crOnly && !noLf && noCr) {
            const __m128i lfs = _mm_set1_epi8('\n');
            bool high = false; // the line so far holds a byte that is not ASCII
            for (qsizetype i = aBegin; aEnd - i >= 16; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
                unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)));
                const unsigned hi = unsigned(_mm_movemask_epi8(v));
                while (lf) {
                    const int bit = __builtin_ctz(lf);
                    const qsizetype at = i + bit;
                    // The bits of this line: from its start, if that is in these bytes, to its LF.
                    const unsigned from = start > i ? ~0u << (start - i) : ~0u;
                    const bool lineHigh = high || (hi & from & ((1u << bit) - 1)) != 0;
                    addLfLine(start, at, !lineHigh, aSlice);
                    start = at + 1;
                    high = false;
                    lf &= lf - 1;
                    if (++count % kProgressLines == 0)
                        CheckProgress(start - aBegin, aEnd - aBegin);
                }
                const unsigned from = start > i ? (start - i < 16 ? ~0u << (start - i) : 0u) : ~0u;
                high = high || (hi & from) != 0;
            }
        }
#endif
        while (start < aEnd) {
            // The next byte that may end a line.
            const char *lf = noLf && !crOnly
                                 ? nullptr
                                 : static_cast<const char *>(std::memchr(
                                       text + start, crOnly ? '\r' : '\n', size_t(aEnd - start)));
            qsizetype at = lf ? lf - text : aEnd;
            qsizetype textEnd = at;
            qsizetype next = at + 1;
            TLineEnd end = crOnly ? TLineEnd::Cr : TLineEnd::Lf;
            if (cut == TLineCut::File && !noCr) {
                // A CR before the LF: either the CR of a CR LF or a line end of its own.
                const char *cr =
                    static_cast<const char *>(std::memchr(text + start, '\r', size_t(at - start)));
                if (cr && (!lf || cr - text + 1 < at)) {
                    at = cr - text;
                    textEnd = at;
                    next = at + 1;
                    end = TLineEnd::Cr;
                } else if (cr) {
                    textEnd = at - 1;
                    end = TLineEnd::CrLf;
                }
            } else if (!crOnly && lf && listEnd == TLineEnd::CrLf && at > start &&
                       text[at - 1] == '\r') {
                textEnd = at - 1;
                end = TLineEnd::CrLf;
            }
            const bool broken = at < aEnd;
            if (aSlice.out)
                AddLine(start, textEnd, broken ? breakOf(end, listEnd) : TLineBreak::List, aSlice);
            else
                ++aSlice.count;
            start = broken ? next : aEnd;
            if (++count % kProgressLines == 0)
                CheckProgress(start - aBegin, aEnd - aBegin);
        }
    }

    // The line [aFrom, aLf) ended by the LF at aLf (or a CR LF, in a CR LF text).
    void addLfLine(qsizetype aFrom, qsizetype aLf, bool aAscii, TSlice &aSlice) const
    {
        if (listEnd == TLineEnd::CrLf && aLf > aFrom && text[aLf - 1] == '\r')
            AddLine(aFrom, aLf - 1, TLineBreak::List, aSlice, aAscii);
        else
            AddLine(aFrom, aLf, breakOf(TLineEnd::Lf, listEnd), aSlice, aAscii);
    }

    // aAscii: the bytes are known to be ASCII.
    void AddLine(qsizetype aFrom, qsizetype aTo, TLineBreak aBreak, TSlice &aSlice,
                 bool aAscii = false) const
    {
        TStoredLine line;
        line.Break = aBreak;
        const qsizetype length = aTo - aFrom;
        const char *at = text + aFrom;
        line.Size = quint32(length);
        line.Text = length > 0 ? at : nullptr;
        if (aAscii || AsciiBytes(at, length) == length) {
            aSlice.out[aSlice.count++] = line;
            return;
        }
        if (bytes == TBytes::Converted) {
            line.Kind = holdsSurrogate(at, length) ? TTextKind::Surrogates : TTextKind::Utf8;
            aSlice.out[aSlice.count++] = line;
            return;
        }
        if (bytes == TBytes::Utf8 && IsValidUtf8(QByteArrayView(at, length))) {
            line.Kind = TTextKind::Utf8;
            aSlice.out[aSlice.count++] = line;
            return;
        }
        // Decoded as the whole text would be, and stored apart.
        const QString decoded = DecodeText(QByteArrayView(at, length), encoding);
        const qsizetype offset = aSlice.converted.size();
        line.Kind = EncodeLineText(decoded, aSlice.converted);
        line.Size = quint32(aSlice.converted.size() - offset);
        line.Text = nullptr;
        aSlice.convertedAt.emplace_back(aSlice.count, offset);
        aSlice.out[aSlice.count++] = line;
    }
};

} // namespace

void StoreTextLines(QByteArray aBytes, qsizetype aStart, TFileEncoding aEncoding, TLineCut aCut,
                    TStringList &aList, std::optional<TLineEnd> aLineEnd)
{
    TBytes bytes = aEncoding == TFileEncoding::Ansi ? TBytes::Ansi : TBytes::Utf8;
    if (IsUtf16(aEncoding)) {
        // UTF-16 becomes UTF-8 first (lone surrogates kept), which is cut like any other.
        QStringDecoder decoder(aEncoding == TFileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(QByteArrayView(aBytes).sliced(aStart));
        aBytes = QByteArray();
        EncodeLineText(text, aBytes);
        aStart = 0;
        bytes = TBytes::Converted;
    }
    const auto block = std::make_shared<TTextBlock>(std::move(aBytes));
    const char *text = block->Data() + aStart;
    const qsizetype size = block->Capacity() - aStart;
    const TLineEnd listEnd =
        aLineEnd ? *aLineEnd : DetectLineEnd(QByteArrayView(text, size), TFileEncoding::Utf8);
    // Slices cut right after a line's last byte, one per core for a large text: a CR only
    // ends lines in a text without LF, where the text is one slice.
    const bool crOnly =
        aLineEnd ? *aLineEnd == TLineEnd::Cr : !std::memchr(text, '\n', size_t(size));
    const TCutter cutter{text, size, aCut, listEnd, bytes, aEncoding, crOnly};
    const qsizetype slices = crOnly ? 1 : ParallelSlices(size, kParallelUnits);
    std::vector<qsizetype> cuts{0};
    for (qsizetype s = 1; s < slices; ++s) {
        const qsizetype from = std::max(cuts.back(), qsizetype(qint64(size) * s / slices));
        const char *lf = static_cast<const char *>(
            from < size ? std::memchr(text + from, '\n', size_t(size - from)) : nullptr);
        cuts.push_back(lf ? lf - text + 1 : size);
    }
    cuts.push_back(size);
    // The lines are counted first, so that one table of the right size takes them all.
    std::vector<TSlice> parts(static_cast<size_t>(slices));
    std::vector<TStoredLine> table;
    auto split = [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        for (qsizetype s = aBegin; s < aEnd; ++s)
            cutter.Split(cuts[size_t(s)], cuts[size_t(s) + 1], parts[size_t(s)]);
    };
    auto eachSlice = [&] {
        if (slices == 1)
            split(0, 0, 1);
        else
            ParallelFor(slices, 0, split);
    };
    eachSlice();
    qsizetype total = 0;
    for (const TSlice &slice : parts)
        total += slice.count;
    table.resize(size_t(total));
    qsizetype at = 0;
    for (TSlice &slice : parts) {
        slice.out = table.data() + at;
        at += std::exchange(slice.count, 0);
    }
    eachSlice();

    TStringList lines;
    lines.setEncoding(aEncoding);
    lines.setLineEnd(listEnd);
    lines.HoldBlock(block);
    for (TSlice &slice : parts) {
        if (slice.converted.isEmpty())
            continue;
        auto converted = std::make_shared<TTextBlock>(std::move(slice.converted));
        for (const auto &[line, offset] : slice.convertedAt) {
            TStoredLine &stored = slice.out[line];
            stored.Text = stored.Size > 0 ? converted->Data() + offset : nullptr;
        }
        lines.HoldBlock(std::move(converted));
    }
    lines.AdoptLines(std::move(table));
    // The last line ends the text without a break, unless the text ends with one.
    const bool finalBreak = size == 0 || text[size - 1] == '\n' ||
                            (text[size - 1] == '\r' && (aCut == TLineCut::File || crOnly));
    lines.setFinalBreak(finalBreak);
    lines.DropDeadBlocks();
    aList = std::move(lines);
}

void AppendEncodedLines(const TStringList &aList, qsizetype aFirst, qsizetype aEnd,
                        TFileEncoding aEncoding, const TLineEnd *aUniform, QByteArray &aOut)
{
    std::optional<QStringEncoder> encoder;
    if (IsUtf16(aEncoding))
        encoder.emplace(aEncoding == TFileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE,
                        QStringConverter::Flag::Stateless);
    else if (IsUtf8(aEncoding))
        encoder.emplace(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray breaks[4];
    auto breakBytes = [&](TLineEnd aEnd) -> const QByteArray & {
        QByteArray &bytes = breaks[int(aEnd)];
        if (bytes.isEmpty())
            bytes = EncodeText(LineEndText(aEnd), aEncoding);
        return bytes;
    };
    const qsizetype count = aList.size();
    // The break written after line aIndex, if any.
    auto breakAfter = [&](qsizetype aIndex, const TStoredLine &aLine) -> const QByteArray * {
        if (aIndex == count - 1 && !aList.FinalBreak())
            return nullptr;
        TLineEnd end = aList.LineEnd();
        if (aUniform)
            end = *aUniform;
        else if (aLine.Break == TLineBreak::Lf)
            end = TLineEnd::Lf;
        else if (aLine.Break == TLineBreak::CrLf)
            end = TLineEnd::CrLf;
        else if (aLine.Break == TLineBreak::Cr)
            end = TLineEnd::Cr;
        return &breakBytes(end);
    };
    auto bytesAsTheyAre = [aEncoding](const TStoredLine &aLine) {
        return (aLine.Kind == TTextKind::Ascii && !IsUtf16(aEncoding)) ||
               (aLine.Kind == TTextKind::Utf8 && IsUtf8(aEncoding));
    };
    qsizetype i = aFirst;
    if (!IsUtf16(aEncoding) && aFirst < aEnd) {
        // Most lines are written as their bytes, with a break of at most two: room for all is
        // made at once and each is copied straight in, up to the first line to encode.
        qsizetype room = 0;
        for (qsizetype j = aFirst; j < aEnd; ++j)
            room += qsizetype(aList.Line(j).Size) + 2;
        const qsizetype start = aOut.size();
        aOut.resize(start + room);
        char *out = aOut.data() + start;
        for (; i < aEnd; ++i) {
            const TStoredLine line = aList.Line(i);
            if (!bytesAsTheyAre(line))
                break;
            if (line.Size > 0)
                std::memcpy(out, line.Text, line.Size);
            out += line.Size;
            if (const QByteArray *lineBreak = breakAfter(i, line)) {
                std::memcpy(out, lineBreak->constData(), size_t(lineBreak->size()));
                out += lineBreak->size();
            }
        }
        aOut.resize(out - aOut.constData());
    }
    for (; i < aEnd; ++i) {
        const TStoredLine line = aList.Line(i);
        if (bytesAsTheyAre(line)) {
            aOut.append(line.Text, line.Size);
        } else {
            const QString text = DecodeLineText(line.Bytes(), line.Kind);
            if (encoder) {
                const qsizetype at = aOut.size();
                aOut.resize(at + text.size() * 3);
                char *end = encoder->appendToBuffer(aOut.data() + at, text);
                aOut.resize(end - aOut.constData());
            } else {
                for (const QChar c : text)
                    aOut.append(AnsiByte(c.unicode()));
            }
        }
        if (const QByteArray *lineBreak = breakAfter(i, line))
            aOut.append(*lineBreak);
    }
}
