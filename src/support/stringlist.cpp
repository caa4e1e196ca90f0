// The text form of TStringList.
#include "support/stringlist.h"

#include "support/error.h"
#include "support/parallel.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

QStringList SplitLines(QStringView aText)
{
    // Everything from the first NUL unit on is dropped, so "ab\0c\nd" yields the single line "ab".
    const qsizetype nul = aText.indexOf(QChar(0));
    if (nul >= 0)
        aText = aText.left(nul);
    return SplitFileLines(aText);
}

// A break is LF, CR or CR LF. The text after the last break becomes a line of its own, but a final
// break adds no empty line: "a\r\nb\n" gives "a", "b", and "a\n\nb" gives "a", "", "b".
QStringList SplitFileLines(QStringView aText)
{
    QStringList lines;
    const QChar *data = aText.data();
    const qsizetype length = aText.size();
    qsizetype start = 0;
    if (!aText.contains(u'\r')) {
        // LF only (the common case): jump from break to break with the fast search.
        for (qsizetype at = aText.indexOf(u'\n'); at >= 0; at = aText.indexOf(u'\n', start)) {
            lines.append(QString(data + start, at - start));
            start = at + 1;
        }
    } else {
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = data[i].unicode();
            // Units above CR are ruled out with one comparison; of the rest, only CR and LF break
            // a line.
            if (c > u'\r' || (c != u'\r' && c != u'\n'))
                continue;
            lines.append(QString(data + start, i - start));
            // A CR followed by LF is one break, so the LF is skipped.
            if (c == u'\r' && i + 1 < length && data[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Adds nothing for an empty text or one that ends in a break, since start has then reached
    // length.
    if (start < length)
        lines.append(QString(data + start, length - start));
    return lines;
}

QStringList SplitSourceLines(QStringView aText)
{
    // The break unit is chosen once for the whole text: LF when there is any, otherwise CR.
    const qsizetype firstLf = aText.indexOf(u'\n');
    const char16_t lineEnd = firstLf < 0 ? u'\r' : u'\n';
    // A CR is stripped before each LF only when the first LF has one. So "a\r\nb\r\n" gives "a",
    // "b", while "a\nb\r\n" gives "a", "b\r".
    const bool crlf = firstLf > 0 && aText.at(firstLf - 1) == u'\r';
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = aText.indexOf(lineEnd); at >= 0; at = aText.indexOf(lineEnd, start)) {
        // The at > start test means the unit before the break is read only for a line that has
        // one.
        const qsizetype end = crlf && at > start && aText.at(at - 1) == u'\r' ? at - 1 : at;
        lines.append(aText.sliced(start, end - start).toString());
        start = at + 1;
    }
    if (start < aText.size())
        lines.append(aText.sliced(start).toString());
    return lines;
}

// Each CR, LF, CR LF or LF CR becomes aLineBreak, but CR CR and LF LF are two breaks. With "\r\n",
// "a\n\rb\r\rc" becomes "a\r\nb\r\n\r\nc".
QString ConvertLineBreaks(QStringView aText, QStringView aLineBreak)
{
    QString result;
    result.reserve(aText.size());
    const QChar *data = aText.data();
    const qsizetype length = aText.size();
    qsizetype start = 0; // the text since the last break, copied in one piece
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'\r' || (c != u'\r' && c != u'\n'))
            continue;
        result.append(data + start, i - start);
        // A CR LF or LF CR pair is one break.
        if (i + 1 < length && data[i + 1] != c && (data[i + 1] == u'\r' || data[i + 1] == u'\n'))
            ++i;
        result += aLineBreak;
        start = i + 1;
    }
    // Appends the text after the last break, or all of the text when it has none.
    result.append(data + start, length - start);
    return result;
}

// ---- stored text ----

TTextBlock::TTextBlock(qsizetype aCapacity)
    : fAllocated(new char[size_t(std::max<qsizetype>(aCapacity, 1))]), fData(fAllocated.get()),
      fCapacity(aCapacity)
{}

TTextBlock::TTextBlock(QByteArray aBytes) : fOwned(std::move(aBytes))
{
    // Not data(): bytes that another array still shares would be copied first. Nothing writes
    // into them unless they are this block's alone (TStringList::RewriteLines).
    fData = const_cast<char *>(fOwned.constData());
    // A block made from bytes starts full, so Store never appends into it.
    fCapacity = fOwned.size();
    fUsed = fCapacity;
}

namespace {

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

// The number of leading ASCII units of aText, eight bytes at a time.
template <typename Unit> qsizetype asciiRun(const Unit *aText, qsizetype aSize)
{
    // Eight bytes hold eight 1-byte units or four 2-byte units.
    constexpr qsizetype perWord = 8 / sizeof(Unit);
    // These are the bits that make a unit non-ASCII: bit 7 of each byte, or bits 7 to 15 of each
    // 16-bit unit. Any of them set ends the word loop.
    constexpr quint64 high = sizeof(Unit) == 1 ? 0x8080808080808080ULL : 0xFF80FF80FF80FF80ULL;
    qsizetype i = 0;
    for (; aSize - i >= perWord; i += perWord) {
        quint64 word;
        // memcpy reads the eight bytes without an aligned or type-punned load.
        std::memcpy(&word, aText + i, 8);
        if (word & high)
            break;
    }
    // Walks units one by one from the first word that failed, or from the tail of fewer than eight
    // bytes. The unsigned cast keeps a signed char such as 0xC3 from passing as below 0x80. For
    // example, with 20 bytes whose eleventh is 0xC3, the word at 0 passes, the word at 8 fails,
    // and this loop stops at 10.
    while (i < aSize && std::make_unsigned_t<Unit>(aText[i]) < 0x80)
        ++i;
    return i;
}

qsizetype asciiPrefix(const char16_t *aText, qsizetype aSize)
{
    return asciiRun(aText, aSize);
}

} // namespace

qsizetype AsciiBytes(const char *aText, qsizetype aSize)
{
    return asciiRun(aText, aSize);
}

// The piece shares the line's bytes from byte aFrom on. It is ASCII when the line is, or when all
// of its own bytes are; otherwise it keeps the line's kind. An empty piece has a null Text and
// counts as ASCII.
TStoredLine StoredPiece(const TStoredLine &aLine, quint32 aFrom, quint32 aSize)
{
    TStoredLine piece;
    piece.Size = aSize;
    piece.Text = aSize > 0 ? aLine.Text + aFrom : nullptr;
    piece.Kind = aLine.Kind == TTextKind::Ascii || AsciiBytes(piece.Text, aSize) == qsizetype(aSize)
                     ? TTextKind::Ascii
                     : aLine.Kind;
    return piece;
}

// Starts from one byte per unit and adds the extra bytes: one for U+0080..U+07FF, and two for
// every other unit, a lone surrogate included. A surrogate pair adds two in all, since its two
// units take four bytes. For example, "aé€" is 3 units, giving 3 + 1 + 2 = 6 bytes.
qsizetype EncodedLineSize(QStringView aText)
{
    const auto *units = reinterpret_cast<const char16_t *>(aText.data());
    const qsizetype n = aText.size();
    qsizetype bytes = n;
    // The ASCII prefix adds no bytes, so counting starts past it.
    for (qsizetype i = asciiPrefix(units, n); i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80)
            continue;
        if (c < 0x800)
            bytes += 1;
        else if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(units[i + 1]))
            bytes += 2, ++i; // two units, four bytes
        else
            bytes += 2;
    }
    return bytes;
}

