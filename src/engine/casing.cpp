// Case conversions. Only the ASCII letters change; every other character passes through.
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

namespace {

char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

char16_t toggleAscii(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 32);
    return lowerAscii(c);
}

// aLine with aMap applied to every code unit; aLine itself (shared, not copied) when nothing
// changes.
template <typename Map> QString mapped(const QString &aLine, Map aMap)
{
    const char16_t *source = reinterpret_cast<const char16_t *>(aLine.constData());
    const qsizetype size = aLine.size();
    qsizetype first = 0;
    while (first < size && aMap(source[first]) == source[first])
        ++first;
    if (first == size)
        return aLine;
    QString result(size, Qt::Uninitialized);
    char16_t *target = reinterpret_cast<char16_t *>(result.data());
    std::copy(source, source + first, target);
    for (qsizetype i = first; i < size; ++i)
        target[i] = aMap(source[i]);
    return result;
}

} // namespace

void TTTSEngine::TTSUpperCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) {
        return mapped(line, [](char16_t c) { return UpCaseAscii(c); });
    });
}

void TTTSEngine::TTSLowerCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) {
        return mapped(line, [](char16_t c) { return lowerAscii(c); });
    });
}

void TTTSEngine::TTSToggleCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) {
        return mapped(line, [](char16_t c) { return toggleAscii(c); });
    });
}

void TTTSEngine::TTSMixedCase(TRange Range)
{
    // Splitting at every blank, capitalising each word and joining with blanks again comes to
    // this: a letter at the start of the line or right after a blank is upper-cased, every
    // other letter lower-cased. One pass, no words built.
    ForEachLine(Range, [](const QString &line) {
        QString result = line;
        bool changed = false;
        char16_t previous = u' ';
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            const char16_t m = previous == u' ' ? UpCaseAscii(c) : lowerAscii(c);
            if (m != c) {
                result[i] = QChar(m);
                changed = true;
            }
            previous = c;
        }
        return changed ? result : line;
    });
}
