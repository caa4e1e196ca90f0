// Spacing and indentation: runs of one character anywhere in the line, and the blanks that
// indent it.
#include "engine/ttsengine.h"

#include <algorithm>
#include <vector>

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

// Rebuilds the line run by run of aChar: a run of n becomes aKeep(n) characters. The runs are
// found first, with the result's length, so the new line is made once at its size and filled;
// a line whose runs all keep their length is returned as it is.
template <typename Keep> QString rewriteRuns(const QString &aLine, QChar aChar, Keep aKeep)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(aLine.constData());
    const qsizetype size = aLine.size();
    const char16_t c = aChar.unicode();
    // The runs are found in one pass, a plain scan: lines are short and their runs close
    // together, where a search call per run costs more than it saves. Most lines have few
    // runs; the rest keep theirs on the heap.
    struct Run {
        qsizetype start, end;
    };
    constexpr size_t kLocalRuns = 32;
    Run local[kLocalRuns];
    std::vector<Run> more;
    size_t runs = 0;
    qsizetype growth = 0;
    bool changed = false;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != c)
            continue;
        qsizetype end = i + 1;
        while (end < size && data[end] == c)
            ++end;
        const qsizetype kept = aKeep(end - i);
        changed = changed || kept != end - i;
        growth += kept - (end - i);
        if (runs < kLocalRuns) {
            local[runs] = {i, end};
        } else {
            if (more.empty())
                more.assign(local, local + kLocalRuns);
            more.push_back({i, end});
        }
        ++runs;
        i = end;
    }
    if (!changed)
        return aLine;
    const Run *found = more.empty() ? local : more.data();
    QString result(size + growth, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    qsizetype copied = 0; // aLine[0 .. copied) is in the result
    for (size_t r = 0; r < runs; ++r) {
        const auto [start, end] = found[r];
        out = std::copy(data + copied, data + start, out);
        out = std::fill_n(out, aKeep(end - start), c);
        copied = end;
    }
    std::copy(data + copied, data + size, out);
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
    CheckResultSize(0, SumOverText(Range, [n](const QString &line) {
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
    CheckResultSize(0, SumOverText(Range, [n](const QString &line) {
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
