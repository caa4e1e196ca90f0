// Parse, unparse and rotate, and the field splitter and joiner they share with other
// operations.
#include "engine/operations.h"
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

#include <algorithm>

void TTTSEngine::SplitByDelimiter(const QString &Line, QStringView Delimiter, qint32 Action,
                                  bool MatchCase, QStringList &Fields)
{
    Fields.clear();
    AppendFields(Line, Delimiter, Action, MatchCase, Fields);
}

void TTTSEngine::AppendFields(const QString &Line, QStringView Delimiter, qint32 Action,
                              bool MatchCase, QStringList &Fields)
{
    const qsizetype L = Line.size();
    const qsizetype D = Delimiter.size();
    // Every position is tried, so overlapping matches count.
    auto nextMatch = [&](qsizetype from) -> qsizetype {
        if (D == 0)
            return from < L ? from : -1; // an empty delimiter matches everywhere
        return FindText(Line, Delimiter, from, MatchCase);
    };
    qsizetype S = 0; // start of the current field, 0-based
    for (qsizetype P = nextMatch(0); P >= 0; P = nextMatch(P + 1)) {
        // A field kept with its delimiter is the text up to the delimiter's end.
        const qsizetype fieldEnd = Action == paKeepOnTop ? P + D : P;
        Fields.append(PieceOf(Line, S, fieldEnd - S));
        S = Action == paMoveToBottom ? P : P + D;
        if (Action == paOwnLine)
            Fields.append(PieceOf(Line, P, D));
    }
    Fields.append(PieceOf(Line, S, L - S));
}

QString TTTSEngine::JoinList(const QStringList &Items, QStringView Separator)
{
    return Items.join(Separator);
}

void TTTSEngine::TTSParse(TRange Range, const QString &aDelimiter, bool, qint32 aDelimiterAction)
{
    RunFrame(Range, [&](TStringList &lines) {
        // Each slice of lines is split on a thread of its own into a list of its own; the
        // lists are then joined in order.
        const QStringList &source = lines;
        std::vector<QStringList> parts(
            static_cast<size_t>(ParallelSlices(source.size(), kParallelLines)));
        ParallelFor(source.size(), kParallelLines,
                    [&](qsizetype s, qsizetype begin, qsizetype end) {
                        QStringList &part = parts[size_t(s)];
                        part.reserve(end - begin);
                        constexpr qsizetype kSample = 1024;
                        for (qsizetype i = begin; i < end; ++i) {
                            CheckProgressAt(i, begin, end);
                            AppendFields(source.at(i), aDelimiter, aDelimiterAction, true, part);
                            // Room for the rest at the fields per line seen so far, so that
                            // the list is not copied again and again as it grows.
                            if (i == begin + kSample)
                                part.reserve(part.size() * (end - begin) / (kSample + 1) * 11 /
                                             10);
                        }
                    });
        lines = JoinParts(parts);
    });
}

void TTTSEngine::TTSUnParse(TRange Range, const QString &aDelimiter)
{
    RunFrame(Range, [&](TStringList &lines) {
        if (!lines.isEmpty())
            lines = QStringList{lines.join(aDelimiter)};
    });
}

void TTTSEngine::TTSUnparse2(TRange Range, const QString &aDelimiter)
{
    // Joining upwards from the bottom makes every line that ends with the delimiter take the
    // line below it along, so each group of such lines and the line after them becomes one
    // line; the lines are checked as they were. The groups are built top-down in one pass.
    RunFrame(Range, [&](TStringList &lines) {
        QStringList result;
        const qsizetype n = lines.size();
        for (qsizetype start = 0; start < n;) {
            qsizetype end = start;
            while (end < n - 1 && EndsWith(lines.at(end), aDelimiter, false))
                ++end;
            result.append(end == start ? lines.at(start)
                                       : lines.mid(start, end - start + 1).join(QString()));
            start = end + 1;
        }
        lines = std::move(result);
    });
}

void TTTSEngine::TTSRotate(TRange Range, const QString &aDelimiter, qint32 aInstance,
                           bool aMatchCase)
{
    ForEachLine(Range, [&](const QString &line) {
        const qint32 p = FindInstance(line, aDelimiter, aInstance, aMatchCase);
        if (p == 0)
            return line;
        const QStringView view(line);
        const QStringView before = view.left(p - 1);
        const QStringView found = view.mid(p - 1, aDelimiter.size());
        const QStringView after = view.mid(p - 1 + aDelimiter.size());
        QString rotated;
        rotated.reserve(line.size());
        rotated.append(after).append(found).append(before);
        return rotated;
    });
}
