// The locale collation behind the default line comparison.
#include "support/collation.h"

#include "support/parallel.h"
#include "support/stringlist.h"

#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Set once, before the first comparison: the collation's locale, none for code point order.
struct CollationChoice {
    bool chosen = false;
    std::optional<QLocale> locale;
};

CollationChoice &collationChoice()
{
    static CollationChoice choice;
    return choice;
}

std::optional<QLocale> collationLocale()
{
    if (collationChoice().chosen)
        return collationChoice().locale;
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English);
    return system;
}

// A collator of its own: one must not be shared between threads.
QCollator makeCollator(bool aCaseSensitive = false)
{
    QCollator c(*collationLocale());
    c.setCaseSensitivity(aCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c;
}

// One thread's comparison of lines: the locale's collator, or code point order.
class Comparison
{
public:
    explicit Comparison(bool aCaseSensitive) : fCaseSensitive(aCaseSensitive)
    {
        if (collationLocale())
            fCollator.emplace(makeCollator(aCaseSensitive));
    }
    int compare(QStringView a, QStringView b) const
    {
        return fCollator ? fCollator->compare(a, b) : CodePointCompare(a, b, fCaseSensitive);
    }

private:
    bool fCaseSensitive;
    std::optional<QCollator> fCollator;
};

} // namespace

std::optional<QLocale> CollationLocaleFromEnvironment()
{
    QByteArray name;
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty())
            break;
    }
    // language_TERRITORY.codeset@modifier
    for (const char stop : {'.', '@'}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return std::nullopt;
    const QLocale locale(QString::fromLatin1(name));
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return std::nullopt;
    return locale;
}

void SetCollationFromEnvironment()
{
    collationChoice().locale = CollationLocaleFromEnvironment();
    collationChoice().chosen = true;
}

int CodePointCompare(QStringView a, QStringView b, bool aCaseSensitive)
{
    // UTF-16 units ordered as code points: the surrogates after the rest of the BMP.
    auto rank = [aCaseSensitive](char16_t c) -> int {
        if (!aCaseSensitive && c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c >= 0xD800)
            return c >= 0xE000 ? c - 0x800 : c + 0x2000;
        return c;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a.utf16()[i];
        const char16_t y = b.utf16()[i];
        if (x != y) {
            const int d = rank(x) - rank(y);
            if (d != 0)
                return d;
        }
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int DefaultCompare(const QString &a, const QString &b)
{
    static const Comparison comparison(false);
    return comparison.compare(a, b);
}

namespace {

// Printable ASCII, the characters the fast comparison below knows.
constexpr char16_t kFirstAscii = 0x20;
constexpr char16_t kLastAscii = 0x7E;
// How many lines ahead a pass over lines asks for the text it will read: after a sort the
// lines lie all over memory.
constexpr qsizetype kLinesAhead = 8;

} // namespace

bool IsPrintableAscii(QStringView aText)
{
    const char16_t *data = aText.utf16();
    const qsizetype size = aText.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time: c - 0x20, taken unsigned, is at most 0x5E for printable ASCII,
    // and the saturating subtraction of 0x5E leaves zero exactly then.
    const __m128i first = _mm_set1_epi16(short(kFirstAscii));
    const __m128i span = _mm_set1_epi16(short(kLastAscii - kFirstAscii));
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i beyond = _mm_subs_epu16(_mm_sub_epi16(units, first), span);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#endif
    for (; i < size; ++i) {
        if (data[i] < kFirstAscii || data[i] > kLastAscii)
            return false;
    }
    return true;
}

namespace {

// Lines of printable ASCII need no collation library. Unless the locale joins characters
// (contractions such as a Danish "aa"), each such character is one collation element with
// plain secondary weights, so comparing the characters' ranks position by position orders the
// lines exactly as the collator does: first the ranks with case ignored, and when those are
// all equal, for a case-sensitive comparison, the ranks with case. The ranks come from the
// collator itself, and the table is only used after it has ordered every string of one and two
// such characters as the collator does.
class AsciiCollation
{
public:
    explicit AsciiCollation(bool aCaseSensitive)
    {
        const Comparison ignoringCase(false);
        const Comparison withCase(true);
        // Code point order puts every capital before every small letter: with case there is
        // no order ignoring it first, only the one by the characters.
        const bool byCharacters = aCaseSensitive && !collationLocale();
        fCaseSensitive = aCaseSensitive && !byCharacters;
        rank(byCharacters ? withCase : ignoringCase, fPrimary);
        rank(withCase, fFull);
        fUsable = agreesWith(aCaseSensitive ? withCase : ignoringCase);
    }

    bool usable() const { return fUsable; }

    // Compares two lines of printable ASCII whose first aFrom characters have equal ranks;
    // either as UTF-16 or as their bytes.
    template <typename View> int compare(View a, View b, qsizetype aFrom = 0) const
    {
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype i = aFrom; i < common; ++i) {
            const int d = int(fPrimary[UnitAt(a, i)]) - int(fPrimary[UnitAt(b, i)]);
            if (d != 0)
                return d;
        }
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        if (fCaseSensitive) {
            for (qsizetype i = 0; i < common; ++i) {
                const int d = int(fFull[UnitAt(a, i)]) - int(fFull[UnitAt(b, i)]);
                if (d != 0)
                    return d;
            }
        }
        return 0;
    }

    // The case-free ranks of the nine characters from aFrom, each plus one in 7 bits, the first
    // character highest, and 0 for each position past the end of the line: comparing two such
    // words compares those characters, a line that ends first coming first.
    static constexpr qsizetype kRanksPerWord = 9;
    template <typename View> quint64 packedRanks(View aText, qsizetype aFrom) const
    {
        quint64 packed = 0;
        for (qsizetype i = aFrom; i < aFrom + kRanksPerWord; ++i)
            packed = (packed << 7) | (i < aText.size() ? fPrimary[UnitAt(aText, i)] + 1u : 0u);
        return packed;
    }

private:
    using Ranks = std::array<quint8, kLastAscii + 1>;

    static void rank(const Comparison &aCollator, Ranks &aRanks)
    {
        std::vector<QString> chars;
        for (char16_t c = kFirstAscii; c <= kLastAscii; ++c)
            chars.emplace_back(QChar(c));
        std::stable_sort(chars.begin(), chars.end(), [&](const QString &x, const QString &y) {
            return aCollator.compare(x, y) < 0;
        });
        quint8 r = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0 && aCollator.compare(chars[i - 1], chars[i]) != 0)
                ++r;
            aRanks[chars[i].at(0).unicode()] = r;
        }
    }

    // Orders every string of one and two printable characters and checks that the collator
    // agrees with each neighbour: then it agrees on every pair of them.
    bool agreesWith(const Comparison &aCollator) const
    {
        std::vector<QString> probes;
        for (char16_t c = kFirstAscii; c <= kLastAscii; ++c) {
            probes.emplace_back(QChar(c));
            for (char16_t d = kFirstAscii; d <= kLastAscii; ++d)
                probes.push_back(QString(QChar(c)) + QChar(d));
        }
        std::stable_sort(probes.begin(), probes.end(),
                         [this](const QString &x, const QString &y) { return compare(x, y) < 0; });
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (size_t i = 1; i < probes.size(); ++i) {
            if (sign(aCollator.compare(probes[i - 1], probes[i])) !=
                sign(compare(probes[i - 1], probes[i])))
                return false;
        }
        return true;
    }

    bool fCaseSensitive;
    Ranks fPrimary{};
    Ranks fFull{};
    bool fUsable = false;
};

