// Recipe texts: writing steps in the runner's syntax and reading them back.
#include "document/recipe.h"

#include "filter/filtertext.h"
#include "support/codecs.h"
#include "support/filereading.h"
#include "support/filewriter.h"
#include "support/stringlist.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// These are the only option spellings parseStepLine accepts and FormatRecipeStep writes;
// kNoFinalBreak is a plain word, recognised only after a block word.
const QString kRangeOption = QStringLiteral("--range");
const QString kFilterOption = QStringLiteral("--filter");
const QString kNoFinalBreak = QStringLiteral("-n");

// One recipe line as read: the step, the word that closes its text block when the line opens one,
// and whether that block's text lacks a final line break.
struct TParsedLine {
    TRecipeStep step;
    std::optional<QString> closingWord;
    bool noFinalBreak = false;
};

TParsedLine parseStepLine(const std::vector<TShellWord> &aWords, int aLineNumber)
{
    // Every refusal throws TRecipeError carrying this line's 1-based number, so the first problem
    // ends the read.
    auto fail = [aLineNumber](const QString &aReason) { throw TRecipeError(aLineNumber, aReason); };
    TParsedLine parsed;
    QStringList words;
    bool optionsEnded = false;
    bool hasRange = false;
    bool hasFilter = false;
    for (size_t i = 0; i < aWords.size(); ++i) {
        const TShellWord &w = aWords[i];
        // A block word gives the word whose line will close this step's text block; a second one
        // on the same line is refused.
        if (w.blockWord) {
            if (parsed.closingWord)
                fail(QStringLiteral("a step has one text block"));
            parsed.closingWord = w.text;
            continue;
        }
        // Once the block word is seen, only a single -n may follow; a second -n or any other word
        // fails.
        if (parsed.closingWord) {
            if (w.text != kNoFinalBreak || parsed.noFinalBreak)
                fail(QStringLiteral("only -n may follow the word that closes the text block"));
            parsed.noFinalBreak = true;
            continue;
        }
        // Words not starting with "--", and every word after a bare "--", are the operation and
        // its arguments, in order.
        if (optionsEnded || !w.text.startsWith(QLatin1String("--"))) {
            words << w.text;
            continue;
        }
        if (w.text == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // An option may be written "--range=2:5" or "--range 2:5"; its name is the part before any
        // "=".
        const qsizetype equals = w.text.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? w.text : w.text.left(equals);
        if (name != kRangeOption && name != kFilterOption)
            fail(QStringLiteral("unknown option '%1' (a step takes only --range and --filter)")
                     .arg(name));
        // given refers to the flag of whichever option this is, so each option may appear only
        // once.
        bool &given = name == kRangeOption ? hasRange : hasFilter;
        if (given)
            fail(QStringLiteral("%1 is given twice").arg(name));
        given = true;
        // Without "=", the next word becomes the value unless there is none or it is the block
        // word; then the value stays empty and goes to the parser as it is.
        QString value;
        if (equals >= 0)
            value = w.text.mid(equals + 1);
        else if (i + 1 < aWords.size() && !aWords[i + 1].blockWord)
            value = aWords[++i].text;
        QString problem;
        // The filter is parsed only to check it; the step keeps its text form.
        if (name == kFilterOption) {
            TSelectionFilter filter;
            if (!ParseFilterText(value, filter, problem))
                fail(problem);
            parsed.step.filter = value;
            continue;
        }
        TRange range;
        if (!ParseLineRange(value, range, problem))
            fail(problem);
        parsed.step.wholeDocument = false;
        parsed.step.first = range.First;
        parsed.step.last = range.Last;
    }
    if (words.isEmpty())
        fail(QStringLiteral("no operation"));
    parsed.step.operation = words.takeFirst();
    parsed.step.arguments = words;
    std::vector<TOperationValue> values;
    // The operation is checked with the same fail, so an unknown name or a refused argument is
    // also reported against this line.
    const TOperation &operation = CheckedStepOperation(parsed.step, values, fail);
    if (parsed.closingWord && !(operation.sourceUse & osReadsSource))
        fail(QStringLiteral("%1 reads no text source, so it takes no text block")
                 .arg(operation.name));
    return parsed;
}

// A word no line of the block equals.
QString closingWordFor(const QStringList &aLines)
{
    // A block with no "END" line closes with "END"; one holding "END" and "END1" lines gets
    // "END2", so none of the block's own lines can end it early.
    const QSet<QString> taken(aLines.begin(), aLines.end());
    QString word = QStringLiteral("END");
    for (int n = 1; taken.contains(word); ++n)
        word = QStringLiteral("END%1").arg(n);
    return word;
}

// Whether the text's last line has its line break, by the rule of SplitSourceLines: a CR at
// the end is one only in a text without any LF.
bool endsWithBreak(const QString &aText)
{
    // "a\r" counts as ending with a break, but "a\nb\r" does not.
    return aText.endsWith(QLatin1Char('\n')) ||
           (aText.endsWith(QLatin1Char('\r')) && !aText.contains(QLatin1Char('\n')));
}

} // namespace

