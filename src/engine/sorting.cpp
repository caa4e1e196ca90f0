// Sorts and comparisons: natural, numeric, by field or column block, by length, shuffle, and
// the duplicate and source comparisons that keep the lines' order.
#include "engine/operations.h"
#include "engine/ttsengine.h"

#include "support/collation.h"
#include "support/error.h"

#include <QHash>
#include <QtMath>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

int sign(qint64 aValue)
{
    return (aValue > 0) - (aValue < 0);
}

bool isDigitUnit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The code unit at aIndex: of UTF-16, or a byte of UTF-8.
char16_t unitOf(QStringView aText, qsizetype aIndex)
{
    return aText[aIndex].unicode();
}
char16_t unitOf(QUtf8StringView aText, qsizetype aIndex)
{
    return uchar(aText.data()[aIndex]);
}

// The different texts among some keys, by the first key of each, and which of them each key
// is.
struct DistinctKeys {
    std::vector<qsizetype> firstKeys;
    std::vector<qint32> textOf;

    explicit DistinctKeys(TDistinctLines aDistinct)
        : firstKeys(std::move(aDistinct.firstLine)), textOf(std::move(aDistinct.textOf))
    {}

    // The keys' positions ordered by aRanks (the rank of each text, from 0 up), keeping the
    // order of keys of equal rank: a counting sort.
    std::vector<qsizetype> order(const std::vector<qsizetype> &aRanks, bool aDescending) const
    {
        const qsizetype top = aRanks.empty() ? 0 : *std::max_element(aRanks.begin(), aRanks.end());
        auto rankOf = [&](size_t i) {
            const qsizetype rank = aRanks[size_t(textOf[i])];
            return size_t(aDescending ? top - rank : rank);
        };
        std::vector<qsizetype> next(size_t(top) + 2, 0);
        for (size_t i = 0; i < textOf.size(); ++i)
            ++next[rankOf(i) + 1];
        std::partial_sum(next.begin(), next.end(), next.begin());
        std::vector<qsizetype> result(textOf.size());
        for (size_t i = 0; i < textOf.size(); ++i)
            result[size_t(next[rankOf(i)]++)] = qsizetype(i);
        return result;
    }
};

// Stored lines decoded as keys, those of each slice of lines into one text, each line through
// a text used again.
class DecodedKeys
{
public:
    // The text of each of the aCount stored lines aLineAt(index) gives.
    template <typename LineAt>
    DecodedKeys(qsizetype aCount, LineAt aLineAt)
        : fTexts(static_cast<size_t>(ParallelSlices(aCount, kParallelLines))),
          fKeys(static_cast<size_t>(aCount))
    {
        ParallelFor(aCount, kParallelLines, [&](qsizetype aSlice, qsizetype begin, qsizetype end) {
            QString &text = fTexts[size_t(aSlice)];
            std::vector<qsizetype> ends(static_cast<size_t>(end - begin));
            QString line;
            for (qsizetype i = begin; i < end; ++i) {
                CheckProgressAt(i, begin, end);
                DecodeLineInto(aLineAt(i), line);
                text.append(line);
                ends[size_t(i - begin)] = text.size();
            }
            qsizetype from = 0;
            for (qsizetype i = begin; i < end; ++i) {
                const qsizetype to = ends[size_t(i - begin)];
                fKeys[size_t(i)] = QStringView(text).mid(from, to - from);
                from = to;
            }
        });
    }
    const std::vector<QStringView> &keys() const { return fKeys; }

private:
    std::vector<QString> fTexts;
    std::vector<QStringView> fKeys;
};