// The table for each case mode, built once, on first use.
const AsciiCollation &asciiCollation(bool aCaseSensitive)
{
    static const AsciiCollation ignoringCase(false);
    static const AsciiCollation withCase(true);
    return aCaseSensitive ? withCase : ignoringCase;
}

// A line of printable ASCII and one word of its packed case-free ranks (see packedRanks). The
// text is held here too, so that the next word is one memory access away. 24 bytes: a line's
// length and position fit 32 bits (results are capped far below that, see CheckResultSize).
template <typename View> struct AsciiItem {
    using Unit = std::remove_cv_t<std::remove_pointer_t<decltype(View().data())>>;
    quint64 key;
    const Unit *data;
    qint32 size;
    qint32 line;
    View text() const { return View(data, size); }
};

// Sorts lines of printable ASCII by a three-way radix quicksort on their packed ranks, nine
// characters a step: long shared starts and repeated lines cost a pass over a word each, not a
// comparison of whole texts. Lines whose ranks are all equal are then put in case order (when
// case counts) and, last, in their original order, so the sort is stable. Large parts are
// sorted on a thread of their own while there are cores to spare.
// The lines are given as UTF-16 (View QStringView) or as their bytes (QByteArrayView).
template <typename View> class AsciiSorter
{
public:
    explicit AsciiSorter(const AsciiCollation &aCollation) : fCollation(aCollation) {}

    // The order of the aCount lines aTextOf(index) gives.
    template <typename TextOf> std::vector<qsizetype> order(qsizetype aCount, TextOf aTextOf)
    {
        const qsizetype n = aCount;
        std::vector<Item> items(static_cast<size_t>(n));
        ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                CheckProgressAt(i, begin, end);
                if (i + kLinesAhead < end)
                    __builtin_prefetch(aTextOf(i + kLinesAhead).data());
                const View text = aTextOf(i);
                items[size_t(i)] = {fCollation.packedRanks(text, 0), text.data(),
                                    qint32(text.size()), qint32(i)};
            }
        });
        int budget = 2;
        for (qsizetype m = n; m > 1; m >>= 1)
            budget += 2;
        fSpareThreads = int(ParallelThreads()) - 1;
        fThreadPart = ParallelThreshold(kParallelSortPart);
        sort(items.data(), items.data() + n, 0, budget);
        // Only here, with every helper thread joined, may a cancel end the sort.
        CheckProgress(n, n);
        // The order is taken out at 4 bytes a line, so that the items are gone before the
        // result is made.
        std::vector<qint32> lines(static_cast<size_t>(n));
        for (qsizetype k = 0; k < n; ++k)
            lines[size_t(k)] = items[size_t(k)].line;
        items = std::vector<Item>();
        return std::vector<qsizetype>(lines.cbegin(), lines.cend());
    }

