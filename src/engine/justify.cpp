// Justify, align and align all.
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

#include <algorithm>
#include <vector>

namespace {

// The 0-based start of every occurrence of aSymbol in aLine, overlapping ones included, by the
// matching rule of FindInstance. aSymbol is not empty.
std::vector<qsizetype> occurrences(QStringView aLine, QStringView aSymbol, bool aMatchCase)
{
    std::vector<qsizetype> found;
    for (qsizetype p = FindText(aLine, aSymbol, 0, aMatchCase); p >= 0;
         p = FindText(aLine, aSymbol, p + 1, aMatchCase))
        found.push_back(p);
    return found;
}

// The line with aBlanks[k] blanks in front of occurrence k (at aAt[k], ascending).
QString withBlanks(const QString &aLine, const std::vector<qsizetype> &aAt,
                   const std::vector<qsizetype> &aBlanks)
{
    qsizetype total = 0;
    for (qsizetype b : aBlanks)
        total += b;
    if (total == 0)
        return aLine;
    QString result;
    result.reserve(aLine.size() + total);
    qsizetype copied = 0;
    for (size_t k = 0; k < aBlanks.size(); ++k) {
        if (aBlanks[k] == 0)
            continue;
        result.append(QStringView(aLine).mid(copied, aAt[k] - copied));
        result.resize(result.size() + aBlanks[k], u' ');
        copied = aAt[k];
    }
    result.append(QStringView(aLine).mid(copied));
    return result;
}

// Lines up occurrences aFirst, aFirst + 1, ... aLast (1-based) pass by pass: each pass puts
// blanks in front of that occurrence so that it starts in one column in every line that has
// it; later occurrences of a line move with the blanks in front of them. A symbol without
// blanks can never gain or lose an occurrence by the blanks, so every pass can be worked out
// from the occurrences found once, and each line is rebuilt once.
void alignOccurrences(TStringList &aLines, const QString &aSymbol, bool aMatchCase, qint32 aFirst,
                      qint32 aLast)
{
    const qsizetype n = aLines.size();
    std::vector<std::vector<qsizetype>> at(static_cast<size_t>(n));
    std::vector<std::vector<qsizetype>> blanks(static_cast<size_t>(n));
    std::vector<qsizetype> shift(static_cast<size_t>(n), 0);
    for (qsizetype i = 0; i < n; ++i) {
        at[size_t(i)] = occurrences(aLines.at(i), aSymbol, aMatchCase);
        blanks[size_t(i)].assign(at[size_t(i)].size(), 0);
    }
    for (qint64 pass = aFirst; pass <= aLast; ++pass) {
        const size_t k = size_t(pass - 1);
        qsizetype column = -1;
        for (qsizetype i = 0; i < n; ++i) {
            if (k < at[size_t(i)].size())
                column = std::max(column, at[size_t(i)][k] + shift[size_t(i)]);
        }
        if (column < 0)
            continue;
        for (qsizetype i = 0; i < n; ++i) {
            if (k >= at[size_t(i)].size())
                continue;
            const qsizetype add = column - (at[size_t(i)][k] + shift[size_t(i)]);
            blanks[size_t(i)][k] = add;
            shift[size_t(i)] += add;
        }
    }
    for (qsizetype i = 0; i < n; ++i)
        aLines[i] = withBlanks(aLines.at(i), at[size_t(i)], blanks[size_t(i)]);
}

// The same, pass by pass on the text itself, for a symbol that holds a blank: the blanks put
// in can then form new occurrences, which the next pass must see.
void alignOccurrencesSlowly(TStringList &aLines, const QString &aSymbol, bool aMatchCase,
                            qint32 aFirst, qint32 aLast)
{
    for (qint64 pass = aFirst; pass <= aLast; ++pass) {
        std::vector<qint32> p(size_t(aLines.size()));
        qint32 column = 0;
        for (qsizetype i = 0; i < aLines.size(); ++i) {
            p[size_t(i)] =
                TTTSEngine::FindInstance(aLines.at(i), aSymbol, qint32(pass), aMatchCase);
            column = std::max(column, p[size_t(i)]);
        }
        for (qsizetype i = 0; i < aLines.size(); ++i) {
            if (p[size_t(i)] > 0 && column > p[size_t(i)])
                aLines[i] = withBlanks(aLines.at(i), {p[size_t(i)] - 1}, {column - p[size_t(i)]});
        }
    }
}

void align(TStringList &aLines, const QString &aSymbol, bool aMatchCase, qint32 aFirst,
           qint32 aLast)
{
    // An empty symbol stands at every position, so lining it up moves nothing.
    if (aSymbol.isEmpty() || aFirst < 1)
        return;
    if (aSymbol.contains(u' '))
        alignOccurrencesSlowly(aLines, aSymbol, aMatchCase, aFirst, aLast);
    else
        alignOccurrences(aLines, aSymbol, aMatchCase, aFirst, aLast);
}

} // namespace

void TTTSEngine::TTSJustify(TRange Range, qint32 aJustifyType, qint32 aPadChar)
{
    const QChar pad(char16_t(aPadChar & 0xFF));
    RunFrame(Range, [&](TStringList &lines) {
        if (aJustifyType < 1 || aJustifyType > 3)
            return;
        qsizetype width = 0;
        for (const QString &line : std::as_const(lines))
            width = std::max(width, line.size());
        for (QString &line : lines) {
            const qsizetype d = width - line.size();
            if (d == 0)
                continue;
            const qsizetype left = aJustifyType == 1 ? 0 : aJustifyType == 2 ? d : d / 2;
            QString padded(left, pad);
            padded.append(line);
            padded.resize(width, pad);
            line = std::move(padded);
        }
    });
}

void TTTSEngine::TTSAlign(TRange Range, const QString &aSymbol, qint32 aInstance, bool aMatchCase)
{
    RunFrame(Range,
             [&](TStringList &lines) { align(lines, aSymbol, aMatchCase, aInstance, aInstance); });
}

void TTTSEngine::TTSAlignAll(TRange Range, const QString &aSymbol, bool aMatchCase)
{
    RunFrame(Range, [&](TStringList &lines) {
        if (aSymbol.isEmpty())
            return;
        qsizetype most = 0;
        for (const QString &line : std::as_const(lines))
            most = std::max<qsizetype>(most, occurrences(line, aSymbol, aMatchCase).size());
        align(lines, aSymbol, aMatchCase, 1, qint32(std::min<qsizetype>(most, INT32_MAX)));
    });
}