// A key cut into runs of digits and runs of anything else, each coded as one number so that
// comparing two keys mostly compares numbers. A digit run counts without its leading zeros:
// up to 18 digits it is coded by its value, a longer one compares by its length and then its
// digits, so that values of any size compare right. A text run is coded by its rank in the
// collation order of all the different text runs. Digit runs come before text runs, and a key
// that ends first before a longer one.
// View: QStringView, or QUtf8StringView for keys of UTF-8 bytes, which need no decoding (runs of
// ASCII digits cut UTF-8 only between characters).
template <typename View> class NaturalKeys
{
public:
    NaturalKeys(const std::vector<View> &aKeys, bool aMatchCase) : fKeys(aKeys)
    {
        const qsizetype n = qsizetype(aKeys.size());
        fStart.assign(size_t(n) + 1, 0);
        ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype k = begin; k < end; ++k) {
                CheckProgressAt(k, begin, end);
                fStart[size_t(k) + 1] =
                    forEachRun(aKeys[size_t(k)], [](bool, qsizetype, qsizetype) {});
            }
        });
        std::partial_sum(fStart.begin(), fStart.end(), fStart.begin());
        fTokens.resize(size_t(fStart.back()));
        // Text runs get their hash here, in place of their rank, and their rank below.
        ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype k = begin; k < end; ++k) {
                CheckProgressAt(k, begin, end);
                const View key = aKeys[size_t(k)];
                size_t t = size_t(fStart[size_t(k)]);
                forEachRun(key, [&](bool aDigits, qsizetype aFrom, qsizetype aEnd) {
                    if (aDigits) {
                        while (aFrom < aEnd && unitOf(key, aFrom) == u'0')
                            ++aFrom;
                        fTokens[t] = digitsToken(key, aFrom, aEnd);
                    } else {
                        const quint64 hash = qHash(key.mid(aFrom, aEnd - aFrom));
                        fTokens[t] = {kText | (hash & (kText - 1)), qint32(aFrom),
                                      qint32(aEnd - aFrom)};
                    }
                    ++t;
                });
            }
        });
        rankTextRuns(aMatchCase);
    }

    int compare(qsizetype a, qsizetype b) const
    {
        const Token *x = fTokens.data() + fStart[size_t(a)];
        const Token *xEnd = fTokens.data() + fStart[size_t(a) + 1];
        const Token *y = fTokens.data() + fStart[size_t(b)];
        const Token *yEnd = fTokens.data() + fStart[size_t(b) + 1];
        for (; x != xEnd && y != yEnd; ++x, ++y) {
            if (x->code != y->code)
                return x->code < y->code ? -1 : 1;
            if (x->code == kLongDigits) {
                if (x->length != y->length)
                    return x->length < y->length ? -1 : 1;
                // Digits of the same length: their units compare as the values do.
                for (qint32 i = 0; i < x->length; ++i) {
                    const char16_t p = unitOf(fKeys[size_t(a)], x->from + i);
                    const char16_t q = unitOf(fKeys[size_t(b)], y->from + i);
                    if (p != q)
                        return p < q ? -1 : 1;
                }
            }
        }
        return int(x != xEnd) - int(y != yEnd);
    }

    // Whether a code stands for a digit run too long for its value, which only compare orders.
    static bool isLongDigits(quint64 aCode) { return aCode == kLongDigits; }

    // The code of token aToken of key aKey, or 0 past its end: comparing these for the first
    // tokens orders two keys wherever they differ, and ties leave it to compare (unless a
    // code is of long digits, see isLongDigits).
    quint64 code(qsizetype aKey, qsizetype aToken) const
    {
        const qsizetype at = fStart[size_t(aKey)] + aToken;
        return at < fStart[size_t(aKey) + 1] ? fTokens[size_t(at)].code : 0;
    }

