// Expand template: the range written once per record of the data lines.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <vector>

namespace {

// A placeholder "<:#n>" of a template line: where it stands and which data line it names.
// Where the placeholders are depends on the template line alone, since text taken from a data
// line is never searched again.
struct Placeholder {
    qsizetype open;
    qsizetype close;
    qint64 n;
};

std::vector<Placeholder> placeholdersOf(const QString &aLine)
{
    std::vector<Placeholder> found;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = aLine.indexOf(QLatin1String("<:"), from);
        if (open < 0)
            break;
        const qsizetype close = aLine.indexOf(u'>', open + 2);
        if (close < 0)
            break;
        const QStringView candidate = QStringView(aLine).mid(open, close - open + 1);
        const QStringView digits = candidate.mid(3, candidate.size() - 4);
        from = close + 1;
        if (candidate.size() >= 4 && candidate[2] == u'#' && IsDigits(digits))
            found.push_back({open, close, StrToInt(digits.toString())});
    }
    return found;
}

// The line with every placeholder replaced by data line offset + n, where there is one.
QString expandLine(const QString &aLine, const std::vector<Placeholder> &aPlaceholders,
                   const QStringList &aData, qint64 aOffset)
{
    QString result;
    qsizetype copied = 0;
    for (const Placeholder &p : aPlaceholders) {
        const qint64 index = aOffset + p.n;
        if (index >= aData.size())
            continue;
        result.append(QStringView(aLine).mid(copied, p.open - copied));
        result.append(aData.at(index));
        copied = p.close + 1;
    }
    if (copied == 0)
        return aLine;
    result.append(QStringView(aLine).mid(copied));
    return result;
}

// The characters of all copies together, counted without making them (or, when even that is
// under the limit, the most they can hold). A placeholder for data
// line n is filled in every record whose line offset + n exists, that is from line n on in
// steps of aStep, so the sums of the data lines' lengths in steps of aStep from the end give
// the total in one pass over the data.
qint64 expandedCharacters(const QStringList &aTemplate,
                          const std::vector<std::vector<Placeholder>> &aPlaceholders,
                          const QStringList &aData, qint64 aStep)
{
    const qint64 records = (aData.size() + aStep - 1) / aStep;
    qint64 total = 0;
    for (const QString &line : aTemplate)
        total += records * line.size();
    // Cheap first: with every placeholder taking the longest data line, is there any doubt?
    qint64 longest = 0;
    for (const QString &data : aData)
        longest = std::max<qint64>(longest, data.size());
    double bound = double(total);
    for (const std::vector<Placeholder> &line : aPlaceholders)
        bound += double(records) * double(line.size()) * double(longest);
    if (bound <= double(TTTSEngine::kMaxResultCharacters))
        return qint64(bound); // the most they can hold, and under the limit

    std::vector<qint64> fromHere(size_t(aData.size())); // data line i, i + step, ... together
    for (qint64 i = aData.size() - 1; i >= 0; --i)
        fromHere[size_t(i)] =
            aData.at(i).size() + (i + aStep < aData.size() ? fromHere[size_t(i + aStep)] : 0);
    for (const std::vector<Placeholder> &line : aPlaceholders) {
        for (const Placeholder &p : line) {
            if (p.n >= aData.size())
                continue;
            const qint64 filled = (aData.size() - 1 - p.n) / aStep + 1;
            total += fromHere[size_t(p.n)] - filled * (p.close - p.open + 1);
        }
    }
    return total;
}

} // namespace

void TTTSEngine::TTSExpandTemplate(TRange Range, const QStringList &aSource, qint32 aSkipValue)
{
    if (aSkipValue == 0)
        throw StrandloomError(QStringLiteral("SkipValue is 0"));
    // A negative step would never reach the end of the data.
    if (aSkipValue < 0)
        throw StrandloomError(
            QStringLiteral("The number of lines to increment must be 1 or more, not %1.")
                .arg(aSkipValue));
    RunFrame(Range, [&](QStringList &lines) {
        if (aSource.isEmpty()) {
            lines = QStringList();
            return;
        }
        const qint64 records = (qint64(aSource.size()) + aSkipValue - 1) / aSkipValue;
        CheckResultSize(records * lines.size());
        std::vector<std::vector<Placeholder>> placeholders;
        placeholders.reserve(size_t(lines.size()));
        for (const QString &line : std::as_const(lines))
            placeholders.push_back(placeholdersOf(line));
        CheckResultSize(0, expandedCharacters(lines, placeholders, aSource, aSkipValue));
        QStringList result;
        result.reserve(records * lines.size());
        for (qint64 offset = 0; offset < aSource.size(); offset += aSkipValue) {
            for (qsizetype t = 0; t < lines.size(); ++t)
                result.append(expandLine(lines.at(t), placeholders[size_t(t)], aSource, offset));
        }
        lines = std::move(result);
    });
}
