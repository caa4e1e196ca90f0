// The catalogue of engine operations, the checking of their arguments and their usage lines.
#include "engine/operations.h"

#include "engine/regex.h"
#include "engine/textentries.h"
#include "support/codecs.h"
#include "support/error.h"
#include "support/progress.h"
#include "support/texthelpers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Args = const TOperationArgs &;
using Ctx = TOperationContext &;
using K = TParamKind;

// The block rule of an operation that is aRule run over the text's bytes: aRule changes each
// byte by itself, whatever the bytes around it, and no line break.
std::function<TBlockRule(Args, TLineEnd)> eachByte(TStringList::TByteRule aRule)
{
    // The factory ignores the arguments and the line end. The rule changes the block in place,
    // passing its bytes as both source and destination, and skips an empty block.
    return [aRule](Args, TLineEnd) -> TBlockRule {
        return [aRule](QByteArray &aBytes, bool) {
            if (!aBytes.isEmpty())
                aRule(aBytes.constData(), aBytes.data(), aBytes.size());
        };
    };
}

// Turns every aFrom byte of the aSize bytes at p into aTo, sixteen at a time where SSE2 is
// there.
void replaceByte(char *p, qsizetype aSize, char aFrom, char aTo)
{
    const qsizetype n = aSize;
    qsizetype i = 0;
#if defined(__SSE2__)
    // For each byte equal to aFrom the compare gives all ones, and XOR with aFrom ^ aTo turns that
    // byte into aTo; every other byte is XORed with zero. Loads and stores are unaligned, so p
    // needs no alignment.
    const __m128i from = _mm_set1_epi8(aFrom);
    const __m128i flip = _mm_set1_epi8(char(aFrom ^ aTo));
    for (; n - i >= 16; i += 16) {
        auto *at = reinterpret_cast<__m128i *>(p + i);
        const __m128i bytes = _mm_loadu_si128(at);
        const __m128i found = _mm_cmpeq_epi8(bytes, from);
        _mm_storeu_si128(at, _mm_xor_si128(bytes, _mm_and_si128(found, flip)));
    }
#endif
    // Handles the tail of fewer than 16 bytes, or every byte when SSE2 is not there.
    for (; i < n; ++i) {
        if (p[i] == aFrom)
            p[i] = aTo;
    }
}

// The distinct lines of an LF text given block by block (a CR is a character of its line),
// each with how many times it came: what Count Duplicates matching case makes of the text.
class TLineTally
{
public:
    // Called once per block; entries and their counts carry over from earlier blocks.
    void Add(QByteArrayView aBlock)
    {
        const char *const data = aBlock.data();
        const qsizetype size = aBlock.size();
        // An empty block changes nothing, not even the final-break flag.
        if (size == 0)
            return;
        // Only the value from the last non-empty block counts when Made runs.
        fFinalBreak = data[size - 1] == '\n';
        // The views in fLines point into aBlock and are used only within this call.
        fLines.clear();
        // A block that ends with an LF gives no empty line after it: "a\nb" and "a\nb\n" both give
        // a and b, while "\n\n" gives two empty lines.
        for (qsizetype start = 0; start < size;) {
            const auto *lf =
                static_cast<const char *>(std::memchr(data + start, '\n', size_t(size - start)));
            const qsizetype end = lf ? lf - data : size;
            const QByteArrayView text(data + start, end - start);
            fLines.push_back({text, quint32(qHash(text))});
            start = end + 1;
        }
        // The result has a line for each entry; the table numbers them in 32 bits.
        TTTSEngine::CheckResultSize(qint64(fEntries.size() + fLines.size()));
        // Keeps the table at least twice as large as the entries, so probes stay short and an
        // empty slot is always found; the first non-empty block grows the empty table.
        if ((fEntries.size() + fLines.size()) * 2 > fTable.size())
            grow(fEntries.size() + fLines.size());
        // The table size is a power of two, so the mask takes each hash modulo it.
        const size_t mask = fTable.size() - 1;
        // The table, the entries and their texts are far apart in memory: each lookup asks for
        // what it will read some lines ahead, in three stages (the slot; then the entry it
        // holds; then the entry's text), so that it is in the cache when it comes to it.
        constexpr size_t kAhead = 24;
        const size_t count = fLines.size();
        for (size_t i = 0; i < count; ++i) {
            // The slots read for lines ahead are looked up before the lines in between are
            // inserted, so they may be stale; they only steer the prefetches.
            if (i + kAhead < count)
                __builtin_prefetch(&fTable[fLines[i + kAhead].hash & mask]);
            if (i + kAhead / 2 < count) {
                const qint32 at = fTable[fLines[i + kAhead / 2].hash & mask];
                if (at >= 0)
                    __builtin_prefetch(&fEntries[size_t(at)]);
            }
            if (i + kAhead / 4 < count) {
                const qint32 at = fTable[fLines[i + kAhead / 4].hash & mask];
                if (at >= 0)
                    __builtin_prefetch(fEntries[size_t(at)].text);
            }
            const TLine &line = fLines[i];
            // Linear probing: a -1 slot means the text is new, and it gets an entry with a kept
            // copy and a count of 1. An entry with the same hash and the same bytes has its count
            // raised.
            size_t slot = line.hash & mask;
            for (;; slot = (slot + 1) & mask) {
                const qint32 at = fTable[slot];
                if (at < 0) {
                    fTable[slot] = qint32(fEntries.size());
                    fEntries.push_back({keep(line.text), quint32(line.text.size()), line.hash, 1});
                    break;
                }
                TEntry &entry = fEntries[size_t(at)];
                if (entry.hash == line.hash && textAt(size_t(at)) == line.text) {
                    ++entry.count;
                    break;
                }
            }
        }
    }

    // Each distinct line after its count and a tab, in the order they first came; the last
    // has a break when the text's last line had one.
    QByteArray Made() const
    {
        // A first pass works out the result's size: UTF-16 units for the limit check, and bytes
        // for the one allocation.
        qint64 characters = 0;
        qsizetype bytes = 0;
        char digits[24];
        for (size_t e = 0; e < fEntries.size(); ++e) {
            CheckProgressAt(qsizetype(e), 0, qsizetype(fEntries.size()));
            // The count's digits plus the tab; the digits are thrown away here and written again
            // below.
            const qsizetype prefix =
                std::to_chars(digits, digits + sizeof digits, fEntries[e].count).ptr - digits + 1;
            const QByteArrayView text = textAt(e);
            characters += Utf16Units(text) + prefix;
            bytes += prefix + text.size() + 1;
        }
        TTTSEngine::CheckResultSize(qint64(fEntries.size()), characters);
        // Left uninitialized, since the second pass writes exactly the bytes counted in the first.
        QByteArray made(bytes, Qt::Uninitialized);
        char *out = made.data();
        for (size_t e = 0; e < fEntries.size(); ++e) {
            // Each entry becomes its count, a tab, its text and an LF: a line seen twice as x
            // gives "2\tx\n".
            out = std::to_chars(out, out + sizeof digits, fEntries[e].count).ptr;
            *out++ = '\t';
            const QByteArrayView text = textAt(e);
            std::memcpy(out, text.data(), size_t(text.size()));
            out += text.size();
            *out++ = '\n';
        }
        // When the text has no break at its end, the last LF goes: "a\na" gives "2\ta", and
        // "a\na\n" gives "2\ta\n".
        if (!fFinalBreak && !made.isEmpty())
            made.chop(1);
        return made;
    }

private:
    struct TLine {
        // Points into the block being added.
        QByteArrayView text;
        quint32 hash;
    };
    struct TEntry {
        const char *text; // in one of fTexts
        quint32 size;
        // Kept so that grow can rehash without reading the texts, and so that lookups reject most
        // mismatches before comparing bytes.
        quint32 hash;
        quint64 count; // a file of empty lines may hold more than 2^32
    };

