// The table of batch operations, their argument parsing and the usage text.
#include "batch/batchoperations.h"

#include "support/error.h"

#include <limits>

namespace {

using Args = const BatchArgs &;
using Ctx = BatchContext &;

// The values of a parameter that counts from aLow up.
std::vector<BatchValueRange> orMore(qint32 aLow)
{
    // One range from aLow up to the largest qint32, so any value at or above aLow passes
    // isAllowed; describeAllowed spots this shape by its upper bound and says "0 or more" for
    // orMore(0) instead of listing the range.
    return {{aLow, std::numeric_limits<qint32>::max()}};
}

// Builds the table once for BatchOperations; the order of the entries is the order BatchUsage
// lists them in. Each entry's parameter list fixes both how many raw arguments ParseBatchArgs
// demands and the index each runner reads with a.Text(i), a.Int(i) and the rest, so a parameter
// list and its runner must change together.
std::vector<BatchOperation> buildOperations()
{
    using K = BatchArgKind;
    // Parameter lists that several operations share; add takes its vector by value, so each entry
    // gets its own copy. A parameter without a third member has no allowed ranges and takes any
    // value of its kind.
    const std::vector<BatchParameter> text{{"TEXT", K::Text}};
    const std::vector<BatchParameter> number{{"N", K::Int}};
    const std::vector<BatchParameter> character{{"CHAR", K::Char}};
    const std::vector<BatchParameter> delimiter{{"DELIMITER", K::Text}};
    // Read as a.Text(0), a.Int(1) and a.Bool(2) by deletefol, deleteeol, rotate and align.
    const std::vector<BatchParameter> instance{
        {"TEXT", K::Text}, {"INSTANCE", K::Int}, {"MATCHCASE", K::Bool}};

    std::vector<BatchOperation> ops;
    // Adds an operation that reads nothing from the context: the runner is wrapped so that the
    // BatchContext is ignored, and the note starts empty. A note for such an entry is set on
    // ops.back() right after the call and before the next add, or it would land on another entry.
    auto add = [&ops](const char *name, std::vector<BatchParameter> args,
                      std::function<void(TTTSEngine &, TRange, Args)> run) {
        ops.push_back({QString::fromLatin1(name), std::move(args), QString(),
                       [run](TTTSEngine &e, TRange r, Args a, Ctx) { run(e, r, a); }});
    };
    // Line order.
    add("sort", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSSort(r); });
    add("reverse", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSReverse(r); });
    add("swap", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSSwap(r); });
    add("compact", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSCompact(r); });
    add("delete", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSDelete(r); });
    // Line edits.
    add("prefix", text, [](TTTSEngine &e, TRange r, Args a) { e.TTSPrefix(r, a.Text(0)); });
    add("suffix", text, [](TTTSEngine &e, TRange r, Args a) { e.TTSSuffix(r, a.Text(0)); });
    add("trim", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSTrim(r, QString()); });
    add("ltrim", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSLTrim(r, QString()); });
    add("rtrim", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSRTrim(r, QString()); });
    add("lshave", number, [](TTTSEngine &e, TRange r, Args a) { e.TTSLShave(r, a.Int(0)); });
    add("rshave", number, [](TTTSEngine &e, TRange r, Args a) { e.TTSRShave(r, a.Int(0)); });
    add("deletefol", instance,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSDeleteFOL(r, a.Text(0), a.Int(1), a.Bool(2)); });
    add("deleteeol", instance,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSDeleteEOL(r, a.Text(0), a.Int(1), a.Bool(2)); });
    // Case.
    add("uppercase", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSUpperCase(r); });
    add("lowercase", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSLowerCase(r); });
    add("togglecase", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSToggleCase(r); });
    add("mixedcase", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSMixedCase(r); });
    // Spacing and indentation.
    add("singlechar", character,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSSingleChar(r, a.Char(0)); });
    add("doublechar", character,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSDoubleChar(r, a.Char(0)); });
    add("halfchar", character,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSHalfChar(r, a.Char(0)); });
    add("nochar", character, [](TTTSEngine &e, TRange r, Args a) { e.TTSNoChar(r, a.Char(0)); });
    add("halftab", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSHalfTab(r); });
    add("doubletab", {}, [](TTTSEngine &e, TRange r, Args) { e.TTSDoubleTab(r); });
    add("fixedtab", number, [](TTTSEngine &e, TRange r, Args a) { e.TTSFixedTab(r, a.Int(0)); });
    add("indent", number, [](TTTSEngine &e, TRange r, Args a) { e.TTSIndent(r, a.Int(0)); });
    add("fixedindent", number,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSFixedIndent(r, a.Int(0)); });
    add("undent", number, [](TTTSEngine &e, TRange r, Args a) { e.TTSUndent(r, a.Int(0)); });
    // Parse, unparse and rotate.
    add("parse", {{"DELIMITER", K::Text}, {"ACTION", K::Int, {{0, 3}}}},
        [](TTTSEngine &e, TRange r, Args a) { e.TTSParse(r, a.Text(0), false, a.Int(1)); });
    // Attached to parse, the entry just added; its ACTION parameter already refuses anything
    // outside 0..3 before the runner is called.
    ops.back().note = QStringLiteral("ACTION 0 drops the delimiter, 1 keeps it on the line above, "
                                     "2 moves it to the line below, 3 gives it its own line");
    add("unparse", delimiter, [](TTTSEngine &e, TRange r, Args a) { e.TTSUnParse(r, a.Text(0)); });
    add("unparse2", delimiter,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSUnparse2(r, a.Text(0)); });
    add("rotate", instance,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSRotate(r, a.Text(0), a.Int(1), a.Bool(2)); });
    // With a second input (--source) or a second output (--source-out).
    auto addWithSource = [&ops](const char *name, std::vector<BatchParameter> args,
                                const char *note,
                                std::function<void(TTTSEngine &, TRange, Args, Ctx)> run) {
        // Entries whose runner gets the BatchContext; note comes from a Latin-1 literal, and the
        // nullptr that isolatetoken and deletetoken pass gives an empty note, so BatchUsage prints
        // no parentheses for them.
        ops.push_back({QString::fromLatin1(name), std::move(args), QString::fromLatin1(note), run});
    };
    // Read as a.Int(0), a.Text(1) and a.Bool(2) by all five token operations.
    const std::vector<BatchParameter> token{
        {"NUMBER", K::Int}, {"DELIMITER", K::Text}, {"MATCHCASE", K::Bool}};
    // Copy and cut hand their tokens to the second output.
    auto toSourceOut = [](TTTSEngine &e, Ctx c) {
        // The callback takes what the engine hands to its clipboard and puts it in the context,
        // marking it written so that --source-out gets it. It holds c by reference, so it may only
        // be called while that context lives.
        e.setClipboardProc([&c](const QString &text) {
            c.sourceOut = text;
            c.sourceOutWritten = true;
        });
    };
    addWithSource(
        "unparseex",
        {{"USEBLOCK", K::Bool}, {"BLOCKS", K::IntList}, {"PREFIX", K::Text}, {"SUFFIX", K::Text}},
        "BLOCKS comma-separated; the expanded delimiters, one a line, from --source",
        [](TTTSEngine &e, TRange r, Args a, Ctx c) {
            // The engine takes the block numbers as one text of lines joined by CR LF: BLOCKS 1,3
            // becomes 1 and 3 on two lines. The source goes in as the whole text, not as lines.
            QStringList blocks;
            for (qint32 n : a.IntList(1))
                blocks.append(QString::number(n));
            e.TTSUnParseEx(r, a.Bool(0), c.sourceText, blocks.join(QLatin1String("\r\n")),
                           a.Text(2), a.Text(3));
        });
    addWithSource("merge", {{"TYPE", K::Int, {{0, 5}}}, {"SKIP", K::Int, orMore(0)}},
                  "TYPE 0 alternating insert, 1 iterative insert, 2 alternate in blanks, 3 "
                  "iterate in blanks, 4 overlay, 5 underlay; merge text from --source",
                  [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      // TYPE has been checked against 0..5 before the runner runs, so the cast to
                      // quint8 keeps its value; SKIP must be 0 or more.
                      e.TTSMerge(r, c.sourceText, quint8(a.Int(0)), a.Int(1));
                  });
    addWithSource("piggyback", {}, "merge lines from --source",
                  [](TTTSEngine &e, TRange r, Args, Ctx c) { e.TTSPiggyBack(r, c.sourceLines); });
    addWithSource("piggyfront", {}, "merge lines from --source",
                  [](TTTSEngine &e, TRange r, Args, Ctx c) { e.TTSPiggyFront(r, c.sourceLines); });
    addWithSource("inserttoken", token, "new tokens from --source",
                  [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      e.TTSInsertToken(r, {}, c.sourceLines, a.Int(0), a.Text(1), a.Bool(2));
                  });
    addWithSource("isolatetoken", token, nullptr, [](TTTSEngine &e, TRange r, Args a, Ctx) {
        e.TTSIsolateToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
    });
    addWithSource("copytoken", token, "tokens to --source-out",
                  [toSourceOut](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      // Set before the engine call, since that call is what hands the tokens to
                      // the clipboard.
                      toSourceOut(e, c);
                      e.TTSCopyToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
                  });
    addWithSource("cuttoken", token, "tokens to --source-out",
                  [toSourceOut](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      toSourceOut(e, c);
                      e.TTSCutToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
                  });
    addWithSource("deletetoken", token, nullptr, [](TTTSEngine &e, TRange r, Args a, Ctx) {
        e.TTSDeleteToken(r, {}, a.Int(0), a.Text(1), a.Bool(2));
    });
    addWithSource("substring", {{"TASK", K::Int, {{0, 5}}}, {"START", K::Int}, {"END", K::Int}},
                  "TASK 0 copy (to --source-out), 1 paste over (lines from --source), 2 isolate, "
                  "3 cut, 4 cut to beginning, 5 cut to end",
                  [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      // The engine gets a local copy that it may fill; for the copy task what it
                      // leaves there is joined into one text for --source-out, and for every task
                      // c.sourceLines stays as it was read.
                      QStringList source = c.sourceLines;
                      e.TTSSubString(r, a.Int(0), TRange{a.Int(1), a.Int(2)}, source);
                      // Only the copy task writes the second output; for the other tasks sourceOut
                      // and sourceOutWritten are left as they were.
                      if (a.Int(0) == sstCopy) {
                          c.sourceOut = TStringList(source).Text();
                          c.sourceOutWritten = true;
                      }
                  });
    // Duplicates, replace, templates, deleting lines and symbol tables.
    const std::vector<BatchParameter> matchCase{{"MATCHCASE", K::Bool}};
    // MATCHCASE, read as a.Bool(0), is the only argument of the four duplicate filters.
    add("nodupes", matchCase, [](TTTSEngine &e, TRange r, Args a) { e.TTSNoDupes(r, a.Bool(0)); });
    add("keepunique", matchCase,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSKeepUnique(r, a.Bool(0)); });
    add("keepmultiples", matchCase,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSKeepMultiples(r, a.Bool(0)); });
    add("keepallmultiples", matchCase,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSKeepAllMultiples(r, a.Bool(0)); });
    // Text arguments reach the engine exactly as given, an empty text included, since parseValue
    // accepts any text.
    add("replace", {{"SEARCH", K::Text}, {"REPLACEMENT", K::Text}, {"MATCHCASE", K::Bool}},
        [](TTTSEngine &e, TRange r, Args a) { e.TTSReplace(r, a.Text(0), a.Text(1), a.Bool(2)); });
    addWithSource("expandtemplate", number, "data lines from --source",
                  [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      e.TTSExpandTemplate(r, c.sourceLines, a.Int(0));
                  });
    // TABLETYPE is checked against 0..1; the table lines come from --source.
    addWithSource("batchreplace",
                  {{"TABLETYPE", K::Int, {{0, 1}}}, {"MATCHCASE", K::Bool}, {"WHOLEWORD", K::Bool}},
                  "TABLETYPE 0 key list (search=replacement a line) from --source, 1 XML (not "
                  "provided)",
                  [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      e.TTSBatchReplace(r, c.sourceLines, a.Int(0), a.Bool(1), a.Bool(2));
                  });
    addWithSource("deletelinesbymatch",
                  {{"INVERT", K::Bool},
                   {"LOCATION", K::Location},
                   {"KEEPBLANKS", K::Bool},
                   {"MATCHCASE", K::Bool}},
                  "texts from --source", [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      // LOCATION arrives as the position parseValue found contains, startswith or
                      // endswith at, and is cast straight to TLocationFlag, so that list and the
                      // enum must keep the same order.
                      e.TTSDeleteLinesByMatch(r, a.Bool(0), TLocationFlag(a.Int(1)), c.sourceLines,
                                              a.Bool(2), a.Bool(3));
                  });
    addWithSource("deletelinesbyinterval", {{"INVERT", K::Bool}, {"KEEPBLANKS", K::Bool}},
                  "intervals from --source", [](TTTSEngine &e, TRange r, Args a, Ctx c) {
                      // A local copy is passed, so whatever the engine does to the list stays out
                      // of c.sourceLines.
                      QStringList intervals = c.sourceLines;
                      e.TTSDeleteLinesByInterval(r, a.Bool(0), intervals, a.Bool(1));
                  });
    add("deletelinesbyregex", {{"INVERT", K::Bool}, {"REGEX", K::Text}, {"KEEPBLANKS", K::Bool}},
        [](TTTSEngine &e, TRange r, Args a) {
            e.TTSDeleteLinesByRegEx(r, a.Bool(0), a.Text(1), a.Bool(2));
        });
    // Justify and align, numbering and ruler, duplicate and inflate.
    add("justify", {{"TYPE", K::Int, {{1, 3}}}, {"PADCODE", K::Int}},
        [](TTTSEngine &e, TRange r, Args a) { e.TTSJustify(r, a.Int(0), a.Int(1)); });
    // TYPE is checked against 1..3; PADCODE has no allowed ranges, so any qint32 reaches
    // TTSJustify.
    ops.back().note =
        QStringLiteral("TYPE 1 left, 2 right, 3 centre; PADCODE the pad character's code");
    add("align", instance,
        [](TTTSEngine &e, TRange r, Args a) { e.TTSAlign(r, a.Text(0), a.Int(1), a.Bool(2)); });
    add("alignall", {{"TEXT", K::Text}, {"MATCHCASE", K::Bool}},
        [](TTTSEngine &e, TRange r, Args a) { e.TTSAlignAll(r, a.Text(0), a.Bool(1)); });
    // RADIX lists three single-value ranges, so 8 is refused with "one of 2, 10, 16"; the other
    // integers here take any value.
    add("number",
        {{"FIRST", K::Int},
         {"INCREMENT", K::Int},
         {"DECREMENT", K::Bool},
         {"LOCATION", K::Int, {{0, 1}}},
         {"PREFIX", K::Text},
         {"SUFFIX", K::Text},
         {"RADIX", K::Int, {{2, 2}, {10, 10}, {16, 16}}},
         {"WIDTH", K::Int}},
        [](TTTSEngine &e, TRange r, Args a) {
            e.TTSNumber(r, a.Int(0), a.Int(1), a.Bool(2), a.Int(3), a.Text(4), a.Text(5), a.Int(6),
                        a.Int(7));
        });
    ops.back().note = QStringLiteral("LOCATION 0 in front, 1 behind; RADIX 2, 10 or 16");
    add("ruler", {{"INSERT", K::Bool}},
        [](TTTSEngine &e, TRange r, Args a) { e.TTSRuler(r, a.Bool(0)); });
    add("duplicate", number, [](TTTSEngine &e, TRange r, Args a) { e.TTSDuplicate(r, a.Int(0)); });
    add("inflate", {{"INSERT", K::Int}, {"SKIP", K::Int}},
        [](TTTSEngine &e, TRange r, Args a) { e.TTSInflate(r, a.Int(0), a.Int(1)); });
    add("inflatepattern", {{"SKIPS", K::IntList}, {"INSERTS", K::IntList}},
        [](TTTSEngine &e, TRange r, Args a) {
            // Both lists are compared by count before the engine runs: SKIPS 1,2 with INSERTS 3
            // throws StrandloomError and TTSInflatePattern is never called.
            TIntegerList skips;
            TIntegerList inserts;
            skips.Add(IntegerArray(a.IntList(0).begin(), a.IntList(0).end()));
            inserts.Add(IntegerArray(a.IntList(1).begin(), a.IntList(1).end()));
            if (skips.Count() != inserts.Count())
                throw StrandloomError(
                    QStringLiteral("SKIPS and INSERTS must hold as many numbers each."));
            e.TTSInflatePattern(r, skips, inserts);
        });
    return ops;
}

