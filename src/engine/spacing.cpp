// Spacing and indentation: runs of one character anywhere in the line, and the blanks that
// indent it.
#include "engine/ttsengine.h"

namespace {

// Number of blanks at the start of the line.
qsizetype leadingBlanks(const QString &aLine)
{
    qsizetype k = 0;
    while (k < aLine.size() && aLine[k] == u' ')
        ++k;
    return k;
}

bool allBlank(const QString &aLine)
{
    return leadingBlanks(aLine) == aLine.size();
}

// The line with aBlanks blanks in place of its first aOld characters.
QString reindented(const QString &aLine, qsizetype aOld, qsizetype aBlanks)
{
    if (aOld == aBlanks)
        return aLine;
    QString result(aBlanks, u' ');
    result.append(QStringView(aLine).mid(aOld));
    return result;
}

// Rebuilds the line run by run of aChar: a run of n becomes aKeep(n) characters. The text
// between runs is copied in slices, and a line whose runs all keep their length is returned
// as it is.
template <typename Keep> QString rewriteRuns(const QString &aLine, QChar aChar, Keep aKeep)
{
    QString result;
    bool changed = false;
    qsizetype copied = 0; // aLine[0 .. copied) is accounted for in result
    for (qsizetype i = aLine.indexOf(aChar); i >= 0 && i < aLine.size();) {
        qsizetype end = i;
        while (end < aLine.size() && aLine[end] == aChar)
            ++end;
        const qsizetype keep = aKeep(end - i);
        if (keep != end - i) {
            if (!changed) {
                result.reserve(aLine.size());
                changed = true;
            }
            result.append(QStringView(aLine).mid(copied, i - copied));
            result.resize(result.size() + keep, aChar);
            copied = end;
        }
        i = aLine.indexOf(aChar, end);
    }
    if (!changed)
        return aLine;
    result.append(QStringView(aLine).mid(copied));
    return result;
}

qsizetype nonNegative(qint32 aValue)
{
    return aValue < 0 ? 0 : aValue;
}

} // namespace

void TTTSEngine::TTSSingleChar(TRange Range, QChar aChar)
{
    ForEachLine(Range, [aChar](const QString &line) {
        return rewriteRuns(line, aChar, [](qsizetype) { return qsizetype(1); });
    });
}

void TTTSEngine::TTSDoubleChar(TRange Range, QChar aChar)
{
    ForEachLine(Range, [aChar](const QString &line) {
        return rewriteRuns(line, aChar, [](qsizetype n) { return 2 * n; });
    });
}

void TTTSEngine::TTSHalfChar(TRange Range, QChar aChar)
{
    ForEachLine(Range, [aChar](const QString &line) {
        return rewriteRuns(line, aChar, [](qsizetype n) { return (n + 1) / 2; });
    });
}

void TTTSEngine::TTSNoChar(TRange Range, QChar aChar)
{
    ForEachLine(Range, [aChar](const QString &line) {
        return rewriteRuns(line, aChar, [](qsizetype) { return qsizetype(0); });
    });
}

void TTTSEngine::TTSDoubleTab(TRange Range)
{
    ForEachLine(Range, [](const QString &line) {
        const qsizetype k = leadingBlanks(line);
        return k == line.size() ? line : reindented(line, k, 2 * (k + 1));
    });
}

void TTTSEngine::TTSHalfTab(TRange Range)
{
    ForEachLine(Range, [](const QString &line) {
        const qsizetype k = leadingBlanks(line);
        return k == line.size() ? line : reindented(line, k, (k + 1) / 2);
    });
}

void TTTSEngine::TTSFixedTab(TRange Range, qint32 aValue)
{
    const qsizetype n = nonNegative(aValue);
    CheckResultSize(0, SumOverRange(Range, [n](const QString &line, qint64) {
                        return n + line.size() - (allBlank(line) ? 0 : leadingBlanks(line));
                    }));
    ForEachLine(Range, [n](const QString &line) {
        if (allBlank(line))
            return QString(n, u' ') + line;
        return reindented(line, leadingBlanks(line), n);
    });
}

void TTTSEngine::TTSIndent(TRange Range, qint32 aValue)
{
    const qsizetype n = nonNegative(aValue);
    CheckEveryLineGrows(Range, n);
    if (NoLines())
        return;
    const QString blanks(n, u' ');
    ForEachLine(Range, [&blanks](const QString &line) { return blanks + line; });
}

void TTTSEngine::TTSFixedIndent(TRange Range, qint32 aValue)
{
    const qsizetype n = nonNegative(aValue);
    CheckResultSize(0, SumOverRange(Range, [n](const QString &line, qint64) {
                        return n + line.size() - leadingBlanks(line);
                    }));
    ForEachLine(Range,
                [n](const QString &line) { return reindented(line, leadingBlanks(line), n); });
}

void TTTSEngine::TTSUndent(TRange Range, qint32 aValue)
{
    ForEachLine(Range, [aValue](const QString &line) {
        if (aValue <= 0)
            return line;
        return line.mid(std::min<qsizetype>(leadingBlanks(line), aValue));
    });
}
