// Recipes: writing steps and reading them back for every row of the catalogue, the words a
// shell reads back, text blocks, every kind of fault with its line, and the replay.
#include "../testhelpers.h"

#include "document/recipe.h"
#include "document/recipereplay.h"
#include "support/progress.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Declares TRecipeStep as a metatype, so that the data tables below can use it as a column type.
Q_DECLARE_METATYPE(TRecipeStep)

namespace {

// Words that a careless quoting would take apart, expand or cut short.
const QStringList kAwkwardTexts{QStringLiteral("it's"),
                                QStringLiteral("a  b"),
                                QStringLiteral("#x"),
                                QString(),
                                QStringLiteral("--x"),
                                QStringLiteral("x -- y"),
                                QStringLiteral("é ü 中 😀"),
                                QStringLiteral("a\nb\r\tc"),
                                QStringLiteral("$HOME `id` \"q\" \\"),
                                QStringLiteral("* ? [a] ~ {a,b} ! <<END | ; &"),
                                QStringLiteral("-h"),
                                QStringLiteral("'"),
                                QString(QChar(0x85)) + QChar(0x7F) + QChar(1)};

// A text for each parameter, aVariant choosing which of the awkward ones.
QStringList argumentsFor(const TOperation &aOperation, int aVariant)
{
    QStringList arguments;
    // Gives one word for each parameter, except PatternLines, which adds two.
    for (const TOperationParameter &p : aOperation.params) {
        switch (p.kind) {
        case TParamKind::Bool:
            // Odd variants give "true" and even ones "false".
            arguments << (aVariant % 2 ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case TParamKind::Int:
            // A parameter with allowed ranges takes the low end of its first range; otherwise the
            // value is negative, e.g. variant 0 gives -1, so that words starting with a dash are
            // exercised.
            arguments << QString::number(p.allowed.empty() ? -(aVariant + 1) : p.allowed[0].low);
            break;
        case TParamKind::Choice:
            // Cycles through the choice's names by variant, modulo the number of names.
            arguments << QLatin1String(p.names.at(size_t(aVariant) % p.names.size()).name);
            break;
        case TParamKind::Char:
            // Picks one of five characters, each awkward for a shell: variant 7 takes index 2, a
            // space.
            arguments << QString(QStringLiteral("#' \"\\").at(aVariant % 5));
            break;
        case TParamKind::Text:
            // The variant indexes the awkward texts modulo their count, so each of them is tried
            // once per operation.
            arguments << kAwkwardTexts.at(aVariant % kAwkwardTexts.size());
            break;
        case TParamKind::IntList:
            arguments << QStringLiteral("1,-2,3");
            break;
        case TParamKind::PatternLines:
            arguments << QStringLiteral("[1][2]") << QStringLiteral("[0][3]");
            break;
        }
    }
    return arguments;
}

// First and last are compared only for a ranged step, since no range is written for a step over
// the whole document.
void compareSteps(const TRecipeStep &aActual, const TRecipeStep &aExpected)
{
    QCOMPARE(aActual.operation, aExpected.operation);
    QCOMPARE(aActual.arguments, aExpected.arguments);
    QCOMPARE(aActual.wholeDocument, aExpected.wholeDocument);
    if (!aExpected.wholeDocument) {
        QCOMPARE(aActual.first, aExpected.first);
        QCOMPARE(aActual.last, aExpected.last);
    }
    QCOMPARE(aActual.hasSource, aExpected.hasSource);
    QCOMPARE(aActual.sourceText, aExpected.sourceText);
    QCOMPARE(aActual.filter, aExpected.filter);
}

// This and the three helpers after it take a step by value and return the changed copy, so they
// can be nested, as in ranged(step(...), 2, 10).
TRecipeStep step(const QString &aOperation, const QStringList &aArguments = {})
{
    TRecipeStep s;
    s.operation = aOperation;
    s.arguments = aArguments;
    return s;
}

TRecipeStep withSource(TRecipeStep aStep, const QString &aText)
{
    aStep.hasSource = true;
    aStep.sourceText = aText;
    return aStep;
}

TRecipeStep filtered(TRecipeStep aStep, const QString &aFilter)
{
    aStep.filter = aFilter;
    return aStep;
}

TRecipeStep ranged(TRecipeStep aStep, int aFirst, int aLast)
{
    aStep.wholeDocument = false;
    aStep.first = aFirst;
    aStep.last = aLast;
    return aStep;
}

// Parses and runs the recipe on a copy of aLines, using aContext when one is given and a local
// context otherwise; a fault in parsing or running propagates to the caller.
QStringList replay(const QString &aRecipe, const QStringList &aLines,
                   TOperationContext *aContext = nullptr)
{
    TStringList lines(aLines);
    TOperationContext context;
    RunRecipe(ParseRecipe(aRecipe), lines, aContext ? *aContext : context);
    return lines;
}

} // namespace

class TestRecipe : public QObject
{
    Q_OBJECT

private slots:
    // Every row, with awkward arguments, ranges and text blocks, comes back as it was written.
    void everyRowRoundTrips_data()
    {
        QTest::addColumn<TRecipeStep>("step");
        const QStringList sources{QStringLiteral("a\nEND\n"), QString(), QStringLiteral("x\ny"),
                                  QStringLiteral("\n"), QStringLiteral("'q' #c $x\n\n")};
        // Every operation in the catalogue is paired with each variant, which gives one row per
        // pair that the operation accepts.
        for (const TOperation &op : Operations()) {
            for (int variant = 0; variant < kAwkwardTexts.size(); ++variant) {
                TRecipeStep s = step(op.name, argumentsFor(op, variant));
                // Texts the row's check refuses (an empty pattern, one that does not compile)
                // are refused as the recipe is read, which the refusal tests cover.
                std::vector<TOperationValue> values;
                QString refusal;
                // Only argument lists that the operation's own check accepts become rows.
                if (!ParseOperationArgs(op, s.arguments, values, refusal))
                    continue;
                // One variant in three is ranged as variant to variant * 7, e.g. variant 4 gives
                // 4:28.
                if (variant % 3 == 1)
                    s = ranged(s, variant, variant * 7);
                // Only steps whose sourceUse includes osReadsSource get a block, and only on even
                // variants: variant 4 takes sources[(4 / 2) % 5], "x\ny".
                if (op.sourceUse & osReadsSource && variant % 2 == 0)
                    s = withSource(s, sources.at((variant / 2) % sources.size()));
                // The filter holds double quotes, single quotes and a dollar sign, so writing it
                // needs nested quoting.
                if (variant % 4 == 2)
                    s = filtered(s, QStringLiteral("not begins \"it's '$x'\" or lines 0:9"));
                QTest::addRow("%s %d", qPrintable(op.name), variant) << s;
            }
        }
    }
    void everyRowRoundTrips()
    {
        QFETCH(TRecipeStep, step);
        // A second step follows each row's step, so a block or a quote that is not closed properly
        // would spoil how the step after it is read.
        const QString text = FormatRecipe(
            {step, withSource(ranged(::step(QStringLiteral("merge"),
                                            {QStringLiteral("alternate"), QStringLiteral("1")}),
                                     0, 0),
                              QStringLiteral("after"))});
        const TRecipe recipe = ParseRecipe(text);
        QCOMPARE(recipe.steps.size(), size_t(2));
        compareSteps(recipe.steps[0], step);
        QCOMPARE(recipe.steps[1].sourceText, QStringLiteral("after"));
        QCOMPARE(recipe.lines.front(), 1);
    }