    QByteArrayView textAt(size_t aEntry) const
    {
        return QByteArrayView(fEntries[aEntry].text, fEntries[aEntry].size);
    }

    // A copy of aText that stays where it is: the texts go into pieces of memory that are
    // never moved, so that growing never holds two copies of them.
    const char *keep(QByteArrayView aText)
    {
        // A piece holds 1 MiB, or the whole text when the text is larger.
        constexpr qsizetype kPiece = 1 << 20;
        // A new piece starts when the text would not fit in the room the last piece reserved.
        // Appending therefore never reallocates a piece, and the pointers already handed out stay
        // valid; a std::deque does not move its elements when one is added at the end.
        if (fTexts.empty() || fTexts.back().capacity() - fTexts.back().size() < aText.size()) {
            fTexts.emplace_back();
            fTexts.back().reserve(std::max(kPiece, aText.size()));
        }
        QByteArray &piece = fTexts.back();
        const qsizetype at = piece.size();
        piece.append(aText.data(), aText.size());
        return piece.constData() + at;
    }

    void grow(size_t aEntries)
    {
        // The smallest power of two, from 1024 up, that is at least twice aEntries: 1500 entries
        // give 4096.
        size_t capacity = 1024;
        while (capacity < aEntries * 2)
            capacity *= 2;
        // The old slots are dropped and every entry is placed again by its stored hash; the
        // entries are distinct, so no text is compared.
        fTable.assign(capacity, -1);
        const size_t mask = capacity - 1;
        for (size_t e = 0; e < fEntries.size(); ++e) {
            size_t slot = fEntries[e].hash & mask;
            while (fTable[slot] >= 0)
                slot = (slot + 1) & mask;
            fTable[slot] = qint32(e);
        }
    }

    std::vector<TLine> fLines; // of the block being added
    std::vector<TEntry> fEntries;
    std::vector<qint32> fTable; // the number of an entry, or -1
    std::deque<QByteArray> fTexts; // the entries' texts, in pieces
    // Whether the last non-empty block added ended with an LF.
    bool fFinalBreak = false;
};

// The values of a parameter that counts from aLow up.
std::vector<TValueRange> orMore(qint32 aLow)
{
    // One range from aLow to the largest qint32, which describeAllowed shows as "aLow or more".
    return {{aLow, std::numeric_limits<qint32>::max()}};
}

// A choice that accepts exactly its named values.
TOperationParameter choice(const char *aName, std::vector<TNamedValue> aNames)
{
    std::vector<TValueRange> allowed;
    // A value one above the last range extends it, and any other value starts a new range: 0, 1, 2
    // and 5 give 0..2 and 5..5. Names out of order only make more ranges.
    for (const TNamedValue &v : aNames) {
        if (!allowed.empty() && allowed.back().high + 1 == v.value)
            allowed.back().high = v.value;
        else
            allowed.push_back({v.value, v.value});
    }
    return {aName, K::Choice, std::move(allowed), std::move(aNames)};
}

// Copy and cut hand their text to the second output.
void toSourceOut(TTTSEngine &e, Ctx c)
{
    // The context is captured by reference, so the text goes to this run's context; each call
    // replaces what an earlier one wrote.
    e.setClipboardProc([&c](const QString &text) {
        c.sourceOut = text;
        c.sourceOutWritten = true;
    });
}

void addIntegers(TIntegerList &aList, const std::vector<qint32> &aValues)
{
    aList.Add(IntegerArray(aValues.begin(), aValues.end()));
}

// The argument of parameter i, by the type the engine method takes.
template <typename T> T argument(Args a, size_t i);
// Only these four types have an argument. The primary template is declared only, so a method with
// any other parameter type fails to link.
template <> bool argument<bool>(Args a, size_t i)
{
    return a.Bool(i);
}
template <> qint32 argument<qint32>(Args a, size_t i)
{
    return a.Int(i);
}
template <> QChar argument<QChar>(Args a, size_t i)
{
    return a.Char(i);
}
template <> QString argument<QString>(Args a, size_t i)
{
    return a.Text(i);
}

template <typename... Ps> using TEngineMethod = void (TTTSEngine::*)(TRange, Ps...);

template <typename... Ps, size_t... I>
void invoke(TEngineMethod<Ps...> aMethod, TTTSEngine &e, TRange r, Args a,
            std::index_sequence<I...>)
{
    (e.*aMethod)(r, argument<std::decay_t<Ps>>(a, I)...);
}

// A row that passes its parameters to the engine method in their order, each by its kind.
template <typename... Ps> struct TEngineCall {
    TEngineMethod<Ps...> method;
};
// Ps are deduced from the member pointer, which is what lets add check the parameter count.
template <typename... Ps> TEngineCall<Ps...> call(TEngineMethod<Ps...> aMethod)
{
    return {aMethod};
}

// The 1-based line of aLines that is the aIndex-th of those left after dropping the entries
// too short to be one, as ParseDelimiterEntries drops them.
qsizetype sourceLineOf(const QStringList &aLines, qsizetype aIndex)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        if (TrimControls(aLines[i]).size() > 1 && kept++ == aIndex)
            return i + 1;
    }
    // An index past the counted entries falls back to aIndex + 1.
    return aIndex + 1;
}

// A table of rows, each added with the caption and family of the group it is added in.
class TCatalogueBuilder
{
public:
    using Run = std::function<void(TTTSEngine &, TRange, Args)>;
    using SourceRun = std::function<void(TTTSEngine &, TRange, Args, Ctx)>;

    // Rows added after this call get the family, until it is called again.
    void family(const char *aFamily) { fFamily = QString::fromLatin1(aFamily); }

    TOperation &add(const char *aName, const char *aCaption, std::vector<TOperationParameter> aArgs,
                    Run aRun)
    {
        // Rows added this way use no source, have no note and ignore the context.
        return addWithSource(
            aName, aCaption, std::move(aArgs), osNone, nullptr,
            [run = std::move(aRun)](TTTSEngine &e, TRange r, Args a, Ctx) { run(e, r, a); });
    }
    template <typename... Ps>
    TOperation &add(const char *aName, const char *aCaption, std::vector<TOperationParameter> aArgs,
                    TEngineCall<Ps...> aCall)
    {
        // A row whose parameter list does not match the method's throws while the catalogue is
        // built, the first time Operations runs.
        if (aArgs.size() != sizeof...(Ps))
            throw std::logic_error(std::string("parameters of ") + aName);
        return add(aName, aCaption, std::move(aArgs),
                   [method = aCall.method](TTTSEngine &e, TRange r, Args a) {
                       invoke(method, e, r, a, std::index_sequence_for<Ps...>{});
                   });
    }
    TOperation &addWithSource(const char *aName, const char *aCaption,
                              std::vector<TOperationParameter> aArgs, unsigned aSourceUse,
                              const char *aNote, SourceRun aRun)
    {
        // The reference returned points into fRows and is good only until the next row is added,
        // so callers set extra fields on it before adding another row.
        fRows.push_back({QString::fromLatin1(aName), QString::fromLatin1(aCaption), fFamily,
                         std::move(aArgs), aSourceUse, QString::fromLatin1(aNote),
                         std::move(aRun)});
        return fRows.back();
    }
    // Marks the rows named as line-local for every argument, or for those aWith accepts
    // (aExcept says which it does not).
    void lineLocal(
        std::initializer_list<const char *> aNames,
        std::function<bool(const TOperationArgs &)> aWith = [](Args) { return true; },
        const char *aExcept = nullptr)
    {
        for (const char *name : aNames) {
            // An unknown name throws logic_error. A null aExcept gives an empty exception text, so
            // LineLocalOperationNames shows no "(not ...)" for that row.
            row(name).lineLocal = aWith;
            row(name).lineLocalExcept = QString::fromLatin1(aExcept);
        }
    }
    // Marks the rows named as counting lines (see TOperation::countsLines).
    void countsLines(std::initializer_list<const char *> aNames)
    {
        for (const char *name : aNames)
            row(name).countsLines = true;
    }
    // Moves the rows out, leaving the builder without them.
    std::vector<TOperation> take() { return std::move(fRows); }

private:
    TOperation &row(const char *aName)
    {
        // Linear search by exact name; when names repeat, the first row wins.
        const auto row = std::find_if(fRows.begin(), fRows.end(), [aName](const TOperation &op) {
            return op.name == QLatin1String(aName);
        });
        if (row == fRows.end())
            throw std::logic_error(std::string("no row ") + aName);
        return *row;
    }

