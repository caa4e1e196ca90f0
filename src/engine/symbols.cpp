// Symbol tables: batch replace by a key list.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

bool isWordChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

struct SymbolTable {
    QStringList search;
    QStringList replace;
};

// The key list: one "search=replacement" entry a line; "=" inside quotation marks is text.
SymbolTable readKeyList(const QStringList &aLines)
{
    SymbolTable table;
    QStringList fields;
    for (const QString &line : aLines) {
        if (line.isEmpty())
            continue;
        TTTSEngine::SplitOutsideQuotes(line, u'=', fields);
        table.search.append(fields.value(0));
        table.replace.append(fields.value(1));
    }
    return table;
}

// The first two code units of a text as one number, ASCII letters folded unless aMatchCase:
// an entry can only match a line that holds its first two units next to each other.
quint32 pairKey(QStringView aText, qsizetype aAt, bool aMatchCase)
{
    auto unit = [&](qsizetype i) {
        const char16_t c = aText[i].unicode();
        return quint32(aMatchCase ? c : UpCaseAscii(c));
    };
    return (unit(aAt) << 16) | unit(aAt + 1);
}

} // namespace

void TTTSEngine::SplitOutsideQuotes(QStringView aText, QChar aSeparator, QStringList &aFields)
{
    aFields.clear();
    if (aText.isEmpty())
        return;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        if (aText[i] == u'"')
            quoted = !quoted;
        else if (!quoted && aText[i] == aSeparator) {
            aFields.append(aText.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    aFields.append(aText.mid(start).toString());
}

bool TTTSEngine::IsWholeWord(QStringView aLine, QStringView aSearch, qsizetype aPosition)
{
    const qsizetype before = aPosition - 2; // 0-based index of the unit before the occurrence
    const qsizetype after = aPosition - 1 + aSearch.size();
    const bool startOk = before < 0 || !isWordChar(aLine[before].unicode());
    const bool endOk = after >= aLine.size() || !isWordChar(aLine[after].unicode());
    return startOk && endOk;
}

QString TTTSEngine::ReplaceWithOptions(const QString &aLine, QStringView aSearch,
                                       QStringView aReplacement, quint8 aFlags)
{
    if (aSearch.size() < 2)
        return aLine;
    const bool matchCase = HasFlags(aFlags, 1);
    const bool wholeWord = HasFlags(aFlags, 2);
    const QStringView line(aLine);
    auto find = [&](qsizetype from) -> qsizetype {
        if (matchCase)
            return line.indexOf(aSearch, from);
        for (qsizetype p = from; p + aSearch.size() <= line.size(); ++p) {
            if (SameTextAscii(line.mid(p, aSearch.size()), aSearch))
                return p;
        }
        return -1;
    };
    QString result;
    qsizetype copied = 0;
    bool changed = false;
    for (qsizetype at = find(0); at >= 0;) {
        if (!wholeWord || IsWholeWord(line, aSearch, at + 1)) {
            result.append(line.mid(copied, at - copied));
            result.append(aReplacement);
            copied = at + aSearch.size();
            changed = true;
            at = find(copied);
        } else {
            at = find(at + 1);
        }
    }
    if (!changed)
        return aLine;
    result.append(line.mid(copied));
    return result;
}

void TTTSEngine::TTSBatchReplace(TRange Range, const QStringList &aSymbolList, qint32 aTableType,
                                 bool aMatchCase, bool aWholeWord)
{
    SymbolTable table;
    if (aTableType == 0)
        table = readKeyList(aSymbolList);
    else if (aTableType == 1)
        throw StrandloomError(QStringLiteral("OpenXMl not provided."));
    const quint8 flags = quint8((aMatchCase ? 1 : 0) + (aWholeWord ? 2 : 0));

    // Entries by the pair of units they start with; entries shorter than two units never match.
    QHash<quint32, std::vector<qsizetype>> byPair;
    for (qsizetype e = 0; e < table.search.size(); ++e) {
        if (table.search.at(e).size() >= 2)
            byPair[pairKey(table.search.at(e), 0, aMatchCase)].push_back(e);
    }
    // The entries that may match a line, in table order, from entry aFrom on.
    auto candidates = [&](const QString &aLine, qsizetype aFrom) {
        std::vector<qsizetype> found;
        for (qsizetype i = 0; i + 1 < aLine.size(); ++i) {
            const auto it = byPair.constFind(pairKey(aLine, i, aMatchCase));
            if (it == byPair.constEnd())
                continue;
            for (qsizetype e : *it) {
                if (e >= aFrom)
                    found.push_back(e);
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    };

    ForEachLine(Range, [&](const QString &line) {
        // Each entry works on the result of the ones before it; an entry that changes the line
        // can bring in text for later entries, so the candidates are looked up again then.
        QString current = line;
        std::vector<qsizetype> todo = candidates(current, 0);
        for (size_t k = 0; k < todo.size(); ++k) {
            const qsizetype e = todo[k];
            QString next = ReplaceWithOptions(current, table.search.at(e), table.replace.at(e), flags);
            if (next.constData() == current.constData())
                continue;
            current = std::move(next);
            todo = candidates(current, e + 1);
            k = size_t(-1);
        }
        return current;
    });
}

void TTTSEngine::TTSReplaceSymbol(TRange Range, const QStringList &, const QStringList &, bool)
{
    RunFrame(Range, [](TStringList &) {});
}

void TTTSEngine::TTSFixSymbols(TRange, const QStringList &, const QStringList &)
{
}