    // Random words of the characters that quoting must get right come back as they were; random
    // lines of them are read or refused with a line, never anything else.
    void randomWordsAndLines()
    {
        // The alphabet mixes shell metacharacters, whitespace, NUL, DEL, U+0085, lone surrogates
        // and characters outside Latin-1.
        const QString alphabet = QStringLiteral("a-'\"\\$`#<>|;&() \t\r\n{}~*?=:%![],.") +
                                 QChar(0) + QChar(0x85) + QChar(0x7F) + QChar(0xD800) +
                                 QChar(0xDC00) + QStringLiteral("é中😀");
        // A fixed seed makes each run draw the same words.
        QRandomGenerator random(17);
        auto randomText = [&](int aLength) {
            QString text;
            for (int i = 0; i < aLength; ++i)
                text += alphabet.at(random.bounded(int(alphabet.size())));
            return text;
        };
        // Each round draws a word of 0 to 11 characters, writes it twice into a replace step and
        // expects both words back unchanged.
        for (int n = 0; n < 3000; ++n) {
            const QString word = randomText(random.bounded(12));
            const TRecipe recipe =
                ParseRecipe(FormatRecipe({step("replace", {word, word, "true"})}));
            QCOMPARE(recipe.steps.at(0).arguments, (QStringList{word, word, "true"}));
            // A random line may be read or refused; any exception other than TRecipeError ends the
            // test, and a refusal must name a line.
            try {
                ParseRecipe(QStringLiteral("prefix ") + randomText(random.bounded(20)));
            } catch (const TRecipeError &e) {
                QVERIFY(e.line() >= 1);
            }
        }
    }

