// Parse, unparse and rotate, and the field splitter and joiner they share with other
// operations.
#include "engine/operations.h"
#include "engine/ttsengine.h"

#include "support/stringlist.h"
#include "support/texthelpers.h"

#include <algorithm>

void TTTSEngine::SplitByDelimiter(const QString &Line, QStringView Delimiter, qint32 Action,
                                  bool MatchCase, QStringList &Fields)
{
    Fields.clear();
    AppendFields(Line, Delimiter, Action, MatchCase, Fields);
}

namespace {

qsizetype findIn(QStringView aLine, QStringView aDelimiter, qsizetype aFrom, bool aMatchCase)
{
    return FindText(aLine, aDelimiter, aFrom, aMatchCase);
}

// In UTF-8 bytes (case always matched): a delimiter found there starts at a character, as in
// the text, when neither holds a lone surrogate.
qsizetype findIn(QByteArrayView aLine, QByteArrayView aDelimiter, qsizetype aFrom, bool)
{
    return aLine.indexOf(aDelimiter, aFrom);
}

// Calls aField(from, size) for each field of aLine split at aDelimiter (see SplitByDelimiter),
// of a text or of its UTF-8 bytes.
template <typename View, typename Field>
void forEachField(View aLine, View aDelimiter, qint32 aAction, bool aMatchCase, Field aField)
{
    const qsizetype L = aLine.size();
    const qsizetype D = aDelimiter.size();
    // Every position is tried, so overlapping matches count.
    auto nextMatch = [&](qsizetype from) -> qsizetype {
        if (D == 0)
            return from < L ? from : -1; // an empty delimiter matches everywhere
        return findIn(aLine, aDelimiter, from, aMatchCase);
    };
    qsizetype S = 0; // start of the current field, 0-based
    for (qsizetype P = nextMatch(0); P >= 0; P = nextMatch(P + 1)) {
        // A field kept with its delimiter is the text up to the delimiter's end.
        const qsizetype fieldEnd = aAction == paKeepOnTop ? P + D : P;
        aField(S, fieldEnd - S);
        S = aAction == paMoveToBottom ? P : P + D;
        if (aAction == paOwnLine)
            aField(P, D);
    }
    aField(S, L - S);
}

} // namespace

void TTTSEngine::AppendFields(const QString &Line, QStringView Delimiter, qint32 Action,
                              bool MatchCase, QStringList &Fields)
{
    forEachField(
        QStringView(Line), Delimiter, Action, MatchCase,
        [&](qsizetype aFrom, qsizetype aSize) { Fields.append(PieceOf(Line, aFrom, aSize)); });
}

QString TTTSEngine::JoinList(const QStringList &Items, QStringView Separator)
{
    return Items.join(Separator);
}

void TTTSEngine::TTSParse(TRange Range, const QString &aDelimiter, bool, qint32 aDelimiterAction)
{
    // The fields are pieces of the stored lines, found and cut among their bytes: nothing is
    // decoded or encoded. A field boundary is a character boundary unless the delimiter is
    // empty or a lone surrogate stands in it or in a line; those are split as text.
    const qsizetype count = LinesToWork(Range);
    if (count == 0)
        return;
    bool cuttable = !aDelimiter.isEmpty() && FindLoneSurrogate(aDelimiter) < 0;
    for (qsizetype i = 0; cuttable && i < count; ++i)
        cuttable = fstrings->Line(Range.First + i).Kind != TTextKind::Surrogates;
    if (cuttable) {
        QByteArray delimiter;
        EncodeLineText(aDelimiter, delimiter);
        fstrings->CutLines(
            Range.First, count, [&](qsizetype i, std::vector<TStringList::TPiece> &aPieces) {
                forEachField(fstrings->Line(Range.First + i).Bytes(), QByteArrayView(delimiter),
                             aDelimiterAction, true, [&](qsizetype aFrom, qsizetype aSize) {
                                 aPieces.push_back(
                                     aSize > 0 ? TStringList::TPiece{quint32(aFrom), quint32(aSize)}
                                               : TStringList::TPiece{0, 0});
                             });
            });
        return;
    }
    RunFrame(Range, [&](QStringList &lines) {
        // Two passes over slices of lines, each slice on a thread of its own: the first counts
        // the fields, the second puts them straight into their places in one list made to size,
        // which is never grown, copied or joined.
        const QStringList &source = lines;
        const qsizetype n = source.size();
        std::vector<qsizetype> first(static_cast<size_t>(ParallelSlices(n, kParallelLines)) + 1, 0);
        ParallelFor(n, kParallelLines, [&](qsizetype s, qsizetype begin, qsizetype end) {
            qsizetype count = 0;
            for (qsizetype i = begin; i < end; ++i) {
                CheckProgressAt(i, begin, end);
                forEachField(QStringView(source.at(i)), QStringView(aDelimiter), aDelimiterAction,
                             true, [&count](qsizetype, qsizetype) { ++count; });
            }
            first[size_t(s) + 1] = count;
        });
        for (size_t s = 1; s < first.size(); ++s)
            first[s] += first[s - 1];
        QStringList result(first.back());
        QString *fields = result.data();
        ParallelFor(n, kParallelLines, [&](qsizetype s, qsizetype begin, qsizetype end) {
            QString *out = fields + first[size_t(s)];
            for (qsizetype i = begin; i < end; ++i) {
                CheckProgressAt(i, begin, end);
                const QString &line = source.at(i);
                forEachField(QStringView(line), QStringView(aDelimiter), aDelimiterAction, true,
                             [&](qsizetype aFrom, qsizetype aSize) {
                                 *out++ = PieceOf(line, aFrom, aSize);
                             });
            }
        });
        lines = std::move(result);
    });
}

void TTTSEngine::TTSUnParse(TRange Range, const QString &aDelimiter)
{
    ReplaceRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        CheckResultSize(1, SumOverRange(Range, [&](qsizetype length, qint64 i) {
                            return length + (i > 0 ? aDelimiter.size() : 0);
                        }));
        return fstrings->Joined(aFirst, aCount, aDelimiter);
    });
}

void TTTSEngine::TTSUnparse2(TRange Range, const QString &aDelimiter)
{
    // Joining upwards from the bottom makes every line that ends with the delimiter take the
    // line below it along, so each group of such lines and the line after them becomes one
    // line; the lines are checked as they were. The groups are built top-down in one pass.
    RunFrame(Range, [&](QStringList &lines) {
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