private:
    using Item = AsciiItem<View>;
    static constexpr qsizetype kWord = AsciiCollation::kRanksPerWord;

    // The whole comparison from the word at aDepth on, then the original order.
    bool less(const Item &a, const Item &b, qsizetype aDepth) const
    {
        const int c = fCollation.compare(a.text(), b.text(), aDepth * kWord);
        return c < 0 || (c == 0 && a.line < b.line);
    }

    // Sorts [first, last), whose lines agree on every word before aDepth and hold that word in
    // their keys. aBudget bounds the partitioning depth; past it the plain comparison sorts.
    void sort(Item *first, Item *last, qsizetype aDepth, int aBudget)
    {
        std::thread helper;
        while (last - first > 1) {
            if (last - first <= 16 || aBudget-- <= 0) {
                std::sort(first, last,
                          [&](const Item &a, const Item &b) { return less(a, b, aDepth); });
                break;
            }
            const quint64 pivot = medianKey(first, last);
            // Dijkstra's three-way partition: [first, lt) < pivot, [lt, gt) == pivot, the rest >.
            Item *lt = first, *i = first, *gt = last;
            while (i < gt) {
                if (i->key < pivot)
                    std::swap(*lt++, *i++);
                else if (i->key > pivot)
                    std::swap(*i, *--gt);
                else
                    ++i;
            }
            if (helper.joinable() || lt - first < fThreadPart ||
                !spawn(helper, first, lt, aDepth, aBudget))
                sort(first, lt, aDepth, aBudget);
            sort(gt, last, aDepth, aBudget);
            first = lt;
            last = gt;
            if ((pivot & 0x7F) == 0) {
                // Every line here ended within this word: their ranks are all equal.
                std::sort(first, last, [&](const Item &a, const Item &b) { return less(a, b, 0); });
                break;
            }
            ++aDepth;
            for (Item *item = first; item != last; ++item)
                item->key = fCollation.packedRanks(item->text(), aDepth * kWord);
        }
        if (helper.joinable()) {
            helper.join();
            ++fSpareThreads;
        }
    }

    // Starts sorting [first, last) on aHelper when a core is spare; false when it is not.
    bool spawn(std::thread &aHelper, Item *first, Item *last, qsizetype aDepth, int aBudget)
    {
        int spare = fSpareThreads.load();
        do {
            if (spare <= 0)
                return false;
        } while (!fSpareThreads.compare_exchange_weak(spare, spare - 1));
        try {
            aHelper = std::thread([=] { sort(first, last, aDepth, aBudget); });
        } catch (...) {
            ++fSpareThreads; // no thread to be had: the caller sorts the part itself
            return false;
        }
        return true;
    }

    // The median key of three items at scattered positions. Fixed positions (first, middle,
    // last) meet their worst case on input that is already sorted, as the partition reverses
    // parts of it; positions drawn from a hash of the part's place do not.
    static quint64 medianKey(const Item *first, const Item *last)
    {
        const quint64 size = quint64(last - first);
        quint64 state = quint64(reinterpret_cast<quintptr>(first)) ^ (size << 32);
        auto next = [&state] { // splitmix64
            quint64 z = (state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        const quint64 a = first[next() % size].key, b = first[next() % size].key,
                      c = first[next() % size].key;
        return std::max(std::min(a, b), std::min(std::max(a, b), c));
    }

    const AsciiCollation &fCollation;
    std::atomic<int> fSpareThreads{0};
    // Parts smaller than this are sorted by the thread that partitioned them.
    qsizetype fThreadPart = kParallelSortPart;
};

// The different texts among some lines (see TDistinctLines). The lines are hashed on all
// cores, then looked up in an open-addressing table of distinct texts.
// aTextOf(i) is the view of line i (QStringView, or QByteArrayView of stored UTF-8, where equal
// bytes are equal texts).
template <typename TextOf> TDistinctLines distinctLines(qsizetype aCount, TextOf aTextOf)
{
    const qsizetype n = aCount;
    // Half of each hash is enough to tell most texts apart before they are compared; the
    // table's entries are distinct texts' numbers, below 2^31 as the lines are (see
    // CheckResultSize). Both halve what a table of a million lines holds. Each line's hash
    // gives way to its text's number once the line is looked up.
    TDistinctLines result;
    std::vector<qint32> &hashes = result.textOf;
    hashes.resize(static_cast<size_t>(n));
    ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            CheckProgressAt(i, begin, end);
            hashes[size_t(i)] = qint32(quint32(qHash(aTextOf(i))));
        }
    });
    size_t capacity = 16;
    while (capacity < size_t(n) * 2)
        capacity *= 2;
    std::vector<qint32> table(capacity, -1); // the number of a distinct text, or -1
    std::vector<qsizetype> &firstLine = result.firstLine;
    std::vector<quint32> distinctHash;
    // The table, the texts it points to and the lines are far apart in memory: each lookup asks
    // for what it will read some lines ahead, in three stages (the slot; then the distinct
    // text's entry and hash; then both texts), so that it is in the cache when it comes to it.
    constexpr qsizetype kAhead = 24;
    auto hashOf = [&](qsizetype aLine) { return quint32(hashes[size_t(aLine)]); };
    auto entryAt = [&](qsizetype aLine) { return table[hashOf(aLine) & (capacity - 1)]; };
    for (qsizetype i = 0; i < n; ++i) {
        CheckProgressAt(i, 0, n);
        if (i + kAhead < n)
            __builtin_prefetch(&table[hashOf(i + kAhead) & (capacity - 1)]);
        if (i + kAhead / 2 < n) {
            const qsizetype entry = entryAt(i + kAhead / 2);
            if (entry >= 0) {
                __builtin_prefetch(&distinctHash[size_t(entry)]);
                __builtin_prefetch(&firstLine[size_t(entry)]);
            }
        }
        if (i + kAhead / 4 < n) {
            const qsizetype entry = entryAt(i + kAhead / 4);
            if (entry >= 0)
                __builtin_prefetch(aTextOf(firstLine[size_t(entry)]).data());
            __builtin_prefetch(aTextOf(i + kAhead / 4).data());
        }
        const quint32 hash = hashOf(i);
        const auto line = aTextOf(i);
        size_t slot = hash & (capacity - 1);
        while (table[slot] >= 0 && !(distinctHash[size_t(table[slot])] == hash &&
                                     aTextOf(firstLine[size_t(table[slot])]) == line))
            slot = (slot + 1) & (capacity - 1);
        if (table[slot] < 0) {
            table[slot] = qint32(firstLine.size());
            firstLine.push_back(i);
            distinctHash.push_back(hash);
        }
        hashes[size_t(i)] = table[slot]; // the line's text, in place of its hash
    }
    return result;
}

