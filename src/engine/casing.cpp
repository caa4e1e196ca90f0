// Case conversions. Only the ASCII letters change; every other character passes through. Each
// works on a line's stored bytes: an ASCII letter is one byte there, and no byte of any other
// character is ASCII.
#include "engine/ttsengine.h"

#include <cstring>

namespace {

constexpr quint64 kEveryByte = 0x0101010101010101ULL;

// 0x80 in each byte of aWord that is an ASCII letter from aFirst to aFirst + 25, else 0. (No
// sum carries into the next byte: each is at most 0x7F + 0x3F.)
quint64 lettersFrom(quint64 aWord, uchar aFirst)
{
    const quint64 low = aWord & (0x7F * kEveryByte);
    const quint64 fromFirst = low + (0x80 - aFirst) * kEveryByte;
    const quint64 pastLast = low + (0x80 - (aFirst + 26)) * kEveryByte;
    return fromFirst & ~pastLast & ~aWord & (0x80 * kEveryByte);
}

// Flips the case bit (0x20) of the letters that aLetters(word) marks, eight bytes at a time;
// whether any flipped. aOut may be aIn.
template <typename Letters>
bool flipCase(const char *aIn, char *aOut, qsizetype aSize, Letters aLetters)
{
    quint64 flipped = 0;
    qsizetype i = 0;
    for (; aSize - i >= 8; i += 8) {
        quint64 word;
        std::memcpy(&word, aIn + i, 8);
        const quint64 letters = aLetters(word);
        flipped |= letters;
        word ^= letters >> 2;
        std::memcpy(aOut + i, &word, 8);
    }
    if (i < aSize) {
        quint64 word = 0; // the bytes past the end read as NUL, which is no letter
        std::memcpy(&word, aIn + i, size_t(aSize - i));
        const quint64 letters = aLetters(word);
        flipped |= letters;
        word ^= letters >> 2;
        std::memcpy(aOut + i, &word, size_t(aSize - i));
    }
    return flipped != 0;
}

// 0x20 for an ASCII letter of the range from aFirst, else 0: the bit that tells its cases apart.
uchar caseBit(uchar c, uchar aFirst)
{
    return uchar(uchar(c - aFirst) < 26) << 5;
}

// Splitting at every blank, capitalising each word and joining with blanks again comes to
// this: a letter at the start of the line or right after a blank is upper-cased, every other
// letter lower-cased. (The last byte of a character that is not ASCII is not a blank.)
bool mixedBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    const auto *in = reinterpret_cast<const uchar *>(aIn);
    auto *out = reinterpret_cast<uchar *>(aOut);
    uchar changed = 0;
    uchar previous = ' ';
    for (qsizetype i = 0; i < aSize; ++i) {
        const uchar c = in[i];
        const uchar m = uchar(c ^ (previous == ' ' ? caseBit(c, 'a') : caseBit(c, 'A')));
        changed |= uchar(c ^ m);
        out[i] = m;
        previous = c;
    }
    return changed != 0;
}

} // namespace

bool TTTSEngine::UpperBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    return flipCase(aIn, aOut, aSize, [](quint64 w) { return lettersFrom(w, 'a'); });
}

bool TTTSEngine::LowerBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    return flipCase(aIn, aOut, aSize, [](quint64 w) { return lettersFrom(w, 'A'); });
}

bool TTTSEngine::ToggleBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    return flipCase(aIn, aOut, aSize,
                    [](quint64 w) { return lettersFrom(w, 'a') | lettersFrom(w, 'A'); });
}

void TTTSEngine::TTSUpperCase(TRange Range)
{
    MapRangeBytes(Range, UpperBytes);
}

void TTTSEngine::TTSLowerCase(TRange Range)
{
    MapRangeBytes(Range, LowerBytes);
}

void TTTSEngine::TTSToggleCase(TRange Range)
{
    MapRangeBytes(Range, ToggleBytes);
}

void TTTSEngine::TTSMixedCase(TRange Range)
{
    MapRangeBytes(Range, mixedBytes);
}
