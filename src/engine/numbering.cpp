// Numbering the lines, and the column ruler.
#include "engine/ttsengine.h"

#include "support/error.h"

namespace {

// The digits of aValue in radix 2 or 16 (of its 32-bit pattern, letters upper case) or else 10
// (signed), with no leading zeros, so 0 has none at all; written backwards from aEnd. Returns
// where they start.
char16_t *writeDigits(qint32 aValue, qint32 aRadix, char16_t *aEnd)
{
    const bool negative = aRadix != 2 && aRadix != 16 && aValue < 0;
    const quint32 radix = (aRadix == 2 || aRadix == 16) ? quint32(aRadix) : 10u;
    quint32 rest = negative ? 0u - quint32(aValue) : quint32(aValue);
    char16_t *p = aEnd;
    while (rest != 0) {
        const quint32 digit = rest % radix;
        *--p = char16_t(digit < 10 ? u'0' + digit : u'A' + (digit - 10));
        rest /= radix;
    }
    if (negative)
        *--p = u'-';
    return p;
}

} // namespace

void TTTSEngine::TTSNumber(TRange Range, qint32 aFirstnumber, qint32 aIncrementBy, bool aDecrement,
                           qint32 aLocation, const QString &aPrefix, const QString &aSuffix,
                           qint32 aradix, qint32 awidth)
{
    // The counter wraps around without an error; line i gets first +/- i * increment, i
    // counted from the start of the whole text (see setLineBase).
    const quint32 step = aDecrement ? 0u - quint32(aIncrementBy) : quint32(aIncrementBy);
    if (aLocation == 0 || aLocation == 1) {
        const qint64 fixture = qint64(aPrefix.size()) + aSuffix.size();
        CheckResultSize(0, SumOverRange(Range, [&](qsizetype length, qint64 i) {
                            char16_t buffer[40];
                            const quint32 counter =
                                quint32(aFirstnumber) + quint32(fLineBase + i) * step;
                            const qint64 size =
                                buffer + 40 - writeDigits(qint32(counter), aradix, buffer + 40);
                            return length + fixture + std::max<qint64>(size, awidth);
                        }));
    }
    if (aLocation != 0 && aLocation != 1) {
        LinesToWork(Range); // a missing line still throws
        return;
    }
    // The number's text, for line i of the range: its digits (written at the end of aBuffer)
    // and how many zeros pad them.
    auto numberOf = [&](qsizetype i, char16_t *aBufferEnd, qsizetype &aPadding) {
        const quint32 counter = quint32(aFirstnumber) + quint32(fLineBase + i) * step;
        const char16_t *digits = writeDigits(qint32(counter), aradix, aBufferEnd);
        aPadding = std::max<qsizetype>(awidth - (aBufferEnd - digits), 0);
        return QStringView(digits, aBufferEnd - digits);
    };
    QByteArray prefix;
    QByteArray suffix;
    const TTextKind fixture =
        std::max(EncodeLineText(aPrefix, prefix), EncodeLineText(aSuffix, suffix));
    if (fixture != TTextKind::Surrogates) {
        // Made from the stored bytes: a lone surrogate of the line meets no other one.
        ComposeRange(Range, [&](qsizetype i, const TStoredLine &aLine, QByteArray &aOut) {
            char16_t buffer[40];
            qsizetype padding = 0;
            const QStringView number = numberOf(i, buffer + 40, padding);
            if (aLocation == 1)
                aOut.append(aLine.Text, aLine.Size);
            aOut.append(prefix);
            aOut.append(padding, '0');
            for (const QChar c : number)
                aOut.append(char(c.unicode()));
            aOut.append(suffix);
            if (aLocation == 0)
                aOut.append(aLine.Text, aLine.Size);
            return std::max(aLine.Kind, fixture);
        });
        return;
    }
    ForEachIndexedLine(Range, [&](qsizetype i, const QString &line) {
        char16_t buffer[40];
        qsizetype padding = 0;
        const QStringView number = numberOf(i, buffer + 40, padding);
        QString numbered;
        numbered.reserve(aPrefix.size() + padding + number.size() + aSuffix.size() + line.size());
        if (aLocation == 1)
            numbered.append(line);
        numbered.append(aPrefix);
        numbered.resize(numbered.size() + padding, u'0');
        numbered.append(number);
        numbered.append(aSuffix);
        if (aLocation == 0)
            numbered.append(line);
        return numbered;
    });
}

void TTTSEngine::TTSRuler(TRange Range, bool aInsert)
{
    RunFrame(Range, [&](QStringList &lines) {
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