// The range is written as first:last exactly as stored, then the quoted filter, then the operation
// and its quoted arguments, all joined by single spaces; no text block is written here.
QString FormatRecipeStep(const TRecipeStep &aStep)
{
    QStringList words;
    if (!aStep.wholeDocument)
        words << kRangeOption << QStringLiteral("%1:%2").arg(aStep.first).arg(aStep.last);
    if (!aStep.filter.isEmpty())
        words << kFilterOption << QuoteRecipeWord(aStep.filter);
    // Past --, no argument is taken for an option, by the runner or by a recipe.
    if (std::any_of(aStep.arguments.begin(), aStep.arguments.end(), [](const QString &a) {
            return a.startsWith(QLatin1String("--")) || a == QLatin1String("-h") ||
                   a == QLatin1String("-e");
        }))
        words << QStringLiteral("--");
    words << QuoteRecipeWord(aStep.operation);
    for (const QString &argument : aStep.arguments)
        words << QuoteRecipeWord(argument);
    return words.join(QLatin1Char(' '));
}

// True only when the step's operation is known and reads the text source while the step holds no
// source of its own.
bool ReadsGivenSource(const TRecipeStep &aStep)
{
    const TOperation *operation = FindOperation(aStep.operation);
    return !aStep.hasSource && operation && (operation->sourceUse & osReadsSource);
}

QString DescribeRecipeStep(const TRecipeStep &aStep)
{
    const TOperation *operation = FindOperation(aStep.operation);
    QStringList words{operation && !operation->caption.isEmpty() ? operation->caption
                                                                 : aStep.operation};
    for (qsizetype i = 0; i < aStep.arguments.size(); ++i) {
        // A yes-or-no option reads as its name when it is set, and is left out when not.
        const bool isBool = operation && size_t(i) < operation->params.size() &&
                            operation->params[size_t(i)].kind == TParamKind::Bool;
        const QString &argument = aStep.arguments.at(i);
        // Only a literal "true" or "false" is shortened this way; any other value of a yes-or-no
        // parameter is shown quoted.
        if (isBool && (argument == QLatin1String("true") || argument == QLatin1String("false"))) {
            if (argument == QLatin1String("true"))
                words << QString::fromLatin1(operation->params[size_t(i)].name).toLower();
            continue;
        }
        words << QuoteRecipeWord(aStep.arguments.at(i));
    }
    QString lines;
    if (aStep.wholeDocument)
        lines = QStringLiteral("whole document");
    else if (aStep.first == aStep.last)
        lines = QStringLiteral("line %1").arg(aStep.first + 1);
    else
        lines = QStringLiteral("lines %1\u2013%2").arg(aStep.first + 1).arg(aStep.last + 1);
    if (!aStep.filter.isEmpty())
        lines += QStringLiteral(", filter: ") + aStep.filter;
    return words.join(QLatin1Char(' ')) + QStringLiteral(", ") + lines;
}