private:
    static constexpr quint64 kLongDigits = quint64(1) << 60; // above 1 + any 18-digit value
    static constexpr quint64 kText = quint64(1) << 61;       // plus the rank
    static constexpr qsizetype kValueDigits = 18;
    struct Token {
        quint64 code;
        qint32 from; // where a long digit run or a text run starts in its key
        qint32 length;
    };

    // Calls aRun(digits, from, end) for each run of aKey; returns how many there are.
    template <typename Run> static qsizetype forEachRun(View aKey, Run aRun)
    {
        qsizetype count = 0;
        for (qsizetype i = 0; i < aKey.size(); ++count) {
            const bool digits = isDigitUnit(unitOf(aKey, i));
            qsizetype j = i + 1;
            while (j < aKey.size() && isDigitUnit(unitOf(aKey, j)) == digits)
                ++j;
            aRun(digits, i, j);
            i = j;
        }
        return count;
    }

    static Token digitsToken(View aKey, qsizetype aFrom, qsizetype aEnd)
    {
        if (aEnd - aFrom > kValueDigits)
            return {kLongDigits, qint32(aFrom), qint32(aEnd - aFrom)};
        quint64 value = 0;
        for (qsizetype i = aFrom; i < aEnd; ++i)
            value = value * 10 + (unitOf(aKey, i) - u'0');
        return {1 + value, 0, 0};
    }

    // Numbers the different text runs in an open-addressing table by their hashes, ranks them
    // by the collation and puts each run's rank into its code.
    void rankTextRuns(bool aMatchCase)
    {
        const size_t textRuns = size_t(std::count_if(
            fTokens.cbegin(), fTokens.cend(), [](const Token &t) { return t.code >= kText; }));
        const size_t mask = size_t(qNextPowerOfTwo(quint64(textRuns) * 2)) - 1;
        std::vector<qint32> table(mask + 1, -1); // the number of a different run
        // Room for as many runs as there may be, so that growing never holds two copies.
        std::vector<View> runs;
        runs.reserve(textRuns);
        const qsizetype n = qsizetype(fKeys.size());
        for (qsizetype k = 0; k < n; ++k) {
            CheckProgressAt(k, 0, n);
            for (qsizetype t = fStart[size_t(k)]; t < fStart[size_t(k) + 1]; ++t) {
                Token &token = fTokens[size_t(t)];
                if (token.code < kText)
                    continue;
                const View run = fKeys[size_t(k)].mid(token.from, token.length);
                size_t slot = size_t(token.code) & mask;
                while (table[slot] >= 0 && runs[size_t(table[slot])] != run)
                    slot = (slot + 1) & mask;
                if (table[slot] < 0) {
                    table[slot] = qint32(runs.size());
                    runs.push_back(run);
                }
                token.code = kText + quint64(table[slot]);
            }
        }
        // Only the runs are needed from here on: the table goes before they are ranked.
        table = std::vector<qint32>();
        const std::vector<qsizetype> ranks = CollationRanks(runs, aMatchCase);
        for (Token &token : fTokens) {
            if (token.code >= kText)
                token.code = kText + quint64(ranks[size_t(token.code - kText)]);
        }
    }

    const std::vector<View> &fKeys;
    std::vector<Token> fTokens;
    std::vector<qsizetype> fStart; // the first token of each key, and the end of the last
};

// The ranks of different texts in the natural order; texts that it finds equal (a2 and A02)
// go by the plain collation of the whole texts, and share a rank only when that finds them
// equal too.
template <typename View>
std::vector<qsizetype> naturalRanks(const std::vector<View> &aTexts, bool aMatchCase)
{
    const qsizetype n = qsizetype(aTexts.size());
    const NaturalKeys<View> natural(aTexts, aMatchCase);
    // The codes of the first two runs of each text travel with it, so that most comparisons
    // are settled without looking the texts up.
    struct Item {
        quint64 first, second;
        qsizetype text;
    };
    std::vector<Item> items(static_cast<size_t>(n));
    ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            items[size_t(i)] = {natural.code(i, 0), natural.code(i, 1), i};
    });
    ParallelSort(items, [&natural](const Item &a, const Item &b) {
        if (a.first != b.first)
            return a.first < b.first;
        // Long digit runs of one code differ by length and digits before what follows them.
        if (a.second != b.second && !NaturalKeys<View>::isLongDigits(a.first))
            return a.second < b.second;
        const int c = natural.compare(a.text, b.text);
        return c < 0 || (c == 0 && a.text < b.text);
    });
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = items[size_t(i)].text;
    // Whether the texts at positions j and k of the sorted order are naturally equal.
    auto tied = [&](qsizetype j, qsizetype k) {
        const Item &a = items[size_t(j)], &b = items[size_t(k)];
        return a.first == b.first && a.second == b.second && natural.compare(a.text, b.text) == 0;
    };
    // The runs of naturally equal texts, and the plain ranks of the texts in them.
    std::vector<std::pair<qsizetype, qsizetype>> ties;
    for (qsizetype k = 0; k < n;) {
        CheckProgressAt(k, 0, n);
        qsizetype end = k + 1;
        while (end < n && tied(k, end))
            ++end;
        if (end - k > 1)
            ties.emplace_back(k, end);
        k = end;
    }
    std::vector<qsizetype> plain(static_cast<size_t>(n), 0);
    if (!ties.empty()) {
        std::vector<View> tied;
        for (const auto &[begin, end] : ties) {
            for (qsizetype k = begin; k < end; ++k)
                tied.push_back(aTexts[size_t(order[size_t(k)])]);
        }
        const std::vector<qsizetype> ranks = CollationRanks(tied, aMatchCase);
        size_t next = 0;
        for (const auto &[begin, end] : ties) {
            for (qsizetype k = begin; k < end; ++k)
                plain[size_t(order[size_t(k)])] = ranks[next++];
            std::stable_sort(
                order.begin() + begin, order.begin() + end,
                [&plain](qsizetype a, qsizetype b) { return plain[size_t(a)] < plain[size_t(b)]; });
        }
    }
    // Reordering a run above kept every position in its run, so tied() still tells by position
    // whether two neighbours are in one run.
    std::vector<qsizetype> ranks(static_cast<size_t>(n));
    qsizetype rank = -1;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype at = order[size_t(k)];
        if (k == 0 || plain[size_t(at)] != plain[size_t(order[size_t(k - 1)])] || !tied(k - 1, k))
            ++rank;
        ranks[size_t(at)] = rank;
    }
    return ranks;
}