// Base 10 only, so 0x10 is refused; an empty text or a number outside the qint32 range sets ok to
// false, and aValue is then 0.
bool parseInt(const QString &aText, qint32 &aValue)
{
    bool ok = false;
    aValue = aText.toInt(&ok, 10);
    return ok;
}

// The words that ParseBatchArgs puts after "must be" in its message; the empty text after the
// switch is reached only by a value outside the enum.
QString kindName(BatchArgKind aKind)
{
    switch (aKind) {
    case BatchArgKind::Bool:
        return QStringLiteral("true or false");
    case BatchArgKind::Int:
        return QStringLiteral("a decimal integer");
    case BatchArgKind::Char:
        return QStringLiteral("one character");
    case BatchArgKind::Text:
        return QStringLiteral("a text");
    case BatchArgKind::IntList:
        return QStringLiteral("comma-separated decimal integers");
    case BatchArgKind::Location:
        return QStringLiteral("contains, startswith or endswith");
    }
    return QString();
}

// No ranges means any value; otherwise the value must fall inside at least one inclusive range, so
// for RADIX 3 fails and 10 passes.
bool isAllowed(const std::vector<BatchValueRange> &aAllowed, qint32 aValue)
{
    return aAllowed.empty() ||
           std::any_of(aAllowed.begin(), aAllowed.end(), [aValue](const BatchValueRange &r) {
               return aValue >= r.low && aValue <= r.high;
           });
}