QString FormatRecipe(const std::vector<TRecipeStep> &aSteps, const QString &aComment)
{
    QString text;
    if (!aComment.isEmpty()) {
        for (const QString &line : SplitFileLines(aComment))
            text += QStringLiteral("# ") + line + QLatin1Char('\n');
    }
    for (const TRecipeStep &step : aSteps) {
        text += FormatRecipeStep(step);
        // Only a step that reads the text source is read back with a block.
        const TOperation *operation = FindOperation(step.operation);
        // A step with no source, an unknown operation, or one that does not read the source
        // becomes a single line, and any sourceText it holds is not written.
        if (!step.hasSource || !operation || !(operation->sourceUse & osReadsSource)) {
            text += QLatin1Char('\n');
            continue;
        }
        // The block is the source's lines, then the closing word on a line of its own; ParseRecipe
        // reads up to the first later line equal to that word.
        const QStringList lines = SplitSourceLines(step.sourceText);
        const QString closing = closingWordFor(lines);
        text += QStringLiteral(" <<'%1'").arg(closing);
        // -n marks a source whose last line has no break, so "a\nb" gets -n while "a\nb\n" does
        // not; an empty source never gets it.
        if (!step.sourceText.isEmpty() && !endsWithBreak(step.sourceText))
            text += QLatin1Char(' ') + kNoFinalBreak;
        text += QLatin1Char('\n');
        for (const QString &line : lines)
            text += line + QLatin1Char('\n');
        text += closing + QLatin1Char('\n');
    }
    return text;
}

TRecipe ParseRecipe(const QString &aText)
{
    // A leading byte order mark is dropped, and a CR at the end of each line is removed, so CRLF
    // files read like LF ones.
    QStringList lines =
        QStringView(aText).startsWith(u'\uFEFF') ? aText.mid(1).split(u'\n') : aText.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    TRecipe recipe;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        const std::vector<TShellWord> words = SplitShellWords(lines[i], number);
        if (words.empty())
            continue;
        TParsedLine parsed = parseStepLine(words, number);
        if (parsed.closingWord) {
            // The closing line must equal the word exactly once its CR is removed; only lines
            // after the opening one are searched.
            const qsizetype close = lines.indexOf(*parsed.closingWord, i + 1);
            if (close < 0)
                throw TRecipeError(number, QStringLiteral("the text block opened here has no "
                                                          "closing line '%1'")
                                               .arg(*parsed.closingWord));
            // The lines between opening and closing are joined with LF, with a final LF unless -n
            // was given, so lines "a" and "b" give "a\nb\n"; with no lines between, sourceText is
            // left as the step had it.
            const QStringList block = lines.mid(i + 1, close - i - 1);
            parsed.step.hasSource = true;
            if (!block.isEmpty())
                parsed.step.sourceText = block.join(QLatin1Char('\n')) +
                                         (parsed.noFinalBreak ? QString() : QStringLiteral("\n"));
            // Moving i to the closing line resumes the loop after the block, so block lines are
            // never read as steps.
            i = close;
        }
        recipe.steps.push_back(std::move(parsed.step));
        recipe.lines.push_back(number);
    }
    return recipe;
}

TRecipe ReadRecipeFile(const QString &aFileName)
{
    const QByteArray bytes = ReadFileBytes(aFileName);
    // The per-line scan runs only when the whole file fails, to name the first line that is not
    // UTF-8; it splits on LF, so its numbers match ParseRecipe's.
    if (!IsValidUtf8(bytes)) {
        const QList<QByteArray> lines = bytes.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!IsValidUtf8(lines[i]))
                throw TRecipeError(int(i + 1), QStringLiteral("a recipe is UTF-8 text, and this "
                                                              "line is not"));
        }
    }
    return ParseRecipe(QString::fromUtf8(bytes));
}

void WriteRecipeFile(const QString &aFileName, const std::vector<TRecipeStep> &aSteps,
                     const QString &aComment)
{
    const QString text = FormatRecipe(aSteps, aComment);
    // The arguments are quoted with \u escapes; a text block is written as it is.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsLoneSurrogate(text, i))
            throw StrandloomError(
                QStringLiteral("The recipe cannot be saved: a text source holds the character "
                               "U+%1 on its own, which UTF-8 cannot store.")
                    .arg(uint(text.at(i).unicode()), 4, 16, QLatin1Char('0'))
                    .toUpper());
    }
    SaveBytesToFile(aFileName, text.toUtf8());
}