// Writes exactly EncodedLineSize(aText) bytes at aOut, which the caller must have room for. The
// result is Ascii when every unit is ASCII, Surrogates once a lone surrogate is written, and Utf8
// otherwise.
TTextKind EncodeLineTextTo(QStringView aText, char *aOut)
{
    const auto *units = reinterpret_cast<const char16_t *>(aText.data());
    const qsizetype n = aText.size();
    const qsizetype ascii = asciiPrefix(units, n);
    for (qsizetype i = 0; i < ascii; ++i)
        aOut[i] = char(units[i]);
    if (ascii == n)
        return TTextKind::Ascii;
    TTextKind kind = TTextKind::Utf8;
    auto *out = reinterpret_cast<uchar *>(aOut + ascii);
    for (qsizetype i = ascii; i < n; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            *out++ = uchar(c);
        } else if (c < 0x800) {
            *out++ = uchar(0xC0 | (c >> 6));
            *out++ = uchar(0x80 | (c & 0x3F));
        } else if (isHighSurrogate(char16_t(c)) && i + 1 < n && isLowSurrogate(units[i + 1])) {
            // A pair becomes one code point: U+D83D U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, which is written as four bytes.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            *out++ = uchar(0xF0 | (c >> 18));
            *out++ = uchar(0x80 | ((c >> 12) & 0x3F));
            *out++ = uchar(0x80 | ((c >> 6) & 0x3F));
            *out++ = uchar(0x80 | (c & 0x3F));
        } else {
            // A lone surrogate is written in the three-byte form like any other unit, which Qt's
            // decoder would replace. The kind sends such a line to decodeSurrogates instead.
            if (c >= 0xD800 && c < 0xE000)
                kind = TTextKind::Surrogates;
            *out++ = uchar(0xE0 | (c >> 12));
            *out++ = uchar(0x80 | ((c >> 6) & 0x3F));
            *out++ = uchar(0x80 | (c & 0x3F));
        }
    }
    return kind;
}

TTextKind EncodeLineText(QStringView aText, QByteArray &aOut)
{
    // Appends after what aOut already holds, growing it by the exact encoded size.
    const qsizetype at = aOut.size();
    aOut.resize(at + EncodedLineSize(aText));
    return EncodeLineTextTo(aText, aOut.data() + at);
}

namespace {

// Decodes stored UTF-8 that may hold lone surrogates at aOut; returns the end.
char16_t *decodeSurrogates(QByteArrayView aBytes, char16_t *aOut)
{
    const auto *p = reinterpret_cast<const uchar *>(aBytes.data());
    const auto *end = p + aBytes.size();
    // The length of each character is taken from its lead byte alone: below 0xE0 two bytes, below
    // 0xF0 three (where lone surrogates come back), else four. The input must be in the form
    // EncodeLineTextTo writes.
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            *aOut++ = c;
            p += 1;
        } else if (c < 0xE0) {
            *aOut++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *aOut++ = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            // A four-byte code point is split into a pair: 0x1F600 gives 0xD800 + (0xF600 >> 10) =
            // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            const char32_t code =
                ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *aOut++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *aOut++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            p += 4;
        }
    }
    return aOut;
}

} // namespace

// aOut must have room for LineTextLength of the line's bytes. The decoder is passed in so that a
// caller decoding many lines builds it once.
void DecodeLineTo(const TStoredLine &aLine, char16_t *aOut, QStringDecoder &aUtf8)
{
    switch (aLine.Kind) {
    case TTextKind::Ascii:
        for (quint32 i = 0; i < aLine.Size; ++i)
            aOut[i] = uchar(aLine.Text[i]);
        break;
    case TTextKind::Utf8:
        aUtf8.appendToBuffer(reinterpret_cast<QChar *>(aOut), aLine.Bytes());
        break;
    case TTextKind::Surrogates:
        decodeSurrogates(aLine.Bytes(), aOut);
        break;
    }
}

QString DecodeLineText(QByteArrayView aBytes, TTextKind aKind)
{
    // Empty bytes give a null QString, whatever the kind.
    if (aBytes.isEmpty())
        return QString();
    // ASCII bytes read as Latin-1 give the same units.
    if (aKind == TTextKind::Ascii)
        return QString::fromLatin1(aBytes.data(), aBytes.size());
    if (aKind == TTextKind::Utf8) {
        // Qt's decoder takes a leading U+FEFF for a byte-order mark and drops it.
        if (aBytes.startsWith("\xEF\xBB\xBF"))
            return QChar(0xFEFF) + QString::fromUtf8(aBytes.sliced(3));
        return QString::fromUtf8(aBytes);
    }
    // UTF-8 that may hold lone surrogates: decoded by hand, since Qt's decoder replaces them.
    QString text(LineTextLength(aBytes, aKind), Qt::Uninitialized);
    decodeSurrogates(aBytes, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

// Reuses aOut's buffer: it is resized to the decoded length and then filled.
void DecodeLineInto(const TStoredLine &aLine, QString &aOut)
{
    aOut.resize(LineTextLength(aLine.Bytes(), aLine.Kind));
    auto *out = reinterpret_cast<char16_t *>(aOut.data());
    if (aLine.Kind == TTextKind::Ascii) {
        for (quint32 i = 0; i < aLine.Size; ++i)
            out[i] = uchar(aLine.Text[i]);
        return;
    }
    // ConvertInitialBom keeps a leading U+FEFF as text, as DecodeLineText does by hand.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    DecodeLineTo(aLine, out, utf8);
}

qsizetype LineTextLength(QByteArrayView aBytes, TTextKind aKind)
{
    // An ASCII line has one unit per byte; any other is counted by Utf16Units.
    return aKind == TTextKind::Ascii ? aBytes.size() : qsizetype(Utf16Units(aBytes));
}

qint64 Utf16Units(QByteArrayView aBytes, qint64 *aLineFeeds)
{
    // A unit for each byte but those that continue a character, and one more for a character
    // of four bytes (a lead byte from 0xF0), which takes two.
    const char *p = aBytes.data();
    const qsizetype size = aBytes.size();
    qint64 units = size;
    qint64 feeds = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i continuing = _mm_set1_epi8(char(0xC0)); // below it as signed: 0x80..0xBF
    const __m128i beforeLead = _mm_set1_epi8(char(0xEF)); // above it as signed: 0xF0..0xFF
    const __m128i zero = _mm_setzero_si128();
    const __m128i lf = _mm_set1_epi8('\n');
    for (; size - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int inside = _mm_movemask_epi8(_mm_cmplt_epi8(bytes, continuing));
        const int leads = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeLead), _mm_cmplt_epi8(bytes, zero)));
        // Per 16 bytes: one unit is added per four-byte lead and one taken away per continuation
        // byte. For example, "a", é (C3 A9) and U+1F600 (F0 9F 98 80) are 7 bytes, giving 7 + 1 −
        // 4 = 4 units.
        units += __builtin_popcount(unsigned(leads)) - __builtin_popcount(unsigned(inside));
        if (aLineFeeds)
            feeds += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))));
    }
#endif
    // Takes the bytes the vector loop left, or all of them without SSE2. Line feeds are counted in
    // any case but stored only when asked for.
    for (; i < size; ++i) {
        const auto c = uchar(p[i]);
        units += (c >= 0xF0) - ((c & 0xC0) == 0x80);
        feeds += c == '\n';
    }
    if (aLineFeeds)
        *aLineFeeds = feeds;
    return units;
}

// ---- the list ----

namespace {

// Stored text and a decoded one are the same text.
bool sameText(const TStoredLine &aLine, QStringView aText, QByteArray &aScratch)
{
    if (aLine.Kind == TTextKind::Ascii) {
        if (qsizetype(aLine.Size) != aText.size())
            return false;
        const auto *units = reinterpret_cast<const char16_t *>(aText.data());
        for (qsizetype i = 0; i < aText.size(); ++i) {
            if (units[i] != uchar(aLine.Text[i]))
                return false;
        }
        return true;
    }
    if (EncodedLineSize(aText) != qsizetype(aLine.Size))
        return false;
    aScratch.resize(aLine.Size);
    EncodeLineTextTo(aText, aScratch.data());
    return std::memcmp(aScratch.constData(), aLine.Text, aLine.Size) == 0;
}

// Lines per chunk. Each chunk of new text gets one block of its own, and threads share work out by
// chunks.
constexpr qsizetype kChunkLines = 8192;
// The largest block that Store opens for appending, unless a single line needs more.
constexpr qsizetype kLargestOpenBlock = 1 << 20;

// Encodes aTexts[i] for every i with aNeeded[i] into one block of the exact size, filling
// aLines[i] (its break kept), and returns the block (null when nothing was encoded).
TTextBlockPtr encodeChunk(const QString *aTexts, const char *aNeeded, TStoredLine *aLines,
                          qsizetype aCount)
{
    // Two passes: the sizes are summed first so the block is exactly that size, then the lines are
    // encoded. Lines not needed keep whatever aLines holds for them.
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < aCount; ++i) {
        if (aNeeded[i])
            bytes += EncodedLineSize(aTexts[i]);
    }
    TTextBlockPtr block;
    char *out = nullptr;
    // When only empty lines are needed there is no block; out stays null, and nothing is written
    // through it.
    if (bytes > 0) {
        block = std::make_shared<TTextBlock>(bytes);
        block->setUsed(bytes);
        out = block->Data();
    }
    for (qsizetype i = 0; i < aCount; ++i) {
        if (!aNeeded[i])
            continue;
        const qsizetype size = EncodedLineSize(aTexts[i]);
        aLines[i].Kind = EncodeLineTextTo(aTexts[i], out);
        // An empty line points at nothing, so it keeps no block alive in DropDeadBlocks.
        aLines[i].Text = size > 0 ? out : nullptr;
        aLines[i].Size = quint32(size);
        out += size;
    }
    return block;
}

} // namespace

