// Parsing the pattern and delimiter entries, and the Delete Lines methods.
#include "engine/textentries.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <utility>
#include <vector>

namespace {

// The bracketed text at the start of aText, and what follows its "]".
QString bracketed(QStringView aText, QStringView &aRest)
{
    // Only the first "]" and the first "[" count: for "[3][2]" this returns "3" and leaves aRest
    // at "[2]".
    const qsizetype close = aText.indexOf(u']');
    const qsizetype open = aText.indexOf(u'[');
    aRest = close < 0 ? aText : aText.mid(close + 1);
    // No "]", or a "[" after the first "]", gives the empty text, while aRest still moves past any
    // "]".
    if (close < 0 || (open >= 0 && close < open))
        return QString();
    // Without a "[" the text runs from the start, so "3]" reads as "3".
    const qsizetype start = open < 0 ? 0 : open + 1;
    return aText.mid(start, close - start).toString();
}

} // namespace

TPatternLine ParsePatternLine(const QString &aLine)
{
    QStringView rest;
    const QString x = bracketed(aLine, rest);
    QStringView unused;
    const QString y = bracketed(rest, unused);
    if (!IsDigits(x) || !IsDigits(y))
        throw StrandloomError(QStringLiteral("Parse error."));
    return {StrToInt(x), StrToInt(y)};
}

void ParsePatternLines(const QStringList &aLines, TIntegerList &aSkips, TIntegerList &aInserts)
{
    // aSkips and aInserts are not cleared first, and a line that throws leaves the pairs of the
    // lines before it added.
    for (const QString &line : aLines) {
        const TPatternLine pair = ParsePatternLine(line);
        aSkips.Add(pair.skip);
        aInserts.Add(pair.insert);
    }
}

int ParseDelimiterEntries(QStringList &aLines, QStringList &aDelimiters)
{
    aDelimiters.clear();
    // Walking down from the end keeps removeAt from shifting lines not yet looked at.
    for (qsizetype i = aLines.size() - 1; i >= 0; --i) {
        if (TrimControls(aLines[i]).toString().size() <= 1)
            aLines.removeAt(i);
    }
    std::vector<std::pair<QString, qint32>> runs;
    qint64 total = 0;
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        const QString t = TrimControls(aLines[i]).toString();
        const qsizetype n = t.size();
        // Positions below are 1-based, as t[pos - 1].
        bool faulty = t[n - 1] != u']';
        QString digits;
        qsizetype p = 0;
        // Reads back from just before the last "]", taking digits only, up to the "[" that opens
        // the count; "[ab][3]" gives digits "3" and p = 5.
        for (qsizetype pos = n - 1; !faulty && pos >= 1; --pos) {
            const QChar c = t[pos - 1];
            if (c == u'[') {
                p = pos;
                break;
            }
            // A digit at position 4 or less leaves no room for "[x]" before it, so it faults;
            // "[][3]" fails here.
            if (c.unicode() >= u'0' && c.unicode() <= u'9' && pos > 4)
                digits.prepend(c);
            else
                faulty = true;
        }
        faulty = faulty || digits.isEmpty() || p == 0;
        if (!faulty)
            faulty = t[0] != u'[' || t[p - 2] != u']' || p - 1 <= 2;
        // The first faulty entry stops parsing before aDelimiters gets anything; the short entries
        // stay removed from aLines.
        if (faulty)
            return int(i);
        const qint32 run = StrToInt(digits);
        // For "[ab][3]" this takes t.mid(1, 2), "ab", to be appended three times.
        runs.emplace_back(t.mid(1, p - 3), run);
        total += run;
    }
    // A list too large to hold is refused before any of it is built.
    TTTSEngine::CheckResultSize(total);
    aDelimiters.reserve(total);
    for (const auto &[delimiter, run] : runs) {
        for (qint32 k = 0; k < run; ++k)
            aDelimiters.append(delimiter);
    }
    return -1;
}

void DeleteLinesByMethod(TTTSEngine &aEngine, TRange aRange, TDeleteLinesMethod aMethod,
                         bool aInvertSelection, const QStringList &aCriteria,
                         const QString &aExpression, bool aKeepBlanks, bool aMatchCase)
{
    // A method value outside the enum runs nothing.
    switch (aMethod) {
    case dlmStartsWith:
    case dlmEndsWith:
    case dlmContains: {
        const TLocationFlag location = aMethod == dlmStartsWith ? lfStartsWith
                                       : aMethod == dlmEndsWith ? lfEndsWith
                                                                : lfContains;
        aEngine.TTSDeleteLinesByMatch(aRange, aInvertSelection, location, aCriteria, aKeepBlanks,
                                      aMatchCase);
        break;
    }
    case dlmInterval: {
        // A copy, since the interval operation trims the list it is given in place.
        QStringList intervals = aCriteria;
        aEngine.TTSDeleteLinesByInterval(aRange, aInvertSelection, intervals, aKeepBlanks);
        break;
    }
    case dlmRegEx:
        aEngine.TTSDeleteLinesByRegEx(aRange, aInvertSelection, aExpression, aKeepBlanks);
        break;
    }
}