using TextViews = std::vector<QStringView>;

TextViews viewsOf(const QStringList &aLines)
{
    return TextViews(aLines.cbegin(), aLines.cend());
}

struct DistinctTexts : TDistinctLines {
    TextViews texts;
};

DistinctTexts distinctTexts(const TextViews &aLines)
{
    DistinctTexts result;
    static_cast<TDistinctLines &>(result) = distinctLines(
        qsizetype(aLines.size()), [&aLines](qsizetype i) { return aLines[size_t(i)]; });
    result.texts.reserve(result.firstLine.size());
    for (qsizetype line : result.firstLine)
        result.texts.push_back(aLines[size_t(line)]);
    return result;
}

// Whether every line is printable ASCII: the lines are looked at on all cores, and every slice
// stops once any has found one that is not.
bool allPrintableAscii(const TextViews &aLines)
{
    std::atomic<bool> other{false};
    ParallelFor(qsizetype(aLines.size()), kParallelLines,
                [&](qsizetype, qsizetype begin, qsizetype end) {
                    for (qsizetype i = begin; i < end; ++i) {
                        if (i + kLinesAhead < end)
                            __builtin_prefetch(aLines[size_t(i + kLinesAhead)].data());
                        if (!IsPrintableAscii(aLines[size_t(i)])) {
                            other = true;
                            return;
                        }
                        if (i % 4096 == 0 && other)
                            return;
                    }
                });
    return !other;
}

using NeighbourVisit = std::function<void(qsizetype, bool)>;

// Calls aVisit(k, aEqual(line before, line)) for each place k > 0 of aOrder, when given.
template <typename Equal>
void visitNeighbours(const std::vector<qsizetype> &aOrder, const NeighbourVisit &aVisit,
                     Equal aEqual)
{
    if (!aVisit)
        return;
    const qsizetype n = qsizetype(aOrder.size());
    for (qsizetype k = 1; k < n; ++k) {
        CheckProgressAt(k, 0, n);
        aVisit(k, aEqual(aOrder[size_t(k - 1)], aOrder[size_t(k)]));
    }
}

// The lines put in the order of their different texts (aTextOrder, where aStartsRun tells
// which places begin a run of texts that compare equal) by a counting sort, which keeps lines
// of equal rank in their order.
std::vector<qsizetype> orderFromTexts(const TDistinctLines &aDistinct,
                                      const std::vector<qsizetype> &aTextOrder,
                                      const std::vector<bool> &aStartsRun,
                                      const NeighbourVisit &aVisit)
{
    const qsizetype n = qsizetype(aDistinct.textOf.size());
    const qsizetype m = qsizetype(aTextOrder.size());
    std::vector<qsizetype> rankOfText(static_cast<size_t>(m));
    qsizetype rank = -1;
    for (qsizetype k = 0; k < m; ++k) {
        if (aStartsRun[size_t(k)])
            ++rank;
        rankOfText[size_t(aTextOrder[size_t(k)])] = rank;
    }
    auto rankOf = [&](qsizetype aLine) {
        return rankOfText[size_t(aDistinct.textOf[size_t(aLine)])];
    };
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::vector<qsizetype> start(static_cast<size_t>(rank + 2), 0);
    for (qsizetype i = 0; i < n; ++i)
        ++start[size_t(rankOf(i) + 1)];
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(start[size_t(rankOf(i))]++)] = i;
    visitNeighbours(order, aVisit,
                    [&](qsizetype a, qsizetype b) { return rankOf(a) == rankOf(b); });
    return order;
}

// The order of texts whose sort places Order(aVisit) gives, with aStartsRun filled in for it.
template <typename Order>
std::vector<qsizetype> orderWithRuns(qsizetype aCount, std::vector<bool> &aStartsRun, Order aOrder)
{
    aStartsRun.assign(static_cast<size_t>(aCount), true);
    return aOrder([&aStartsRun](qsizetype k, bool equal) { aStartsRun[size_t(k)] = !equal; });
}

