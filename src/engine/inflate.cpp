// Duplicate, inflate and inflate by pattern.
#include "engine/ttsengine.h"

#include "support/error.h"

void TTTSEngine::TTSDuplicate(TRange Range, qint32 aCopyCount)
{
    // No copy at all would delete the lines, which is not what duplicating asks for.
    if (aCopyCount < 1)
        throw StrandloomError(
            QStringLiteral("The number of copies must be 1 or more, not %1.").arg(aCopyCount));
    RunFrame(Range, [&](QStringList &lines) {
        // The count is held in 64 bits so that copies times lines cannot overflow before
        // CheckResultSize sees it. Lines a, b, c with 2 copies give a a b b c c.
        const qint64 copies = aCopyCount;
        CheckResultSize(copies * lines.size());
        QStringList result;
        result.reserve(copies * lines.size());
        for (const QString &line : std::as_const(lines)) {
            for (qint64 c = 0; c < copies; ++c)
                result.append(line);
        }
        lines = std::move(result);
    });
}

void TTTSEngine::TTSInflate(TRange Range, qint32 aInsertLines, qint32 aSkipLines)
{
    // Skipping fewer than one line would never get past the first line.
    if (aSkipLines < 1)
        throw StrandloomError(
            QStringLiteral("The number of lines to skip must be 1 or more, not %1.")
                .arg(aSkipLines));
    RunFrame(Range, [&](QStringList &lines) {
        // A negative insert count inserts nothing.
        const qint64 inserted = std::max(aInsertLines, 0);
        // Rounding up counts a partial last group, which gets its blanks too: 5 lines with skip 2
        // make 3 groups, and with 1 insert the result has 8 lines.
        const qint64 groups = (qint64(lines.size()) + aSkipLines - 1) / aSkipLines;
        CheckResultSize(lines.size() + groups * inserted);
        QStringList result;
        result.reserve(lines.size() + groups * inserted);
        for (qint64 g = 0; g < lines.size(); g += aSkipLines) {
            result.append(lines.mid(g, aSkipLines));
            for (qint64 k = 0; k < inserted; ++k)
                result.append(QString());
        }
        lines = std::move(result);
    });
}

void TTTSEngine::TTSInflatePattern(TRange Range, const TIntegerList &aSkipLines,
                                   const TIntegerList &aInsertLines)
{
    // An empty pattern fails as reading its first entry would.
    const qint32 skip0 = aSkipLines.GetItems(0);
    // Read only so that an empty insert list fails here.
    aInsertLines.GetItems(0);
    // With every skip at 0, the clamp would keep i from moving and the loop would never end.
    bool skipsSomething = skip0 > 0;
    for (qint32 s = 1; s < aSkipLines.Count(); ++s)
        skipsSomething = skipsSomething || aSkipLines.GetItems(s) > 0;
    if (!skipsSomething)
        throw StrandloomError(
            QStringLiteral("The pattern must skip at least one line: every skip count is 0."));
    RunFrame(Range, [&](QStringList &lines) {
        QStringList result;
        qint64 i = 0;
        qint32 s = 0;
        qint32 n = 0;
        qint64 total = 0;
        // The body runs at least once, so with no lines it still appends the first insert count of
        // blanks.
        do {
            const qint64 take = std::clamp<qint64>(aSkipLines.GetItems(s), 0, lines.size() - i);
            result.append(lines.mid(i, take));
            i += take;
            // Skip and insert entries cycle separately, so lists of different lengths pair
            // differently on each round. Skips {1,2} with inserts {1} put one blank after 1 line,
            // then after 2.
            s = (s + 1) % aSkipLines.Count();
            const qint64 inserted = std::max(aInsertLines.GetItems(n), 0);
            total += take + inserted;
            CheckResultSize(total);
            for (qint64 k = 0; k < inserted; ++k)
                result.append(QString());
            n = (n + 1) % aInsertLines.Count();
        } while (i <= lines.size() - 1);
        lines = std::move(result);
    });
}
