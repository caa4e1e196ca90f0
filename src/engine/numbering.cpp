// Numbering the lines, and the column ruler.
#include "engine/ttsengine.h"

#include "support/error.h"

QString TTTSEngine::FormatNumber(qint32 aValue, qint32 aRadix, qint32 aWidth)
{
    QString digits;
    if (aRadix == 2)
        digits = QString::number(quint32(aValue), 2).rightJustified(32, u'0');
    else if (aRadix == 16)
        digits = QString::number(quint32(aValue), 16).toUpper();
    else
        digits = QString::number(aValue);
    digits = StripLeadingChar(digits, u'0');
    if (digits.size() < aWidth)
        digits = QString(aWidth - digits.size(), u'0') + digits;
    return digits;
}

void TTTSEngine::TTSNumber(TRange Range, qint32 aFirstnumber, qint32 aIncrementBy,
                           bool aDecrement, qint32 aLocation, const QString &aPrefix,
                           const QString &aSuffix, qint32 aradix, qint32 awidth)
{
    RunFrame(Range, [&](TStringList &lines) {
        if (aLocation != 0 && aLocation != 1)
            return;
        quint32 counter = quint32(aFirstnumber); // wraps around without an error
        for (QString &line : lines) {
            const QString number = aPrefix + FormatNumber(qint32(counter), aradix, awidth) + aSuffix;
            line = aLocation == 0 ? number + line : line + number;
            counter = aDecrement ? counter - quint32(aIncrementBy) : counter + quint32(aIncrementBy);
        }
    });
}

void TTTSEngine::TTSRuler(TRange Range, bool aInsert)
{
    RunFrame(Range, [&](TStringList &lines) {
        qsizetype widest = 0;
        for (const QString &line : std::as_const(lines))
            widest = std::max(widest, line.size());
        const qsizetype digits = QString::number(widest).size();
        QStringList rows;
        qsizetype step = 1;
        for (qsizetype k = 0; k < digits; ++k, step *= 10) {
            // Position p of the row holds the digit (p / step) mod 10; position 0 is dropped.
            QString row(widest, Qt::Uninitialized);
            for (qsizetype p = 1; p <= widest; ++p)
                row[p - 1] = QChar(u'0' + char16_t((p / step) % 10));
            rows.prepend(row);
        }
        if (aInsert)
            lines = rows + lines;
        else
            lines.append(rows);
    });
}