    QString fFamily;
    std::vector<TOperation> fRows;
};

std::vector<TOperation> buildOperations()
{
    // Parameter lists shared by several rows below.
    const std::vector<TOperationParameter> text{{"TEXT", K::Text}};
    const std::vector<TOperationParameter> number{{"N", K::Int}};
    const std::vector<TOperationParameter> count{{"N", K::Int, {}, {}, true}};
    const std::vector<TOperationParameter> character{{"CHAR", K::Char}};
    const std::vector<TOperationParameter> delimiter{{"DELIMITER", K::Text}};
    const std::vector<TOperationParameter> instance{
        {"TEXT", K::Text}, {"INSTANCE", K::Int}, {"MATCHCASE", K::Bool}};
    const std::vector<TOperationParameter> matchCase{{"MATCHCASE", K::Bool}};
    const std::vector<TOperationParameter> token{
        {"NUMBER", K::Int}, {"DELIMITER", K::Text}, {"MATCHCASE", K::Bool}};
    constexpr unsigned reads = osReadsSource;
    constexpr unsigned writes = osWritesSource;

    TCatalogueBuilder b;
    b.family("Line Order");
    b.add("sort", "Sort", {}, call(&TTTSEngine::TTSSort));
    TOperation &reverse = b.add("reverse", "Reverse", {}, call(&TTTSEngine::TTSReverse));
    reverse.blockRule = [](Args, TLineEnd aLineEnd) -> TBlockRule {
        // Lines end at their LFs, and each moves with its own break (a CR before the LF goes
        // with it, whether it is a part of the break or of the text). A last line without a
        // break takes the text's line end, and the line that comes last instead goes without
        // its own.
        if (aLineEnd == TLineEnd::Cr)
            return {};
        // A CR-ended text gets the empty rule above. The break added to an unbroken last line is
        // CRLF or LF, as the text's line end is.
        const QByteArray end = aLineEnd == TLineEnd::CrLf ? QByteArray("\r\n") : QByteArray("\n");
        struct TState {
            bool started = false;
            bool unbroken = false; // the text's last line has no break
        };
        // Held through a shared pointer, so every copy of the rule sees the same state across
        // blocks.
        auto state = std::make_shared<TState>();
        return [end, state](QByteArray &aBytes, bool aLast) {
            // The check happens on the first block only, even when that block is empty and so
            // checks nothing. That block holds the text's end when blocks come from the end
            // (ruleFromTheEnd below). A missing final break is added so that every line moves with
            // one.
            if (!std::exchange(state->started, true) && !aBytes.isEmpty() &&
                !aBytes.endsWith('\n')) {
                state->unbroken = true;
                aBytes += end;
            }
            QByteArray out(aBytes.size(), Qt::Uninitialized);
            const char *const data = aBytes.constData();
            char *to = out.data();
            // Walks back line by line. The search leaves out the byte just before lineEnd, the
            // current line's own LF, to find where the line starts: "a\nb\n" is copied as "b\n"
            // and then "a\n", giving "b\na\n".
            for (qsizetype lineEnd = aBytes.size(); lineEnd > 0;) {
                const void *lf = lineEnd > 1 ? memrchr(data, '\n', size_t(lineEnd - 1)) : nullptr;
                const qsizetype start = lf ? static_cast<const char *>(lf) - data + 1 : 0;
                std::memcpy(to, data + start, size_t(lineEnd - start));
                to += lineEnd - start;
                lineEnd = start;
            }
            // On the last block, the line now at the end gives up its break: 2 bytes for a CRLF,
            // otherwise the one LF. "a\nb" becomes "a\nb\n", which reversed is "b\na\n", and then
            // "b\na".
            if (aLast && state->unbroken)
                out.chop(end.size() == 2 && out.endsWith(end) ? 2 : 1);
            aBytes = std::move(out);
        };
    };
    reverse.ruleFromTheEnd = true;
    b.add("swap", "Swap", {}, call(&TTTSEngine::TTSSwap));
    b.family("Manage Lines");
    b.add("compact", "Compact", {}, call(&TTTSEngine::TTSCompact));
    b.add("delete", "Delete", {}, call(&TTTSEngine::TTSDelete));
    b.family("Merging");
    b.add("prefix", "Prefix", text, call(&TTTSEngine::TTSPrefix));
    b.add("suffix", "Suffix", text, call(&TTTSEngine::TTSSuffix));
    b.family("Crop");
    // The trims take no arguments and are passed an empty text for the parameter they do not use.
    b.add("trim", "Trim", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSTrim(r, QString()); });
    b.add("ltrim", "LTrim", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSLTrim(r, QString()); });
    b.add("rtrim", "RTrim", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSRTrim(r, QString()); });
    b.add("lshave", "LShave", number, call(&TTTSEngine::TTSLShave));
    b.add("rshave", "RShave", number, call(&TTTSEngine::TTSRShave));
    b.add("deletefol", "Del FOL", instance, call(&TTTSEngine::TTSDeleteFOL));
    b.add("deleteeol", "Del EOL", instance, call(&TTTSEngine::TTSDeleteEOL));
    b.addWithSource("substring", "SubString",
                    {choice("TASK", {{"copy", sstCopy},
                                     {"paste", sstPaste},
                                     {"isolate", sstIsolate},
                                     {"cut", sstCut},
                                     {"cuttostart", sstCutToBeginning},
                                     {"cuttoend", sstCutToEnd}}),
                     {"START", K::Int},
                     {"END", K::Int}},
                    reads | writes,
                    "copy writes the block to --source-out, paste reads lines from --source",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        // A copy, since TTSSubString takes the list by non-const reference; after
                        // a copy task, the list it filled is written to the second output.
                        QStringList source = c.sourceLines;
                        e.TTSSubString(r, a.Int(0), TRange{a.Int(1), a.Int(2)}, source);
                        if (a.Int(0) == sstCopy) {
                            c.sourceOut = TStringList(source).Text();
                            c.sourceOutWritten = true;
                        }
                    });
    b.family("Case");
    // The case rules run the engine's byte functions over the block.
    b.add("uppercase", "Uppercase", {}, call(&TTTSEngine::TTSUpperCase)).blockRule =
        eachByte(&TTTSEngine::UpperBytes);
    b.add("lowercase", "Lowercase", {}, call(&TTTSEngine::TTSLowerCase)).blockRule =
        eachByte(&TTTSEngine::LowerBytes);
    b.add("togglecase", "Toggle Case", {}, call(&TTTSEngine::TTSToggleCase)).blockRule =
        eachByte(&TTTSEngine::ToggleBytes);
    b.add("mixedcase", "Mixed Case", {}, call(&TTTSEngine::TTSMixedCase));
    b.family("Spacing");
    b.add("singlechar", "SingleSpace", character, call(&TTTSEngine::TTSSingleChar));
    b.add("doublechar", "DoubleSpace", character, call(&TTTSEngine::TTSDoubleChar));
    b.add("halfchar", "HalfSpace", character, call(&TTTSEngine::TTSHalfChar));
    b.add("nochar", "No Space", character, call(&TTTSEngine::TTSNoChar));
    b.family("Indentation");
    b.add("halftab", "Half Tab", {}, call(&TTTSEngine::TTSHalfTab));
    b.add("doubletab", "Double Tab", {}, call(&TTTSEngine::TTSDoubleTab));
    b.add("fixedtab", "Fixed Tab", count, call(&TTTSEngine::TTSFixedTab));
    b.add("indent", "Indent", count, call(&TTTSEngine::TTSIndent));
    b.add("fixedindent", "", count, call(&TTTSEngine::TTSFixedIndent));
    b.add("undent", "Undent", number, call(&TTTSEngine::TTSUndent));
    b.family("Transformations");
    TOperation &parse =
        b.add("parse", "Parse", {{"DELIMITER", K::Text}, choice("ACTION", ParseActionNames())},
              [](TTTSEngine &e, TRange r, Args a) { e.TTSParse(r, a.Text(0), false, a.Int(1)); });
    parse.ruleSeesBytes = [](Args) { return true; };
    parse.blockRule = [](Args a, TLineEnd aLineEnd) -> TBlockRule {
        // Discarding a delimiter of one ASCII byte other than a line break turns each into
        // an LF in a text whose line end is LF (where a CR is a character of its line): the new
        // lines take the text's line end, and a line without a break gives its last field none.
        const QString delimiter = a.Text(0);
        // Any other line end, action or delimiter gets an empty rule.
        if (aLineEnd != TLineEnd::Lf || a.Int(1) != paDiscard || delimiter.size() != 1 ||
            delimiter[0].unicode() >= 0x80 || delimiter[0] == u'\n' || delimiter[0] == u'\r')
            return {};
        // The delimiter is below 0x80, so its UTF-16 code is its single UTF-8 byte: "a,b" with ","
        // becomes "a\nb".
        const char byte = char(delimiter[0].unicode());
        return [byte](QByteArray &aBytes, bool) {
            replaceByte(aBytes.data(), aBytes.size(), byte, '\n');
        };
    };
    TOperation &unparse = b.add("unparse", "UnParse", delimiter, call(&TTTSEngine::TTSUnParse));
    // Bytes are seen only when every character of the delimiter is ASCII.
    unparse.ruleSeesBytes = [](Args a) {
        const QString delimiter = a.Text(0);
        return std::all_of(delimiter.begin(), delimiter.end(),
                           [](QChar c) { return c.unicode() < 0x80; });
    };
    unparse.blockRule = [](Args a, TLineEnd aLineEnd) -> TBlockRule {
        // In a text whose line end is LF the one line is the text with every LF but a last
        // one turned into the delimiter (a CR is a character of its line), and it keeps the
        // last line's break or lack of one.
        const QString delimiter = a.Text(0);
        if (aLineEnd != TLineEnd::Lf || FindLoneSurrogate(delimiter) >= 0 ||
            delimiter.contains(u'\n') || delimiter.contains(u'\r'))
            return {};
        // The delimiter as it is written between the joined lines.
        const QByteArray joint = delimiter.toUtf8();
        // A block's last LF is held back: it is the text's last only if no bytes follow it.
        // Read whole, a text that is not all UTF-8 is Windows-1252, a character a byte: its
        // size goes by that count once a block shows it (a pipe streams before it is known).
        struct TState {
            qint64 characters = 0; // of the line so far, in UTF-16 units, for the size limit
            qint64 bytes = 0;      // the same, a character a byte
            bool notUtf8 = false;
            bool held = false;
        };
        auto state = std::make_shared<TState>();
        // units is the delimiter's length in UTF-16 units, which is what each joined LF adds to
        // the line's character count.
        return [joint, units = delimiter.size(), state](QByteArray &aBytes, bool aLast) {
            // An LF held back by the previous block is taken up here, so it is emitted once.
            const bool held = std::exchange(state->held, false);
            if (aBytes.isEmpty()) {
                // A held LF with no bytes after it becomes the text's final break on the last
                // block; on an earlier, empty block it is emitted as the delimiter.
                if (held)
                    aBytes = aLast ? QByteArray(1, '\n') : joint;
                return;
            }
            const bool ends = aBytes.endsWith('\n');
            // The block's own last LF is neither counted nor joined here; it is dealt with below.
            const qsizetype body = aBytes.size() - (ends ? 1 : 0);
            qint64 inside = 0; // LFs inside the block, each to be the delimiter
            // inside receives the number of LFs in the body.
            const qint64 characters = Utf16Units(aBytes.first(body), &inside);
            const qint64 breaks = inside + (held ? 1 : 0);
            // Each joined LF swaps its one unit for the delimiter's units: body "a\nb" with ", "
            // adds 3 - 1 + 2 = 4 characters.
            state->characters += characters - inside + breaks * units;
            state->bytes += body - inside + breaks * units;
            // Once a block is not valid UTF-8, the text is counted a byte a character from then
            // on.
            state->notUtf8 = state->notUtf8 || !IsValidUtf8(aBytes.first(body));
            // The result is one line, checked against the running total.
            TTTSEngine::CheckResultSize(1, state->notUtf8 ? state->bytes : state->characters);
            if (joint.size() == 1) {
                // A one-byte joint replaces each LF in place; the final LF, outside body, stays.
                replaceByte(aBytes.data(), body, '\n', joint[0]);
            } else {
                QByteArray made;
                made.reserve(body + breaks * joint.size() + 1);
                // Longer delimiters need a new buffer, with joint written in place of each LF of
                // the body.
                for (QByteArrayView rest = QByteArrayView(aBytes).first(body);;) {
                    const qsizetype lf = rest.indexOf('\n');
                    if (lf < 0) {
                        made += rest;
                        break;
                    }
                    made += rest.first(lf);
                    made += joint;
                    rest = rest.sliced(lf + 1);
                }
                if (ends)
                    made += '\n';
                aBytes = std::move(made);
            }
            // A block other than the last gives up its final LF and holds it, since whether that
            // LF becomes the delimiter or the final break depends on what follows. On the last
            // block it stays as the text's break.
            if (ends && !aLast) {
                aBytes.chop(1);
                state->held = true;
            }
            // The LF held from before joins this block to the previous one.
            if (held)
                aBytes.prepend(joint);
        };
    };
    b.add("unparse2", "Unparse 2", delimiter, call(&TTTSEngine::TTSUnparse2));
    b.add("rotate", "Rotate", instance, call(&TTTSEngine::TTSRotate));
    const std::vector<TOperationParameter> unparseAdvanced{
        {"USEBLOCK", K::Bool}, {"BLOCKS", K::IntList}, {"PREFIX", K::Text}, {"SUFFIX", K::Text}};
    auto unparseEx = [](TTTSEngine &e, TRange r, Args a, const QString &aDelimiters) {
        // BLOCKS go to TTSUnParseEx as one text, a number a line, joined with CRLF: 1,3 becomes
        // "1\r\n3".
        QStringList blocks;
        for (qint32 n : a.IntList(1))
            blocks.append(QString::number(n));
        e.TTSUnParseEx(r, a.Bool(0), aDelimiters, blocks.join(QLatin1String("\r\n")), a.Text(2),
                       a.Text(3));
    };
    b.addWithSource(
        "unparseex", "", unparseAdvanced, reads,
        "BLOCKS comma-separated; the expanded delimiters, one a line, from --source",
        [unparseEx](TTTSEngine &e, TRange r, Args a, Ctx c) { unparseEx(e, r, a, c.sourceText); });
    b.addWithSource(
        "unparseadvanced", "UnParseX", unparseAdvanced, reads,
        "BLOCKS comma-separated; delimiter entries [DELIMITER][COUNT], one a line, from --source",
        [unparseEx](TTTSEngine &e, TRange r, Args a, Ctx c) {
            QStringList entries = c.sourceLines;
            QStringList delimiters;
            // A non-negative result is the index of an entry that could not be parsed;
            // sourceLineOf maps it back to its source line for the message.
            const int faulty = ParseDelimiterEntries(entries, delimiters);
            if (faulty >= 0)
                throw StrandloomError(
                    QStringLiteral("There is a syntax error on line %1 of the delimiters list.")
                        .arg(sourceLineOf(c.sourceLines, faulty)));
            unparseEx(e, r, a, delimiters.join(QLatin1String("\r\n")));
        });
    b.family("Merging");
    b.addWithSource("merge", "Merge",
                    {choice("TYPE", MergeTypeNames()), {"SKIP", K::Int, orMore(0), {}, true}},
                    reads, "merge text from --source", [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        // TYPE is limited to the merge types' values, which fit in a quint8.
                        e.TTSMerge(r, c.sourceText, quint8(a.Int(0)), a.Int(1));
                    });
    b.addWithSource("piggyback", "PiggyBack", {}, reads, "merge lines from --source",
                    [](TTTSEngine &e, TRange r, Args, Ctx c) { e.TTSPiggyBack(r, c.sourceLines); });
    b.addWithSource(
        "piggyfront", "PiggyFront", {}, reads, "merge lines from --source",
        [](TTTSEngine &e, TRange r, Args, Ctx c) { e.TTSPiggyFront(r, c.sourceLines); });
    b.family("Token");
    b.addWithSource("inserttoken", "Token", token, reads, "new tokens from --source",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        e.TTSInsertToken(r, {}, c.sourceLines, a.Int(0), a.Text(1), a.Bool(2));
                    });
    b.add("isolatetoken", "Token", token, [](TTTSEngine &e, TRange r, Args a) {
        e.TTSIsolateToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
    });
    b.addWithSource("copytoken", "Token", token, writes, "tokens to --source-out",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        // The clipboard hook is set before the token call, so whatever the call
                        // copies lands in the second output.
                        toSourceOut(e, c);
                        e.TTSCopyToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
                    });
    b.addWithSource("cuttoken", "Token", token, writes, "tokens to --source-out",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        // As with copytoken, the hook is set first.
                        toSourceOut(e, c);
                        e.TTSCutToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
                    });
    b.add("deletetoken", "Token", token, [](TTTSEngine &e, TRange r, Args a) {
        e.TTSDeleteToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
    });
    b.family("Duplicate");
    b.add("nodupes", "No Dupes", matchCase, call(&TTTSEngine::TTSNoDupes));
    b.add("keepunique", "Keep Unique", matchCase, call(&TTTSEngine::TTSKeepUnique));
    b.add("keepmultiples", "Keep Multiples", matchCase, call(&TTTSEngine::TTSKeepMultiples));
    b.add("keepallmultiples", "All Multiples", matchCase, call(&TTTSEngine::TTSKeepAllMultiples));
    b.family("Merging");
    b.add("replace", "Replace",
          {{"SEARCH", K::Text}, {"REPLACEMENT", K::Text}, {"MATCHCASE", K::Bool}},
          call(&TTTSEngine::TTSReplace));
    TOperation &replaceRegEx =
        b.add("replaceregex", "Replace (Regular Expression)",
              {{"PATTERN", K::Text}, {"REPLACEMENT", K::Text}, {"MATCHCASE", K::Bool}},
              call(&TTTSEngine::TTSReplaceRegEx));
    // The note is shown in the usage lines after the operation's parameters.
    replaceRegEx.note = QStringLiteral(
        "every match in each line; in REPLACEMENT \\1..\\9 (one digit), $N (all its digits), "
        "${N} and ${name} stand for a group, $&, $0 and \\0 for the whole match, $$ for $ and "
        "\\\\ for \\; any other $ or \\ is kept as it is");
    // Refused while the arguments are read, before anything runs.
    replaceRegEx.check = [](Args a) { TRegExReplacement(a.Text(0), a.Text(1), a.Bool(2)); };
    b.family("Transformations");
    b.addWithSource("expandtemplate", "Exp Template", number, reads, "data lines from --source",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        e.TTSExpandTemplate(r, c.sourceLines, a.Int(0));
                    });
    b.addWithSource("batchreplace", "Fix Symbols",
                    {choice("TABLETYPE", {{"keylist", 0}, {"xml", 1}}),
                     {"MATCHCASE", K::Bool},
                     {"WHOLEWORD", K::Bool}},
                    reads, "keylist: search=replacement a line, from --source; xml: not provided",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        e.TTSBatchReplace(r, c.sourceLines, a.Int(0), a.Bool(1), a.Bool(2));
                    });
    b.family("Manage Lines");
    const std::vector<TNamedValue> methods{{"startswith", dlmStartsWith},
                                           {"endswith", dlmEndsWith},
                                           {"contains", dlmContains},
                                           {"interval", dlmInterval},
                                           {"regex", dlmRegEx}};
    b.addWithSource("deletelines", "Delete Lines",
                    {choice("METHOD", methods),
                     {"INVERT", K::Bool},
                     {"KEEPBLANKS", K::Bool},
                     {"MATCHCASE", K::Bool}},
                    reads,
                    "texts or intervals from --source, one a line; regex: the expression is the "
                    "first line of --source",
                    [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        // The regex method takes the first source line as its expression; value(0)
                        // gives an empty text when the source has no lines.
                        DeleteLinesByMethod(e, r, TDeleteLinesMethod(a.Int(0)), a.Bool(1),
                                            c.sourceLines, c.sourceLines.value(0), a.Bool(2),
                                            a.Bool(3));
                    });
    b.addWithSource(
        "deletelinesbymatch", "Delete Lines",
        {{"INVERT", K::Bool},
         choice("LOCATION",
                {{"contains", lfContains}, {"startswith", lfStartsWith}, {"endswith", lfEndsWith}}),
         {"KEEPBLANKS", K::Bool},
         {"MATCHCASE", K::Bool}},
        reads, "texts from --source", [](TTTSEngine &e, TRange r, Args a, Ctx c) {
            e.TTSDeleteLinesByMatch(r, a.Bool(0), TLocationFlag(a.Int(1)), c.sourceLines, a.Bool(2),
                                    a.Bool(3));
        });
    b.addWithSource("deletelinesbyinterval", "Delete Lines",
                    {{"INVERT", K::Bool}, {"KEEPBLANKS", K::Bool}}, reads,
                    "intervals from --source", [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                        // A copy, since TTSDeleteLinesByInterval takes the list by non-const
                        // reference.
                        QStringList intervals = c.sourceLines;
                        e.TTSDeleteLinesByInterval(r, a.Bool(0), intervals, a.Bool(1));
                    });
    b.add("deletelinesbyregex", "Delete Lines",
          {{"INVERT", K::Bool}, {"REGEX", K::Text}, {"KEEPBLANKS", K::Bool}},
          call(&TTTSEngine::TTSDeleteLinesByRegEx));
    b.family("Spacing");
    b.add("justify", "Justify",
          {choice("TYPE", {{"left", 1}, {"right", 2}, {"centre", 3}}), {"PADCODE", K::Int}},
          call(&TTTSEngine::TTSJustify))
        .note = QStringLiteral("PADCODE the pad character's code");
    b.add("align", "Align", instance, call(&TTTSEngine::TTSAlign));
    b.add("alignall", "Align All", {{"TEXT", K::Text}, {"MATCHCASE", K::Bool}},
          call(&TTTSEngine::TTSAlignAll));
    b.family("Transformations");
    // FIRST through WIDTH go to TTSNumber in this order, with RADIX limited to 2, 10 and 16.
    b.add("number", "Number",
          {{"FIRST", K::Int},
           {"INCREMENT", K::Int},
           {"DECREMENT", K::Bool},
           choice("LOCATION", {{"front", 0}, {"behind", 1}}),
           {"PREFIX", K::Text},
           {"SUFFIX", K::Text},
           choice("RADIX", {{"binary", 2}, {"decimal", 10}, {"hex", 16}}),
           {"WIDTH", K::Int, {}, {}, true}},
          call(&TTTSEngine::TTSNumber));
    b.family("Format");
    b.add("ruler", "Ruler", {{"INSERT", K::Bool}}, call(&TTTSEngine::TTSRuler));
    b.family("Duplicate");
    b.add("duplicate", "Duplicate", count, call(&TTTSEngine::TTSDuplicate));
    b.family("Manage Lines");
    b.add("inflate", "Inflate", {{"INSERT", K::Int, {}, {}, true}, {"SKIP", K::Int}},
          call(&TTTSEngine::TTSInflate));
    b.addWithSource(
        "inflatepattern", "Inflate Pattern", {{"PATTERN", K::PatternLines}}, reads,
        "each PATTERN a line [x][y]: skip x lines, then insert y empty ones; none given: the "
        "lines of --source; also SKIPS INSERTS, two comma-separated lists",
        [](TTTSEngine &e, TRange r, Args a, Ctx c) {
            const TPatternArgument &pattern = a.Pattern(0);
            TIntegerList skips;
            TIntegerList inserts;
            // The two lists must pair up, a skip for each insert: "1,2" with "3" is refused.
            if (pattern.commaForm) {
                addIntegers(skips, pattern.skips);
                addIntegers(inserts, pattern.inserts);
                if (skips.Count() != inserts.Count())
                    throw StrandloomError(
                        QStringLiteral("SKIPS and INSERTS must hold as many numbers each."));
            } else {
                // With no pattern lines on the command line, the source's lines are the pattern.
                ParsePatternLines(pattern.lines.isEmpty() ? c.sourceLines : pattern.lines, skips,
                                  inserts);
            }
            e.TTSInflatePattern(r, skips, inserts);
        });
    b.family("Sort and Compare");
    const std::vector<TOperationParameter> descending{{"DESCENDING", K::Bool}};
    const std::vector<TOperationParameter> caseAndOrder{{"MATCHCASE", K::Bool},
                                                        {"DESCENDING", K::Bool}};
    b.add("sortnatural", "Sort Naturally", caseAndOrder, call(&TTTSEngine::TTSSortNaturally));
    b.add("sortnumeric", "Sort Numerically", descending, call(&TTTSEngine::TTSSortNumerically));
    // The two ways to pick a key share the mode and the options.
    auto sortBy = [&](const char *aName, std::vector<TOperationParameter> aKey, auto aCall,
                      const char *aNote) {
        // Each key's parameters are followed by MODE, MATCHCASE and DESCENDING in that order,
        // which has to match the method's parameters, as add checks their count.
        aKey.insert(aKey.end(),
                    {choice("MODE", SortFieldModeNames()), caseAndOrder[0], caseAndOrder[1]});
        b.add(aName, "Sort by Field", std::move(aKey), aCall).note = QString::fromLatin1(aNote);
    };
    sortBy("sortfield", {{"DELIMITER", K::Text}, {"FIELD", K::Int, orMore(1)}},
           call(&TTTSEngine::TTSSortByField), "FIELD counts from 1");
    sortBy("sortcolumns", {{"FROM", K::Int, orMore(1)}, {"TO", K::Int, orMore(1)}},
           call(&TTTSEngine::TTSSortByColumns), "columns FROM..TO, counted from 1");
    b.add("sortlength", "Sort by Length", descending, call(&TTTSEngine::TTSSortByLength));
    b.add("shuffle", "Shuffle", {{"SEED", K::Int, orMore(0)}}, [](TTTSEngine &e, TRange r, Args a) {
         // SEED is 0 or more, so converting it to quint64 keeps its value.
         e.TTSShuffle(r, quint64(a.Int(0)));
     }).note = QStringLiteral("the same SEED gives the same order everywhere");
    TOperation &squeeze =
        b.add("squeeze", "Squeeze Duplicates", matchCase, call(&TTTSEngine::TTSSqueezeDuplicates));
    squeeze.ruleSeesBytes = [](Args) { return true; };
    squeeze.blockRule = [](Args a, TLineEnd aLineEnd) -> TBlockRule {
        // Matching case, in a text whose line end is LF (a CR is a character of its line), a
        // line equal to the one before it is one with the same bytes; a line that stays keeps
        // its own bytes and break. The last line of a block is the one before the next block's
        // first.
        if (aLineEnd != TLineEnd::Lf || !a.Bool(0))
            return {};
        // The previous line is kept across blocks as its own bytes, since the block it came from
        // is gone by the next call.
        struct TState {
            QByteArray previous; // the text of the last line so far
            bool any = false;
        };
        auto state = std::make_shared<TState>();
        return [state](QByteArray &aBytes, bool) {
            char *const data = aBytes.data();
            const qsizetype size = aBytes.size();
            // Lines are compacted in place. out never passes start, so memmove only moves a kept
            // line back over dropped ones, and previous, just behind out, is never overwritten.
            QByteArrayView previous =
                state->any ? QByteArrayView(state->previous) : QByteArrayView();
            bool any = state->any;
            qsizetype out = 0;
            for (qsizetype start = 0; start < size;) {
                const auto *lf = static_cast<const char *>(
                    std::memchr(data + start, '\n', size_t(size - start)));
                const qsizetype textEnd = lf ? lf - data : size;
                const qsizetype next = lf ? textEnd + 1 : size;
                const QByteArrayView text(data + start, textEnd - start);
                // Only the text is compared, not the break: in "a\na" the second, unbroken line is
                // dropped and the result is "a\n". A line equal to the last line of the previous
                // block is dropped too.
                if (!any || text != previous) {
                    if (out != start)
                        std::memmove(data + out, data + start, size_t(next - start));
                    previous = QByteArrayView(data + out, text.size());
                    out += next - start;
                    any = true;
                }
                start = next;
            }
            // Copied out, since the view points into aBytes.
            state->previous = previous.toByteArray();
            state->any = any;
            aBytes.truncate(out);
        };
    };
    TOperation &countDupes =
        b.add("countdupes", "Count Duplicates", matchCase, call(&TTTSEngine::TTSCountDuplicates));
    countDupes.ruleSeesBytes = [](Args) { return true; };
    countDupes.blockRule = [](Args a, TLineEnd aLineEnd) -> TBlockRule {
        // Matching case, in a text whose line end is LF, lines are equal when their bytes are
        // (see TLineTally); every break of the result is an LF. The lines are tallied block by
        // block, and the last block gives them all.
        if (aLineEnd != TLineEnd::Lf || !a.Bool(0))
            return {};
        // The tally lives across blocks. Each block gives no bytes until the last one, which gives
        // the whole result.
        auto tally = std::make_shared<TLineTally>();
        return [tally](QByteArray &aBytes, bool aLast) {
            tally->Add(aBytes);
            aBytes = aLast ? tally->Made() : QByteArray();
        };
    };
    using TSourceMethod = void (TTTSEngine::*)(TRange, const QStringList &, bool);
    // Makes the rows for the three source comparisons; each passes MATCHCASE and the source's
    // lines to its method.
    auto withSource = [&b, &matchCase](const char *aName, const char *aCaption,
                                       TSourceMethod aMethod) {
        b.addWithSource(aName, aCaption, matchCase, osReadsSource, "lines from --source",
                        [aMethod](TTTSEngine &e, TRange r, Args a, Ctx c) {
                            (e.*aMethod)(r, c.sourceLines, a.Bool(0));
                        });
    };
    withSource("insource", "Lines Also in Source", &TTTSEngine::TTSLinesInSource);
    withSource("notinsource", "Lines Not in Source", &TTTSEngine::TTSLinesNotInSource);
    withSource("addfromsource", "Add Lines Only in Source", &TTTSEngine::TTSAddLinesOnlyInSource);

    // Line by line: edits of a line's text, splits of a line, and deletions that look at the
    // line alone (or whether the source holds it). Sorts, duplicates, numbering, joins, merges,
    // alignment to the longest line and whatever reads the source or writes the second output by
    // line number are not.
    b.lineLocal({"delete",
                 "compact",
                 "prefix",
                 "suffix",
                 "trim",
                 "ltrim",
                 "rtrim",
                 "lshave",
                 "rshave",
                 "deletefol",
                 "deleteeol",
                 "uppercase",
                 "lowercase",
                 "togglecase",
                 "mixedcase",
                 "singlechar",
                 "doublechar",
                 "halfchar",
                 "nochar",
                 "halftab",
                 "doubletab",
                 "fixedtab",
                 "indent",
                 "fixedindent",
                 "undent",
                 "parse",
                 "rotate",
                 "isolatetoken",
                 "deletetoken",
                 "replace",
                 "replaceregex",
                 "batchreplace",
                 "deletelinesbymatch",
                 "deletelinesbyregex",
                 "duplicate",
                 "insource",
                 "notinsource"});
    // Copy writes the block to the second output, and paste takes the source's lines in turn.
    b.lineLocal(
        {"substring"}, [](Args a) { return a.Int(0) != sstCopy && a.Int(0) != sstPaste; },
        "copy or paste");
    // An interval counts lines from the start of the range.
    b.lineLocal(
        {"deletelines"}, [](Args a) { return a.Int(0) != dlmInterval; }, "interval");
    // A line's number is its place in the text: told how many lines came before, it streams.
    b.countsLines({"number"});
    // The builder's rows become the catalogue, which Operations builds once.
    return b.take();
}