TStringList::TStringList(const QStringList &aLines)
{
    append(aLines);
}

TStringList::TStringList(std::initializer_list<QString> aLines)
{
    append(QStringList(aLines));
}

// Copy on write. The copy shares the line table and the blocks with the other list; OwnLines
// copies the table only when it is written.
TStringList::Data &TStringList::Own()
{
    if (!fData) {
        fData = std::make_shared<Data>();
    } else if (fData.use_count() > 1) {
        auto copy = std::make_shared<Data>(*fData);
        // Otherwise both lists would append into the same free tail and overwrite each other's
        // text.
        copy->open = nullptr; // the block stays the other list's to append to
        fData = std::move(copy);
    }
    return *fData;
}

// Returns the line table for writing, made this Data's alone.
std::vector<TStoredLine> &TStringList::OwnLines()
{
    Data &d = Own();
    // Each entry becomes what at() reads, so shift can drop to 0 and the table be written
    // directly.
    if (d.table.use_count() == 1 && d.shift != 0) {
        for (size_t i = 0; i < d.table->size(); ++i)
            (*d.table)[i] = d.at(i);
        d.shift = 0;
    } else if (d.table.use_count() > 1) {
        // A table shared with another Data is copied through at(), and the other Data keeps the
        // original.
        auto table = std::make_shared<std::vector<TStoredLine>>();
        table->reserve(d.table->size());
        d.copyLines(0, d.table->size(), *table);
        d.table = std::move(table);
        d.shift = 0;
    }
    return *d.table;
}

// Appends the lines [aFrom, aTo) as at() reads them; with no shift they go in one range insert.
void TStringList::Data::copyLines(size_t aFrom, size_t aTo, std::vector<TStoredLine> &aOut) const
{
    if (shift == 0) {
        aOut.insert(aOut.end(), table->begin() + qptrdiff(aFrom), table->begin() + qptrdiff(aTo));
        return;
    }
    for (size_t i = aFrom; i < aTo; ++i)
        aOut.push_back(at(i));
}

bool TStringList::OwnsItsText() const
{
    return !fData || fData.use_count() == 1;
}

// blockBytes counts the capacity of every block held; SettleBlocks compares it with textBytes.
void TStringList::AddBlock(Data &aData, TTextBlockPtr aBlock)
{
    aData.blockBytes += aBlock->Capacity();
    aData.blocks.push_back(std::move(aBlock));
}

// Encodes aText into the open block but does not add a line to the table. Empty text takes no
// bytes and gives a default line.
TStoredLine TStringList::Store(QStringView aText)
{
    TStoredLine line;
    const qsizetype size = EncodedLineSize(aText);
    if (size == 0)
        return line;
    Data &d = Own();
    if (!d.open || d.open->Capacity() - d.open->Used() < size) {
        // A new block grows with the list: a quarter of its text, kept between 4096 bytes and 1
        // MiB, and never smaller than this line. With 10 MB of text it is 1 MiB; with 8000 bytes
        // of text it is 4096. The free tail of the block it replaces is not used again.
        const qsizetype capacity =
            std::max(size, std::clamp<qsizetype>(d.textBytes / 4, 4096, kLargestOpenBlock));
        auto block = std::make_shared<TTextBlock>(capacity);
        // open is a plain pointer; the block is kept alive by blocks.
        d.open = block.get();
        AddBlock(d, std::move(block));
    }
    char *out = d.open->Data() + d.open->Used();
    line.Kind = EncodeLineTextTo(aText, out);
    line.Text = out;
    line.Size = quint32(size);
    d.open->setUsed(d.open->Used() + size);
    return line;
}

qsizetype TStringList::LongestLine() const
{
    qsizetype longest = 0;
    if (!fData)
        return 0;
    // Only a line with more bytes than the longest so far is decoded to learn its length.
    for (size_t i = 0; i < fData->table->size(); ++i) {
        const TStoredLine line = fData->at(i);
        // A line's UTF-16 length is at most its number of bytes.
        if (qsizetype(line.Size) > longest)
            longest = std::max(longest, LineTextLength(line.Bytes(), line.Kind));
    }
    return longest;
}

QString TStringList::value(qsizetype aIndex) const
{
    // Out of range gives a null QString instead of throwing.
    return aIndex >= 0 && aIndex < size() ? at(aIndex) : QString();
}

QString TStringList::Get(qint32 aIndex) const
{
    if (aIndex < 0 || aIndex >= size())
        throw ListIndexError(aIndex);
    return at(aIndex);
}

void TStringList::append(QStringView aLine)
{
    const TStoredLine line = Store(aLine);
    // OwnLines makes fData exist even when Store did not, which is the case for empty text.
    OwnLines().push_back(line);
    fData->textBytes += line.Size;
}

void TStringList::append(const QStringList &aLines)
{
    // A splice at the end that removes nothing.
    Splice(size(), 0, aLines);
}

void TStringList::append(const TStringList &aLines)
{
    if (aLines.isEmpty())
        return;
    // An empty list shares the other's Data whole, to be copied on write later, but keeps its own
    // encoding, line end and final break.
    if (isEmpty()) {
        const TFileEncoding encoding = fEncoding;
        const TLineEnd lineEnd = fLineEnd;
        const bool finalBreak = fFinalBreak;
        fData = aLines.fData;
        fEncoding = encoding;
        fLineEnd = lineEnd;
        fFinalBreak = finalBreak;
        return;
    }
    const std::shared_ptr<Data> other = aLines.fData; // held, should aLines be this list
    // The other's blocks are held first, so the copied lines point only into blocks this list
    // keeps alive.
    HoldBlocksOf(aLines);
    std::vector<TStoredLine> &lines = OwnLines();
    Data &d = *fData;
    // With sharedBytes set, RewriteLines, MapLineBytes and MapIntoCopiedBlock no longer write over
    // these bytes.
    d.sharedBytes = true; // the lines may be this list's own, or lines it has already
    other->copyLines(0, other->table->size(), lines);
    d.textBytes += other->textBytes;
    // The blocks now held include any the other list no longer used.
    SettleBlocks();
}

void TStringList::AdoptLines(std::vector<TStoredLine> aLines)
{
    // An empty table takes the vector whole and counts its bytes; otherwise each line is appended
    // after the ones already there.
    std::vector<TStoredLine> &lines = OwnLines();
    if (lines.empty()) {
        lines = std::move(aLines);
        for (const TStoredLine &line : lines)
            fData->textBytes += line.Size;
        return;
    }
    for (const TStoredLine &line : aLines)
        AppendStored(line);
}

void TStringList::AppendStored(const TStoredLine &aLine)
{
    // No bytes are copied: the line keeps pointing where it did.
    OwnLines().push_back(aLine);
    fData->textBytes += aLine.Size;
}

void TStringList::HoldBlock(TTextBlockPtr aBlock)
{
    AddBlock(Own(), std::move(aBlock));
}

void TStringList::HoldBlocksOf(const TStringList &aOther)
{
    if (!aOther.fData)
        return;
    const std::shared_ptr<Data> other = aOther.fData; // held, should aOther be this list
    // Holding one's own blocks again means lines of this list will share bytes, so sharedBytes is
    // set.
    const bool self = other == fData;
    Data &d = Own();
    d.sharedBytes = d.sharedBytes || other->sharedBytes || self;
    for (const TTextBlockPtr &block : other->blocks)
        AddBlock(d, block);
}

void TStringList::insert(qsizetype aIndex, const QString &aLine)
{
    // A splice that removes nothing and adds one line.
    Splice(aIndex, 0, QStringList{aLine});
}

void TStringList::replace(qsizetype aIndex, const QString &aLine)
{
    // The old line is read first, since its Break passes to the new text.
    const TStoredLine old = Line(aIndex);
    TStoredLine line = Store(aLine);
    line.Break = old.Break;
    OwnLines()[size_t(aIndex)] = line;
    // Adjusted by the difference: a 10-byte line replaced by 4 bytes takes 6 off.
    fData->textBytes += qint64(line.Size) - old.Size;
}

