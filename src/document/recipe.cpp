// Recipe texts: writing steps in the runner's syntax, reading them back, and replaying them.
#include "document/recipe.h"

#include "support/fileencoding.h"
#include "support/progress.h"

#include <QSet>

#include <algorithm>
#include <optional>

TRecipeError::TRecipeError(int aLine, const QString &aReason)
    : StrandloomError(QStringLiteral("line %1: %2").arg(aLine).arg(aReason)), fLine(aLine),
      fReason(aReason)
{}

namespace {

const QString kRangeOption = QStringLiteral("--range");
const QString kNoFinalBreak = QStringLiteral("-n");

bool isLoneSurrogate(QStringView aText, qsizetype aAt)
{
    const QChar c = aText.at(aAt);
    if (c.isHighSurrogate())
        return aAt + 1 >= aText.size() || !aText.at(aAt + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return aAt == 0 || !aText.at(aAt - 1).isHighSurrogate();
    return false;
}

// Characters that only $'...' can show: C0, DEL, C1 and surrogates without their partner.
bool needsEscape(QStringView aText, qsizetype aAt)
{
    const char16_t c = aText.at(aAt).unicode();
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isLoneSurrogate(aText, aAt);
}

// Characters that no shell treats specially inside a word (not at a word's start either).
bool isBare(QChar aChar)
{
    const char16_t c = aChar.unicode();
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               QStringView(u"_./:,=+@%-").contains(aChar);
    return !aChar.isSpace() && (aChar.isPrint() || aChar.isSurrogate());
}

QString ansiCQuoted(QStringView aWord)
{
    QString quoted = QStringLiteral("$'");
    for (qsizetype i = 0; i < aWord.size(); ++i) {
        const char16_t c = aWord.at(i).unicode();
        switch (c) {
        case u'\\':
            quoted += QLatin1String("\\\\");
            continue;
        case u'\'':
            quoted += QLatin1String("\\'");
            continue;
        case u'\n':
            quoted += QLatin1String("\\n");
            continue;
        case u'\r':
            quoted += QLatin1String("\\r");
            continue;
        case u'\t':
            quoted += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        if (!needsEscape(aWord, i))
            quoted += aWord.at(i);
        else if (c < 0x80) // \xHH is a byte to a shell: only ASCII is a character that way
            quoted += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            quoted += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return quoted + QLatin1Char('\'');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

struct TWord {
    QString text;
    bool blockWord = false; // the word after <<, which closes a text block
};

// Splits one line into words as a shell does: blanks separate them, '...', "..." and $'...'
// quote, a backslash escapes the next character, # at a word's start begins a comment. What a
// shell would expand or redirect is refused rather than taken another way than it would be.
class TLineReader
{
public:
    TLineReader(const QString &aLine, int aLineNumber) : fLine(aLine), fNumber(aLineNumber) {}

    std::vector<TWord> words()
    {
        std::vector<TWord> result;
        for (;;) {
            while (fAt < fLine.size() && isBlank(fLine.at(fAt)))
                ++fAt;
            if (fAt >= fLine.size() || fLine.at(fAt) == u'#')
                return result;
            if (QStringView(fLine).sliced(fAt).startsWith(u"<<")) {
                fAt += 2;
                if (fAt < fLine.size() && (fLine.at(fAt) == u'-' || fLine.at(fAt) == u'<'))
                    fail(QStringLiteral("only the form <<'WORD' opens a text block"));
                while (fAt < fLine.size() && isBlank(fLine.at(fAt)))
                    ++fAt;
                // A shell expands no pattern in the word that closes a block.
                const QString closing = word(false);
                if (closing.isEmpty())
                    fail(QStringLiteral("<< needs the word that closes the text block"));
                result.push_back({closing, true});
            } else {
                result.push_back({word(), false});
            }
        }
    }

private:
    [[noreturn]] void fail(const QString &aReason) const { throw TRecipeError(fNumber, aReason); }

    QChar next() { return fLine.at(fAt++); }
    bool atEnd() const { return fAt >= fLine.size(); }

    void refuseExpansion(QChar aChar)
    {
        if (aChar == u'`')
            fail(QStringLiteral("a shell would run the command in `...`; quote it with '...'"));
        // $ before a name, a digit or a bracket is expanded by a shell; anywhere else it is a
        // dollar sign.
        if (atEnd())
            return;
        const QChar after = fLine.at(fAt);
        if (!after.isLetterOrNumber() && after != u'_' && after != u'{' && after != u'(' &&
            after != u'[' && !QStringView(u"@*#?$!-").contains(after))
            return;
        qsizetype end = fAt + 1;
        while (after.isLetter() && end < fLine.size() &&
               (fLine.at(end).isLetterOrNumber() || fLine.at(end) == u'_'))
            ++end;
        fail(QStringLiteral("a shell would expand '$%1'; quote it with '...'")
                 .arg(QStringView(fLine).sliced(fAt, end - fAt)));
    }

    // The next word; aPatterns: refuse the patterns a shell would expand in it.
    QString word(bool aPatterns = true)
    {
        QString text;
        // For each character of text, whether it stood outside quotes, where a shell may
        // expand it.
        std::vector<bool> bare;
        auto append = [&](QStringView aPiece, bool aBare) {
            text += aPiece;
            bare.insert(bare.end(), size_t(aPiece.size()), aBare);
        };
        while (!atEnd() && !isBlank(fLine.at(fAt))) {
            const QChar c = next();
            if (c == u'\'') {
                const qsizetype close = fLine.indexOf(u'\'', fAt);
                if (close < 0)
                    fail(QStringLiteral("a quote ' is not closed"));
                append(QStringView(fLine).sliced(fAt, close - fAt), false);
                fAt = close + 1;
            } else if (c == u'"') {
                append(doubleQuoted(), false);
            } else if (c == u'$' && !atEnd() && fLine.at(fAt) == u'\'') {
                ++fAt;
                append(ansiCQuoted(), false);
            } else if (c == u'$' && !atEnd() && fLine.at(fAt) == u'"') {
                fail(QStringLiteral("a shell would translate $\"...\" by the locale; quote it "
                                    "with '...'"));
            } else if (c == u'\\') {
                if (atEnd())
                    fail(QStringLiteral("a line cannot end in a backslash"));
                append(QStringView(fLine).sliced(fAt++, 1), false);
            } else if (c == u'$' || c == u'`') {
                refuseExpansion(c);
                append(QStringView(&c, 1), true);
            } else if (QStringView(u"|&;<>()").contains(c)) {
                fail(QStringLiteral("a shell would take '%1' for itself; quote it with '...'")
                         .arg(c));
            } else {
                append(QStringView(&c, 1), true);
            }
        }
        if (aPatterns)
            refusePatterns(text, bare);
        return text;
    }

    // Refuses what a shell would expand among the characters outside quotes: ~ at the start
    // of the word or after = or : (a home folder), the file name patterns *, ? and [...], and
    // braces around a comma or .. ({a,b}, {1..3}), which make several words.
    void refusePatterns(const QString &aText, const std::vector<bool> &aBare) const
    {
        auto bareAt = [&](qsizetype i, char16_t c) {
            return i >= 0 && i < aText.size() && aBare[size_t(i)] && aText.at(i) == c;
        };
        // For each { not yet closed: whether a comma or .. stands in it.
        std::vector<bool> braces;
        for (qsizetype i = 0; i < aText.size(); ++i) {
            if (!aBare[size_t(i)])
                continue;
            const QChar c = aText.at(i);
            if (c == u'~' && (i == 0 || bareAt(i - 1, u'=') || bareAt(i - 1, u':')))
                fail(QStringLiteral("a shell would take '~' for a home folder; quote it with "
                                    "'...'"));
            if (c == u'*' || c == u'?' || (c == u'[' && aText.indexOf(u']', i + 1) > i))
                fail(QStringLiteral("a shell would take '%1' for a pattern of file names; quote "
                                    "it with '...'")
                         .arg(c == u'[' ? QStringLiteral("[...]") : QString(c)));
            if (c == u'{') {
                braces.push_back(false);
            } else if (c == u'}' && !braces.empty()) {
                if (braces.back())
                    fail(QStringLiteral("a shell would expand '{...}' into several words; "
                                        "quote it with '...'"));
                braces.pop_back();
            } else if (!braces.empty() && (c == u',' || (c == u'.' && bareAt(i + 1, u'.')))) {
                braces.back() = true;
            }
        }
    }

    QString doubleQuoted()
    {
        QString text;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a quote \" is not closed"));
            const QChar c = next();
            if (c == u'"')
                return text;
            if (c == u'\\' && !atEnd() && QStringView(u"$`\"\\").contains(fLine.at(fAt))) {
                text += next();
                continue;
            }
            if (c == u'$' || c == u'`')
                refuseExpansion(c);
            text += c;
        }
    }

    // Up to aMaximum hex digits as one code point.
    char32_t hexDigits(int aMaximum)
    {
        char32_t value = 0;
        int count = 0;
        while (count < aMaximum && !atEnd() && hexValue(fLine.at(fAt)) >= 0) {
            value = value * 16 + char32_t(hexValue(next()));
            ++count;
        }
        if (count == 0)
            fail(QStringLiteral("an escape \\x, \\u or \\U needs hex digits"));
        return value;
    }

    QString ansiCQuoted()
    {
        QString text;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a quote $' is not closed"));
            const QChar c = next();
            if (c == u'\'')
                return text;
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (atEnd())
                fail(QStringLiteral("a quote $' is not closed"));
            const QChar e = next();
            const char16_t simple = [&]() -> char16_t {
                switch (e.unicode()) {
                case u'n':
                    return u'\n';
                case u'r':
                    return u'\r';
                case u't':
                    return u'\t';
                case u'a':
                    return 0x07;
                case u'b':
                    return 0x08;
                case u'e':
                case u'E':
                    return 0x1B;
                case u'f':
                    return 0x0C;
                case u'v':
                    return 0x0B;
                case u'\\':
                case u'\'':
                case u'"':
                case u'?':
                    return e.unicode();
                default:
                    return 0xFFFF;
                }
            }();
            if (simple != 0xFFFF) {
                text += QChar(simple);
            } else if (e == u'x' || e == u'u' || e == u'U') {
                const char32_t code = hexDigits(e == u'x' ? 2 : e == u'u' ? 4 : 8);
                if (code > 0x10FFFF)
                    fail(QStringLiteral("\\U%1 is past the last character").arg(uint(code), 0, 16));
                if (code > 0xFFFF)
                    text += QString::fromUcs4(&code, 1);
                else
                    text += QChar(char16_t(code));
            } else if (e >= u'0' && e <= u'7') {
                int value = e.unicode() - '0';
                for (int i = 0; i < 2 && !atEnd() && fLine.at(fAt) >= u'0' && fLine.at(fAt) <= u'7';
                     ++i)
                    value = value * 8 + (next().unicode() - '0');
                text += QChar(char16_t(value & 0xFF));
            } else {
                text += QLatin1Char('\\');
                text += e;
            }
        }
    }

    const QString &fLine;
    int fNumber;
    qsizetype fAt = 0;
};

// The operation a step names, with its arguments checked; aFail gets what is wrong.
template <typename Fail>
const TOperation &checkedOperation(const TRecipeStep &aStep, std::vector<TOperationValue> &aValues,
                                   Fail aFail)
{
    const TOperation *operation = FindOperation(aStep.operation);
    if (!operation)
        aFail(QStringLiteral("unknown operation '%1'").arg(aStep.operation));
    QString error;
    if (!ParseOperationArgs(*operation, aStep.arguments, aValues, error))
        aFail(error);
    return *operation;
}

struct TParsedLine {
    TRecipeStep step;
    std::optional<QString> closingWord;
    bool noFinalBreak = false;
};

TParsedLine parseStepLine(const std::vector<TWord> &aWords, int aLineNumber)
{
    auto fail = [aLineNumber](const QString &aReason) { throw TRecipeError(aLineNumber, aReason); };
    TParsedLine parsed;
    QStringList words;
    bool optionsEnded = false;
    bool hasRange = false;
    for (size_t i = 0; i < aWords.size(); ++i) {
        const TWord &w = aWords[i];
        if (w.blockWord) {
            if (parsed.closingWord)
                fail(QStringLiteral("a step has one text block"));
            parsed.closingWord = w.text;
            continue;
        }
        if (parsed.closingWord) {
            if (w.text != kNoFinalBreak || parsed.noFinalBreak)
                fail(QStringLiteral("only -n may follow the word that closes the text block"));
            parsed.noFinalBreak = true;
            continue;
        }
        if (optionsEnded || !w.text.startsWith(QLatin1String("--"))) {
            words << w.text;
            continue;
        }
        if (w.text == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = w.text.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? w.text : w.text.left(equals);
        if (name != kRangeOption)
            fail(QStringLiteral("unknown option '%1' (a step takes only --range)").arg(name));
        if (hasRange)
            fail(QStringLiteral("--range is given twice"));
        QString value;
        if (equals >= 0)
            value = w.text.mid(equals + 1);
        else if (i + 1 < aWords.size() && !aWords[i + 1].blockWord)
            value = aWords[++i].text;
        TRange range;
        QString problem;
        if (!ParseLineRange(value, range, problem))
            fail(problem);
        parsed.step.wholeDocument = false;
        parsed.step.first = range.First;
        parsed.step.last = range.Last;
        hasRange = true;
    }
    if (words.isEmpty())
        fail(QStringLiteral("no operation"));
    parsed.step.operation = words.takeFirst();
    parsed.step.arguments = words;
    std::vector<TOperationValue> values;
    const TOperation &operation = checkedOperation(parsed.step, values, fail);
    if (parsed.closingWord && !(operation.sourceUse & osReadsSource))
        fail(QStringLiteral("%1 reads no text source, so it takes no text block")
                 .arg(operation.name));
    return parsed;
}

// A word no line of the block equals.
QString closingWordFor(const QStringList &aLines)
{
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
    return aText.endsWith(QLatin1Char('\n')) ||
           (aText.endsWith(QLatin1Char('\r')) && !aText.contains(QLatin1Char('\n')));
}

// Reports the progress of each step to the caller's hook as a share of the whole recipe, so
// that a progress bar runs once from start to end instead of once per step.
class TRecipeProgress
{
public:
    explicit TRecipeProgress(size_t aSteps) : fOuter(CurrentProgress()), fSteps(qint64(aSteps))
    {
        if (fOuter)
            fScope.emplace([this](qint64 aDone, qint64 aTotal) { return report(aDone, aTotal); });
    }

    // Between steps: the stop the caller asked for ends the recipe here.
    void startStep(size_t aIndex)
    {
        fStep = qint64(aIndex);
        CheckProgress(0, 0);
    }

private:
    static constexpr qint64 kUnit = 1000;

    bool report(qint64 aDone, qint64 aTotal)
    {
        const qint64 within =
            aTotal > 0 ? std::clamp<qint64>(aDone, 0, aTotal) * kUnit / aTotal : 0;
        TProgressAdopt outer(fOuter);
        try {
            CheckProgress(fStep * kUnit + within, fSteps * kUnit);
            return true;
        } catch (const TCancelledError &) {
            return false;
        }
    }

    TProgressState *fOuter;
    qint64 fSteps;
    qint64 fStep = 0;
    std::optional<TProgressScope> fScope;
};

} // namespace

QString QuoteRecipeWord(const QString &aWord)
{
    if (aWord.isEmpty())
        return QStringLiteral("''");
    bool bare = true;
    for (qsizetype i = 0; i < aWord.size(); ++i) {
        if (needsEscape(aWord, i))
            return ansiCQuoted(aWord);
        bare = bare && isBare(aWord.at(i));
    }
    if (bare)
        return aWord;
    QString quoted = aWord;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString FormatRecipeStep(const TRecipeStep &aStep)
{
    QStringList words;
    if (!aStep.wholeDocument)
        words << kRangeOption << QStringLiteral("%1:%2").arg(aStep.first).arg(aStep.last);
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
        if (!step.hasSource || !operation || !(operation->sourceUse & osReadsSource)) {
            text += QLatin1Char('\n');
            continue;
        }
        const QStringList lines = SplitSourceLines(step.sourceText);
        const QString closing = closingWordFor(lines);
        text += QStringLiteral(" <<'%1'").arg(closing);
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
    QStringList lines =
        QStringView(aText).startsWith(u'\uFEFF') ? aText.mid(1).split(u'\n') : aText.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    TRecipe recipe;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        const std::vector<TWord> words = TLineReader(lines[i], number).words();
        if (words.empty())
            continue;
        TParsedLine parsed = parseStepLine(words, number);
        if (parsed.closingWord) {
            const qsizetype close = lines.indexOf(*parsed.closingWord, i + 1);
            if (close < 0)
                throw TRecipeError(number, QStringLiteral("the text block opened here has no "
                                                          "closing line '%1'")
                                               .arg(*parsed.closingWord));
            const QStringList block = lines.mid(i + 1, close - i - 1);
            parsed.step.hasSource = true;
            if (!block.isEmpty())
                parsed.step.sourceText = block.join(QLatin1Char('\n')) +
                                         (parsed.noFinalBreak ? QString() : QStringLiteral("\n"));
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
        if (isLoneSurrogate(text, i))
            throw StrandloomError(
                QStringLiteral("The recipe cannot be saved: a text source holds the character "
                               "U+%1 on its own, which UTF-8 cannot store.")
                    .arg(uint(text.at(i).unicode()), 4, 16, QLatin1Char('0'))
                    .toUpper());
    }
    SaveBytesToFile(aFileName, text.toUtf8());
}

void RunRecipe(const TRecipe &aRecipe, TStringList &aLines, TOperationContext &aContext,
               const TRecipeStepHook &aOnStep)
{
    const std::vector<TRecipeStep> &steps = aRecipe.steps;
    auto stepName = [&](size_t i) {
        return i < aRecipe.lines.size()
                   ? QStringLiteral("Step %1 (%2, line %3)")
                         .arg(i + 1)
                         .arg(steps[i].operation)
                         .arg(aRecipe.lines[i])
                   : QStringLiteral("Step %1 (%2)").arg(i + 1).arg(steps[i].operation);
    };
    std::vector<const TOperation *> operations;
    std::vector<TOperationArgs> arguments;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<TOperationValue> values;
        operations.push_back(&checkedOperation(steps[i], values, [&](const QString &aReason) {
            throw StrandloomError(stepName(i) + QStringLiteral(": ") + aReason);
        }));
        arguments.emplace_back(std::move(values));
    }

    TStringList work = aLines;
    // Lives as long as the engine: copying and cutting tokens leave the engine a hook into it.
    TOperationContext context;
    QString sourceOut;
    bool sourceOutWritten = false;
    TTTSEngine engine;
    engine.setStrings(&work);
    TRecipeProgress progress(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const TRecipeStep &step = steps[i];
        progress.startStep(i);
        if (aOnStep)
            aOnStep(i, step);
        if (step.hasSource) {
            context.sourceText = step.sourceText;
            context.sourceLines = SplitSourceLines(step.sourceText);
        } else {
            context.sourceText = aContext.sourceText;
            context.sourceLines = aContext.sourceLines;
        }
        context.sourceOut.clear();
        context.sourceOutWritten = false;
        const TRange range = step.wholeDocument ? TRange{0, std::max(work.Count() - 1, 0)}
                                                : TRange{step.first, step.last};
        try {
            operations[i]->run(engine, range, arguments[i], context);
        } catch (const TCancelledError &) {
            throw;
        } catch (const StrandloomError &e) {
            throw StrandloomError(stepName(i) + QStringLiteral(": ") + e.message());
        }
        if (context.sourceOutWritten) {
            sourceOut = context.sourceOut;
            sourceOutWritten = true;
        }
    }
    progress.startStep(steps.size());
    aLines = std::move(work);
    if (sourceOutWritten) {
        aContext.sourceOut = std::move(sourceOut);
        aContext.sourceOutWritten = true;
    }
}
