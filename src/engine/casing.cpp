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

template <typename Map> QString mapped(const QString &aLine, Map aMap)
{
    QString result = aLine;
    bool changed = false;
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        const char16_t c = aLine[i].unicode();
        const char16_t m = aMap(c);
        if (m != c) {
            result[i] = QChar(m); // detaches once, at the first change
            changed = true;
        }
    }
    return changed ? result : aLine;
}

} // namespace

void TTTSEngine::TTSUpperCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) { return mapped(line, UpCaseAscii); });
}

void TTTSEngine::TTSLowerCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) { return mapped(line, lowerAscii); });
}

void TTTSEngine::TTSToggleCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) { return mapped(line, toggleAscii); });
}

void TTTSEngine::TTSMixedCase(TRange Range)
{
    ForEachLine(Range, [](const QString &line) {
        QStringList words;
        SplitByChar(line, u' ', words);
        for (QString &word : words) {
            word = mapped(word, lowerAscii);
            if (!word.isEmpty())
                word[0] = QChar(UpCaseAscii(word[0].unicode()));
        }
        return JoinList(words, u" ");
    });
}