// A lone range ending at the qint32 maximum reads "N or more"; otherwise each range is listed,
// {0,3} as "one of 0..3" and RADIX's single values as "one of 2, 10, 16".
QString describeAllowed(const std::vector<BatchValueRange> &aAllowed)
{
    if (aAllowed.size() == 1 && aAllowed.front().high == std::numeric_limits<qint32>::max())
        return QStringLiteral("%1 or more").arg(aAllowed.front().low);
    QStringList values;
    for (const BatchValueRange &r : aAllowed)
        values << (r.low == r.high ? QString::number(r.low)
                                   : QStringLiteral("%1..%2").arg(r.low).arg(r.high));
    return QStringLiteral("one of ") + values.join(QLatin1String(", "));
}

// Parses one raw argument into the variant alternative that the runners' accessors read; on false
// aValue is left untouched, since every failing path returns before assigning it.
bool parseValue(BatchArgKind aKind, const QString &aText, BatchArgValue &aValue)
{
    switch (aKind) {
    case BatchArgKind::Bool:
        // Only lowercase true and false: True, 1 or yes is refused.
        if (aText != QLatin1String("true") && aText != QLatin1String("false"))
            return false;
        aValue = aText == QLatin1String("true");
        return true;
    case BatchArgKind::Int: {
        qint32 n;
        if (!parseInt(aText, n))
            return false;
        aValue = n;
        return true;
    }
    case BatchArgKind::Char:
        // One UTF-16 code unit: an empty text is refused, and so is a character beyond U+FFFF,
        // which takes two.
        if (aText.size() != 1)
            return false;
        aValue = aText.at(0);
        return true;
    case BatchArgKind::Text:
        aValue = aText;
        return true;
    case BatchArgKind::IntList: {
        std::vector<qint32> list;
        // split keeps empty pieces, so an empty text, a trailing comma or 1,,2 each yield an empty
        // piece that parseInt refuses; no empty list can be given.
        for (const QString &piece : aText.split(QLatin1Char(','))) {
            qint32 n;
            if (!parseInt(piece, n))
                return false;
            list.push_back(n);
        }
        aValue = std::move(list);
        return true;
    }
    case BatchArgKind::Location: {
        const QStringList names{QStringLiteral("contains"), QStringLiteral("startswith"),
                                QStringLiteral("endswith")};
        const qsizetype at = names.indexOf(aText);
        if (at < 0)
            return false;
        aValue = qint32(at); // the order of TLocationFlag
        return true;
    }
    }
    return false;
}

} // namespace