// The order of two runs of digits of the same kind of key, as texts.
template <typename View> int compareUnits(View a, View b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (UnitAt(a, i) != UnitAt(b, i))
            return UnitAt(a, i) < UnitAt(b, i) ? -1 : 1;
    }
    return sign(a.size() - b.size());
}

// The number at the start of a key: blanks (U+0020 and below), an optional sign, digits, and
// a decimal point with digits; at least one digit. No exponent and no group separators. All of
// it is ASCII, so a key's stored UTF-8 bytes read as its UTF-16 text does.
struct NumberKey {
    qint32 sign = kNone;                 // kNone, -1, 0 or 1
    qint32 intFrom = 0, intLength = 0;   // without leading zeros
    qint32 fracFrom = 0, fracLength = 0; // without trailing zeros
    static constexpr qint32 kNone = -2;  // before every number

    NumberKey() = default;
    template <typename View> explicit NumberKey(View aKey)
    {
        const qsizetype length = aKey.size();
        qsizetype i = 0;
        while (i < length && UnitAt(aKey, i) <= 0x20)
            ++i;
        bool negative = false;
        if (i < length && (UnitAt(aKey, i) == u'-' || UnitAt(aKey, i) == u'+')) {
            negative = UnitAt(aKey, i) == u'-';
            ++i;
        }
        qsizetype intStart = i;
        while (i < length && isDigitUnit(UnitAt(aKey, i)))
            ++i;
        const qsizetype intEnd = i;
        qsizetype fracStart = i, fracEnd = i;
        if (i < length && UnitAt(aKey, i) == u'.') {
            fracStart = fracEnd = i + 1;
            while (fracEnd < length && isDigitUnit(UnitAt(aKey, fracEnd)))
                ++fracEnd;
        }
        if (intStart == intEnd && fracStart == fracEnd)
            return;
        while (intStart < intEnd && UnitAt(aKey, intStart) == u'0')
            ++intStart;
        while (fracEnd > fracStart && UnitAt(aKey, fracEnd - 1) == u'0')
            --fracEnd;
        intFrom = qint32(intStart);
        intLength = qint32(intEnd - intStart);
        fracFrom = qint32(fracStart);
        fracLength = qint32(fracEnd - fracStart);
        sign = intLength == 0 && fracLength == 0 ? 0 : negative ? -1 : 1;
    }
};