void TStringList::remove(qsizetype aIndex, qsizetype aCount)
{
    // A count of zero or less changes nothing.
    if (aCount <= 0)
        return;
    std::vector<TStoredLine> &lines = OwnLines();
    const auto from = lines.begin() + aIndex;
    for (auto it = from; it != from + aCount; ++it)
        fData->textBytes -= it->Size;
    // The removed lines' bytes stay in their blocks; SettleBlocks may drop blocks that no line
    // uses any more.
    lines.erase(from, from + aCount);
    SettleBlocks();
}

QString TStringList::takeAt(qsizetype aIndex)
{
    QString line = at(aIndex);
    removeAt(aIndex);
    return line;
}

void TStringList::move(qsizetype aFrom, qsizetype aTo)
{
    // As with QList::move, the line ends up at index aTo: moving 0 to 2 in a, b, c gives b, c, a.
    if (aFrom == aTo)
        return;
    std::vector<TStoredLine> &lines = OwnLines();
    const TStoredLine line = lines[size_t(aFrom)];
    lines.erase(lines.begin() + aFrom);
    lines.insert(lines.begin() + aTo, line);
}

void TStringList::swapItemsAt(qsizetype aFirst, qsizetype aSecond)
{
    std::vector<TStoredLine> &lines = OwnLines();
    std::swap(lines[size_t(aFirst)], lines[size_t(aSecond)]);
}

void TStringList::clear()
{
    // Drops the Data; its blocks go once no other list holds them. Encoding, line end and final
    // break are kept.
    fData.reset();
}

void TStringList::reserve(qsizetype aLines)
{
    OwnLines().reserve(size_t(aLines));
}

void TStringList::resize(qsizetype aLines)
{
    // Shrinking removes lines from the end. Growing adds default lines, the same as Store gives
    // for empty text.
    if (aLines < size())
        remove(aLines, size() - aLines);
    else if (aLines > size())
        OwnLines().resize(size_t(aLines));
}

TStringList TStringList::mid(qsizetype aPosition, qsizetype aCount) const
{
    TStringList part;
    part.fEncoding = fEncoding;
    part.fLineEnd = fLineEnd;
    part.fFinalBreak = fFinalBreak;
    const qsizetype n = size();
    aPosition = std::clamp<qsizetype>(aPosition, 0, n);
    const qsizetype end = aCount < 0 ? n : std::min(n, aPosition + aCount);
    if (aPosition == 0 && end == n) {
        part.fData = fData;
        return part;
    }
    if (end <= aPosition)
        return part;
    std::vector<TStoredLine> &lines = part.OwnLines();
    Data &d = *part.fData;
    d.sharedBytes = fData->sharedBytes;
    fData->copyLines(size_t(aPosition), size_t(end), lines);
    for (const TStoredLine &line : lines)
        d.textBytes += line.Size;
    // Every block of this list is held, and SettleBlocks then drops those the part leaves unused,
    // when it holds much more than it needs.
    for (const TTextBlockPtr &block : fData->blocks)
        part.AddBlock(d, block);
    part.SettleBlocks();
    return part;
}

qsizetype TStringList::indexOf(QStringView aLine, qsizetype aFrom) const
{
    QByteArray bytes;
    // The line is encoded once, and stored lines are then compared by bytes; since the encoding is
    // unique, equal bytes mean equal text. A negative aFrom starts at 0.
    EncodeLineText(aLine, bytes);
    for (qsizetype i = std::max<qsizetype>(aFrom, 0); i < size(); ++i) {
        if (Line(i).Bytes() == QByteArrayView(bytes))
            return i;
    }
    return -1;
}

QString TStringList::join(QStringView aSeparator) const
{
    QString text;
    for (qsizetype i = 0; i < size(); ++i) {
        if (i > 0)
            text += aSeparator;
        text += at(i);
    }
    return text;
}

// One line made of lines [aFirst, aFirst + aCount) joined by aSeparator, built from the stored
// bytes without decoding.
TStringList TStringList::Joined(qsizetype aFirst, qsizetype aCount, QStringView aSeparator) const
{
    TStringList result;
    QByteArray separator;
    TTextKind kind = EncodeLineText(aSeparator, separator);
    bool surrogates = kind == TTextKind::Surrogates;
    // bytes is the separator times (count − 1) plus the lines' sizes. For example, lines of 2, 0
    // and 5 bytes with ", " give 2 · 2 + 7 = 11.
    qsizetype bytes = separator.size() * std::max<qsizetype>(aCount - 1, 0);
    for (qsizetype i = aFirst; i < aFirst + aCount; ++i) {
        const TStoredLine &line = Line(i);
        bytes += line.Size;
        kind = std::max(kind, line.Kind);
        surrogates = surrogates || line.Kind == TTextKind::Surrogates;
    }
    if (surrogates) {
        // A lone surrogate at the end of one part and one at the start of the next may make a
        // pair, whose bytes differ from theirs: the text is joined as text.
        result.append(mid(aFirst, aCount).join(aSeparator));
        return result;
    }
    TStoredLine joined;
    joined.Kind = kind;
    // When there are no bytes, including when aCount is 0, the result is one empty line with no
    // block.
    if (bytes > 0) {
        auto block = std::make_shared<TTextBlock>(bytes);
        block->setUsed(bytes);
        char *out = block->Data();
        for (qsizetype i = aFirst; i < aFirst + aCount; ++i) {
            if (i > aFirst) {
                std::memcpy(out, separator.constData(), size_t(separator.size()));
                out += separator.size();
            }
            const TStoredLine &line = Line(i);
            if (line.Size > 0)
                std::memcpy(out, line.Text, line.Size);
            out += line.Size;
        }
        joined.Text = block->Data();
        joined.Size = quint32(bytes);
        result.HoldBlock(std::move(block));
    }
    result.AppendStored(joined);
    return result;
}

QStringList TStringList::Strings() const
{
    QStringList lines;
    Decode(0, size(), lines);
    return lines;
}

// Each line becomes a QString of its own, decoded on the thread of its slice into the preallocated
// aOut.
void TStringList::Decode(qsizetype aFirst, qsizetype aCount, QStringList &aOut) const
{
    // aOut is reset first, so it is empty for a count of zero or less.
    aOut = QStringList();
    if (aCount <= 0)
        return;
    aOut.resize(aCount);
    QString *out = aOut.data();
    const Data &data = *fData;
    ParallelFor(aCount, kParallelLines, [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        for (qsizetype i = aBegin; i < aEnd; ++i) {
            const TStoredLine line = data.at(size_t(aFirst + i));
            out[i] = DecodeLineText(line.Bytes(), line.Kind);
        }
    });
}

// All lines are decoded into one QString held by aRange, and each line of aOut is a QString
// pointing into it, so the whole range costs a single allocation.
void TStringList::Decode(qsizetype aFirst, qsizetype aCount, QStringList &aOut,
                         TDecodedRange &aRange) const
{
    aOut = QStringList();
    aRange = TDecodedRange();
    if (aCount <= 0)
        return;
    const Data &data = *fData;
    auto lineAt = [&data, aFirst](qsizetype i) { return data.at(size_t(aFirst + i)); };
    // Each line's text is led by two units that hold its index, so that a view of it can be
    // traced back to it at once (OriginOf); starts[i] is where the text of line i begins.
    std::vector<qsizetype> &starts = aRange.fStarts;
    starts.resize(size_t(aCount) + 1);
    qsizetype total = 0;
    for (qsizetype i = 0; i < aCount; ++i) {
        starts[size_t(i)] = total + TDecodedRange::kIndexUnits;
        const TStoredLine line = lineAt(i);
        total += TDecodedRange::kIndexUnits + LineTextLength(line.Bytes(), line.Kind);
    }
    // The extra start at the end gives the last line's length by the same formula. For example,
    // "ab", "" and "c" give a text of 9 units and starts 2, 6, 8, 11, so the lengths are 6 − 2 − 2
    // = 2, 0 and 1.
    starts[size_t(aCount)] = total + TDecodedRange::kIndexUnits;
    aRange.fText = QString(total, Qt::Uninitialized);
    auto *text = reinterpret_cast<char16_t *>(aRange.fText.data());
    QString::DataPointer &shared = aRange.fText.data_ptr();
    QTypedArrayData<char16_t> *header = shared.d_ptr();
    aOut.resize(aCount);
    QString *out = aOut.data();
    // Every line, an empty one too, holds a reference to the text; they are counted in at
    // once.
    if (header)
        header->ref_.fetchAndAddRelaxed(int(aCount));
    ParallelFor(aCount, kParallelLines, [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        for (qsizetype i = aBegin; i < aEnd; ++i) {
            const qsizetype from = starts[size_t(i)];
            text[from - 2] = char16_t(quint32(i) & 0xFFFF);
            text[from - 1] = char16_t(quint32(i) >> 16);
            const qsizetype length = starts[size_t(i) + 1] - TDecodedRange::kIndexUnits - from;
            // An empty line is not decoded, but it still points into the text after its index.
            if (length > 0)
                DecodeLineTo(lineAt(i), text + from, utf8);
            out[i] = QString(QString::DataPointer(header, text + from, length));
        }
    });
}

