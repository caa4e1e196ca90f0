// Line edits: prefix, suffix, trims, shaves, and deleting to the front or end of the line at
// the n-th occurrence of a delimiter.
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

void TTTSEngine::TTSPrefix(TRange Range, const QString &avalue)
{
    // The size limit is checked once, before any line changes, from what every line gains: the
    // prefix's length.
    CheckEveryLineGrows(Range, avalue.size());
    ForEachLine(Range, [&](const QString &line) { return avalue + line; });
}

void TTTSEngine::TTSSuffix(TRange Range, const QString &avalue)
{
    // As with Prefix, the limit is checked up front, with the suffix's length as each line's gain.
    CheckEveryLineGrows(Range, avalue.size());
    ForEachLine(Range, [&](const QString &line) { return line + avalue; });
}

void TTTSEngine::TTSTrim(TRange Range, const QString &)
{
    ForEachLine(Range, [](const QString &line) {
        const QStringView trimmed = TrimControls(line);
        // When TrimControls removed nothing, the line's own string is returned rather than a new
        // one built from the view.
        return trimmed.size() == line.size() ? line : trimmed.toString();
    });
}

void TTTSEngine::TTSLTrim(TRange Range, const QString &)
{
    ForEachLine(Range, [](const QString &line) { return StripLeadingChar(line, u' '); });
}

void TTTSEngine::TTSRTrim(TRange Range, const QString &)
{
    ForEachLine(Range, [](const QString &line) { return StripTrailingChar(line, u' '); });
}

void TTTSEngine::TTSLShave(TRange Range, qint32 avalue)
{
    ForEachLine(Range, [avalue](const QString &line) {
        // Zero or a negative count leaves the line as it is, and a count past the end leaves it
        // empty. For "abcde" and 2 the result is "cde".
        return avalue <= 0 ? line : line.mid(std::min<qsizetype>(avalue, line.size()));
    });
}

void TTTSEngine::TTSRShave(TRange Range, qint32 avalue)
{
    ForEachLine(Range, [avalue](const QString &line) {
        // Keeps all but the last avalue characters, and never fewer than none: "abcde" with 2
        // gives "abc", and with 9 gives "".
        return avalue <= 0 ? line : line.left(std::max<qsizetype>(line.size() - avalue, 0));
    });
}

void TTTSEngine::TTSDeleteFOL(TRange Range, const QString &aValue, qint32 aInstance,
                              bool aMatchCase)
{
    ForEachLine(Range, [&](const QString &line) {
        const qint32 p = FindInstance(line, aValue, aInstance, aMatchCase);
        // FindInstance's result is used as 1-based, with 0 for no match, which leaves the line.
        // Everything up to and including that occurrence goes: "a,b,c" with "," and instance 2
        // gives p = 4 and "c".
        return p == 0 ? line : line.mid(p - 1 + aValue.size());
    });
}

void TTTSEngine::TTSDeleteEOL(TRange Range, const QString &aValue, qint32 aInstance,
                              bool aMatchCase)
{
    ForEachLine(Range, [&](const QString &line) {
        const qint32 p = FindInstance(line, aValue, aInstance, aMatchCase);
        // Keeps only what comes before the occurrence: "a,b,c" with "," and instance 2 gives
        // "a,b".
        return p == 0 ? line : line.left(p - 1);
    });
}