    void plainWordsStayBare_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("name") << "alternate"
                              << "alternate";
        QTest::newRow("negative") << "-3"
                                  << "-3";
        QTest::newRow("list") << "1,2,3"
                              << "1,2,3";
        // A word is written bare only when every character in it is one that a shell leaves alone;
        // a space is enough to make it quoted.
        QTest::newRow("blank") << "> "
                               << "'> '";
        // Inside single quotes a quote cannot be escaped, so the quote is closed, an escaped quote
        // is written, and the quote is opened again.
        QTest::newRow("quote") << "it's"
                               << "'it'\\''s'";
        QTest::newRow("empty") << ""
                               << "''";
        // A line break cannot stand in single quotes as an escape, so it is written in the $'...'
        // form as \n.
        QTest::newRow("line break") << "a\nb"
                                    << "$'a\\nb'";
        // A leading tilde, glob characters and braces would be expanded by a shell, so they are
        // quoted even though no space is present.
        QTest::newRow("home folder") << "~/x"
                                     << "'~/x'";
        QTest::newRow("pattern") << "*.txt"
                                 << "'*.txt'";
        QTest::newRow("brackets") << "[1][1]"
                                  << "'[1][1]'";
        QTest::newRow("braces") << "{a,b}"
                                << "'{a,b}'";
    }
    void plainWordsStayBare()
    {
        QFETCH(QString, word);
        QFETCH(QString, quoted);
        QCOMPARE(QuoteRecipeWord(word), quoted);
    }

    // How Action History shows a step: caption, arguments, lines counted from 1.
    void describedForAList_data()
    {
        QTest::addColumn<TRecipeStep>("step");
        QTest::addColumn<QString>("text");
        // A step over the whole document says so after its caption.
        QTest::newRow("whole") << step("sort") << "Sort, whole document";
        QTest::newRow("quoted text") << step("prefix", {"> "}) << "Prefix '> ', whole document";
        QTest::newRow("one line") << ranged(step("reverse"), 3, 3) << "Reverse, line 4";
        QTest::newRow("lines") << ranged(step("merge", {"alternate", "1"}), 2, 8)
                               << "Merge alternate 1, lines 3\u20139";
        // The true option appears by its name; the false one leaves nothing, so "squeeze false"
        // shows no option at all.
        QTest::newRow("options by name")
            << step("sortnatural", {"true", "false"}) << "Sort Naturally matchcase, whole document";
        QTest::newRow("no option set") << step("squeeze", {"false"})
                                       << "Squeeze Duplicates, whole document";
        // An argument is shown as it would be quoted in the recipe.
        QTest::newRow("line break") << step("suffix", {"a\nb"}) << "Suffix $'a\\nb', whole document";
        QTest::newRow("filter") << filtered(ranged(step("reverse"), 0, 4), "begins \"a b\"")
                                << "Reverse, lines 1\u20135, filter: begins \"a b\"";
    }

    void describedForAList()
    {
        QFETCH(TRecipeStep, step);
        QFETCH(QString, text);
        QCOMPARE(DescribeRecipeStep(step), text);
    }