// Gives the index of the line that aLine still is (same buffer, start and size), or −1. A line
// written to since decoding has detached from the shared buffer and fails the first test.
qsizetype TDecodedRange::OriginOf(const QString &aLine) const
{
    if (fStarts.empty())
        return -1;
    const QString::DataPointer &line = aLine.data_ptr();
    if (const_cast<QString::DataPointer &>(line).d_ptr() !=
        const_cast<QString &>(fText).data_ptr().d_ptr())
        return -1;
    const qsizetype offset = aLine.constData() - fText.constData();
    // Bounds the offset so that the two units read before it lie inside the text.
    if (offset < kIndexUnits || offset > fText.size())
        return -1;
    const char16_t *text = reinterpret_cast<const char16_t *>(fText.constData());
    const qsizetype index = qsizetype(text[offset - 2]) | (qsizetype(text[offset - 1]) << 16);
    // A piece of a line (a view that starts inside one) reads text there, not an index.
    if (index >= qsizetype(fStarts.size()) - 1 || fStarts[size_t(index)] != offset ||
        fStarts[size_t(index) + 1] - kIndexUnits - offset != aLine.size())
        return -1;
    return index;
}

void TStringList::Splice(qsizetype aFirst, qsizetype aRemoved, const QStringList &aLines)
{
    SpliceFrom(aFirst, aRemoved, aLines, nullptr);
}

// With aRange, a new line that OriginOf traces to a removed line takes that stored line as it is,
// with nothing re-encoded.
void TStringList::Splice(qsizetype aFirst, qsizetype aRemoved, const QStringList &aLines,
                         const TDecodedRange &aRange)
{
    SpliceFrom(aFirst, aRemoved, aLines, &aRange);
}

// Replaces the aRemoved lines at aFirst by aLines. Each new line is, in order of preference: the
// removed line it was decoded from, old line i when its text is unchanged, or new text in its
// chunk's block.
void TStringList::SpliceFrom(qsizetype aFirst, qsizetype aRemoved, const QStringList &aLines,
                             const TDecodedRange *aRange)
{
    const qsizetype added = aLines.size();
    const qsizetype common = std::min(aRemoved, added);
    // The new lines are built apart from the table, which changes only once all encoding is done;
    // a throw on the way leaves the list as it was.
    std::vector<TStoredLine> lines(static_cast<size_t>(added));
    const Data *data = fData.get();
    // Called only for indices below aRemoved, so the list has lines and data is not null then.
    auto old = [data, aFirst](qsizetype i) { return data->at(size_t(aFirst + i)); };
    // For example, 20000 lines make 3 chunks: 8192, 8192 and 3616.
    const qsizetype chunks = (added + kChunkLines - 1) / kChunkLines;
    std::vector<TTextBlockPtr> blocks(static_cast<size_t>(chunks));
    // Which old lines went into the result, to find one that went in twice.
    std::unique_ptr<std::atomic<char>[]> used(
        aRange ? new std::atomic<char>[size_t(std::max<qsizetype>(aRemoved, 1))]() : nullptr);
    std::atomic<bool> copied{false};
    std::atomic<bool> made{false}; // a result line that is new text
    // ParallelFor counts chunks here, with a minimum of 20000 / 8192 = 2, so threads start from
    // 8193 added lines.
    ParallelFor(chunks, std::max<qsizetype>(1, kParallelLines / kChunkLines),
                [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
                    QByteArray scratch;
                    std::vector<char> needed(static_cast<size_t>(kChunkLines));
                    for (qsizetype c = aBegin; c < aEnd; ++c) {
                        const qsizetype from = c * kChunkLines;
                        const qsizetype count = std::min(kChunkLines, added - from);
                        for (qsizetype i = from; i < from + count; ++i) {
                            const qsizetype origin =
                                aRange ? aRange->OriginOf(aLines.at(i)) : qsizetype(-1);
                            // A decoded line of a line outside the removed range is encoded again,
                            // since its bytes stay in use by that line.
                            const bool moved = origin >= 0 && origin < aRemoved;
                            // exchange returns the flag as it was, so a second result line from
                            // the same origin marks bytes shared by two entries.
                            if (moved && used[size_t(origin)].exchange(1))
                                copied = true;
                            const bool kept =
                                !moved && i < common && sameText(old(i), aLines.at(i), scratch);
                            needed[size_t(i - from)] = !moved && !kept;
                            // Set for every line that was not moved, kept ones included, so
                            // lastDropped holds only when every added line was moved.
                            if (!moved)
                                made.store(true, std::memory_order_relaxed);
                            if (moved)
                                lines[size_t(i)] = old(origin);
                            else if (kept)
                                lines[size_t(i)] = old(i);
                            else if (i < common)
                                lines[size_t(i)].Break = old(i).Break;
                        }
                        // Fills Kind, Text and Size of the needed lines, leaving the Break set
                        // above.
                        blocks[size_t(c)] = encodeChunk(aLines.constData() + from, needed.data(),
                                                        lines.data() + from, count);
                    }
                });
    // Lines only dropped (and maybe moved) up to the end of a list without a final break: when
    // the last line is gone, its lack of a break goes with it, and the line now last keeps the
    // break it had, as a filter that drops lines one by one would leave it.
    const bool lastDropped = aRange && aRemoved > 0 && aFirst + aRemoved == size() && !made &&
                             !used[size_t(aRemoved - 1)];
    // Only now is the table touched.
    std::vector<TStoredLine> &table = OwnLines();
    Data &d = *fData;
    // Room is made before the table changes, so AddBlock's push_back below needs no allocation.
    d.blocks.reserve(d.blocks.size() + blocks.size());
    d.sharedBytes = d.sharedBytes || copied;
    for (qsizetype i = aFirst; i < aFirst + aRemoved; ++i)
        d.textBytes -= table[size_t(i)].Size;
    for (const TStoredLine &line : lines)
        d.textBytes += line.Size;
    const auto at = table.begin() + aFirst;
    // The first common entries are overwritten in place, and the rest are inserted or erased:
    // removing 3 lines for 5 copies 3 and inserts 2.
    std::copy_n(lines.begin(), common, at);
    if (added > aRemoved)
        table.insert(at + common, lines.begin() + common, lines.end());
    else if (aRemoved > added)
        table.erase(at + common, at + aRemoved);
    for (TTextBlockPtr &block : blocks) {
        if (block)
            AddBlock(d, std::move(block));
    }
    // With no lines left there is no last line to keep a break.
    if (lastDropped && !table.empty())
        fFinalBreak = true;
    SettleBlocks();
}

// Splices in another list's stored lines with nothing encoded: its blocks are held and its lines
// copied as at() reads them. The first min(added, removed) take the Break of the lines they
// replace.
void TStringList::SpliceLines(qsizetype aFirst, qsizetype aRemoved, const TStringList &aLines)
{
    const std::shared_ptr<Data> other = aLines.fData; // held, should aLines be this list
    const qsizetype added = aLines.size();
    if (added > 0)
        HoldBlocksOf(aLines);
    std::vector<TStoredLine> lines;
    if (added > 0) {
        lines.reserve(size_t(added));
        other->copyLines(0, size_t(added), lines);
    }
    for (qsizetype i = 0; i < std::min(added, aRemoved); ++i)
        lines[size_t(i)].Break = Line(aFirst + i).Break;
    ReplaceLines(aFirst, aRemoved, lines);
}

