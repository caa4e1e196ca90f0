// Advanced unparse: lines joined with cycling delimiters, optionally in blocks.
#include "engine/ttsengine.h"

#include "support/texthelpers.h"

void TTTSEngine::TTSUnParseEx(TRange Range, bool auseblockunparse, const QString &adelimiters,
                              const QString &ablockunparsepattern, const QString &aprefix,
                              const QString &asuffix)
{
    if (NoLines())
        return;
    QStringList D = SplitSourceLines(adelimiters);
    if (D.isEmpty())
        D.append(QString());
    // Every block line must be a number, whether blocks are used or not.
    std::vector<qint32> B;
    for (const QString &line : SplitLines(ablockunparsepattern))
        B.push_back(StrToInt(line));
    if (B.empty())
        B.push_back(1);

    RunFrame(Range, [&](QStringList &lines) {
        // One walk over the items, run twice: first to size the result, then to build it.
        auto walk = [&](auto aAppend, auto aLineEnd) {
            qint64 c = 0;
            qsizetype d = 0;
            size_t b = 0;
            auto nextDelimiter = [&] {
                aAppend(D.at(d));
                d = (d + 1) % D.size();
            };
            for (const QString &line : std::as_const(lines)) {
                if (c > 0)
                    nextDelimiter();
                aAppend(aprefix);
                aAppend(line);
                aAppend(asuffix);
                ++c;
                if (auseblockunparse && c == B[b]) {
                    nextDelimiter();
                    aLineEnd();
                    c = 0;
                    b = (b + 1) % B.size();
                }
            }
            aLineEnd();
        };
        qint64 characters = 0;
        qint64 count = 0;
        walk([&](const QString &text) { characters += text.size(); }, [&] { ++count; });
        CheckResultSize(count, characters);

        QStringList result;
        QString O;
        walk([&](const QString &text) { O += text; },
             [&] {
                 result.append(O);
                 O.clear();
             });
        lines = std::move(result);
    });
}
