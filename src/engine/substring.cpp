// Substring: the column block from a starting to an ending position of every line.
#include "engine/ttsengine.h"

#include "support/error.h"

namespace {

// Characters i to j (1-based, inclusive) of the line: a start of 0 or less counts as 1, and
// the count is at most j - i + 1 (nothing when that is 0 or less).
QStringView chars(QStringView aLine, qint64 i, qint64 j)
{
    const qint64 count = j - i + 1;
    if (count <= 0)
        return {};
    const qint64 start = std::max<qint64>(i, 1);
    if (start > aLine.size())
        return {};
    return aLine.mid(start - 1, std::min<qint64>(count, aLine.size() - start + 1));
}

QString joined(QStringView a, QStringView b, QStringView c = {})
{
    QString result;
    result.reserve(a.size() + b.size() + c.size());
    result.append(a).append(b).append(c);
    return result;
}

} // namespace

void TTTSEngine::TTSSubString(TRange Range, qint32 aType, TRange aValues, QStringList &aSource)
{
    const qint64 s = aValues.First;
    const qint64 e = aValues.Last;
    // Copy makes the source anew: from an empty document, the source holds no lines.
    if (aType == sstCopy && NoLines())
        aSource.clear();
    RunFrame(Range, [&](QStringList &lines) {
        switch (aType) {
        case sstCopy: {
            QStringList collected;
            collected.reserve(lines.size());
            for (const QString &line : std::as_const(lines))
                collected.append(chars(line, s, e).toString());
            aSource = collected;
            break;
        }
        case sstPaste: {
            const QStringList source = aSource;
            for (qsizetype i = 0; i < source.size(); ++i) {
                if (i >= lines.size())
                    throw ListIndexError(i);
                const QString &line = lines.at(i);
                lines[i] = joined(chars(line, 1, s - 1), source.at(i),
                                  chars(line, e + 1, line.size()));
            }
            break;
        }
        case sstIsolate:
            for (QString &line : lines)
                line = chars(line, s, e).toString();
            break;
        case sstCut:
            for (QString &line : lines)
                line = joined(chars(line, 1, s - 1), chars(line, e + 1, line.size()));
            break;
        case sstCutToBeginning:
            for (QString &line : lines)
                line = chars(line, s + 1, line.size()).toString();
            break;
        case sstCutToEnd:
            for (QString &line : lines)
                line = chars(line, 1, s - 1).toString();
            break;
        default:
            break;
        }
    });
}
