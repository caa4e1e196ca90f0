// The catalogue of engine operations: one row per operation, with the name the batch runner
// knows it by, the caption and family of its command in the window, its parameters and the
// values each accepts, what it reads from and writes to the text source, and the call into
// TTTSEngine. Whatever lists the operations (the runner, its usage text, the fuzzer) reads it
// from here.
#pragma once

#include "engine/ttsengine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

enum class TParamKind {
    Bool,
    Int,
    Char,
    Text,
    IntList,      // comma-separated integers
    Choice,       // an integer code, given by its number or its name
    PatternLines, // the rest of the arguments: inflate pattern lines "[x][y]"
};

// A run of integer values that a parameter accepts, both ends included.
struct TValueRange {
    qint32 low;
    qint32 high;
};

// A coded value with its name on the command line and, where a dialog offers it, the dialog's
// caption for it.
struct TNamedValue {
    const char *name;
    qint32 value;
    const char *caption = nullptr;
};

struct TOperationParameter {
    const char *name;
    TParamKind kind;
    // The values an integer or a choice accepts; empty: every integer.
    std::vector<TValueRange> allowed = {};
    // The names of a choice's values.
    std::vector<TNamedValue> names = {};
    // The result grows with this count (lines or characters): tools that try many values keep
    // it small.
    bool sizesResult = false;
};

// The meanings of the coded values, written once: the engine, the dialogs and the runner read
// them from here.
enum TParseAction { paDiscard, paKeepOnTop, paMoveToBottom, paOwnLine };
enum TMergeType {
    mtAlternatingInsert,
    mtIterativeInsert,
    mtAlternateInBlanks,
    mtIterateInBlanks,
    mtOverlay,
    mtUnderlay
};
// What Sort by Field compares its keys by.
enum TSortFieldMode { sfmText, sfmNatural, sfmNumeric };
const std::vector<TNamedValue> &ParseActionNames();
const std::vector<TNamedValue> &MergeTypeNames();
const std::vector<TNamedValue> &SortFieldModeNames();

// Inflate pattern arguments: the "[x][y]" lines (none: the lines of the text source), or the
// older pair of comma-separated lists of skips and inserts.
struct TPatternArgument {
    QStringList lines;
    bool commaForm = false;
    std::vector<qint32> skips;
    std::vector<qint32> inserts;
};

using TOperationValue =
    std::variant<bool, qint32, QChar, QString, std::vector<qint32>, TPatternArgument>;

// The arguments of one run, already checked against the operation's parameters.
class TOperationArgs
{
public:
    explicit TOperationArgs(std::vector<TOperationValue> aValues) : fValues(std::move(aValues)) {}
    bool Bool(size_t i) const { return std::get<bool>(fValues.at(i)); }
    qint32 Int(size_t i) const { return std::get<qint32>(fValues.at(i)); }
    QChar Char(size_t i) const { return std::get<QChar>(fValues.at(i)); }
    const QString &Text(size_t i) const { return std::get<QString>(fValues.at(i)); }
    const std::vector<qint32> &IntList(size_t i) const
    {
        return std::get<std::vector<qint32>>(fValues.at(i));
    }
    const TPatternArgument &Pattern(size_t i) const
    {
        return std::get<TPatternArgument>(fValues.at(i));
    }

private:
    std::vector<TOperationValue> fValues;
};

// What an operation reads from and writes to the text source (or the clipboard).
struct TOperationContext {
    QString sourceText;      // what the text source holds
    QStringList sourceLines; // the same, split into lines
    QString sourceOut;       // what the operation sent to the text source or clipboard
    bool sourceOutWritten = false;
    // The lines before the text the operation works on, when that is a part of a larger one
    // (a block of a stream): the line numbers in messages count them.
    qint64 lineBase = 0;
    // For a recipe on such a part: the lines before it as each step saw them, one entry a step
    // (lineBase for all when none); each grows by the part's lines as the step saw them.
    std::vector<qint64> *stepLineBases = nullptr;
};

enum TOperationSourceUse : unsigned {
    osNone = 0,
    osReadsSource = 1,  // reads the text source
    osWritesSource = 2, // writes the text source or the clipboard
};