bool parseInt(const QString &aText, qint32 &aValue)
{
    // QString::toInt sets aValue to 0 when the text is not a decimal qint32, including values out
    // of range.
    bool ok = false;
    aValue = aText.toInt(&ok, 10);
    return ok;
}

bool parseIntList(const QString &aText, std::vector<qint32> &aList)
{
    aList.clear();
    // Every piece must be a number, so an empty text or "1,,2" is refused; on failure, aList keeps
    // what was read before it.
    for (const QString &piece : aText.split(QLatin1Char(','))) {
        qint32 n;
        if (!parseInt(piece, n))
            return false;
        aList.push_back(n);
    }
    return true;
}

bool isAllowed(const std::vector<TValueRange> &aAllowed, qint32 aValue)
{
    // No ranges means any value is allowed.
    return aAllowed.empty() ||
           std::any_of(aAllowed.begin(), aAllowed.end(), [aValue](const TValueRange &r) {
               return aValue >= r.low && aValue <= r.high;
           });
}

QString describeAllowed(const std::vector<TValueRange> &aAllowed)
{
    // A single open-ended range reads "N or more"; otherwise each range is listed, as in "one of
    // 0..2, 5".
    if (aAllowed.size() == 1 && aAllowed.front().high == std::numeric_limits<qint32>::max())
        return QStringLiteral("%1 or more").arg(aAllowed.front().low);
    QStringList values;
    for (const TValueRange &r : aAllowed)
        values << (r.low == r.high ? QString::number(r.low)
                                   : QStringLiteral("%1..%2").arg(r.low).arg(r.high));
    return QStringLiteral("one of ") + values.join(QLatin1String(", "));
}