// The positions of the lines in ascending collation order (equal lines keep their order);
// aVisitNeighbours, when given, is called for each position k > 0 of that order with whether
// the lines at k - 1 and k compare equal. Lines of printable ASCII are compared by the rank
// table; any other text through sort keys made once per line, as comparing keys bytewise is
// far cheaper than collating at every comparison.
// The order of n texts by the sort keys of the collation locale: aTextOf(i, scratch) gives
// text i, and may make it in scratch, a thread's own string used again from text to text.
template <typename TextOf>
std::vector<qsizetype> orderByKeys(qsizetype n, bool aCaseSensitive,
                                   const NeighbourVisit &aVisitNeighbours, TextOf aTextOf)
{
    // QCollatorSortKey has no empty state; each slice fills its own part of the vector.
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<size_t>(n));
    auto compare = [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)]->compare(*keys[size_t(b)]);
    };
    std::vector<qsizetype> order =
        ParallelStableOrder(n, false, compare, [&](qsizetype begin, qsizetype end) {
            const QCollator collator = makeCollator(aCaseSensitive);
            QString scratch;
            for (qsizetype i = begin; i < end; ++i) {
                CheckProgressAt(i, begin, end);
                keys[size_t(i)].emplace(collator.sortKey(aTextOf(i, scratch)));
            }
        });
    visitNeighbours(order, aVisitNeighbours,
                    [&](qsizetype a, qsizetype b) { return compare(a, b) == 0; });
    return order;
}

std::vector<qsizetype> sortedOrder(const TextViews &aLines, bool aCaseSensitive,
                                   const NeighbourVisit &aVisitNeighbours, bool aDistinct = false)
{
    const qsizetype n = qsizetype(aLines.size());
    const AsciiCollation &ascii = asciiCollation(aCaseSensitive);
    const bool allAscii =
        ascii.usable() && n <= std::numeric_limits<qint32>::max() && allPrintableAscii(aLines);
    if (allAscii) {
        std::vector<qsizetype> order = AsciiSorter<QStringView>(ascii).order(
            n, [&aLines](qsizetype i) { return aLines[size_t(i)]; });
        visitNeighbours(order, aVisitNeighbours, [&](qsizetype a, qsizetype b) {
            return ascii.compare(aLines[size_t(a)], aLines[size_t(b)]) == 0;
        });
        return order;
    }
    if (!aDistinct) {
        // A sort key costs far more than a hash: only the different texts get one. They are
        // ranked (texts that collate equal share a rank), and the lines then put in rank
        // order by a counting sort, which keeps lines of equal rank in their order.
        const DistinctTexts texts = distinctTexts(aLines);
        const qsizetype m = qsizetype(texts.texts.size());
        if (m < n) {
            std::vector<bool> startsRun;
            const std::vector<qsizetype> textOrder =
                orderWithRuns(m, startsRun, [&](const NeighbourVisit &aRuns) {
                    return sortedOrder(texts.texts, aCaseSensitive, aRuns, true);
                });
            return orderFromTexts(texts, textOrder, startsRun, aVisitNeighbours);
        }
    }
    if (!collationLocale()) {
        // Code point order needs no keys: comparing is as cheap as making one.
        auto compare = [&](qsizetype a, qsizetype b) {
            return CodePointCompare(aLines[size_t(a)], aLines[size_t(b)], aCaseSensitive);
        };
        std::vector<qsizetype> order = ParallelStableOrder(n, false, compare);
        visitNeighbours(order, aVisitNeighbours,
                        [&](qsizetype a, qsizetype b) { return compare(a, b) == 0; });
        return order;
    }
    return orderByKeys(n, aCaseSensitive, aVisitNeighbours,
                       [&aLines](qsizetype i, QString &) { return aLines[size_t(i)].toString(); });
}

// Whether bytes are printable ASCII (0x20 to 0x7E) only.
bool isPrintableAsciiBytes(QByteArrayView aBytes)
{
    const char *data = aBytes.data();
    const qsizetype size = aBytes.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, as IsPrintableAscii does eight units.
    const __m128i first = _mm_set1_epi8(char(kFirstAscii));
    const __m128i span = _mm_set1_epi8(char(kLastAscii - kFirstAscii));
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i beyond = _mm_subs_epu8(_mm_sub_epi8(bytes, first), span);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#endif
    for (; i < size; ++i) {
        if (uchar(data[i]) < kFirstAscii || uchar(data[i]) > kLastAscii)
            return false;
    }
    return true;
}

bool isPrintableAsciiLine(const TStoredLine &aLine)
{
    return aLine.Kind == TTextKind::Ascii && isPrintableAsciiBytes(aLine.Bytes());
}