// Built on the first call and kept for the program's life; C++ runs that first initialisation once
// even across threads, and every pointer that FindBatchOperation returns points into this vector.
const std::vector<BatchOperation> &BatchOperations()
{
    static const std::vector<BatchOperation> ops = buildOperations();
    return ops;
}

// Linear, case-sensitive search by name: nullptr for an unknown name, and the first entry wins
// should a name be repeated.
const BatchOperation *FindBatchOperation(const QString &aName)
{
    for (const BatchOperation &op : BatchOperations()) {
        if (op.name == aName)
            return &op;
    }
    return nullptr;
}

// Checks the count first, then each argument in order, stopping at the first bad one with aError
// naming the operation and parameter; aValues is cleared on entry, so after a failure it holds
// only the arguments before the bad one. lshave with no argument gives "lshave takes 1
// argument(s), 0 given".
bool ParseBatchArgs(const BatchOperation &aOperation, const QStringList &aRaw,
                    std::vector<BatchArgValue> &aValues, QString &aError)
{
    aValues.clear();
    if (size_t(aRaw.size()) != aOperation.args.size()) {
        aError = QStringLiteral("%1 takes %2 argument(s), %3 given")
                     .arg(aOperation.name)
                     .arg(aOperation.args.size())
                     .arg(aRaw.size());
        return false;
    }
    for (size_t i = 0; i < aOperation.args.size(); ++i) {
        const BatchParameter &parameter = aOperation.args[i];
        BatchArgValue value;
        if (!parseValue(parameter.kind, aRaw.at(qsizetype(i)), value)) {
            aError = QStringLiteral("%1: %2 must be %3, not '%4'")
                         .arg(aOperation.name, QLatin1String(parameter.name),
                              kindName(parameter.kind), aRaw.at(qsizetype(i)));
            return false;
        }
        // Ranges apply to Int parameters alone; IntList members and Location positions are never
        // checked against allowed.
        if (parameter.kind == BatchArgKind::Int &&
            !isAllowed(parameter.allowed, std::get<qint32>(value))) {
            aError = QStringLiteral("%1: %2 must be %3 (got %4)")
                         .arg(aOperation.name, QLatin1String(parameter.name),
                              describeAllowed(parameter.allowed))
                         .arg(std::get<qint32>(value));
            return false;
        }
        aValues.push_back(std::move(value));
    }
    return true;
}