// Adds no blocks: the callers in this file hold, before calling, the blocks that aLines point
// into.
void TStringList::ReplaceLines(qsizetype aFirst, qsizetype aRemoved,
                               const std::vector<TStoredLine> &aLines)
{
    std::vector<TStoredLine> &table = OwnLines();
    Data &d = *fData;
    for (qsizetype i = aFirst; i < aFirst + aRemoved; ++i)
        d.textBytes -= table[size_t(i)].Size;
    for (const TStoredLine &line : aLines)
        d.textBytes += line.Size;
    // Room first, so that running out of memory leaves the list as it was.
    table.reserve(table.size() - size_t(aRemoved) + aLines.size());
    // Both steps stay within the room reserved above.
    const auto at = table.erase(table.begin() + aFirst, table.begin() + aFirst + aRemoved);
    table.insert(at, aLines.begin(), aLines.end());
    SettleBlocks();
}

// Replaces each of lines [aFirst, aFirst + aCount) by the pieces aPiecesOf gives it, in order. A
// line may give none (it is dropped), one or several. Pieces share the old bytes, and nothing is
// encoded.
void TStringList::CutLines(qsizetype aFirst, qsizetype aCount,
                           const std::function<void(qsizetype, std::vector<TPiece> &)> &aPiecesOf)
{
    if (aCount <= 0)
        return;
    const Data &data = *fData;
    auto old = [&data, aFirst](qsizetype i) { return data.at(size_t(aFirst + i)); };
    const qsizetype slices = ParallelSlices(aCount, kParallelLines);
    // One result vector per slice, so no two threads share one; they are joined in slice order
    // afterwards.
    std::vector<std::vector<TStoredLine>> parts(static_cast<size_t>(slices));
    std::vector<std::vector<char>> wholes(static_cast<size_t>(slices)); // a whole line, or a cut
    std::atomic<bool> overlap{false};
    ParallelFor(aCount, kParallelLines, [&](qsizetype aSlice, qsizetype aBegin, qsizetype aEnd) {
        std::vector<TStoredLine> &part = parts[size_t(aSlice)];
        std::vector<char> &whole = wholes[size_t(aSlice)];
        std::vector<TPiece> pieces;
        for (qsizetype i = aBegin; i < aEnd; ++i) {
            // Checks progress once per 4096 lines of the slice.
            CheckProgressAt(i, aBegin, aEnd);
            const TStoredLine line = old(i);
            pieces.clear();
            aPiecesOf(i, pieces);
            quint32 covered = 0; // where the pieces so far end
            for (const TPiece &piece : pieces) {
                // (An empty piece is new text, even of an empty line.)
                whole.push_back(piece.Size == line.Size && piece.Size > 0);
                if (whole.back()) {
                    part.push_back(line);
                    continue;
                }
                const TStoredLine cut = StoredPiece(line, piece.From, piece.Size);
                // A piece that starts before the end of an earlier piece of the same line shares
                // bytes with it: (0, 5) then (3, 4) overlap, since 3 < 5.
                if (piece.Size > 0 && piece.From < covered)
                    overlap = true;
                covered = std::max(covered, piece.From + piece.Size);
                part.push_back(cut);
            }
        }
    });
    qsizetype added = 0;
    for (const std::vector<TStoredLine> &part : parts)
        added += qsizetype(part.size());
    std::vector<TStoredLine> lines;
    lines.reserve(size_t(added));
    // A piece cut from a line takes the break of the line at its place; a whole line keeps its
    // own, wherever it went.
    for (size_t s = 0; s < parts.size(); ++s) {
        for (size_t j = 0; j < parts[s].size(); ++j) {
            lines.push_back(parts[s][j]);
            const qsizetype k = qsizetype(lines.size()) - 1;
            if (!wholes[s][j] && k < aCount)
                lines.back().Break = old(k).Break;
        }
        // Each slice's vector is freed once copied, so the two copies do not peak together.
        parts[s] = std::vector<TStoredLine>();
    }
    ReplaceLines(aFirst, aCount, lines);
    // Overlapping pieces mean shared bytes, so the list no longer writes over them.
    fData->sharedBytes = fData->sharedBytes || overlap;
}

// Result line i is old line aFirst + aOrder[i]: the order {2, 0, 1} on a, b, c gives c, a, b. The
// lines are gathered apart first, because the table is both read and written.
void TStringList::Permute(qsizetype aFirst, const std::vector<qsizetype> &aOrder)
{
    std::vector<TStoredLine> &table = OwnLines();
    std::vector<TStoredLine> lines(aOrder.size());
    for (size_t i = 0; i < aOrder.size(); ++i)
        lines[i] = table[size_t(aFirst + aOrder[i])];
    std::copy(lines.begin(), lines.end(), table.begin() + aFirst);
}

void TStringList::KeepLines(qsizetype aFirst, qsizetype aCount, const std::vector<char> &aKeep)
{
    std::vector<TStoredLine> &table = OwnLines();
    qsizetype out = aFirst;
    // Kept lines are moved forward in one pass. out never passes the index being read, so nothing
    // unread is overwritten: keep {1, 0, 1} on a, b, c gives a, c.
    for (qsizetype i = 0; i < aCount; ++i) {
        const TStoredLine &line = table[size_t(aFirst + i)];
        if (aKeep[size_t(i)])
            table[size_t(out++)] = line;
        else
            fData->textBytes -= line.Size;
    }
    // The last line dropped takes its lack of a final break with it (see SpliceFrom).
    if (aCount > 0 && aFirst + aCount == size() && !aKeep[size_t(aCount - 1)] && out > 0)
        fFinalBreak = true;
    table.erase(table.begin() + out, table.begin() + aFirst + aCount);
    SettleBlocks();
}

void TStringList::RewriteLines(qsizetype aFirst, qsizetype aCount,
                               const std::function<QString(const QString &)> &aRule, bool aInOrder,
                               bool aInPlace)
{
    // Passes the rule on without the line index.
    RewriteLines(
        aFirst, aCount, [&aRule](qsizetype, const QString &aText) { return aRule(aText); },
        aInOrder, aInPlace);
}