// Lines of a stored list: aCount lines from aFirst, or the ones of them a pick lists.
class StoredLines
{
public:
    StoredLines(const TStringList &aList, qsizetype aFirst, qsizetype aCount)
        : fList(aList), fFirst(aFirst), fCount(aCount)
    {}
    // The lines aPick lists (indexes among these lines, which are not a pick themselves), in
    // that order.
    StoredLines picked(const std::vector<qsizetype> &aPick) const
    {
        StoredLines result(fList, fFirst, qsizetype(aPick.size()));
        result.fPick = &aPick;
        return result;
    }
    qsizetype size() const { return fCount; }
    TStoredLine line(qsizetype i) const
    {
        return fList.Line(fFirst + (fPick ? (*fPick)[size_t(i)] : i));
    }
    QByteArrayView bytes(qsizetype i) const { return line(i).Bytes(); }
    QString text(qsizetype i) const { return DecodeLineText(line(i).Bytes(), line(i).Kind); }

private:
    const TStringList &fList;
    qsizetype fFirst;
    qsizetype fCount;
    const std::vector<qsizetype> *fPick = nullptr;
};

bool allPrintableAscii(const StoredLines &aLines)
{
    std::atomic<bool> other{false};
    ParallelFor(aLines.size(), kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            if (!isPrintableAsciiLine(aLines.line(i))) {
                other = true;
                return;
            }
            if (i % 4096 == 0 && other)
                return;
        }
    });
    return !other;
}

// Whether a line holds a lone surrogate, which its bytes do not put in code point order.
bool holdsSurrogates(const StoredLines &aLines)
{
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        if (aLines.line(i).Kind == TTextKind::Surrogates)
            return true;
    }
    return false;
}

// CodePointCompare for UTF-8 bytes.
int codePointCompare(QByteArrayView a, QByteArrayView b, bool aCaseSensitive)
{
    auto rank = [aCaseSensitive](uchar c) -> int {
        return !aCaseSensitive && c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const uchar x = uchar(a[i]);
        const uchar y = uchar(b[i]);
        if (x != y) {
            const int d = rank(x) - rank(y);
            if (d != 0)
                return d;
        }
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The order of n printable ASCII texts, aBytesOf(i) the bytes of text i, by the rank table.
template <typename BytesOf>
std::vector<qsizetype> asciiByteOrder(const AsciiCollation &aAscii, qsizetype n,
                                      const NeighbourVisit &aVisitNeighbours, BytesOf aBytesOf)
{
    std::vector<qsizetype> order = AsciiSorter<QByteArrayView>(aAscii).order(n, aBytesOf);
    visitNeighbours(order, aVisitNeighbours, [&](qsizetype a, qsizetype b) {
        return aAscii.compare(aBytesOf(a), aBytesOf(b)) == 0;
    });
    return order;
}

// The order of n stored texts (aLineAt(i) gives text i) without decoding them as a whole: by
// the keys of the collation locale, each text decoded only to make its key, or else by their
// UTF-8 bytes, which are in the order of their code points (the case of ASCII letters is in
// single bytes). Without a collation, none of the texts may hold a lone surrogate.
template <typename LineAt>
std::vector<qsizetype> storedOrder(qsizetype n, bool aCaseSensitive,
                                   const NeighbourVisit &aVisitNeighbours, LineAt aLineAt)
{
    if (collationLocale()) {
        return orderByKeys(n, aCaseSensitive, aVisitNeighbours,
                           [&](qsizetype i, QString &aScratch) -> const QString & {
                               DecodeLineInto(aLineAt(i), aScratch);
                               return aScratch;
                           });
    }
    auto compare = [&](qsizetype a, qsizetype b) {
        return codePointCompare(aLineAt(a).Bytes(), aLineAt(b).Bytes(), aCaseSensitive);
    };
    std::vector<qsizetype> order = ParallelStableOrder(n, false, compare);
    visitNeighbours(order, aVisitNeighbours,
                    [&](qsizetype a, qsizetype b) { return compare(a, b) == 0; });
    return order;
}

// The lines' texts decoded one after the other into one buffer, and a view of each: a
// string of its own for each would take more than twice the room.
struct DecodedTexts {
    std::vector<char16_t> text;
    TextViews views;
};

DecodedTexts decodedTexts(const StoredLines &aLines)
{
    const qsizetype n = aLines.size();
    std::vector<qsizetype> starts(static_cast<size_t>(n) + 1);
    qsizetype total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        starts[size_t(i)] = total;
        const TStoredLine line = aLines.line(i);
        total += LineTextLength(line.Bytes(), line.Kind);
    }
    starts[size_t(n)] = total;
    DecodedTexts result;
    result.text.resize(size_t(total));
    result.views.resize(size_t(n));
    char16_t *const text = result.text.data();
    ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        for (qsizetype i = begin; i < end; ++i) {
            CheckProgressAt(i, begin, end);
            const qsizetype from = starts[size_t(i)];
            const qsizetype length = starts[size_t(i) + 1] - from;
            if (length > 0)
                DecodeLineTo(aLines.line(i), text + from, utf8);
            result.views[size_t(i)] = QStringView(text + from, length);
        }
    });
    return result;
}