// The order of aCount keys by their numbers; aKeyAt(i) is key i, as UTF-16 or stored bytes.
template <typename KeyAt>
std::vector<qsizetype> numericOrder(qsizetype aCount, KeyAt aKeyAt, bool aDescending)
{
    const qsizetype n = aCount;
    std::vector<NumberKey> numbers(static_cast<size_t>(n));
    ParallelFor(n, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            CheckProgressAt(i, begin, end);
            numbers[size_t(i)] = NumberKey(aKeyAt(i));
        }
    });
    return ParallelStableOrder(n, aDescending, [&](qsizetype a, qsizetype b) {
        const NumberKey &x = numbers[size_t(a)];
        const NumberKey &y = numbers[size_t(b)];
        if (x.sign != y.sign)
            return x.sign < y.sign ? -1 : 1;
        if (x.sign == 0 || x.sign == NumberKey::kNone)
            return 0;
        int c = sign(qint64(x.intLength) - y.intLength);
        if (c == 0)
            c = compareUnits(aKeyAt(a).sliced(x.intFrom, x.intLength),
                             aKeyAt(b).sliced(y.intFrom, y.intLength));
        if (c == 0)
            c = compareUnits(aKeyAt(a).sliced(x.fracFrom, x.fracLength),
                             aKeyAt(b).sliced(y.fracFrom, y.fracLength));
        return x.sign * c;
    });
}

// The order of lines aFirst.. (aCount) of aKeys, each the key of its line, in the manner aMode
// names. Equal keys are equal bytes and sort alike: only the different ones are decoded and
// compared (the numeric sort reads the bytes).
std::vector<qsizetype> keyOrder(const TStringList &aKeys, qsizetype aFirst, qsizetype aCount,
                                qint32 aMode, bool aMatchCase, bool aDescending)
{
    if (aMode == sfmNumeric)
        return numericOrder(
            aCount, [&](qsizetype i) { return aKeys.Line(aFirst + i).Bytes(); }, aDescending);
    if (aMode != sfmNatural && aMode != sfmText)
        throw StrandloomError(QStringLiteral("Unknown sort mode %1.").arg(aMode));
    const DistinctKeys distinct(DistinctStoredLines(aKeys, aFirst, aCount));
    const qsizetype m = qsizetype(distinct.firstKeys.size());
    auto keyAt = [&](qsizetype k) { return aKeys.Line(aFirst + distinct.firstKeys[size_t(k)]); };
    auto ranksOf = [&](const auto &aTexts) {
        return aMode == sfmNatural ? naturalRanks(aTexts, aMatchCase)
                                   : CollationRanks(aTexts, aMatchCase);
    };
    // Keys of UTF-8 are read where they lie; those with a lone surrogate are decoded.
    std::vector<QUtf8StringView> utf8;
    utf8.reserve(size_t(m));
    for (qsizetype k = 0; k < m; ++k) {
        const TStoredLine key = keyAt(k);
        if (key.Kind == TTextKind::Surrogates)
            break;
        utf8.emplace_back(key.Text, qsizetype(key.Size));
    }
    if (qsizetype(utf8.size()) == m)
        return distinct.order(ranksOf(utf8), aDescending);
    utf8 = {};
    const DecodedKeys texts(m, keyAt);
    return distinct.order(ranksOf(texts.keys()), aDescending);
}

// The keys of lines aFirst.. (aCount) of aLines, as a list of one key a line. aPiece(bytes,
// from, size) finds a key among its line's stored bytes, as a whole piece of them; where it
// cannot (it returns false), and on a line with a lone surrogate, the line is decoded and
// aKeyOf(text) cut from it and stored anew. The list holds aLines' blocks.
template <typename Piece, typename KeyOf>
TStringList storedKeys(const TStringList &aLines, qsizetype aFirst, qsizetype aCount, Piece aPiece,
                       KeyOf aKeyOf)
{
    const size_t slices = size_t(ParallelSlices(aCount, kParallelLines));
    std::vector<TStoredLine> table(static_cast<size_t>(aCount));
    std::vector<QByteArray> made(slices); // the keys cut from decoded lines
    std::vector<std::vector<std::pair<qsizetype, qsizetype>>> madeAt(slices); // key, offset
    ParallelFor(aCount, kParallelLines, [&](qsizetype aSlice, qsizetype begin, qsizetype end) {
        QString text;
        for (qsizetype i = begin; i < end; ++i) {
            CheckProgressAt(i, begin, end);
            const TStoredLine line = aLines.Line(aFirst + i);
            TStoredLine key;
            qsizetype from = 0;
            qsizetype size = 0;
            if (line.Kind != TTextKind::Surrogates && aPiece(line.Bytes(), from, size)) {
                key = StoredPiece(line, quint32(from), quint32(size));
            } else {
                DecodeLineInto(line, text);
                QByteArray &out = made[size_t(aSlice)];
                const qsizetype offset = out.size();
                key.Kind = EncodeLineText(aKeyOf(QStringView(text)), out);
                key.Size = quint32(out.size() - offset);
                madeAt[size_t(aSlice)].emplace_back(i, offset);
            }
            table[size_t(i)] = key;
        }
    });
    TStringList keys;
    keys.HoldBlocksOf(aLines);
    for (size_t s = 0; s < slices; ++s) {
        if (madeAt[s].empty())
            continue;
        auto block = std::make_shared<TTextBlock>(std::move(made[s]));
        for (const auto &[i, offset] : madeAt[s]) {
            TStoredLine &key = table[size_t(i)];
            key.Text = key.Size > 0 ? block->Data() + offset : nullptr;
        }
        keys.HoldBlock(std::move(block));
    }
    keys.AdoptLines(std::move(table));
    return keys;
}