// "a, b or c".
QString choiceNames(const std::vector<TNamedValue> &aNames)
{
    QStringList names;
    for (const TNamedValue &v : aNames)
        names << QString::fromLatin1(v.name);
    // aNames must not be empty. A single name is returned alone, and three give "a, b or c".
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QLatin1String(", ")) + QStringLiteral(" or ") + last;
}

// "alternate 0, iterate 1, ...".
QString namesWithNumbers(const std::vector<TNamedValue> &aNames)
{
    QStringList names;
    for (const TNamedValue &v : aNames)
        names << QStringLiteral("%1 %2").arg(QLatin1String(v.name)).arg(v.value);
    return names.join(QLatin1String(", "));
}

QString kindName(const TOperationParameter &aParameter)
{
    switch (aParameter.kind) {
    case TParamKind::Bool:
        return QStringLiteral("true or false");
    case TParamKind::Int:
        return QStringLiteral("a decimal integer");
    case TParamKind::Char:
        return QStringLiteral("one character");
    case TParamKind::Text:
    case TParamKind::PatternLines:
        return QStringLiteral("a text");
    case TParamKind::IntList:
        return QStringLiteral("comma-separated decimal integers");
    case TParamKind::Choice:
        // A choice lists its names and, in brackets, the numbers that are also accepted.
        return choiceNames(aParameter.names) + QStringLiteral(" (or its number, ") +
               describeAllowed(aParameter.allowed) + QLatin1Char(')');
    }
    return QString();
}