// A rule for the bytes of a block of UTF-8 text (whole lines, line breaks included) that is
// written back in the encoding, byte-order mark and line ends it came in: it rewrites aBytes
// (its own) to what the operation makes of the block; aLast for the text's last block. It may
// throw StrandloomError, as the operation would.
using TBlockRule = std::function<void(QByteArray &aBytes, bool aLast)>;

struct TOperation {
    QString name;    // on the command line, in lower case
    QString caption; // the caption of its command in the window; empty when it has none
    QString family;  // the group of the window's Actions menu it belongs to
    std::vector<TOperationParameter> params;
    unsigned sourceUse = osNone;
    QString note; // what the usage text says after the arguments
    std::function<void(TTTSEngine &, TRange, const TOperationArgs &, TOperationContext &)> run;
    // Refuses arguments of the right kinds that the row cannot run with (a pattern that does not
    // compile), throwing StrandloomError with the reason; none: every such argument goes.
    std::function<void(const TOperationArgs &)> check = nullptr;
    // Whether, with these arguments, the operation is line-local: what becomes of a line
    // depends on that line alone (and on the arguments and the text source it reads), and the
    // lines it adds or drops are only in place of that line. Such an operation gives the same
    // bytes on a text cut at any line break, its parts done one by one and joined, so it can
    // stream. None: never.
    std::function<bool(const TOperationArgs &)> lineLocal = nullptr;
    // The arguments with which a row that is line-local otherwise is not, in words.
    QString lineLocalExcept = QString();
    // Whether the operation numbers the lines by their place in the text: then it is
    // line-local as soon as it is told how many lines come before the part it sees
    // (TTTSEngine::setLineBase), so it streams; parts done on their own each count from 1.
    bool countsLines = false;
    // With these arguments, on a text whose line end is the second argument, a rule that
    // gives what the operation gives on the text's blocks without cutting them into lines, or
    // none; see TBlockRule. A line-local operation's rule gives what it gives on the block's
    // lines; any other's rule is run on every block of the text, in order, and gives what the
    // operation gives on the whole text.
    std::function<TBlockRule(const TOperationArgs &, TLineEnd)> blockRule = nullptr;
    // Whether that rule, of an operation that is not line-local, takes the text's blocks from
    // the last to the first (aLast then for the one the text starts with): what it makes of
    // each, written in that order, is what the operation gives on the whole text.
    bool ruleFromTheEnd = false;
    // Whether that rule, with these arguments, also gives what the operation gives on the text
    // read as Windows-1252: it tells lines apart by their bytes alone and adds only ASCII. A
    // text that may turn out not to be UTF-8 after its start (a pipe) can then go through the
    // rule before the whole of it is known.
    std::function<bool(const TOperationArgs &)> ruleSeesBytes = nullptr;
};

// Whether aOperation with aArgs is line-local (see TOperation::lineLocal).
bool IsLineLocal(const TOperation &aOperation, const TOperationArgs &aArgs);
// Whether aOperation with aArgs can stream: it is line-local, or it counts lines.
bool Streams(const TOperation &aOperation, const TOperationArgs &aArgs);
// The line-local rows, "a, b (not with X), c".
QString LineLocalOperationNames();

const std::vector<TOperation> &Operations();
const TOperation *FindOperation(const QString &aName);

// Checks and converts the raw arguments; on a mismatch returns false with a message that names
// the operation, the parameter and, for a coded parameter, the names and numbers it accepts.
// Arguments of the right kinds then go through the row's check, whose reason is the message.
bool ParseOperationArgs(const TOperation &aOperation, const QStringList &aRaw,
                        std::vector<TOperationValue> &aValues, QString &aError);

// Reads the value of --range, FIRST:LAST: 0-based line numbers, FIRST from 0 and not above
// LAST. The runner's command line and a recipe step both read it here; on a bad or missing
// value returns false with the message both show.
bool ParseLineRange(const QString &aText, TRange &aRange, QString &aError);

// One line of the usage text for each operation: its name, its parameters and its note.
QString OperationUsageLines();