// Applies aRule to each line's decoded text. A result that is the very same string leaves the line
// as it is. aInOrder runs the chunks in order on this thread; otherwise they run in parallel.
void TStringList::RewriteLines(qsizetype aFirst, qsizetype aCount,
                               const std::function<QString(qsizetype, const QString &)> &aRule,
                               bool aInOrder, bool aInPlace)
{
    if (aCount <= 0)
        return;
    // The blocks whose bytes this list alone holds, by address, for rewriting in place.
    std::vector<const TTextBlock *> own;
    // Writing in place needs this Data and its bytes to be this list's alone; a block whose bytes
    // another array still shares is left out by OwnsItsBytes.
    if (aInPlace && OwnsItsText() && !fData->sharedBytes) {
        for (const TTextBlockPtr &block : fData->blocks) {
            if (block.use_count() == 1 && block->OwnsItsBytes())
                own.push_back(block.get());
        }
        // Sorted by address for the binary search in ownsText.
        std::sort(own.begin(), own.end(),
                  [](const TTextBlock *a, const TTextBlock *b) { return a->Data() < b->Data(); });
    }
    // Takes the last block starting at or before the text and asks whether it holds it. With
    // blocks at 100 and 500, text at 520 makes upper_bound give the end, so the block at 500 is
    // asked.
    auto ownsText = [&own](const TStoredLine &aLine) {
        const auto it = std::upper_bound(
            own.begin(), own.end(), aLine.Text,
            [](const char *text, const TTextBlock *block) { return text < block->Data(); });
        return it != own.begin() && (*(it - 1))->Holds(aLine.Text);
    };
    // The new lines are made apart from the list and put in at the end, so that a failure on
    // the way leaves the list as it was; in place, they go straight into the list.
    const bool direct = !own.empty();
    qint64 before = 0;
    std::vector<TStoredLine> copy;
    if (direct) {
        // The bytes before the rewrite, since entries are changed where they stand and textBytes
        // is corrected afterwards.
        for (qsizetype i = aFirst; i < aFirst + aCount; ++i)
            before += Line(i).Size;
    } else {
        copy.reserve(size_t(aCount));
        fData->copyLines(size_t(aFirst), size_t(aFirst + aCount), copy);
    }
    // In place, lines and old are the same array of table entries; the loop copies each entry
    // before rewriting it.
    TStoredLine *lines = direct ? OwnLines().data() + aFirst : copy.data();
    const TStoredLine *old = direct ? lines : copy.data();
    const qsizetype chunks = (aCount + kChunkLines - 1) / kChunkLines;
    std::vector<TTextBlockPtr> blocks(static_cast<size_t>(chunks));
    auto rewriteChunks = [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        std::vector<QString> texts(static_cast<size_t>(kChunkLines));
        std::vector<char> needed(static_cast<size_t>(kChunkLines));
        for (qsizetype c = aBegin; c < aEnd; ++c) {
            const qsizetype from = c * kChunkLines;
            const qsizetype count = std::min(kChunkLines, aCount - from);
            bool any = false;
            for (qsizetype i = 0; i < count; ++i) {
                CheckProgressAt(from + i, 0, aCount);
                const TStoredLine line = old[from + i];
                const QString text = DecodeLineText(line.Bytes(), line.Kind);
                QString result = aRule(from + i, text);
                // A rule that returns its argument gives a QString with the same data, so pointer
                // and size alone show that it is unchanged.
                bool same = result.constData() == text.constData() && result.size() == text.size();
                // Text no longer in bytes is written over the old bytes: a 10-byte line that
                // becomes 7 bytes takes its first 7 bytes and Size 7, while one that grows to 12
                // bytes gets new text.
                if (!same && line.Size > 0 && !own.empty() &&
                    EncodedLineSize(result) <= qsizetype(line.Size) && ownsText(line)) {
                    TStoredLine &rewritten = lines[from + i];
                    rewritten.Kind = EncodeLineTextTo(result, const_cast<char *>(line.Text));
                    rewritten.Size = quint32(EncodedLineSize(result));
                    rewritten.Text = rewritten.Size > 0 ? line.Text : nullptr;
                    same = true;
                }
                needed[size_t(i)] = !same;
                any = any || !same;
                // Only changed texts are kept, for encodeChunk.
                texts[size_t(i)] = same ? QString() : std::move(result);
            }
            if (any)
                blocks[size_t(c)] = encodeChunk(texts.data(), needed.data(), lines + from, count);
        }
    };
    if (aInOrder)
        rewriteChunks(0, 0, chunks);
    else
        ParallelFor(chunks, std::max<qsizetype>(1, kParallelLines / kChunkLines), rewriteChunks);
    std::vector<TStoredLine> &table = OwnLines();
    Data &d = *fData;
    d.blocks.reserve(d.blocks.size() + blocks.size()); // then nothing below throws
    // In place, the entries were already written, so only textBytes is corrected; otherwise the
    // new lines are copied over the old ones.
    if (direct) {
        d.textBytes -= before;
        for (qsizetype i = 0; i < aCount; ++i)
            d.textBytes += lines[i].Size;
    } else {
        for (qsizetype i = 0; i < aCount; ++i) {
            d.textBytes += qint64(lines[i].Size) - table[size_t(aFirst + i)].Size;
            table[size_t(aFirst + i)] = lines[i];
        }
    }
    for (TTextBlockPtr &block : blocks) {
        if (block)
            AddBlock(d, std::move(block));
    }
    SettleBlocks();
}

// aRule(in, out, size) writes a line's bytes, size unchanged, and returns whether they changed. In
// place, every block must be this list's alone, and the rule writes over the bytes it reads.
void TStringList::MapLineBytes(qsizetype aFirst, qsizetype aCount, TByteRule aRule, bool aInPlace)
{
    if (aCount <= 0)
        return;
    bool inPlace = aInPlace && OwnsItsText() && !fData->sharedBytes;
    for (const TTextBlockPtr &block : fData->blocks)
        inPlace = inPlace && block.use_count() == 1 && block->OwnsItsBytes();
    if (inPlace) {
        const Data &data = *fData;
        ParallelFor(aCount, kParallelLines, [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
            for (qsizetype i = aBegin; i < aEnd; ++i) {
                CheckProgressAt(i, 0, aCount);
                const TStoredLine line = data.at(size_t(aFirst + i));
                if (line.Size > 0)
                    aRule(line.Text, const_cast<char *>(line.Text), line.Size);
            }
        });
        return;
    }
    // Tried first for the whole list; false leaves the list unchanged, and the work falls through
    // to chunks.
    if (aFirst == 0 && aCount == size() && MapIntoCopiedBlock(aRule))
        return;
    // The lines of each chunk that change go into one block of the chunk's own.
    const Data &data = *fData;
    std::vector<TStoredLine> lines(static_cast<size_t>(aCount));
    PutLines(aFirst, lines, eachChunk(aCount, [&](qsizetype from, qsizetype count) {
                 qsizetype bytes = 0;
                 for (qsizetype i = from; i < from + count; ++i) {
                     lines[size_t(i)] = data.at(size_t(aFirst + i));
                     bytes += lines[size_t(i)].Size;
                 }
                 // A chunk of empty lines only needs no block.
                 if (bytes == 0)
                     return TTextBlockPtr();
                 auto block = std::make_shared<TTextBlock>(bytes);
                 qsizetype used = 0;
                 for (qsizetype i = from; i < from + count; ++i) {
                     CheckProgressAt(i, 0, aCount);
                     TStoredLine &line = lines[size_t(i)];
                     char *out = block->Data() + used;
                     // An unchanged line is not counted in used, so the next line reuses its room.
                     // For example, 3 lines of 10 bytes where only the middle one changes give
                     // used 10 of 30.
                     if (line.Size > 0 && aRule(line.Text, out, line.Size)) {
                         line.Text = out;
                         used += line.Size;
                     }
                 }
                 if (used == 0)
                     return TTextBlockPtr();
                 // Below half the chunk's bytes, since 10 < 15 in the example above, the changed
                 // text moves to a block of its exact size.
                 if (used < bytes / 2) {
                     // Few lines changed: their text moves to a block of its size.
                     auto smaller = std::make_shared<TTextBlock>(used);
                     std::memcpy(smaller->Data(), block->Data(), size_t(used));
                     for (qsizetype i = from; i < from + count; ++i) {
                         TStoredLine &line = lines[size_t(i)];
                         if (block->Holds(line.Text))
                             line.Text = smaller->Data() + (line.Text - block->Data());
                     }
                     block = std::move(smaller);
                 }
                 block->setUsed(used);
                 return block;
             }));
}

// aMake appends line i's new bytes to a shared QByteArray and returns their kind; every line
// changes, and its Break is kept. Each chunk's bytes become one block that takes over the array.
void TStringList::ComposeLines(
    qsizetype aFirst, qsizetype aCount,
    const std::function<TTextKind(qsizetype, const TStoredLine &, QByteArray &)> &aMake)
{
    if (aCount <= 0)
        return;
    const Data &data = *fData;
    std::vector<TStoredLine> lines(static_cast<size_t>(aCount));
    PutLines(aFirst, lines, eachChunk(aCount, [&](qsizetype from, qsizetype count) {
                 std::vector<qsizetype> offsets(static_cast<size_t>(count));
                 QByteArray bytes;
                 for (qsizetype i = from; i < from + count; ++i) {
                     CheckProgressAt(i, 0, aCount);
                     TStoredLine line = data.at(size_t(aFirst + i));
                     const qsizetype offset = bytes.size();
                     line.Kind = aMake(i, line, bytes);
                     line.Size = quint32(bytes.size() - offset);
                     // Offsets rather than pointers, since the array may reallocate as it grows;
                     // the pointers are taken once it is final.
                     offsets[size_t(i - from)] = offset;
                     lines[size_t(i)] = line;
                 }
                 auto block = std::make_shared<TTextBlock>(std::move(bytes));
                 for (qsizetype i = from; i < from + count; ++i) {
                     TStoredLine &line = lines[size_t(i)];
                     line.Text =
                         line.Size > 0 ? block->Data() + offsets[size_t(i - from)] : nullptr;
                 }
                 return block;
             }));
}

// Runs aChunk(from, count) for each chunk of 8192 lines, chunks in parallel from two on, and gives
// the blocks in chunk order. A count of 0 gives no chunks.
std::vector<TTextBlockPtr>
TStringList::eachChunk(qsizetype aCount,
                       const std::function<TTextBlockPtr(qsizetype, qsizetype)> &aChunk)
{
    const qsizetype chunks = (aCount + kChunkLines - 1) / kChunkLines;
    std::vector<TTextBlockPtr> blocks(static_cast<size_t>(chunks));
    ParallelFor(chunks, std::max<qsizetype>(1, kParallelLines / kChunkLines),
                [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
                    for (qsizetype c = aBegin; c < aEnd; ++c) {
                        const qsizetype from = c * kChunkLines;
                        blocks[size_t(c)] = aChunk(from, std::min(kChunkLines, aCount - from));
                    }
                });
    return blocks;
}

