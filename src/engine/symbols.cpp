// Symbol tables: batch replace by a key list.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>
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

// The text with the ASCII letters folded to capitals, unless aMatchCase.
QString folded(QStringView aText, bool aMatchCase)
{
    QString result = aText.toString();
    if (!aMatchCase) {
        for (QChar &c : result)
            c = QChar(UpCaseAscii(c.unicode()));
    }
    return result;
}

// Finds the entries that can match a line: every search text is hashed (folded when case does
// not count), and so is every piece of the line of a length that some search text has. Only
// entries whose hash turns up are tried; the replacement itself checks the text.
class EntryIndex
{
public:
    EntryIndex(const QStringList &aSearch, bool aMatchCase) : fMatchCase(aMatchCase)
    {
        for (qsizetype e = 0; e < aSearch.size(); ++e) {
            const QString &text = aSearch.at(e);
            if (text.size() < 2)
                continue; // never replaces anything
            fByHash[qHash(QStringView(folded(text, aMatchCase)))].push_back(e);
            if (std::find(fLengths.begin(), fLengths.end(), text.size()) == fLengths.end())
                fLengths.push_back(text.size());
        }
    }

    // The candidate entries from aFrom on, in table order.
    std::vector<qsizetype> Candidates(const QString &aLine, qsizetype aFrom) const
    {
        std::vector<qsizetype> found;
        const QString line = folded(aLine, fMatchCase);
        for (qsizetype length : fLengths) {
            for (qsizetype p = 0; p + length <= line.size(); ++p) {
                const auto it = fByHash.find(qHash(QStringView(line).mid(p, length)));
                if (it == fByHash.end())
                    continue;
                for (qsizetype e : it->second) {
                    if (e >= aFrom)
                        found.push_back(e);
                }
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    bool fMatchCase;
    std::unordered_map<size_t, std::vector<qsizetype>> fByHash;
    std::vector<qsizetype> fLengths;
};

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
    auto find = [&](qsizetype from) { return FindText(line, aSearch, from, matchCase); };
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

    const EntryIndex index(table.search, aMatchCase);
    auto candidates = [&](const QString &aLine, qsizetype aFrom) {
        return index.Candidates(aLine, aFrom);
    };

    ForEachLineInOrder(Range, [&](const QString &line) {
        // Each entry works on the result of the ones before it; an entry that changes the line
        // can bring in text for later entries, so the candidates are looked up again then.
        QString current = line;
        std::vector<qsizetype> todo = candidates(current, 0);
        for (size_t k = 0; k < todo.size(); ++k) {
            const qsizetype e = todo[k];
            QString next =
                ReplaceWithOptions(current, table.search.at(e), table.replace.at(e), flags);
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

void TTTSEngine::TTSFixSymbols(TRange, const QStringList &, const QStringList &) {}

void TTTSEngine::TTSAddBreaks(TRange, const QString &, const QString &, bool) {}