// sortedOrder for stored lines: lines of printable ASCII are compared by their bytes, and
// other text is decoded once for each different text (aDistinct: the lines are all different).
std::vector<qsizetype> sortedOrder(const StoredLines &aLines, bool aCaseSensitive,
                                   const NeighbourVisit &aVisitNeighbours, bool aDistinct = false)
{
    const qsizetype n = aLines.size();
    const AsciiCollation &ascii = asciiCollation(aCaseSensitive);
    auto bytesOf = [&aLines](qsizetype i) { return aLines.bytes(i); };
    if (ascii.usable() && n <= std::numeric_limits<qint32>::max() && allPrintableAscii(aLines))
        return asciiByteOrder(ascii, n, aVisitNeighbours, bytesOf);
    if (aDistinct && (collationLocale() || !holdsSurrogates(aLines))) {
        return storedOrder(n, aCaseSensitive, aVisitNeighbours,
                           [&aLines](qsizetype i) { return aLines.line(i); });
    }
    if (aDistinct)
        return sortedOrder(decodedTexts(aLines).views, aCaseSensitive, aVisitNeighbours, true);
    // Equal bytes are equal texts: the different texts are found without decoding any.
    const TDistinctLines distinct = distinctLines(n, bytesOf);
    std::vector<bool> startsRun;
    const std::vector<qsizetype> textOrder = orderWithRuns(
        qsizetype(distinct.firstLine.size()), startsRun, [&](const NeighbourVisit &aRuns) {
            return sortedOrder(aLines.picked(distinct.firstLine), aCaseSensitive, aRuns, true);
        });
    return orderFromTexts(distinct, textOrder, startsRun, aVisitNeighbours);
}

// Each line's class from the sorted order of the different texts: equal texts stand together
// in it, the first of them first (the sort is stable), and each run is one class, named after
// the first line of its first text.
std::vector<qsizetype> classesFromTexts(const TDistinctLines &aDistinct,
                                        const std::vector<qsizetype> &aTextOrder,
                                        const std::vector<bool> &aStartsRun)
{
    const qsizetype m = qsizetype(aTextOrder.size());
    std::vector<qsizetype> classOfText(static_cast<size_t>(m));
    qsizetype runStart = 0;
    for (qsizetype k = 0; k < m; ++k) {
        if (aStartsRun[size_t(k)])
            runStart = k;
        classOfText[size_t(aTextOrder[size_t(k)])] =
            aDistinct.firstLine[size_t(aTextOrder[size_t(runStart)])];
    }
    std::vector<qsizetype> classes(aDistinct.textOf.size());
    for (size_t i = 0; i < classes.size(); ++i)
        classes[i] = classOfText[size_t(aDistinct.textOf[i])];
    return classes;
}

} // namespace

void SortByDefaultCompare(QStringList &aLines)
{
    if (aLines.size() < 2)
        return;
    ApplyLineOrder(aLines, sortedOrder(viewsOf(aLines), false, {}));
}

void ApplyLineOrder(QStringList &aLines, const std::vector<qsizetype> &aOrder)
{
    QStringList sorted;
    sorted.reserve(qsizetype(aOrder.size()));
    if (aLines.isDetached()) {
        for (qsizetype i : aOrder)
            sorted.append(std::move(aLines[i]));
    } else {
        // Each copy counts a reference in the line's header, and in a window's document the
        // lines lie all over memory: the entries, then the headers, are asked for ahead.
        const QString *from = std::as_const(aLines).constData();
        const size_t n = aOrder.size();
        for (size_t k = 0; k < n; ++k) {
            if (k + 2 * kLinesAhead < n)
                __builtin_prefetch(from + aOrder[k + 2 * kLinesAhead]);
            if (k + kLinesAhead < n)
                __builtin_prefetch( // d_ptr() only reads, but this Qt has no const one
                    const_cast<QString::DataPointer &>(from[aOrder[k + kLinesAhead]].data_ptr())
                        .d_ptr());
            sorted.append(from[aOrder[k]]);
        }
    }
    aLines = std::move(sorted);
}

std::vector<qsizetype> EqualityClasses(const QStringList &aLines, bool aCaseSensitive)
{
    if (aLines.isEmpty())
        return {};
    // Identical lines are equal under any collation: only the distinct texts need collating.
    const DistinctTexts texts = distinctTexts(viewsOf(aLines));
    std::vector<bool> startsRun;
    const std::vector<qsizetype> order =
        orderWithRuns(qsizetype(texts.texts.size()), startsRun, [&](const NeighbourVisit &aRuns) {
            return sortedOrder(texts.texts, aCaseSensitive, aRuns, true);
        });
    return classesFromTexts(texts, order, startsRun);
}

std::vector<qsizetype> EqualityClasses(const TStringList &aLines, qsizetype aFirst,
                                       qsizetype aCount, bool aCaseSensitive)
{
    if (aCount == 0)
        return {};
    const StoredLines lines(aLines, aFirst, aCount);
    const TDistinctLines distinct = DistinctStoredLines(aLines, aFirst, aCount);
    std::vector<bool> startsRun;
    const std::vector<qsizetype> order = orderWithRuns(
        qsizetype(distinct.firstLine.size()), startsRun, [&](const NeighbourVisit &aRuns) {
            return sortedOrder(lines.picked(distinct.firstLine), aCaseSensitive, aRuns, true);
        });
    return classesFromTexts(distinct, order, startsRun);
}

namespace {

// Each line numbered by the first line with its text.
std::vector<qsizetype> firstOfEach(const TDistinctLines &aDistinct)
{
    std::vector<qsizetype> classes(aDistinct.textOf.size());
    for (size_t i = 0; i < classes.size(); ++i)
        classes[i] = aDistinct.firstLine[size_t(aDistinct.textOf[i])];
    return classes;
}

} // namespace