void TStringList::PutLines(qsizetype aFirst, const std::vector<TStoredLine> &aLines,
                           std::vector<TTextBlockPtr> aBlocks)
{
    // Leaves the table untouched when no chunk produced a block.
    if (std::none_of(aBlocks.begin(), aBlocks.end(), [](const TTextBlockPtr &b) { return b; }))
        return; // no line changed
    std::vector<TStoredLine> &table = OwnLines();
    fData->blocks.reserve(fData->blocks.size() + aBlocks.size()); // then nothing below throws
    for (size_t i = 0; i < aLines.size(); ++i) {
        TStoredLine &old = table[size_t(aFirst) + i];
        fData->textBytes += qint64(aLines[i].Size) - old.Size;
        old = aLines[i];
    }
    for (TTextBlockPtr &block : aBlocks) {
        if (block)
            AddBlock(*fData, std::move(block));
    }
    SettleBlocks();
}

// Copies the span from the lowest to the highest byte of text in one memcpy, and runs aRule from
// each line's bytes to the same offset in the copy. When that pays, a new Data shares the old
// table and only its shift moves by copy − low, so no entry is written.
bool TStringList::MapIntoCopiedBlock(TByteRule aRule)
{
    const Data &data = *fData;
    if (data.sharedBytes)
        return false;
    const qsizetype count = size();
    const char *low = nullptr;
    const char *high = nullptr;
    for (qsizetype i = 0; i < count; ++i) {
        const TStoredLine line = data.at(size_t(i));
        if (line.Size == 0)
            continue;
        // (Lines of different blocks are compared by address, as std::less allows.)
        if (!low || std::less<const char *>()(line.Text, low))
            low = line.Text;
        if (!high || std::less<const char *>()(high, line.Text + line.Size))
            high = line.Text + line.Size;
    }
    // Every line is empty, so there is nothing to map.
    if (!low)
        return true; // no text to change
    const auto holder = std::find_if(data.blocks.begin(), data.blocks.end(),
                                     [&](const TTextBlockPtr &b) { return b->Holds(low); });
    // The span must lie inside one block: the one that holds both low and high − 1.
    if (holder == data.blocks.end() || !(*holder)->Holds(high - 1))
        return false;
    // The copy holds what lies between the lines too (their breaks, lines dropped since): not
    // worth it when that is much.
    const qsizetype span = high - low;
    // The limit is the text bytes plus an eighth, plus 2 per line, plus 64 KiB. For example,
    // 1,000,000 bytes in 10000 lines allow 1,000,000 + 125,000 + 20,000 + 65,536 = 1,210,536.
    if (span > data.textBytes + data.textBytes / 8 + 2 * count + (64 << 10))
        return false;
    auto block = std::make_shared<TTextBlock>(span);
    block->setUsed(span);
    char *copy = block->Data();
    std::memcpy(copy, low, size_t(span));
    std::atomic<qint64> changed{0}; // the bytes of the lines that change
    ParallelFor(count, kParallelLines, [&](qsizetype, qsizetype aBegin, qsizetype aEnd) {
        qint64 bytes = 0;
        for (qsizetype i = aBegin; i < aEnd; ++i) {
            CheckProgressAt(i, 0, count);
            const TStoredLine line = data.at(size_t(i));
            if (line.Size > 0 && aRule(line.Text, copy + (line.Text - low), line.Size))
                bytes += line.Size;
        }
        // Each thread adds its count once, not once per line.
        changed.fetch_add(bytes, std::memory_order_relaxed);
    });
    // Nothing changed: the copy is dropped and the list is left as it was.
    if (changed == 0)
        return true;
    // Few lines change: new text for them alone costs less than the copy.
    if (changed < span / 2)
        return false;
    // The old Data stays as it is for any list sharing it; the new one holds only the copy, so the
    // old blocks go unless held elsewhere.
    auto mapped = std::make_shared<Data>();
    mapped->table = data.table;
    // Worked out unsigned, so that the difference between two unrelated allocations wraps: low at
    // 0x1000 and copy at 0x5000 with shift 0 give 0x4000.
    mapped->shift = qptrdiff(quintptr(data.shift) +
                             (reinterpret_cast<quintptr>(copy) - reinterpret_cast<quintptr>(low)));
    mapped->textBytes = data.textBytes;
    AddBlock(*mapped, std::move(block));
    fData = std::move(mapped);
    return true;
}

qint64 TStringList::HeldBytes() const
{
    if (!fData)
        return 0;
    // The table's capacity and the capacity of the blocks held; a table shared by several lists
    // counts in each.
    return qint64(fData->table->capacity() * sizeof(TStoredLine)) + fData->blockBytes;
}

void TStringList::SettleBlocks()
{
    if (!fData)
        return;
    // Dead blocks are dropped only beyond the text plus a half plus 4 MiB: 10,000,000 bytes of
    // text allow 19,194,304 bytes of blocks.
    if (fData->blockBytes > fData->textBytes + fData->textBytes / 2 + (4 << 20))
        DropDeadBlocks();
}

// A block is live when some non-empty line's text lies in it. The open block is kept even with no
// line in it, since Store still appends to it.
void TStringList::DropDeadBlocks()
{
    if (!fData || fData->blocks.empty())
        return;
    Data &d = Own();
    // Sorted by address so that each line's block is found by binary search.
    std::sort(d.blocks.begin(), d.blocks.end(),
              [](const TTextBlockPtr &a, const TTextBlockPtr &b) { return a->Data() < b->Data(); });
    std::vector<char> live(d.blocks.size());
    for (size_t i = 0; i < d.table->size(); ++i) {
        const TStoredLine line = d.at(i);
        if (line.Size == 0)
            continue;
        auto it = std::upper_bound(
            d.blocks.begin(), d.blocks.end(), line.Text,
            [](const char *text, const TTextBlockPtr &block) { return text < block->Data(); });
        if (it != d.blocks.begin())
            live[size_t(it - d.blocks.begin() - 1)] = 1;
    }
    std::vector<TTextBlockPtr> kept;
    d.blockBytes = 0;
    for (size_t b = 0; b < d.blocks.size(); ++b) {
        if (live[b] || d.blocks[b].get() == d.open) {
            d.blockBytes += d.blocks[b]->Capacity();
            kept.push_back(std::move(d.blocks[b]));
        }
    }
    d.blocks = std::move(kept);
}

// Each line is followed by an LF, the last one too, so a, bc gives "a\nbc\n". Sizes are summed
// first so the string allocates once.
QString TStringList::Text() const
{
    qsizetype total = 0;
    for (qsizetype i = 0; i < size(); ++i)
        total += LineLength(i) + 1;
    QString text;
    text.reserve(total);
    for (qsizetype i = 0; i < size(); ++i) {
        text += at(i);
        text += QLatin1Char('\n');
    }
    return text;
}

// The lines of aText, cut at a NUL as SplitLines does. Encoding and line end are kept; the final
// break flag is not.
void TStringList::setText(QStringView aText)
{
    const TFileEncoding encoding = fEncoding;
    const TLineEnd lineEnd = fLineEnd;
    *this = TStringList(SplitLines(aText));
    fEncoding = encoding;
    fLineEnd = lineEnd;
}

// Lines are compared by stored bytes, and sharing one Data means equal at once. Break, encoding,
// line end and final break are not compared.
bool operator==(const TStringList &a, const TStringList &b)
{
    if (a.size() != b.size())
        return false;
    if (a.fData == b.fData)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.Line(i).Bytes() != b.Line(i).Bytes())
            return false;
    }
    return true;
}

// Compares each stored line with the decoded text through sameText, with one scratch buffer for
// all lines.
bool operator==(const TStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    QByteArray scratch;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameText(a.Line(i), b.at(i), scratch))
            return false;
    }
    return true;
}

// The quoted lines in one UTF-8 string, copied by qstrdup onto the heap, as QTest expects of a
// toString that it frees with delete[].
char *toString(const TStringList &aList)
{
    QString text = QStringLiteral("TStringList(");
    for (qsizetype i = 0; i < aList.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += u'"' + aList.at(i) + u'"';
    }
    text += u')';
    return qstrdup(text.toUtf8().constData());
}
