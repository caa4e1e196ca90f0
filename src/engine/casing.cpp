// Case conversions. Only the ASCII letters change; every other character passes through. Each
// works on a line's stored bytes: an ASCII letter is one byte there, and no byte of any other
// character is ASCII.
#include "engine/ttsengine.h"

namespace {

// aMap applied to every byte; whether any changed.
template <typename Map> bool mapBytes(const char *aIn, char *aOut, qsizetype aSize, Map aMap)
{
    const auto *in = reinterpret_cast<const uchar *>(aIn);
    auto *out = reinterpret_cast<uchar *>(aOut);
    uchar changed = 0;
    for (qsizetype i = 0; i < aSize; ++i) {
        const uchar c = in[i];
        const uchar m = aMap(c);
        changed |= uchar(c ^ m);
        out[i] = m;
    }
    return changed != 0;
}

// 0x20 for an ASCII letter of the range from aFirst, else 0: the bit that tells its cases apart.
uchar caseBit(uchar c, uchar aFirst)
{
    return uchar(uchar(c - aFirst) < 26) << 5;
}

bool upperBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    return mapBytes(aIn, aOut, aSize, [](uchar c) { return uchar(c ^ caseBit(c, 'a')); });
}

bool lowerBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    return mapBytes(aIn, aOut, aSize, [](uchar c) { return uchar(c ^ caseBit(c, 'A')); });
}

bool toggleBytes(const char *aIn, char *aOut, qsizetype aSize)
{
    return mapBytes(aIn, aOut, aSize,
                    [](uchar c) { return uchar(c ^ caseBit(c, 'a') ^ caseBit(c, 'A')); });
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

void TTTSEngine::TTSUpperCase(TRange Range)
{
    MapRangeBytes(Range, upperBytes);
}

void TTTSEngine::TTSLowerCase(TRange Range)
{
    MapRangeBytes(Range, lowerBytes);
}

void TTTSEngine::TTSToggleCase(TRange Range)
{
    MapRangeBytes(Range, toggleBytes);
}

void TTTSEngine::TTSMixedCase(TRange Range)
{
    MapRangeBytes(Range, mixedBytes);
}