    void stepsReadAsTheRunnerReadsThem_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<TRecipeStep>("step");
        // The range may come before or after the operation, and with a space or an equals sign.
        QTest::newRow("range first")
            << "--range 2:10 reverse" << ranged(step(QStringLiteral("reverse")), 2, 10);
        QTest::newRow("range after, joined")
            << "reverse --range=2:10" << ranged(step(QStringLiteral("reverse")), 2, 10);
        // "--" ends the options, so the "--range" that follows is read as the argument of prefix.
        QTest::newRow("options end")
            << "-- prefix --range" << step(QStringLiteral("prefix"), {QStringLiteral("--range")});
        QTest::newRow("filter") << "--filter 'not begins \"#\"' --range 0:3 sort"
                                << filtered(ranged(step("sort"), 0, 3), "not begins \"#\"");
        QTest::newRow("filter after, joined")
            << "sort --filter='lines 1,2'" << filtered(step("sort"), "lines 1,2");
        // In double quotes a backslash escapes a quote and a dollar sign but stays in front of
        // other characters, so "\x" keeps its backslash.
        QTest::newRow("double quotes") << "prefix \"a \\\"b\\\" \\$ \\x\""
                                       << step(QStringLiteral("prefix"), {"a \"b\" $ \\x"});
        QTest::newRow("backslash") << "prefix a\\ b\\'" << step("prefix", {"a b'"});
        // Adjacent single-quoted, double-quoted, bare and $'...' pieces join into one word.
        QTest::newRow("joined quotes")
            << "prefix 'a'\"b\"c$'\\x41\\u00e9'" << step("prefix", {QStringLiteral("abcAé")});
        // \nnn takes at most three octal digits; a fourth is a character of its own.
        QTest::newRow("octal escape before a digit")
            << "prefix $'\\1011'" << step("prefix", {"A1"});
        // A hash opens a comment only at the start of a word; inside a word it is kept.
        QTest::newRow("comment after") << "sort # sorted, then # more" << step("sort");
        QTest::newRow("hash inside a word") << "prefix a#b" << step("prefix", {"a#b"});
        // A dollar sign that nothing follows is taken as a plain character.
        QTest::newRow("lone dollar") << "prefix $" << step("prefix", {"$"});
        QTest::newRow("tabs") << "\tprefix\t\tx\t" << step("prefix", {"x"});
        // A CR at the end of a line is dropped before the line is read.
        QTest::newRow("CR LF") << "prefix x\r" << step("prefix", {"x"});
        // -n after the closing word means the last line break is not part of the text, so the
        // block reads "a\nb".
        QTest::newRow("block, no final break")
            << "merge alternate 1 <<EOT -n\na\nb\nEOT"
            << withSource(step("merge", {"alternate", "1"}), QStringLiteral("a\nb"));
        // The closing word may be quoted and hold a space; without -n the text keeps its final
        // break.
        QTest::newRow("block, quoted word") << "piggyback <<\"E F\"\nx\nE F"
                                            << withSource(step("piggyback"), QStringLiteral("x\n"));
        // The block's CR LF breaks become LF, and leading spaces and the hash in "  x #y" stay as
        // text, not as a comment.
        QTest::newRow("block, CR LF recipe")
            << "piggyback <<'E'\r\n  x #y\r\n\r\nE\r\n"
            << withSource(step("piggyback"), QStringLiteral("  x #y\n\n"));
        // A space may separate << from the word, and a block with no lines reads as an empty text.
        QTest::newRow("empty block")
            << "piggyback << 'E'\nE" << withSource(step("piggyback"), QString());
        // Without a block, hasSource stays unset rather than holding an empty text.
        QTest::newRow("step without its block") << "piggyback" << step("piggyback");
        // A byte-order mark before the first step is skipped.
        QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFsort") << step("sort");
        // Quoted or escaped, what a shell would expand is taken as it stands, and so is what a
        // shell leaves alone unquoted.
        QTest::newRow("quoted patterns")
            << "prefix '*'\"?\"$'~'\\[x]\"{a,b}\"'~/'" << step("prefix", {"*?~[x]{a,b}~/"});
        // Unquoted, a tilde inside a word and braces with no comma or range are kept as they
        // stand.
        QTest::newRow("what a shell keeps") << "prefix a~b{x}{}[" << step("prefix", {"a~b{x}{}["});
        QTest::newRow("$ before a closing quote") << "prefix \"a$\"" << step("prefix", {"a$"});
        // The word that closes a block is taken literally even when it holds a glob character.
        QTest::newRow("pattern in the word that closes a block")
            << "piggyback <<E*\nx\nE*" << withSource(step("piggyback"), QStringLiteral("x\n"));
    }
    void stepsReadAsTheRunnerReadsThem()
    {
        QFETCH(QString, line);
        QFETCH(TRecipeStep, step);
        const TRecipe recipe = ParseRecipe(line);
        QCOMPARE(recipe.steps.size(), size_t(1));
        compareSteps(recipe.steps[0], step);
    }

    // The block keeps the lines the step read; a final line break and an empty text are told
    // apart, and a closing word is chosen that no line of the text is.
    void textBlocks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected"); // the source as read back
        QTest::newRow("final break") << "a\nb\n"
                                     << "a\nb\n";
        QTest::newRow("no final break") << "a\nb"
                                        << "a\nb";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one empty line") << "\n"
                                        << "\n";
        QTest::newRow("empty lines") << "\n\nx\n\n"
                                     << "\n\nx\n\n";
        // The closing word is chosen so that no line of the text equals it; this text holds both
        // "END" and "END1".
        QTest::newRow("closing word candidates") << "END\nEND1\nx"
                                                 << "END\nEND1\nx";
        // A recipe written inside a block stays text: its heredoc and its comment line are neither
        // run nor stripped.
        QTest::newRow("a recipe inside") << "sort <<'END'\nEND\n# not a comment\n"
                                         << "sort <<'END'\nEND\n# not a comment\n";
        // When every break is CR LF, or every break is a lone CR, the text is read back with LF
        // breaks.
        QTest::newRow("CR LF becomes LF") << "a\r\nb\r\n"
                                          << "a\nb\n";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\nb";
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b\nc");
        QTest::newRow("NUL and beyond kept") << nul << nul;
        // A lone CR in a text whose breaks are LF or CR LF is kept as a character of its line.
        QTest::newRow("lone CR in an LF text stays in its line") << "a\nb\rc\n"
                                                                 << "a\nb\rc\n";
        QTest::newRow("lone CR in a CR LF text stays in its line") << "a\r\nb\rc"
                                                                   << "a\nb\rc";
    }
    void textBlocks()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const TRecipeStep s = withSource(step("piggyback"), source);
        const TRecipe recipe = ParseRecipe(FormatRecipe({s, step("sort")}));
        QCOMPARE(recipe.steps.size(), size_t(2));
        QCOMPARE(recipe.steps[0].sourceText, expected);
        // Besides the exact text, the line lists are compared, in both the plain split and the
        // split the step uses for its source.
        QCOMPARE(SplitLines(recipe.steps[0].sourceText), SplitLines(source));
        // The step reads the lines it read before.
        QCOMPARE(SplitSourceLines(recipe.steps[0].sourceText), SplitSourceLines(source));
        QCOMPARE(recipe.steps[1].operation, QStringLiteral("sort"));
    }

    // A text recorded with a step that reads none is not written as a block, which would be
    // refused when read back.
    void blockOnlyForStepsThatReadTheSource()
    {
        // copytoken reads no text source, so its recorded text is dropped and no block is written
        // for it.
        const TRecipeStep copy = withSource(step("copytoken", {"0", ",", "false"}), "x");
        const TRecipe recipe = ParseRecipe(FormatRecipe({copy, step("sort")}));
        QCOMPARE(recipe.steps.size(), size_t(2));
        QVERIFY(!recipe.steps[0].hasSource);
        QCOMPARE(recipe.steps[1].operation, QStringLiteral("sort"));
    }

    void faultsNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown operation")
            << "sort\n\n# c\nsortt" << 4 << "unknown operation 'sortt'";
        QTest::newRow("missing argument") << "prefix" << 1 << "prefix takes 1 argument(s), 0 given";
        // A reason is matched by containment, so each row gives only a telling part of it.
        QTest::newRow("bad choice") << "sort\nmerge sideways 1" << 2 << "merge: TYPE must be";
        QTest::newRow("bad integer") << "lshave x" << 1 << "N must be a decimal integer";
        QTest::newRow("pattern that does not compile")
            << "sort\nreplaceregex 'a(' x true" << 2
            << "The regular expression is not valid: missing closing parenthesis (at character 3).";
        QTest::newRow("group the pattern lacks")
            << "replaceregex '(a)' '$2' true" << 1
            << "The replacement refers to group 2, but the pattern has 1 group.";
        QTest::newRow("unclosed quote") << "prefix 'abc" << 1 << "quote ' is not closed";
        QTest::newRow("unclosed double quote") << "prefix \"a" << 1 << "quote \" is not closed";
        QTest::newRow("unclosed $'") << "prefix $'a\\'" << 1 << "quote $' is not closed";
        QTest::newRow("bad escape") << "prefix $'\\xg'" << 1 << "needs hex digits";
        // A word that a shell would expand or take for its own syntax is refused, not silently
        // quoted, so that the recipe means the same to a shell as to the reader.
        QTest::newRow("expansion") << "prefix $HOME" << 1 << "a shell would expand '$HOME'";
        QTest::newRow("expansion in double quotes") << "prefix \"${x}\"" << 1 << "would expand";
        QTest::newRow("command") << "prefix `id`" << 1 << "would run the command";
        QTest::newRow("pipe") << "sort | reverse" << 1 << "would take '|' for itself";
        QTest::newRow("redirection") << "sort > out" << 1 << "would take '>' for itself";
        QTest::newRow("tilde") << "prefix ~/x" << 1 << "a shell would take '~' for a home folder";
        QTest::newRow("tilde after =") << "prefix a=~" << 1 << "would take '~' for a home folder";
        QTest::newRow("star") << "sort\nprefix *.txt" << 2
                              << "a shell would take '*' for a pattern of file names";
        QTest::newRow("question mark") << "suffix a?" << 1 << "would take '?' for a pattern";
        QTest::newRow("brackets") << "inflatepattern [1][1]" << 1
                                  << "would take '[...]' for a pattern of file names";
        QTest::newRow("brace list")
            << "prefix {a,b}" << 1 << "a shell would expand '{...}' into several words";
        QTest::newRow("brace sequence") << "prefix x{1..3}" << 1 << "expand '{...}'";
        QTest::newRow("brace list around braces") << "prefix {{a},b}" << 1 << "expand '{...}'";
        QTest::newRow("locale string")
            << "prefix $\"y\"" << 1 << "a shell would translate $\"...\" by the locale";
        QTest::newRow("arithmetic") << "prefix \"$[1]\"" << 1 << "a shell would expand '$['";
        QTest::newRow("final backslash") << "prefix a\\" << 1 << "cannot end in a backslash";
        QTest::newRow("unknown option") << "--in x sort" << 1 << "unknown option '--in'";
        // A range must be two non-negative decimal numbers with the first no greater than the
        // second, and a step may give it only once.
        QTest::newRow("range backwards") << "--range 5:2 sort" << 1 << "bad range '5:2'";
        QTest::newRow("range negative") << "--range -1:2 sort" << 1 << "bad range '-1:2'";
        QTest::newRow("range not numbers") << "sort --range a:b" << 1 << "bad range 'a:b'";
        QTest::newRow("range missing") << "sort --range" << 1 << "bad range ''";
        QTest::newRow("range twice") << "--range 1:2 --range 1:2 sort" << 1 << "given twice";
        QTest::newRow("bad filter")
            << "sort\n--filter 'begins' sort" << 2
            << "bad filter 'begins': a text after 'begins' expected at the end";
        QTest::newRow("filter missing") << "sort --filter" << 1 << "bad filter '': no condition";
        QTest::newRow("filter twice")
            << "--filter 'lines 1' --filter 'lines 2' sort" << 1 << "--filter is given twice";
        QTest::newRow("no operation") << "--range 1:2" << 1 << "no operation";
        // A block is refused on a step that reads no source.
        QTest::newRow("block on a step that reads none")
            << "sort <<'E'\nx\nE" << 1 << "sort reads no text source";
        QTest::newRow("block not closed")
            << "sort\nmerge alternate 1 <<'E'\nx\ne" << 2 << "no closing line 'E'";
        // Only -n may follow the closing word, and only once.
        QTest::newRow("words after the block's word") << "piggyback <<E x\nE" << 1 << "only -n";
        QTest::newRow("-n twice after the block's word")
            << "piggyback <<E -n -n\nx\nE" << 1
            << "only -n may follow the word that closes the text block";
        QTest::newRow("opening parenthesis")
            << "prefix (x" << 1 << "a shell would take '(' for itself";
        QTest::newRow("closing parenthesis")
            << "sort\nprefix x)" << 2 << "a shell would take ')' for itself";
        // The <<- form is refused.
        QTest::newRow("<<-") << "piggyback <<-E\nE" << 1 << "only the form <<'WORD'";
        QTest::newRow("line after a block")
            << "piggyback <<E\nsortt\nE\nsortt" << 4 << "unknown operation";
    }
    void faultsNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, reason);
        try {
            ParseRecipe(text);
            QFAIL("no fault found");
        } catch (const TRecipeError &e) {
            QCOMPARE(e.line(), line);
            QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
            QVERIFY(e.message().startsWith(QStringLiteral("line %1: ").arg(line)));
        }
    }

    void replayRunsTheStepsInOrder_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("output");
        QTest::newRow("each step sees the last one's result")
            << "sort\nprefix '> '\n--range 0:1 reverse" << lines("b|A|c") << lines("> b|> A|> c");
        // Without a range, suffix covers all four lines that duplicate has just made.
        QTest::newRow("whole document is the document at that step")
            << "duplicate 2\nsuffix !" << lines("a|b") << lines("a!|a!|b!|b!");
        // piggyback joins block line i to document line i, which gives a1 and b2; reverse then
        // swaps them.
        QTest::newRow("block source")
            << "piggyback <<'END'\n1\n2\nEND\nreverse" << lines("a|b") << lines("b2|a1");
        // On an empty document a range past the end is no fault.
        QTest::newRow("empty document")
            << "sort\nprefix x\n--range 3:4 reverse" << QStringList() << QStringList();
        // Trace: sort on the lines not beginning with # gives a, # x, b, c; duplicate on "# x"
        // gives a, # x, # x, b, c; delete in 0:2 of lines containing "a" removes only "a".
        QTest::newRow("filtered steps")
            << "--filter 'not begins #' sort\n--filter 'begins #' duplicate 2\n"
               "--range 0:2 --filter 'contains a' delete"
            << lines("c|# x|b|a") << lines("# x|# x|b|c");
    }
    void replayRunsTheStepsInOrder()
    {
        QFETCH(QString, recipe);
        QFETCH(QStringList, input);
        QFETCH(QStringList, output);
        QCOMPARE(replay(recipe, input), output);
    }

    // A block is read as the window reads its text source: CR LF, LF and lone CR break lines.
    void blockLinesAsTheWindowSplitsThem()
    {
        // The block has a CR LF break, so its lone CR stays inside the second line: it splits as
        // "1" and "2\r3".
        const TRecipeStep recorded = withSource(step("piggyback"), QStringLiteral("1\r\n2\r3"));
        TStringList direct(lines("a|b|c"));
        TTTSEngine engine;
        engine.setStrings(&direct);
        engine.TTSPiggyBack(TRange{0, 2}, SplitSourceLines(recorded.sourceText));
        QCOMPARE(replay(FormatRecipe({recorded}), lines("a|b|c")), QStringList(direct));
        // CR LF text: the lone CR is a character of its line.
        QCOMPARE(QStringList(direct), (QStringList{"a1", "b2\r3", "c"}));
    }

    void sourceForStepsWithoutABlockAndSourceOut()
    {
        TOperationContext context;
        // Steps without a block read the context's text source; piggyfront reads its own block
        // instead.
        context.sourceText = QStringLiteral("1\n2\n");
        context.sourceLines = lines("1|2");
        const QStringList out =
            replay("piggyback\ncopytoken 0 , false\npiggyfront <<E\nz\nE\ncopytoken 1 , false\n",
                   lines("a,x|b,y"), &context);
        QCOMPARE(out, lines("za,x1|b,y2"));
        QVERIFY(context.sourceOutWritten);
        // The last step that wrote the text source wins.
        QCOMPARE(SplitLines(context.sourceOut), lines("x1|y2"));
    }

    void failingStepLeavesTheDocument()
    {
        TStringList doc(lines("b|a"));
        TOperationContext context;
        const QString message = errorOf([&] {
            RunRecipe(ParseRecipe("# c\nsort\n\ndeletelinesbyregex false '(' false\nreverse"), doc,
                      context);
        });
        QVERIFY2(message.startsWith(QStringLiteral("Step 2 (deletelinesbyregex, line 4): ")),
                 qPrintable(message));
        // sort had already run, yet the document keeps its order "b", "a".
        QCOMPARE(QStringList(doc), lines("b|a"));
        QVERIFY(!context.sourceOutWritten);
    }

    // Steps handed over by the window are checked before the first one runs.
    void badStepRefusedBeforeAnyRuns()
    {
        TRecipe recipe;
        // Steps built in code skip ParseRecipe, so RunRecipe itself checks every step's arguments.
        recipe.steps = {step("sort"), step("prefix", {"a"}), step("number", {"x"})};
        TStringList doc(lines("b|a"));
        TOperationContext context;
        int started = 0;
        const QString message = errorOf([&] {
            // The callback runs as each step starts; since the check fails first, it is never
            // called.
            RunRecipe(recipe, doc, context, [&](size_t, const TRecipeStep &) { ++started; });
        });
        QVERIFY2(message.startsWith(QStringLiteral("Step 3 (number): number takes 8")),
                 qPrintable(message));
        QCOMPARE(started, 0);
        QCOMPARE(QStringList(doc), lines("b|a"));
    }

    // Progress runs once over the whole recipe; a cancel in a later step leaves the document.
    void progressAndCancel()
    {
        QStringList big;
        // Twenty thousand lines give steps long enough to report progress several times.
        for (int i = 0; i < 20000; ++i)
            big << QString::number(i % 97);
        const TRecipe recipe = ParseRecipe("sort\nprefix x\nsuffix y\nuppercase");
        TStringList doc(big);
        TOperationContext context;
        std::vector<std::pair<qint64, qint64>> reports;
        size_t current = 0;
        {
            TProgressScope scope([&](qint64 aDone, qint64 aTotal) {
                reports.emplace_back(aDone, aTotal);
                // The callback answers true while the runner is on step 0 or 1 or fewer than three
                // reports have come; after that its false answer ends the run with
                // TCancelledError.
                return current < 2 || reports.size() < 3;
            });
            const QString message = errorOf([&] {
                RunRecipe(recipe, doc, context,
                          [&](size_t i, const TRecipeStep &) { current = i; });
            });
            QCOMPARE(message, TCancelledError().message());
        }
        // The cancel comes after two steps had finished, yet the document keeps its lines.
        QCOMPARE(QStringList(doc), big);
        QVERIFY(reports.size() >= 3);
        for (size_t i = 0; i < reports.size(); ++i) {
            // Every report gives the same total for the whole recipe, and the done count never
            // goes back.
            QCOMPARE(reports[i].second, qint64(4000));
            if (i > 0)
                QVERIFY(reports[i].first >= reports[i - 1].first);
        }
        QVERIFY(reports.back().first >= 2000);
    }

    void files()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("r.recipe"));
        const std::vector<TRecipeStep> steps{ranged(step("prefix", {"é '"}), 1, 2),
                                             withSource(step("merge", {"overlay", "0"}), "x")};
        WriteRecipeFile(name, steps, QStringLiteral("made by hand\nfor a test"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Each line of the note becomes a "# " comment, the text is UTF-8, and the quote inside
        // the argument is written as '\''.
        QVERIFY(bytes.startsWith(
            "# made by hand\n# for a test\n--range 1:2 prefix '\xc3\xa9 '\\'''\n"));
        const TRecipe read = ReadRecipeFile(name);
        QCOMPARE(read.steps.size(), size_t(2));
        compareSteps(read.steps[0], steps[0]);
        compareSteps(read.steps[1], steps[1]);
        QCOMPARE(read.lines, (std::vector<int>{3, 4}));

        // A byte that is not valid UTF-8 is refused with the line that holds it.
        QVERIFY(writeBytes(name, "sort\nprefix \xff\n"));
        try {
            ReadRecipeFile(name);
            QFAIL("not UTF-8, yet read");
        } catch (const TRecipeError &e) {
            QCOMPARE(e.line(), 2);
        }
        // A leading byte-order mark and CR LF breaks are accepted.
        QVERIFY(writeBytes(name, "\xef\xbb\xbfsort\r\n"));
        QCOMPARE(ReadRecipeFile(name).steps.at(0).operation, QStringLiteral("sort"));

        // UTF-8 cannot hold a lone surrogate in a text block: refused, the file kept.
        const QString lone = errorOf([&] {
            // The refusal happens before the file is replaced, so it still holds the recipe
            // written before it.
            WriteRecipeFile(name, {withSource(step("piggyback"), QString(QChar(0xD800)))});
        });
        QVERIFY2(lone.contains(QStringLiteral("U+D800")), qPrintable(lone));
        QCOMPARE(ReadRecipeFile(name).steps.at(0).operation, QStringLiteral("sort"));
        // In an argument it is written as an escape.
        WriteRecipeFile(name, {step("prefix", {QString(QChar(0xDC00))})});
        QCOMPARE(ReadRecipeFile(name).steps.at(0).arguments, QStringList(QString(QChar(0xDC00))));
    }

    // What a shell makes of each quoted word is the word itself. (Last: a sanitizer that
    // watches threads lets no thread start after a fork.)
    void shellReadsTheWordsBack_data()
    {
        QTest::addColumn<QString>("word");
        for (const QString &w : kAwkwardTexts)
            QTest::newRow(qPrintable(FormatRecipeStep(step(w)))) << w;
        QTest::newRow("plain") << QStringLiteral("a,b:c/d=e+f@g%h-i_j.k");
    }
    void shellReadsTheWordsBack()
    {
        QFETCH(QString, word);
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        // Without bash the check cannot run, so the rows are skipped rather than failed.
        if (bash.isEmpty())
            QSKIP("no bash");
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        auto env = QProcessEnvironment::systemEnvironment();
        // A UTF-8 locale makes bash handle characters beyond ASCII as whole characters.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        // printf writes each argument followed by "|", and the trailing "x" proves the quoted word
        // stayed one argument: an empty word still yields "|x|".
        p.start(bash, {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") +
                                                 QuoteRecipeWord(word) + QLatin1String(" x")});
        QVERIFY(p.waitForFinished());
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), word + QStringLiteral("|x|"));
    }
};

// The tests need no GUI, so the main runs without a GUI application.
QTEST_GUILESS_MAIN(TestRecipe)
#include "tst_recipe.moc"