// Field aField (1-based) of aLine between the occurrences of aDelimiter, which are found from
// left to right without overlapping; empty when the line has fewer fields.
template <typename View> View fieldOf(View aLine, View aDelimiter, qint32 aField)
{
    qsizetype from = 0;
    for (qint32 f = 1; f < aField; ++f) {
        const qsizetype at = aLine.indexOf(aDelimiter, from);
        if (at < 0)
            return View();
        from = at + aDelimiter.size();
    }
    const qsizetype end = aLine.indexOf(aDelimiter, from);
    return aLine.sliced(from, end < 0 ? aLine.size() - from : end - from);
}

// Lines aFirst.. (aCount) of aLines numbered by the first line equal to them: with aMatchCase
// by their exact text, else by the collation ignoring case.
std::vector<qsizetype> equalityClasses(const TStringList &aLines, qsizetype aFirst,
                                       qsizetype aCount, bool aMatchCase)
{
    return aMatchCase ? ExactClasses(aLines, aFirst, aCount)
                      : EqualityClasses(aLines, aFirst, aCount, false);
}

// The same for those lines followed by the lines of aSource (numbered from aCount on).
std::vector<qsizetype> classesWithSource(const TStringList &aLines, qsizetype aFirst,
                                         qsizetype aCount, const QStringList &aSource,
                                         bool aMatchCase)
{
    TStringList both = aLines.mid(aFirst, aCount);
    both.append(TStringList(aSource));
    return equalityClasses(both, 0, both.size(), aMatchCase);
}

// The flags that keep the lines whose equal occurs in aSource (aWanted true) or does not.
std::vector<char> keptBySource(const TStringList &aLines, qsizetype aFirst, qsizetype aCount,
                               const QStringList &aSource, bool aMatchCase, bool aWanted)
{
    const std::vector<qsizetype> classes =
        classesWithSource(aLines, aFirst, aCount, aSource, aMatchCase);
    std::vector<bool> inSource(classes.size(), false);
    for (size_t j = size_t(aCount); j < classes.size(); ++j)
        inSource[size_t(classes[j])] = true;
    return TTTSEngine::KeepFlags(
        aCount, [&](qsizetype i) { return inSource[size_t(classes[size_t(i)])] == aWanted; });
}

// A uniform draw from [0, aBound) that every standard library makes alike: the engine's output
// is fixed by the standard, while the distributions' algorithms are not.
quint64 uniformBelow(std::mt19937_64 &aEngine, quint64 aBound)
{
    constexpr quint64 top = std::numeric_limits<quint64>::max();
    const quint64 limit = top - top % aBound; // draws from limit on would favour small values
    quint64 draw;
    do
        draw = aEngine();
    while (draw >= limit);
    return draw % aBound;
}

} // namespace

void TTTSEngine::TTSSortNaturally(TRange Range, bool aMatchCase, bool aDescending)
{
    ReorderRange(Range, [&](qsizetype aCount) {
        return keyOrder(*fstrings, Range.First, aCount, sfmNatural, aMatchCase, aDescending);
    });
}