bool parseValue(const TOperationParameter &aParameter, const QString &aText,
                TOperationValue &aValue)
{
    switch (aParameter.kind) {
    case TParamKind::Bool:
        // Only the lowercase words are accepted.
        if (aText != QLatin1String("true") && aText != QLatin1String("false"))
            return false;
        aValue = aText == QLatin1String("true");
        return true;
    case TParamKind::Choice:
        // A choice's name is looked up first; any other text falls through and is read as a
        // number, whose range ParseOperationArgs checks.
        for (const TNamedValue &v : aParameter.names) {
            if (aText == QLatin1String(v.name)) {
                aValue = v.value;
                return true;
            }
        }
        [[fallthrough]];
    case TParamKind::Int: {
        qint32 n;
        if (!parseInt(aText, n))
            return false;
        aValue = n;
        return true;
    }
    case TParamKind::Char:
        // Exactly one UTF-16 unit.
        if (aText.size() != 1)
            return false;
        aValue = aText.at(0);
        return true;
    case TParamKind::Text:
    case TParamKind::PatternLines:
        // Texts and pattern lines are taken as they are, empty ones included.
        aValue = aText;
        return true;
    case TParamKind::IntList: {
        std::vector<qint32> list;
        if (!parseIntList(aText, list))
            return false;
        aValue = std::move(list);
        return true;
    }
    }
    return false;
}

