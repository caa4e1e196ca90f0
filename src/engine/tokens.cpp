// Tokens: insert, isolate, copy, cut or delete the field at one position of every line.
#include "engine/ttsengine.h"

namespace {

// The token at aNumber, when the line has one (a negative number names none).
bool hasToken(const QStringList &aTokens, qint32 aNumber)
{
    return aNumber >= 0 && aNumber < aTokens.size();
}

} // namespace

void TTTSEngine::TTSInsertToken(TRange Range, const QStringList &, const QStringList &aNewTokens,
                                qint32 aTokenNumber, const QString &aDelimiter, bool aMatchCase)
{
    RunFrame(Range, [&](QStringList &lines) {
        QStringList tokens;
        // New tokens beyond the last line of the range are ignored.
        const qsizetype n = std::min(lines.size(), aNewTokens.size());
        for (qsizetype i = 0; i < n; ++i) {
            SplitByDelimiter(lines.at(i), aDelimiter, 0, aMatchCase, tokens);
            if (hasToken(tokens, aTokenNumber))
                tokens.insert(aTokenNumber, aNewTokens.at(i));
            lines[i] = JoinList(tokens, aDelimiter);
        }
    });
}

void TTTSEngine::TTSIsolateToken(TRange Range, const QStringList &, qint32 aTokenNumber,
                                 const QString &aDelimiter, bool aMatchCase)
{
    QStringList tokens;
    ForEachLineInOrder(Range, [&](const QString &line) {
        SplitByDelimiter(line, aDelimiter, 0, aMatchCase, tokens);
        return hasToken(tokens, aTokenNumber) ? tokens.at(aTokenNumber) : QString();
    });
}

void TTTSEngine::TTSDeleteToken(TRange Range, const QStringList &, qint32 aTokenNumber,
                                const QString &aDelimiter, bool aMatchCase)
{
    QStringList tokens;
    ForEachLineInOrder(Range, [&](const QString &line) {
        SplitByDelimiter(line, aDelimiter, 0, aMatchCase, tokens);
        if (hasToken(tokens, aTokenNumber))
            tokens.removeAt(aTokenNumber);
        return JoinList(tokens, aDelimiter);
    });
}

void TTTSEngine::TTSCopyToken(TRange Range, const QStringList &, qint32 aTokenNumber,
                              const QString &aDelimiter, bool aMatchCase)
{
    TakeTokens(Range, aTokenNumber, aDelimiter, aMatchCase, false);
}

void TTTSEngine::TTSCutToken(TRange Range, const QStringList &, qint32 aTokenNumber,
                             const QString &aDelimiter, bool aMatchCase)
{
    TakeTokens(Range, aTokenNumber, aDelimiter, aMatchCase, true);
}

void TTTSEngine::TakeTokens(TRange Range, qint32 aTokenNumber, const QString &aDelimiter,
                            bool aMatchCase, bool aCut)
{
    // An empty document has no tokens to give: the clipboard gets the empty text, as it does
    // from lines without the token.
    if (NoLines()) {
        if (fclipboard)
            fclipboard(QString());
        return;
    }
    TStringList collected;
    QStringList tokens;
    ForEachLineInOrder(Range, [&](const QString &line) {
        SplitByDelimiter(line, aDelimiter, 0, aMatchCase, tokens);
        if (hasToken(tokens, aTokenNumber)) {
            collected.append(tokens.at(aTokenNumber));
            if (aCut)
                tokens.removeAt(aTokenNumber);
        }
        return JoinList(tokens, aDelimiter);
    });
    if (fclipboard)
        fclipboard(collected.Text());
}