void TTTSEngine::TTSSortNumerically(TRange Range, bool aDescending)
{
    ReorderRange(Range, [&](qsizetype aCount) {
        return numericOrder(
            aCount, [&](qsizetype i) { return fstrings->Line(Range.First + i).Bytes(); },
            aDescending);
    });
}

void TTTSEngine::TTSSortByField(TRange Range, const QString &aDelimiter, qint32 aField,
                                qint32 aMode, bool aMatchCase, bool aDescending)
{
    if (aDelimiter.isEmpty())
        throw StrandloomError(QStringLiteral("The delimiter must not be empty."));
    if (aField < 1)
        throw StrandloomError(
            QStringLiteral("The field number must be 1 or more (got %1).").arg(aField));
    // The delimiter is found among the bytes as in the text, unless it holds a lone
    // surrogate, which may be half of a pair in the text.
    QByteArray delimiter;
    const bool bytes = EncodeLineText(aDelimiter, delimiter) != TTextKind::Surrogates;
    ReorderRange(Range, [&](qsizetype aCount) {
        const TStringList keys = storedKeys(
            *fstrings, Range.First, aCount,
            [&](QByteArrayView aLine, qsizetype &aFrom, qsizetype &aSize) {
                const QByteArrayView field = fieldOf(aLine, QByteArrayView(delimiter), aField);
                aFrom = field.isNull() ? 0 : field.data() - aLine.data();
                aSize = field.size();
                return bytes;
            },
            [&](QStringView aLine) { return fieldOf(aLine, QStringView(aDelimiter), aField); });
        return keyOrder(keys, 0, aCount, aMode, aMatchCase, aDescending);
    });
}

void TTTSEngine::TTSSortByColumns(TRange Range, qint32 aFromColumn, qint32 aToColumn, qint32 aMode,
                                  bool aMatchCase, bool aDescending)
{
    if (aFromColumn < 1 || aToColumn < aFromColumn)
        throw StrandloomError(
            QStringLiteral("The columns must run from 1 or more to no less (got %1 to %2).")
                .arg(aFromColumn)
                .arg(aToColumn));
    // Columns count UTF-16 units: the bytes of an ASCII line are its columns.
    auto columnsOf = [&](auto aLine) {
        const qsizetype from = std::min<qsizetype>(aFromColumn - 1, aLine.size());
        return aLine.sliced(from, std::min<qsizetype>(aToColumn, aLine.size()) - from);
    };
    ReorderRange(Range, [&](qsizetype aCount) {
        const TStringList keys = storedKeys(
            *fstrings, Range.First, aCount,
            [&](QByteArrayView aLine, qsizetype &aFrom, qsizetype &aSize) {
                // Up to the last column, the bytes must be ASCII.
                const qsizetype reach = std::min<qsizetype>(aLine.size(), aToColumn);
                if (AsciiBytes(aLine.data(), reach) != reach)
                    return false;
                const QByteArrayView columns = columnsOf(aLine);
                aFrom = columns.isEmpty() ? 0 : columns.data() - aLine.data();
                aSize = columns.size();
                return true;
            },
            columnsOf);
        return keyOrder(keys, 0, aCount, aMode, aMatchCase, aDescending);
    });
}

void TTTSEngine::TTSSortByLength(TRange Range, bool aDescending)
{
    ReorderRange(Range, [&](qsizetype aCount) {
        std::vector<qsizetype> lengths(static_cast<size_t>(aCount));
        ParallelFor(aCount, kParallelLines, [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                lengths[size_t(i)] = fstrings->LineLength(Range.First + i);
        });
        return ParallelStableOrder(aCount, aDescending, [&lengths](qsizetype a, qsizetype b) {
            return sign(lengths[size_t(a)] - lengths[size_t(b)]);
        });
    });
}

void TTTSEngine::TTSShuffle(TRange Range, quint64 aSeed)
{
    ReorderRange(Range, [&](qsizetype n) {
        std::mt19937_64 engine(aSeed);
        std::vector<qsizetype> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        // Fisher and Yates: every order is equally likely.
        for (qsizetype i = n - 1; i > 0; --i) {
            CheckProgressAt(n - 1 - i, 0, n);
            std::swap(order[size_t(i)], order[uniformBelow(engine, quint64(i) + 1)]);
        }
        return order;
    });
}

