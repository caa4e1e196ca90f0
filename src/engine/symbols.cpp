// Symbol tables: batch replace by a key list.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/progress.h"
#include "support/texthelpers.h"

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

// Finds the entries whose search text occurs in a line, in one pass over the line however
// many entries and lengths there are: the search texts (folded when case does not count) make
// one automaton of their prefixes, in which each state knows the longest proper suffix of its
// text that is a state too (where the search goes on when a character does not follow) and the
// nearest such suffix that ends an entry.
class EntryIndex
{
public:
    EntryIndex(const QStringList &aSearch, bool aMatchCase) : fMatchCase(aMatchCase)
    {
        fNodes.emplace_back();
        for (qsizetype e = 0; e < aSearch.size(); ++e) {
            const QString &text = aSearch.at(e);
            if (text.size() < 2)
                continue; // never replaces anything
            qint32 node = 0;
            for (QChar c : text) {
                const char16_t unit = Fold(c.unicode());
                qint32 next = Child(node, unit);
                if (next < 0) {
                    next = qint32(fNodes.size());
                    fNodes.emplace_back();
                    auto &children = fNodes[size_t(node)].children;
                    children.insert(std::lower_bound(children.begin(), children.end(),
                                                     std::make_pair(unit, qint32(0))),
                                    {unit, next});
                }
                node = next;
            }
            fNodes[size_t(node)].entries.push_back(e);
        }
        // Breadth first, so that a state's suffix states are done before it.
        std::vector<qint32> queue{0};
        for (size_t q = 0; q < queue.size(); ++q) {
            const qint32 node = queue[q];
            for (const auto &[unit, child] : fNodes[size_t(node)].children) {
                qint32 fail = 0;
                if (node != 0)
                    fail = Step(fNodes[size_t(node)].fail, unit);
                fNodes[size_t(child)].fail = fail;
                fNodes[size_t(child)].output =
                    fNodes[size_t(fail)].entries.empty() ? fNodes[size_t(fail)].output : fail;
                queue.push_back(child);
            }
        }
    }

    bool IsEmpty() const { return fNodes.size() == 1; }

    // Scratch space of one thread, so that every entry is reported once a line.
    struct Scratch {
        std::vector<quint32> seen;
        quint32 stamp = 0;
    };

    // The entries from aFrom on whose search text occurs in aLine, in table order.
    std::vector<qsizetype> Candidates(QStringView aLine, qsizetype aFrom, Scratch &aScratch) const
    {
        if (aScratch.seen.size() != fNodes.size() || ++aScratch.stamp == 0) {
            aScratch.seen.assign(fNodes.size(), 0);
            aScratch.stamp = 1;
        }
        std::vector<qsizetype> found;
        qint32 node = 0;
        for (QChar c : aLine) {
            node = Step(node, Fold(c.unicode()));
            // A state seen before in this line had its whole suffix chain reported then.
            for (qint32 v = fNodes[size_t(node)].entries.empty() ? fNodes[size_t(node)].output
                                                                 : node;
                 v > 0 && aScratch.seen[size_t(v)] != aScratch.stamp;
                 v = fNodes[size_t(v)].output) {
                aScratch.seen[size_t(v)] = aScratch.stamp;
                for (qsizetype e : fNodes[size_t(v)].entries) {
                    if (e >= aFrom)
                        found.push_back(e);
                }
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    struct Node {
        std::vector<std::pair<char16_t, qint32>> children; // sorted by unit
        std::vector<qsizetype> entries;                    // entries whose text ends here
        qint32 fail = 0;
        qint32 output = -1; // the nearest suffix state that ends entries, or -1
    };

    char16_t Fold(char16_t c) const { return fMatchCase ? c : UpCaseAscii(c); }

    qint32 Child(qint32 aNode, char16_t aUnit) const
    {
        const auto &children = fNodes[size_t(aNode)].children;
        const auto it =
            std::lower_bound(children.begin(), children.end(), std::make_pair(aUnit, qint32(0)));
        return it != children.end() && it->first == aUnit ? it->second : -1;
    }

    // The state after aUnit from aNode.
    qint32 Step(qint32 aNode, char16_t aUnit) const
    {
        while (true) {
            const qint32 next = Child(aNode, aUnit);
            if (next >= 0)
                return next;
            if (aNode == 0)
                return 0;
            aNode = fNodes[size_t(aNode)].fail;
        }
    }

    bool fMatchCase;
    std::vector<Node> fNodes;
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
    RunFrame(Range, [&](QStringList &lines) {
        if (index.IsEmpty())
            return;
        QString *data = lines.data(); // detached here, once, before any thread starts
        ParallelFor(lines.size(), kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            EntryIndex::Scratch scratch;
            for (qsizetype i = begin; i < end; ++i) {
                if ((i - begin) % 4096 == 0)
                    CheckProgress(i - begin, end - begin);
                // Each entry works on the result of the ones before it; an entry that changes
                // the line can bring in text for later entries, so the candidates are looked
                // up again then.
                QString current = data[i];
                std::vector<qsizetype> todo = index.Candidates(current, 0, scratch);
                for (size_t k = 0; k < todo.size(); ++k) {
                    const qsizetype e = todo[k];
                    QString next =
                        ReplaceWithOptions(current, table.search.at(e), table.replace.at(e), flags);
                    if (next.constData() == current.constData())
                        continue;
                    current = std::move(next);
                    todo = index.Candidates(current, e + 1, scratch);
                    k = size_t(-1);
                }
                data[i] = std::move(current);
            }
        });
    });
}

void TTTSEngine::TTSReplaceSymbol(TRange Range, const QStringList &, const QStringList &, bool)
{
    RunFrame(Range, [](QStringList &) {});
}

void TTTSEngine::TTSFixSymbols(TRange, const QStringList &, const QStringList &) {}

void TTTSEngine::TTSAddBreaks(TRange, const QString &, const QString &, bool) {}