TDistinctLines DistinctStoredLines(const TStringList &aLines, qsizetype aFirst, qsizetype aCount)
{
    const StoredLines lines(aLines, aFirst, aCount);
    return distinctLines(aCount, [&lines](qsizetype i) { return lines.bytes(i); });
}

std::vector<qsizetype> ExactClasses(const TStringList &aLines, qsizetype aFirst, qsizetype aCount)
{
    return firstOfEach(DistinctStoredLines(aLines, aFirst, aCount));
}

std::vector<qsizetype> SortedLineOrder(const TStringList &aLines, qsizetype aFirst,
                                       qsizetype aCount)
{
    return sortedOrder(StoredLines(aLines, aFirst, aCount), false, {});
}

namespace {

// The ranks of n texts from aSortedOrder(NeighbourVisit), which sorts them and visits the
// neighbours in the order.
template <typename SortedOrder> std::vector<qsizetype> ranksOf(qsizetype n, SortedOrder aSorted)
{
    std::vector<qsizetype> ranks(static_cast<size_t>(n));
    if (n == 0)
        return ranks;
    std::vector<bool> startsRun;
    const std::vector<qsizetype> order = orderWithRuns(n, startsRun, aSorted);
    qsizetype rank = -1;
    for (qsizetype k = 0; k < n; ++k) {
        if (startsRun[size_t(k)])
            ++rank;
        ranks[size_t(order[size_t(k)])] = rank;
    }
    return ranks;
}

} // namespace

std::vector<qsizetype> CollationRanks(const std::vector<QStringView> &aLines, bool aCaseSensitive)
{
    return ranksOf(qsizetype(aLines.size()), [&](const NeighbourVisit &aRuns) {
        return sortedOrder(aLines, aCaseSensitive, aRuns);
    });
}

std::vector<qsizetype> CollationRanks(const std::vector<QUtf8StringView> &aLines,
                                      bool aCaseSensitive)
{
    const qsizetype n = qsizetype(aLines.size());
    const AsciiCollation &ascii = asciiCollation(aCaseSensitive);
    auto bytesOf = [&aLines](qsizetype i) {
        return QByteArrayView(aLines[size_t(i)].data(), aLines[size_t(i)].size());
    };
    bool printable = ascii.usable() && n <= std::numeric_limits<qint32>::max();
    for (qsizetype i = 0; printable && i < n; ++i)
        printable = isPrintableAsciiBytes(bytesOf(i));
    return ranksOf(n, [&](const NeighbourVisit &aRuns) {
        if (printable)
            return asciiByteOrder(ascii, n, aRuns, bytesOf);
        return storedOrder(n, aCaseSensitive, aRuns, [&aLines](qsizetype i) {
            TStoredLine line;
            line.Text = aLines[size_t(i)].data();
            line.Size = quint32(aLines[size_t(i)].size());
            line.Kind = TTextKind::Utf8;
            return line;
        });
    });
}

std::vector<bool> EqualToPrevious(const QStringList &aLines, bool aCaseSensitive)
{
    const qsizetype n = aLines.size();
    std::vector<char> equal(static_cast<size_t>(n), 0); // one byte a line: slices write apart
    const AsciiCollation &ascii = asciiCollation(aCaseSensitive);
    ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        std::optional<Comparison> collator; // a comparison of this thread's own, made when needed
        for (qsizetype i = std::max<qsizetype>(begin, 1); i < end; ++i) {
            CheckProgressAt(i, begin, end);
            const QString &before = aLines.at(i - 1);
            const QString &line = aLines.at(i);
            if (before == line) {
                equal[size_t(i)] = 1;
            } else if (ascii.usable() && IsPrintableAscii(before) && IsPrintableAscii(line)) {
                equal[size_t(i)] = ascii.compare(before, line) == 0;
            } else {
                if (!collator)
                    collator.emplace(aCaseSensitive);
                equal[size_t(i)] = collator->compare(before, line) == 0;
            }
        }
    });
    return std::vector<bool>(equal.begin(), equal.end());
}

std::vector<bool> EqualToPrevious(const TStringList &aLines, qsizetype aFirst, qsizetype aCount,
                                  bool aCaseSensitive)
{
    const StoredLines lines(aLines, aFirst, aCount);
    std::vector<char> equal(static_cast<size_t>(aCount), 0);
    const AsciiCollation &ascii = asciiCollation(aCaseSensitive);
    ParallelFor(aCount, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        std::optional<Comparison> collator;
        for (qsizetype i = std::max<qsizetype>(begin, 1); i < end; ++i) {
            CheckProgressAt(i, begin, end);
            const TStoredLine &before = lines.line(i - 1);
            const TStoredLine &line = lines.line(i);
            if (before.Bytes() == line.Bytes()) {
                equal[size_t(i)] = 1;
            } else if (ascii.usable() && isPrintableAsciiLine(before) &&
                       isPrintableAsciiLine(line)) {
                equal[size_t(i)] = ascii.compare(before.Bytes(), line.Bytes()) == 0;
            } else {
                if (!collator)
                    collator.emplace(aCaseSensitive);
                equal[size_t(i)] = collator->compare(lines.text(i - 1), lines.text(i)) == 0;
            }
        }
    });
    return std::vector<bool>(equal.begin(), equal.end());
}