void TTTSEngine::TTSSqueezeDuplicates(TRange Range, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        if (aMatchCase) {
            return KeepFlags(aCount, [&](qsizetype i) {
                return i == 0 ||
                       fstrings->Line(aFirst + i).Bytes() != fstrings->Line(aFirst + i - 1).Bytes();
            });
        }
        const std::vector<bool> repeated = EqualToPrevious(*fstrings, aFirst, aCount, false);
        return KeepFlags(aCount, [&](qsizetype i) { return !repeated[size_t(i)]; });
    });
}

void TTTSEngine::TTSCountDuplicates(TRange Range, bool aMatchCase)
{
    ReplaceRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        const std::vector<qsizetype> classes =
            equalityClasses(*fstrings, aFirst, aCount, aMatchCase);
        std::vector<quint32> counts(classes.size(), 0);
        for (qsizetype c : classes)
            ++counts[size_t(c)];
        // Each line kept as its count, a tab and its stored bytes, all in one block; the
        // digits and the tab are ASCII, so the line's kind stays.
        qint64 kept = 0, characters = 0;
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < aCount; ++i) {
            if (classes[size_t(i)] != i)
                continue;
            char digits[10];
            const qsizetype prefix =
                std::to_chars(digits, digits + sizeof digits, counts[size_t(i)]).ptr - digits + 1;
            ++kept;
            characters += fstrings->LineLength(aFirst + i) + prefix;
            bytes += prefix + fstrings->Line(aFirst + i).Size;
        }
        CheckResultSize(kept, characters);
        auto block = std::make_shared<TTextBlock>(bytes);
        block->setUsed(bytes);
        char *out = block->Data();
        std::vector<TStoredLine> made;
        made.reserve(size_t(kept));
        for (qsizetype i = 0; i < aCount; ++i) {
            CheckProgressAt(i, 0, aCount);
            if (classes[size_t(i)] != i)
                continue;
            const TStoredLine line = fstrings->Line(aFirst + i);
            TStoredLine counted;
            counted.Text = out;
            counted.Kind = line.Kind;
            const auto [end, error] = std::to_chars(out, out + 10, counts[size_t(i)]);
            out = end;
            *out++ = '\t';
            if (line.Size > 0)
                std::memcpy(out, line.Text, line.Size);
            out += line.Size;
            counted.Size = quint32(out - counted.Text);
            made.push_back(counted);
        }
        TStringList result;
        result.HoldBlock(std::move(block));
        result.AdoptLines(std::move(made));
        return result;
    });
}

void TTTSEngine::TTSLinesInSource(TRange Range, const QStringList &aSource, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        return keptBySource(*fstrings, aFirst, aCount, aSource, aMatchCase, true);
    });
}

void TTTSEngine::TTSLinesNotInSource(TRange Range, const QStringList &aSource, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        return keptBySource(*fstrings, aFirst, aCount, aSource, aMatchCase, false);
    });
}

void TTTSEngine::TTSAddLinesOnlyInSource(TRange Range, const QStringList &aSource, bool aMatchCase)
{
    RunFrame(Range, [&](QStringList &lines) {
        const qsizetype n = lines.size();
        const std::vector<qsizetype> classes =
            classesWithSource(*fstrings, Range.First, n, aSource, aMatchCase);
        // A source line is added when it is the first of its class anywhere: its class has no
        // line in the range and no earlier line in the source.
        auto added = [&](qsizetype j) { return classes[size_t(n + j)] == n + j; };
        qint64 count = n, characters = 0;
        for (const QString &line : std::as_const(lines))
            characters += line.size();
        for (qsizetype j = 0; j < aSource.size(); ++j) {
            if (added(j)) {
                ++count;
                characters += aSource.at(j).size();
            }
        }
        CheckResultSize(count, characters);
        lines.reserve(count);
        for (qsizetype j = 0; j < aSource.size(); ++j) {
            CheckProgressAt(j, 0, aSource.size());
            if (added(j))
                lines.append(aSource.at(j));
        }
    });
}