// BatchManPage splits this text on blank lines and sends each paragraph to a section by its first
// line (Usage:, Options:, Operations:, Exit status:), so those headings and the blank lines
// between paragraphs must stay as they are.
QString BatchUsage()
{
    // Each option's description starts at column 21, the one BatchManPage splits at; an option too
    // long for it, like --out-encoding NAME, is followed by two spaces instead, and continuation
    // lines are indented further and do not start with a dash.
    QString text = QStringLiteral(
        "Usage: strandloom-batch [OPTIONS] OPERATION [ARGUMENTS...] [OPTIONS]\n"
        "\n"
        "Runs one text transformation on the lines of a document and writes the result.\n"
        "Options may stand before or after the operation; -- ends the options, so that\n"
        "an argument may begin with --. An option's value follows it or is joined to it\n"
        "with = (--in=FILE).\n"
        "\n"
        "Options:\n"
        "  --in FILE          read the document from FILE (default: standard input)\n"
        "  --out FILE         write the result to FILE (default: standard output)\n"
        "  --range FIRST:LAST work on lines FIRST..LAST (0-based, inclusive);\n"
        "                     default: the whole document\n"
        "  --source FILE      the text source that some operations read\n"
        "  --source-out FILE  where operations that write the text source or the\n"
        "                     clipboard put that text\n"
        "  --encoding NAME    read the document and the source in NAME instead of\n"
        "                     finding their encoding\n"
        "  --out-encoding NAME  write the result and --source-out in NAME\n"
        "  --crlf, --lf       end every output line with CR LF, or with LF\n"
        "  --progress         show progress on standard error (shown anyway when\n"
        "                     standard error is a terminal and the result does not\n"
        "                     go to one)\n"
        "  --times            report on standard error how long reading, the operation\n"
        "                     and writing took, in milliseconds\n"
        "  -h, --help         show this help\n"
        "\n"
        "Encodings (NAME, in any case): utf-8, windows-1252, utf-16le, utf-16be.\n"
        "Input with a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark is read in that\n"
        "encoding; input without one is UTF-8 when it is valid UTF-8, else Windows-1252.\n"
        "Bytes that do not fit the encoding their mark names are read as Windows-1252, so\n"
        "no byte is lost. With --encoding utf-8, malformed bytes become U+FFFD.\n"
        "The result is written in the input's encoding, with a byte-order mark when the\n"
        "input had one. --out-encoding utf-8 keeps that rule, utf-16le and utf-16be\n"
        "always write a mark when they change the encoding (without one no reader can\n"
        "tell UTF-16), and windows-1252 never does; characters that windows-1252 lacks\n"
        "are an error, and nothing is written.\n"
        "\n"
        "Every LF ends a line. When the input's first LF follows a CR, its lines end in\n"
        "CR LF; any other CR is an ordinary character, as is NUL. Input without any LF\n"
        "but with CR has its lines end in CR. Every output line ends as the input's lines\n"
        "do (LF when the input has no line end), unless --crlf or --lf says otherwise.\n"
        "\n"
        "Booleans are true or false; integers are decimal; CHAR is one character;\n"
        "texts are taken literally.\n"
        "\n"
        "Operations:\n");
    // One line per entry in table order, such as "  lshave N" or parse with its note in
    // parentheses; no blank line falls between them, so the manual page drops them as one
    // paragraph and gives the catalogue instead.
    for (const BatchOperation &op : BatchOperations()) {
        QString line = QStringLiteral("  ") + op.name;
        for (const BatchParameter &arg : op.args)
            line += QLatin1Char(' ') + QLatin1String(arg.name);
        if (!op.note.isEmpty())
            line += QStringLiteral("  (") + op.note + QLatin1Char(')');
        text += line + QLatin1Char('\n');
    }
    // The leading newline ends the operations paragraph with a blank line, so that the manual page
    // finds Exit status: at the start of a paragraph of its own.
    text += QStringLiteral(
        "\nExit status: 0 on success, 1 when the operation or a file fails (nothing is\n"
        "written), 2 on a usage error, 130 after an interrupt (Ctrl+C) and 143 after\n"
        "SIGTERM (--out and --source-out are then left as they were).\n");
    return text;
}
