// Advanced unparse: lines joined with cycling delimiters, optionally in blocks.
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

void TTTSEngine::TTSUnParseEx(TRange Range, bool auseblockunparse, const QString &adelimiters,
                              const QString &ablockunparsepattern, const QString &aprefix,
                              const QString &asuffix)
{
    if (NoLines())
        return;
    QStringList D = SplitLines(adelimiters);
    if (D.isEmpty())
        D.append(QString());
    // Every block line must be a number, whether blocks are used or not.
    std::vector<qint32> B;
    for (const QString &line : SplitLines(ablockunparsepattern))
        B.push_back(StrToInt(line));
    if (B.empty())
        B.push_back(1);

    RunFrame(Range, [&](TStringList &lines) {
        QStringList result;
        QString O;
        qint64 c = 0;
        qsizetype d = 0;
        size_t b = 0;
        auto nextDelimiter = [&] {
            O += D.at(d);
            d = (d + 1) % D.size();
        };
        for (const QString &line : std::as_const(lines)) {
            if (c > 0)
                nextDelimiter();
            O += aprefix;
            O += line;
            O += asuffix;
            ++c;
            if (auseblockunparse && c == B[b]) {
                nextDelimiter();
                result.append(O);
                O.clear();
                c = 0;
                b = (b + 1) % B.size();
            }
        }
        result.append(O);
        lines = std::move(result);
    });
}