// The pattern lines, or the older two comma-separated lists (told apart by their lack of
// brackets).
bool parsePattern(const TOperation &aOperation, const QStringList &aRaw, TOperationValue &aValue,
                  QString &aError)
{
    TPatternArgument pattern;
    // Exactly two raw texts, neither with a "[", are the comma form, as in "1,2" and "3,4".
    // Anything else, including no texts at all, is pattern lines.
    const bool commaForm = aRaw.size() == 2 && !aRaw[0].contains(QLatin1Char('[')) &&
                           !aRaw[1].contains(QLatin1Char('['));
    if (!commaForm) {
        pattern.lines = aRaw;
        aValue = std::move(pattern);
        return true;
    }
    pattern.commaForm = true;
    const char *names[2] = {"SKIPS", "INSERTS"};
    std::vector<qint32> *lists[2] = {&pattern.skips, &pattern.inserts};
    for (int i = 0; i < 2; ++i) {
        // Both lists are read, and the first that fails is named in the error.
        if (!parseIntList(aRaw[i], *lists[i])) {
            aError = QStringLiteral("%1: %2 must be comma-separated decimal integers, not '%3'")
                         .arg(aOperation.name, QLatin1String(names[i]), aRaw[i]);
            return false;
        }
    }
    aValue = std::move(pattern);
    return true;
}

} // namespace

