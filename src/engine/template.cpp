// Expand template: the range written once per record of the data lines.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

namespace {

// The line with every placeholder "<:#n>" replaced by data line offset + n, where there is one.
QString expandLine(const QString &aLine, const QStringList &aData, qint64 aOffset)
{
    if (!aLine.contains(QLatin1String("<:")))
        return aLine;
    QString result;
    qsizetype copied = 0;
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
        if (candidate.size() < 4 || candidate[2] != u'#' || !IsDigits(digits))
            continue;
        const qint64 index = aOffset + StrToInt(digits.toString());
        if (index >= aData.size())
            continue;
        result.append(QStringView(aLine).mid(copied, open - copied));
        result.append(aData.at(index));
        copied = close + 1;
    }
    if (copied == 0)
        return aLine;
    result.append(QStringView(aLine).mid(copied));
    return result;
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
    RunFrame(Range, [&](TStringList &lines) {
        QStringList result;
        for (qint64 offset = 0; offset < aSource.size(); offset += aSkipValue) {
            for (const QString &line : std::as_const(lines))
                result.append(expandLine(line, aSource, offset));
        }
        lines = std::move(result);
    });
}
