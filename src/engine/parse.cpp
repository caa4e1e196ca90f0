// Parse, unparse and rotate, and the field splitter and joiner they share with other
// operations.
#include "engine/operations.h"
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

#include <algorithm>

void TTTSEngine::SplitByDelimiter(QStringView Line, QStringView Delimiter, qint32 Action,
                                  bool MatchCase, QStringList &Fields)
{
    Fields.clear();
    AppendFields(Line, Delimiter, Action, MatchCase, Fields);
}

void TTTSEngine::AppendFields(QStringView Line, QStringView Delimiter, qint32 Action,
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
        const QStringView found = Line.mid(P, D);
        QString field = P > S ? Line.mid(S, P - S).toString() : QString();
        if (Action == paKeepOnTop)
            field += found;
        S = Action == paMoveToBottom ? P : P + D;
        Fields.append(std::move(field));
        if (Action == paOwnLine)
            Fields.append(found.toString());
    }
    Fields.append(S >= L ? QString() : Line.mid(S).toString());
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
                        for (qsizetype i = begin; i < end; ++i) {
                            CheckProgressAt(i, begin, end);
                            AppendFields(source.at(i), aDelimiter, aDelimiterAction, true, part);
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