const std::vector<TNamedValue> &ParseActionNames()
{
    static const std::vector<TNamedValue> names{
        {"discard", paDiscard, "Discard Delimiter"},
        {"keepontop", paKeepOnTop, "Keep on top line"},
        {"movetobottom", paMoveToBottom, "Move to bottom line"},
        {"ownline", paOwnLine, "Creates its own line"}};
    return names;
}

const std::vector<TNamedValue> &MergeTypeNames()
{
    static const std::vector<TNamedValue> names{
        {"alternate", mtAlternatingInsert, "Alternating Insert"},
        {"iterate", mtIterativeInsert, "Iterative Insert"},
        {"alternateblanks", mtAlternateInBlanks, "Alternate in blanks"},
        {"iterateblanks", mtIterateInBlanks, "Iterate in blanks"},
        {"overlay", mtOverlay, "Overlay"},
        {"underlay", mtUnderlay, "Underlay"}};
    return names;
}

const std::vector<TNamedValue> &SortFieldModeNames()
{
    static const std::vector<TNamedValue> names{{"text", sfmText, "By text"},
                                                {"natural", sfmNatural, "Naturally"},
                                                {"numeric", sfmNumeric, "Numerically"}};
    return names;
}

const std::vector<TOperation> &Operations()
{
    // Built once, on first use; a logic_error from a bad row comes out of that first call.
    static const std::vector<TOperation> ops = buildOperations();
    return ops;
}

bool IsLineLocal(const TOperation &aOperation, const TOperationArgs &aArgs)
{
    // A row with no predicate is not line-local; one with a predicate is line-local only for the
    // arguments it accepts.
    return aOperation.lineLocal && aOperation.lineLocal(aArgs);
}

bool Streams(const TOperation &aOperation, const TOperationArgs &aArgs)
{
    // Rows that count lines stream whatever their arguments.
    return aOperation.countsLines || IsLineLocal(aOperation, aArgs);
}

QString LineLocalOperationNames()
{
    QStringList names;
    // Rows with a predicate are listed; those line-local only for some arguments have "(not ...)"
    // after their names, as in "substring (not copy or paste)".
    for (const TOperation &op : Operations()) {
        if (op.lineLocal)
            names << (op.lineLocalExcept.isEmpty()
                          ? op.name
                          : QStringLiteral("%1 (not %2)").arg(op.name, op.lineLocalExcept));
    }
    return names.join(QLatin1String(", "));
}

const TOperation *FindOperation(const QString &aName)
{
    // An exact, case-sensitive match on the command-line name, or nullptr when there is none.
    for (const TOperation &op : Operations()) {
        if (op.name == aName)
            return &op;
    }
    return nullptr;
}

bool ParseOperationArgs(const TOperation &aOperation, const QStringList &aRaw,
                        std::vector<TOperationValue> &aValues, QString &aError)
{
    aValues.clear();
    // A last PatternLines parameter takes all the remaining texts, so only the fixed parameters
    // need a text each.
    const bool variadic =
        !aOperation.params.empty() && aOperation.params.back().kind == TParamKind::PatternLines;
    const size_t fixed = aOperation.params.size() - (variadic ? 1 : 0);
    // Without a pattern parameter the count must match exactly; with one, there may be more texts
    // than parameters. The message counts all parameters, the pattern one included.
    if (variadic ? size_t(aRaw.size()) < fixed : size_t(aRaw.size()) != fixed) {
        aError = QStringLiteral("%1 takes %2 argument(s), %3 given")
                     .arg(aOperation.name)
                     .arg(aOperation.params.size())
                     .arg(aRaw.size());
        return false;
    }
    for (size_t i = 0; i < fixed; ++i) {
        const TOperationParameter &parameter = aOperation.params[i];
        const QString &raw = aRaw.at(qsizetype(i));
        TOperationValue value;
        // The error names the operation and the parameter, as in "lshave: N must be a decimal
        // integer, not 'x'".
        if (!parseValue(parameter, raw, value)) {
            aError =
                QStringLiteral("%1: %2 must be %3, not '%4'")
                    .arg(aOperation.name, QLatin1String(parameter.name), kindName(parameter), raw);
            return false;
        }
        // Only integers and choices carry ranges, and parseValue stores both as qint32.
        if ((parameter.kind == TParamKind::Int || parameter.kind == TParamKind::Choice) &&
            !isAllowed(parameter.allowed, std::get<qint32>(value))) {
            aError = QStringLiteral("%1: %2 must be %3 (got %4)")
                         .arg(aOperation.name, QLatin1String(parameter.name),
                              describeAllowed(parameter.allowed))
                         .arg(std::get<qint32>(value));
            // For a choice, the names are listed with their numbers.
            if (!parameter.names.empty())
                aError += QStringLiteral("; by name: ") + namesWithNumbers(parameter.names);
            return false;
        }
        aValues.push_back(std::move(value));
    }
    if (variadic) {
        TOperationValue value;
        // What is left after the fixed texts is the pattern.
        if (!parsePattern(aOperation, aRaw.mid(qsizetype(fixed)), value, aError))
            return false;
        aValues.push_back(std::move(value));
    }
    if (aOperation.check) {
        try {
            // check runs on the parsed values; a StrandloomError it throws becomes the error
            // message, and the values are cleared.
            aOperation.check(TOperationArgs(aValues));
        } catch (const StrandloomError &e) {
            aError = e.message();
            aValues.clear();
            return false;
        }
    }
    return true;
}

bool ParseLineRange(const QString &aText, TRange &aRange, QString &aError)
{
    // Exactly one colon is needed: "2:5" is read, while "5", "1:2:3" and "5:2" are not. The
    // numbers are 0-based.
    const QStringList parts = aText.split(QLatin1Char(':'));
    bool okFirst = false, okLast = false;
    const int first = parts.size() == 2 ? parts[0].toInt(&okFirst) : 0;
    const int last = parts.size() == 2 ? parts[1].toInt(&okLast) : 0;
    if (!okFirst || !okLast || first < 0 || last < first) {
        aError = QStringLiteral("bad range '%1': --range must be FIRST:LAST, 0-based line "
                                "numbers with FIRST not above LAST")
                     .arg(aText);
        return false;
    }
    aRange = TRange{first, last};
    return true;
}

QString OperationUsageLines()
{
    QString text;
    for (const TOperation &op : Operations()) {
        // Each row gives a line "  name ARG ARG...  (note)", with "..." after a pattern parameter,
        // followed by an indented line for each choice that lists its names and numbers.
        QString line = QStringLiteral("  ") + op.name;
        for (const TOperationParameter &arg : op.params)
            line += QLatin1Char(' ') + QLatin1String(arg.name) +
                    (arg.kind == TParamKind::PatternLines ? QStringLiteral("...") : QString());
        if (!op.note.isEmpty())
            line += QStringLiteral("  (") + op.note + QLatin1Char(')');
        text += line + QLatin1Char('\n');
        for (const TOperationParameter &arg : op.params) {
            if (!arg.names.empty())
                text += QStringLiteral("      %1: %2\n")
                            .arg(QLatin1String(arg.name), namesWithNumbers(arg.names));
        }
    }
    return text;
}
