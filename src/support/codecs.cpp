// Windows-1252, UTF-8 and UTF-16, with byte-order-mark and line-end detection.
#include "support/codecs.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define STRANDLOOM_UTF8_AVX2 1
#endif

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the
// C1 control characters of the same value, as the system codec does.
constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char AnsiByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < kAnsiHigh.size(); ++i) {
        if (kAnsiHigh[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

int Utf8SequenceLength(const uchar *aAt, const uchar *aEnd)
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
        out[i] = AnsiByte(aText[i].unicode());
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

QString DecodeText(QByteArrayView aBytes, TFileEncoding aEncoding)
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

#if defined(STRANDLOOM_UTF8_AVX2)
namespace {

// UTF-8 checked 32 bytes at a time. Every byte is looked at beside the byte before it: three
// tables, indexed by the high and low nibble of the earlier byte and the high nibble of the
// later one, each give the faults that pair could be; a fault is there only where all three
// agree. A continuation after a continuation is right only two or three bytes after a lead of
// three or four bytes, which the bytes two and three places back tell.
#define STRANDLOOM_AVX2 __attribute__((target("avx2"), always_inline)) inline

enum : uchar {
    kTooShort = 1 << 0,     // a lead, then no continuation
    kTooLong = 1 << 1,      // a continuation after ASCII
    kOverlong3 = 1 << 2,    // E0 80..9F
    kTooLarge = 1 << 3,     // F4 90..BF, or a lead above F4
    kSurrogate = 1 << 4,    // ED A0..BF
    kOverlong2 = 1 << 5,    // C0 or C1
    kTooLarge1000 = 1 << 6, // a lead above F4 with 80..8F
    kOverlong4 = 1 << 6,    // F0 80..8F
    kTwoConts = 1 << 7,     // a continuation after a continuation
    kCarry = kTooShort | kTooLong | kTwoConts,
};

STRANDLOOM_AVX2 __m256i table16(uchar a0, uchar a1, uchar a2, uchar a3, uchar a4, uchar a5,
                                uchar a6, uchar a7, uchar a8, uchar a9, uchar a10, uchar a11,
                                uchar a12, uchar a13, uchar a14, uchar a15)
{
    return _mm256_setr_epi8(char(a0), char(a1), char(a2), char(a3), char(a4), char(a5), char(a6),
                            char(a7), char(a8), char(a9), char(a10), char(a11), char(a12),
                            char(a13), char(a14), char(a15), char(a0), char(a1), char(a2), char(a3),
                            char(a4), char(a5), char(a6), char(a7), char(a8), char(a9), char(a10),
                            char(a11), char(a12), char(a13), char(a14), char(a15));
}

// The bytes of aInput moved N places on, the last N bytes of aPrevious coming in first.
template <int N> STRANDLOOM_AVX2 __m256i previousBytes(__m256i aInput, __m256i aPrevious)
{
    return _mm256_alignr_epi8(aInput, _mm256_permute2x128_si256(aPrevious, aInput, 0x21), 16 - N);
}

STRANDLOOM_AVX2 __m256i highNibbles(__m256i aBytes)
{
    return _mm256_and_si256(_mm256_srli_epi16(aBytes, 4), _mm256_set1_epi8(0x0F));
}

// The faults of 32 bytes that follow aPrevious (nonzero bytes where there are some).
STRANDLOOM_AVX2 __m256i utf8Faults(__m256i aInput, __m256i aPrevious)
{
    const __m256i firstHigh = table16(
        kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
        kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
        kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
    constexpr uchar kAbove = kCarry | kTooLarge | kTooLarge1000;
    const __m256i firstLow =
        table16(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                kCarry | kTooLarge, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove,
                kAbove | kSurrogate, kAbove, kAbove);
    constexpr uchar kCont = kTooLong | kOverlong2 | kTwoConts;
    const __m256i secondHigh =
        table16(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                kTooShort, kCont | kOverlong3 | kTooLarge1000 | kOverlong4,
                kCont | kOverlong3 | kTooLarge, kCont | kSurrogate | kTooLarge,
                kCont | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort);
    const __m256i previous1 = previousBytes<1>(aInput, aPrevious);
    const __m256i special = _mm256_and_si256(
        _mm256_and_si256(
            _mm256_shuffle_epi8(firstHigh, highNibbles(previous1)),
            _mm256_shuffle_epi8(firstLow, _mm256_and_si256(previous1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(secondHigh, highNibbles(aInput)));
    // 0x80 where a byte is the third after E0..FF or the fourth after F0..FF.
    const __m256i third =
        _mm256_subs_epu8(previousBytes<2>(aInput, aPrevious), _mm256_set1_epi8(char(0xE0 - 0x80)));
    const __m256i fourth =
        _mm256_subs_epu8(previousBytes<3>(aInput, aPrevious), _mm256_set1_epi8(char(0xF0 - 0x80)));
    const __m256i continues =
        _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
    return _mm256_xor_si256(continues, special);
}

// Nonzero where the last three of 32 bytes start a sequence that goes on past them.
STRANDLOOM_AVX2 __m256i unfinished(__m256i aInput)
{
    const __m256i most = _mm256_setr_epi8(
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1));
    return _mm256_subs_epu8(aInput, most);
}

#undef STRANDLOOM_AVX2

// Whether [aAt, aEnd) is UTF-8, the byte before aAt ending a sequence or ASCII.
__attribute__((target("avx2"))) bool validUtf8Avx2(const uchar *aAt, const uchar *aEnd)
{
    __m256i previous = _mm256_setzero_si256();
    __m256i faults = _mm256_setzero_si256();
    __m256i open = _mm256_setzero_si256();
    for (; aEnd - aAt >= 32; aAt += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(aAt));
        if (_mm256_movemask_epi8(input) == 0) {
            faults = _mm256_or_si256(faults, open);
            open = _mm256_setzero_si256();
        } else {
            faults = _mm256_or_si256(faults, utf8Faults(input, previous));
            open = unfinished(input);
            if (!_mm256_testz_si256(faults, faults))
                return false;
        }
        previous = input;
    }
    if (aAt < aEnd) {
        // The rest, padded with NULs: a sequence cut off by the end meets a NUL and is a fault.
        alignas(32) uchar rest[32] = {};
        std::memcpy(rest, aAt, size_t(aEnd - aAt));
        faults = _mm256_or_si256(
            faults,
            utf8Faults(_mm256_load_si256(reinterpret_cast<const __m256i *>(rest)), previous));
    } else {
        faults = _mm256_or_si256(faults, open);
    }
    return _mm256_testz_si256(faults, faults);
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

} // namespace
#endif

bool IsValidUtf8(QByteArrayView aBytes)
{
    const auto *p = reinterpret_cast<const uchar *>(aBytes.data());
    const auto *end = p + aBytes.size();
    while (p < end) {
        // ASCII sixteen bytes at a time where SSE2 is there, then eight.
#if defined(__SSE2__)
        while (end - p >= 16 &&
               _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))) == 0)
            p += 16;
#endif
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
#if defined(STRANDLOOM_UTF8_AVX2)
        if (kHasAvx2 && end - p >= 64)
            return validUtf8Avx2(p, end);
#endif
        const int length = Utf8SequenceLength(p, end);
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

bool IsLoneSurrogate(QStringView aText, qsizetype aAt)
{
    const QChar c = aText.at(aAt);
    if (c.isHighSurrogate())
        return aAt + 1 >= aText.size() || !aText.at(aAt + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return aAt == 0 || !aText.at(aAt - 1).isHighSurrogate();
    return false;
}

bool CanEncode(QStringView aText, TFileEncoding aEncoding)
{
    if (aEncoding != TFileEncoding::Ansi || IsAscii(aText))
        return true;
    for (QChar c : aText) {
        if (c != u'?' && AnsiByte(c.unicode()) == '?')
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
    if (!IsUtf16(aEncoding)) {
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
