// Every operation of the catalogue twice: through the window (its command where it has one
// without a dialog, else Apply from the window with the arguments its dialog gives) and through
// strandloom-batch, on the same lines, range and text source. Both must give the same lines and
// send the same text to the source. A catalogue row without a case here fails the test. Some
// of them again with a filter: Filter › Active in the window, --filter in the runner.
#include "../../engineops.h"
#include "document/filteredrun.h"
#include "engine/operations.h"
#include "ui/commanddialogs/frmdeletelines.h"
#include "ui/commanddialogs/frmjustify.h"
#include "ui/commanddialogs/frmmerge.h"
#include "ui/commanddialogs/frmnumber.h"
#include "ui/commanddialogs/frmparse.h"
#include "ui/commanddialogs/frmreplace.h"
#include "ui/commanddialogs/frmsortfield.h"
#include "ui/commanddialogs/frmsortoptions.h"
#include "ui/commanddialogs/frmsubstring.h"
#include "ui/commanddialogs/frmtoken.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/window/commandtable.h"
#include "windowhelpers.h"

#include <QInputDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// One operation to run both ways: its name, input lines, optional range, arguments and text
// source.
struct TCase {
    // The defaults give the whole document, no arguments and an empty source.
    TCase(const char *aOperation, const char *aLines, int aFirst = -1, int aLast = -1,
          QStringList aArguments = {}, const char *aSource = "")
        : operation(aOperation), lines(aLines), first(aFirst), last(aLast),
          arguments(std::move(aArguments)), source(aSource)
    {}
    // The name as ApplyOperation takes it and as the runner takes it after "--".
    const char *operation;
    const char *lines; // "a|b|c"
    int first;         // the marked range, or -1 for none (the whole document)
    int last;
    QStringList arguments;
    const char *source; // the text source, one line a '|'
};

// Six lines with '|' between them: leading and trailing blanks, a tab, an empty line, commas with
// and without blanks, and mixed case, so that most operations change something.
const char *const kText = "  b,a  x|Alpha,beta||gamma, delta,eps|alpha,BETA|  zeta\tq  ";

const std::vector<TCase> &cases()
{
    // Built once and returned by reference; the data functions store only indexes into it, so the
    // rows are read back in the same order. Each row is named after its operation plus a count,
    // such as "sort 1" and "sort 2".
    static const std::vector<TCase> table = {
        {"sort", kText},
        {"sort", kText, 1, 4},
        {"reverse", kText, 2, 5},
        {"swap", kText},
        {"compact", kText},
        {"delete", kText, 1, 2},
        {"prefix", kText, 1, 3, {">> "}},
        {"suffix", kText, -1, -1, {";"}},
        {"trim", kText},
        {"ltrim", kText, 0, 2},
        {"rtrim", kText},
        {"lshave", kText, -1, -1, {"2"}},
        {"rshave", kText, 1, 4, {"1"}},
        {"deletefol", kText, -1, -1, {",", "1", "false"}},
        {"deleteeol", kText, -1, -1, {"A", "1", "true"}},
        {"substring", kText, -1, -1, {"copy", "2", "4"}},
        {"substring", kText, -1, -1, {"paste", "2", "2"}, "P|Q|R"},
        {"substring", kText, 1, 3, {"cuttoend", "3", "0"}},
        {"uppercase", kText},
        {"lowercase", kText, 1, 1},
        {"togglecase", kText},
        {"mixedcase", kText},
        {"singlechar", "a  b   c|  d", -1, -1, {" "}},
        {"doublechar", "a b|c,,d", -1, -1, {","}},
        {"halfchar", "a    b|c  d", -1, -1, {" "}},
        {"nochar", kText, -1, -1, {" "}},
        {"halftab", "    a|        b|c"},
        {"doubletab", "  a|    b|c"},
        {"fixedtab", "  a|    b|c", -1, -1, {"3"}},
        {"indent", kText, -1, -1, {"2"}},
        {"fixedindent", "  a|    b|c", -1, -1, {"1"}},
        {"undent", "    a|  b|c", -1, -1, {"1"}},
        {"parse", kText, -1, -1, {",", "keepontop"}},
        {"parse", kText, 1, 3, {",", "3"}},
        {"unparse", kText, -1, -1, {"+"}},
        {"unparse2", "a|b/|c/|d|e/|f", 1, 5, {"/"}},
        {"rotate", kText, -1, -1, {",", "1", "false"}},
        {"unparseex", "a|b|c|d|e|f|g", -1, -1, {"true", "2,1", "<", ">"}, "-|+"},
        {"unparseadvanced", "a|b|c|d|e", -1, -1, {"false", "1", "", ""}, "[,][2]|[;][1]"},
        {"merge", "a|b|c|d", -1, -1, {"alternate", "1"}, "1|2"},
        {"merge", "a||c|", -1, -1, {"iterateblanks", "0"}, "x|y|z"},
        // A CR inside a line of the source is a character of it, for merge as for piggyback.
        {"merge", "a|b|c", -1, -1, {"alternate", "0"}, "1\r1|2"},
        {"piggyback", "a|b|c", -1, -1, {}, "1\r1|2"},
        {"piggyback", "a|b|c", -1, -1, {}, "1|2"},
        {"piggyfront", "a|b|c", 0, 1, {}, "1|2|3"},
        {"inserttoken", kText, -1, -1, {"1", ",", "false"}, "T1|T2"},
        {"isolatetoken", kText, -1, -1, {"0", ",", "false"}},
        {"copytoken", kText, -1, -1, {"1", ",", "false"}},
        {"cuttoken", kText, 1, 4, {"1", ",", "false"}},
        {"deletetoken", kText, -1, -1, {"0", ",", "true"}},
        {"nodupes", "a|b|a|A|b", -1, -1, {"true"}},
        {"nodupes", kText, -1, -1, {"false"}},
        {"keepunique", kText, -1, -1, {"false"}},
        {"keepmultiples", "a|b|A|a|c|b", -1, -1, {"false"}},
        {"keepallmultiples", "a|b|A|a|c|b", -1, -1, {"true"}},
        {"replace", kText, -1, -1, {"alpha", "omega", "false"}},
        {"replaceregex", kText, -1, -1, {"(\\w+),\\s*(?<second>\\w+)", "${second};\\1", "false"}},
        {"replaceregex", kText, 1, 4, {"a|", "<$&>", "true"}},
        {"expandtemplate", "name <:#1> age <:#2>|--", -1, -1, {"2"}, "bob|30|amy|41|cy"},
        {"batchreplace", kText, -1, -1, {"keylist", "false", "false"}, "al=AL|et=ET"},
        {"deletelines", kText, -1, -1, {"contains", "false", "false", "false"}, "alpha"},
        {"deletelines", kText, -1, -1, {"regex", "true", "true", "false"}, "^ +"},
        {"deletelinesbymatch", kText, -1, -1, {"false", "startswith", "false", "true"}, "Alpha"},
        {"deletelinesbyinterval", kText, -1, -1, {"false", "false"}, "2"},
        {"deletelinesbyregex", kText, 1, 5, {"false", "a$", "true"}},
        {"justify", kText, -1, -1, {"right", "46"}},
        {"justify", kText, -1, -1, {"centre", "32"}},
        {"justify", kText, -1, -1, {"left", "8364"}},
        {"align", kText, -1, -1, {",", "1", "false"}},
        {"alignall", kText, -1, -1, {",", "false"}},
        // Every argument of Number differs from its neighbour's default, so a swap shows.
        {"number", kText, 1, 4, {"7", "3", "false", "behind", "<", ">", "hex", "4"}},
        {"number", kText, -1, -1, {"20", "5", "true", "front", "", ".", "binary", "0"}},
        {"ruler", kText, -1, -1, {"true"}},
        {"ruler", kText, -1, -1, {"false"}},
        {"duplicate", kText, 1, 2, {"2"}},
        {"inflate", kText, -1, -1, {"2", "1"}},
        {"inflatepattern", kText, -1, -1, {"[1][1]", "[2][0]"}},
        {"inflatepattern", kText, -1, -1, {"1,2", "1,0"}},
        {"sortnatural", "file10|file2|File1|a|b10b|b9b", -1, -1, {"false", "false"}},
        {"sortnatural", "file10|file2|File1|a|b10b|b9b", 1, 5, {"true", "true"}},
        {"sortnumeric", "10|-2.5|x|  3|+1|7.25", -1, -1, {"false"}},
        {"sortnumeric", "10|-2.5|x|  3|+1|7.25", 0, 4, {"true"}},
        {"sortfield", "c,3|a,10|b,2|d|e,1", -1, -1, {",", "2", "numeric", "false", "false"}},
        {"sortcolumns", kText, -1, -1, {"2", "4", "text", "false", "true"}},
        {"sortlength", kText, -1, -1, {"false"}},
        {"sortlength", kText, 1, 5, {"true"}},
        {"shuffle", "1|2|3|4|5|6|7|8", -1, -1, {"42"}},
        {"squeeze", "a|a|A|b|b|a", -1, -1, {"false"}},
        {"squeeze", "a|a|A|b|b|a", 1, 5, {"true"}},
        {"countdupes", "a|b|A|a|c", -1, -1, {"false"}},
        {"insource", "a|b|c|B|d", -1, -1, {"false"}, "b|d|d"},
        {"notinsource", "a|b|c|B|d", 1, 4, {"true"}, "b|d|d"},
        {"addfromsource", "a|b", -1, -1, {"false"}, "b|c|c|d"},
    };
    return table;
}

// A case run on the lines that pass a filter.
struct TFilteredCase {
    // The case as it would run without a filter, and the filter text as both ReadStepFilter and
    // --filter take it.
    TCase command;
    const char *filter;
};

const std::vector<TFilteredCase> &filteredCases()
{
    // Each row must change what its command does compared with no filter, as
    // filteredSameLinesAsTheRunner checks.
    static const std::vector<TFilteredCase> table = {
        {{"sort", kText}, "not lines 2"},
        {{"sort", kText, 1, 5}, "contains a"},
        {{"prefix", kText, -1, -1, {">> "}}, "begins \"  \" or case contains B"},
        {{"delete", kText, 1, 5}, "contains ,"},
        {{"nodupes", "a|b|a|A|b|a", -1, -1, {"true"}}, "not lines 2"},
        {{"duplicate", kText, -1, -1, {"2"}}, "not contains alpha"},
        {{"parse", kText, -1, -1, {",", "keepontop"}}, "lines 1,3"},
        {{"substring", kText, -1, -1, {"copy", "2", "4"}}, "case contains A"},
        {{"merge", "a|b|c|d", -1, -1, {"alternate", "1"}, "1|2"}, "lines 0,2,3"},
        {{"replaceregex", kText, -1, -1, {"[aeiou]", "_", "false"}}, "contains ,"},
    };
    return table;
}

struct TOutcome {
    // The lines after the run; after a runner failure, the input lines unchanged.
    QStringList lines;
    // What the run sent to the text source; empty when nothing was sent.
    QString sourceOut;
    // The error message; empty on success.
    QString error;
};

QString sourceText(const char *aSource)
{
    // An empty source gives an empty QString; otherwise the '|' pieces become lines joined as
    // TStringList writes its text, so "P|Q|R" is three lines, and a CR inside a piece, as in
    // "1\r1|2", stays in its line.
    return QString::fromUtf8(aSource).isEmpty()
               ? QString()
               : TStringList(QString::fromUtf8(aSource).split(QLatin1Char('|'))).Text();
}

// The case's lines, marks and text source in the window.
void prepare(Tfrmmain &w, const TCase &aCase)
{
    setDoc(w, lines(QString::fromUtf8(aCase.lines)));
    // With a range, its two end lines are marked here; the runner gets the same pair as --range
    // first:last.
    if (aCase.first >= 0)
        mark(w, {aCase.first, aCase.last});
    // The clipboard is set even for an empty source, so a source from an earlier case does not
    // carry over.
    setClipboard(sourceText(aCase.source));
}

// One data row per case, named after its operation or command and numbered.
template <typename C, typename N> void addRows(const std::vector<C> &aCases, N aName)
{
    // One int column, the index into aCases; seen counts each name, so repeated operations get
    // distinct row names, "merge 1", "merge 2", "merge 3".
    QTest::addColumn<int>("index");
    std::map<std::string, int> seen;
    for (size_t i = 0; i < aCases.size(); ++i) {
        const std::string name = aName(aCases[i]);
        QTest::newRow((name + " " + std::to_string(++seen[name])).c_str()) << int(i);
    }
}

TOutcome throughWindow(const TCase &aCase, const char *aFilter = nullptr)
{
    // A fresh window for each run, not shown.
    Tfrmmain w;
    prepare(w, aCase);
    if (aFilter) {
        // Each filter text in the tables must parse, since the result of ReadStepFilter is
        // dereferenced.
        w.setFilter(*ReadStepFilter(QString::fromUtf8(aFilter)));
        w.setFilterActive(true);
    }
    TOutcome outcome;
    try {
        // An operation that throws StrandloomError leaves its message in error; the lines are read
        // afterwards either way.
        const TApplyResult result = w.ApplyOperation(aCase.operation, aCase.arguments);
        // sourceOut is taken only when the step wrote to the source, so a step that sends nothing
        // compares with the runner's missing file as an empty string.
        if (result.sourceOutWritten)
            outcome.sourceOut = result.sourceOut;
    } catch (const StrandloomError &e) {
        outcome.error = e.message();
    }
    outcome.lines = doc(w);
    return outcome;
}

TOutcome throughRunner(const TCase &aCase, const QTemporaryDir &aDir, const char *aFilter = nullptr)
{
    const QString in = aDir.filePath("in.txt");
    const QString out = aDir.filePath("out.txt");
    const QString source = aDir.filePath("source.txt");
    const QString sourceOut = aDir.filePath("sourceout.txt");
    // Output files from an earlier run in the same directory are removed, so a missing
    // sourceout.txt means this run wrote none.
    QFile::remove(out);
    QFile::remove(sourceOut);
    writeBytes(in, TStringList(lines(QString::fromUtf8(aCase.lines))).Text().toUtf8());
    // The source file is written even when empty, so --source always names a file that exists.
    writeBytes(source, sourceText(aCase.source).toUtf8());
    QStringList args{"--in", in, "--out", out, "--source", source, "--source-out", sourceOut};
    if (aCase.first >= 0)
        args << "--range" << QStringLiteral("%1:%2").arg(aCase.first).arg(aCase.last);
    if (aFilter)
        args << "--filter" << QString::fromUtf8(aFilter);
    // The operation and its arguments come after "--", apart from the runner's own options.
    args << "--" << aCase.operation << aCase.arguments;
    QProcess p;
    startRunner(p, QStringLiteral(STRANDLOOM_BATCH), args);
    // Waits up to 60 seconds; the exit code is read whatever the wait returned.
    p.waitForFinished(60000);
    TOutcome outcome;
    // A nonzero exit makes the trimmed standard error the error, and the input lines stand as the
    // result, since no output is read.
    if (p.exitCode() != 0) {
        outcome.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        outcome.lines = lines(QString::fromUtf8(aCase.lines)); // nothing was written
        return outcome;
    }
    QFile result(out);
    result.open(QIODevice::ReadOnly);
    // Read back as the runner reads a text: a CR inside a line stays a character of it.
    outcome.lines = SplitSourceLines(QString::fromUtf8(result.readAll()));
    QFile written(sourceOut);
    // sourceout.txt exists only when the operation sent something to the source; otherwise
    // sourceOut stays empty.
    if (written.open(QIODevice::ReadOnly))
        outcome.sourceOut = QString::fromUtf8(written.readAll());
    return outcome;
}

// Answers the next dialog of type D through its setters, then OK.
template <typename D> std::function<void()> fill(std::function<void(D &)> aSet)
{
    return [aSet] {
        answerDialog([aSet](QWidget *w) {
            auto *dialog = qobject_cast<D *>(w);
            QVERIFY(dialog);
            aSet(*dialog);
        });
    };
}

// The same for a QInputDialog: the text is set and the dialog accepted.
std::function<void()> query(const QString &aAnswer)
{
    return [aAnswer] {
        answerModal([aAnswer](QWidget *w) {
            auto *query = qobject_cast<QInputDialog *>(w);
            QVERIFY(query);
            query->setTextValue(aAnswer);
            query->accept();
        });
    };
}

// A command with its dialog's answers, and the runner case that the same values give.
struct TDialogCase {
    // A button caption, or "Group|Item" for an item under Action|Actions in the menu.
    const char *button;
    // Schedules the dialog's answers; called just before the command runs.
    std::function<void()> answer;
    // The runner case with the same values in the runner's words; the window's lines, marks and
    // source come from it as well.
    TCase runner;
};

const std::vector<TDialogCase> &dialogCases()
{
    using TDelimiter = TfrmInputDelimiter;
    // Dialog values map to runner words here: Justify type 3 is "centre" and 2 is "right", with
    // the pad character given by its code, '*' as 42 and U+20AC as 8364; Number's location 1 is
    // "behind" and radix 16 is "hex". Options left unset take what the runner row spells out, such
    // as "false" for match case in the cut Token row.
    static const std::vector<TDialogCase> table = {
        {"Prefix", query("> "), {"prefix", kText, 1, 2, {"> "}}},
        {"FixLShave", query("3"), {"lshave", kText, -1, -1, {"3"}}},
        {"Del FOL",
         fill<TDelimiter>([](TDelimiter &d) {
             d.setTagValue("a");
             d.setTagInstance(2);
             d.setTagMatchCase(true);
         }),
         {"deletefol", kText, -1, -1, {"a", "2", "true"}}},
        {"Fixed Tab",
         fill<TfrmInputNumber>([](TfrmInputNumber &d) { d.setTagValue(3); }),
         {"fixedtab", kText, -1, -1, {"3"}}},
        {"Justify",
         fill<TfrmJustify>([](TfrmJustify &d) {
             d.setTagJustifyType(3);
             d.findChild<QLineEdit *>("txtPadChar")->setText("*");
         }),
         {"justify", kText, -1, -1, {"centre", "42"}}},
        {"Justify",
         fill<TfrmJustify>([](TfrmJustify &d) {
             d.setTagJustifyType(2);
             d.findChild<QLineEdit *>("txtPadChar")->setText("\u20AC");
         }),
         {"justify", kText, -1, -1, {"right", "8364"}}},
        {"Align All",
         fill<TfrmInputString>([](TfrmInputString &d) {
             d.setTagValue("a");
             d.setTagMatchCase(true);
         }),
         {"alignall", kText, -1, -1, {"a", "true"}}},
        {"Number",
         fill<TfrmNumber>([](TfrmNumber &d) {
             d.setTagStartingNumber(7);
             d.setTagIncrementBy(3);
             d.setTagDecrement(true);
             d.setTagLocation(1);
             d.setTagPrefix("<");
             d.setTagSuffix(">");
             d.setTagRadix(16);
             d.setTagMinimumDigits(4);
         }),
         {"number", kText, 1, 4, {"7", "3", "true", "behind", "<", ">", "hex", "4"}}},
        {"Duplicate",
         fill<TfrmInputNumber>([](TfrmInputNumber &d) { d.setTagValue(3); }),
         {"duplicate", kText, 2, 3, {"3"}}},
        {"Inflate",
         [] {
             // Inflate asks twice: the second number dialog's answer is scheduled inside the
             // first's, so 2 goes to the first and 3 to the second, as the runner's "2", "3".
             answerDialog([](QWidget *w) {
                 qobject_cast<TfrmInputNumber *>(w)->setTagValue(2);
                 answerDialog(
                     [](QWidget *w2) { qobject_cast<TfrmInputNumber *>(w2)->setTagValue(3); });
             });
         },
         {"inflate", kText, -1, -1, {"2", "3"}}},
        {"Inflate Pattern",
         fill<TfrmInputList>([](TfrmInputList &d) {
             d.setTagItems({"[2][1]", "[1][3]"});
         }),
         {"inflatepattern", kText, -1, -1, {"[2][1]", "[1][3]"}}},
        {"Merge",
         fill<TfrmMerge>([](TfrmMerge &d) {
             d.setTagType(mtIterativeInsert);
             d.setTagSkipLines(1);
         }),
         {"merge", kText, -1, -1, {"iterate", "1"}, "m1|m2"}},
        {"Token",
         fill<TfrmToken>([](TfrmToken &d) {
             d.setTokenAction(taInsert);
             d.setTokenNumber(1);
             d.setDelimiter(",");
             d.setMatchCase(false);
         }),
         {"inserttoken", kText, -1, -1, {"1", ",", "false"}, "T1|T2"}},
        {"Token",
         fill<TfrmToken>([](TfrmToken &d) {
             d.setTokenAction(taCut);
             d.setTokenNumber(0);
             d.setDelimiter(",");
         }),
         {"cuttoken", kText, 1, 4, {"0", ",", "false"}}},
        {"SubString",
         fill<Tfrmsubstring>([](Tfrmsubstring &d) {
             d.setTagTask(sstIsolate);
             d.setTagstartpos(2);
             d.setTagendpos(4);
         }),
         {"substring", kText, -1, -1, {"isolate", "2", "4"}}},
        {"Parse",
         fill<Tfrmparse>([](Tfrmparse &d) {
             d.setTagDelimiter(",");
             d.setTagDelimiterAction(paMoveToBottom);
         }),
         {"parse", kText, -1, -1, {",", "movetobottom"}}},
        {"UnParse",
         fill<TfrmInputString>([](TfrmInputString &d) { d.setTagValue("+"); }),
         {"unparse", kText, 1, 3, {"+"}}},
        {"Rotate",
         fill<TDelimiter>([](TDelimiter &d) {
             d.setTagValue(",");
             d.setTagInstance(1);
         }),
         {"rotate", kText, -1, -1, {",", "1", "false"}}},
        {"Replace",
         fill<TfrmReplace>([](TfrmReplace &d) {
             d.setTagSearchFor("a");
             d.setTagReplaceWith("@@");
             d.setTagMatchCase(true);
         }),
         {"replace", kText, -1, -1, {"a", "@@", "true"}}},
        {"Merging|Replace (Regular Expression)...",
         fill<TfrmReplaceRegEx>([](TfrmReplaceRegEx &d) {
             d.setTagSearchFor("(\\w)(\\w*)");
             d.setTagReplaceWith("\\2\\1$$");
             d.setTagMatchCase(false);
         }),
         {"replaceregex", kText, -1, -1, {"(\\w)(\\w*)", "\\2\\1$$", "false"}}},
        {"Exp Template",
         fill<TfrmInputNumber>([](TfrmInputNumber &d) { d.setTagValue(2); }),
         {"expandtemplate", "<:#1>=<:#2>", -1, -1, {"2"}, "k|v|k2|v2"}},
        {"Delete Lines",
         fill<TfrmDeleteLines>([](TfrmDeleteLines &d) {
             // The method is chosen by its radio button; the memo's two lines match the runner's
             // source "alpha|zeta".
             d.findChild<QRadioButton *>("radioMethodContains")->setChecked(true);
             d.findChild<QPlainTextEdit *>("memoContains")->setPlainText("alpha\nzeta");
             d.setNegateSelection(true);
             d.setDeleteLinesAction(dlaRemove);
             d.setCaseSensitive(false);
         }),
         {"deletelines", kText, -1, -1, {"contains", "true", "false", "false"}, "alpha|zeta"}},
        {"Delete Lines",
         fill<TfrmDeleteLines>([](TfrmDeleteLines &d) {
             d.findChild<QRadioButton *>("radioMethodRegEx")->setChecked(true);
             d.setRegularExpression("^[a-z]");
             d.setDeleteLinesAction(dlaClear);
         }),
         {"deletelinesbyregex", kText, -1, -1, {"false", "^[a-z]", "true"}}},
        {"Sort and Compare|Sort Naturally...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) {
             d.setTagMatchCase(true);
             d.setTagDescending(true);
         }),
         {"sortnatural", "file10|file2|File1|a", -1, -1, {"true", "true"}}},
        {"Sort and Compare|Sort Numerically...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagDescending(true); }),
         {"sortnumeric", "10|-2.5|x|  3", -1, -1, {"true"}}},
        {"Sort and Compare|Sort by Field...",
         fill<TfrmSortField>([](TfrmSortField &d) {
             d.setTagDelimiter(",");
             d.setTagField(2);
             d.setTagMode(sfmNatural);
         }),
         {"sortfield", "c,x10|a,x9|b,x1", -1, -1, {",", "2", "natural", "false", "false"}}},
        {"Sort and Compare|Sort by Field...",
         fill<TfrmSortField>([](TfrmSortField &d) {
             d.setTagByColumns(true);
             d.setTagFromColumn(3);
             d.setTagToColumn(4);
             d.setTagDescending(true);
         }),
         {"sortcolumns", "abcd|xyab|mnzz", 1, 2, {"3", "4", "text", "false", "true"}}},
        {"Sort and Compare|Sort by Length...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagDescending(false); }),
         {"sortlength", kText, -1, -1, {"false"}}},
        {"Sort and Compare|Squeeze Duplicates...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagMatchCase(true); }),
         {"squeeze", "a|a|A|b", -1, -1, {"true"}}},
        {"Sort and Compare|Count Duplicates...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagMatchCase(false); }),
         {"countdupes", "a|A|b", -1, -1, {"false"}}},
        {"Sort and Compare|Lines Also in Source...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagMatchCase(true); }),
         {"insource", "a|b|B", -1, -1, {"true"}, "b"}},
        {"Sort and Compare|Lines Not in Source...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagMatchCase(false); }),
         {"notinsource", "a|b|B", -1, -1, {"false"}, "b"}},
        {"Sort and Compare|Add Lines Only in Source...",
         fill<TfrmSortOptions>([](TfrmSortOptions &d) { d.setTagMatchCase(false); }),
         {"addfromsource", "a|b", -1, -1, {"false"}, "B|c"}},
    };
    return table;
}

// The step the window records (on the lines that pass aFilter, when given), saved with Save
// Recipe and run by the runner on the same file, gives the file the window saves, byte for byte.
void replayInTheRunner(const TCase &c, const char *aFilter = nullptr)
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Not all ASCII, and CR LF, so that encoding and line ends take part.
    QStringList input = lines(QString::fromUtf8(c.lines));
    input.append(QStringLiteral("caf\u00e9 \u00fcber"));
    writeBytes(dir.filePath("in.txt"), TStringList(input).Text().toUtf8());

    Tfrmmain w;
    w.show();
    // The document is loaded through File|Open and must match the input line for line, the extra
    // line included.
    chooseFile(dir.filePath("in.txt"));
    menu(w, "&File|&Open");
    QCOMPARE(doc(w), input);
    if (c.first >= 0)
        mark(w, {c.first, c.last});
    if (aFilter) {
        w.setFilter(*ReadStepFilter(QString::fromUtf8(aFilter)));
        w.setFilterActive(true);
    }
    setClipboard(sourceText(c.source));
    TApplyResult result;
    try {
        // A thrown error fails the test with its message; result keeps whether, and what, the step
        // wrote to the source.
        result = w.ApplyOperation(c.operation, c.arguments);
    } catch (const StrandloomError &e) {
        QFAIL(qPrintable(e.message()));
    }
    // The text source changes after the step: the recipe must not depend on it.
    setClipboard(QStringLiteral("other|source"));
    // Each chooseFile comes just before the menu item whose file dialog it answers.
    chooseFile(dir.filePath("step.recipe"));
    menu(w, "&File|Save Recipe...");
    chooseFile(dir.filePath("window.txt"));
    menu(w, "&File|Save &As...");

    // With a filter, the saved recipe must carry it as a --filter option.
    if (aFilter)
        QVERIFY(readBytes(dir.filePath("step.recipe")).contains("--filter "));
    QProcess p;
    // The runner gets the recipe and the same input but no --source, so the text source can come
    // only from the recipe.
    startRunner(p, QStringLiteral(STRANDLOOM_BATCH),
                {"--recipe", dir.filePath("step.recipe"), "--in", dir.filePath("in.txt"), "--out",
                 dir.filePath("runner.txt"), "--source-out", dir.filePath("sourceout.txt")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // Comparing bytes covers encoding and line ends, not only the lines.
    QCOMPARE(readBytes(dir.filePath("runner.txt")), readBytes(dir.filePath("window.txt")));
    // When the window's step sent nothing to the source, the runner must not create sourceout.txt
    // at all.
    if (result.sourceOutWritten)
        QCOMPARE(QString::fromUtf8(readBytes(dir.filePath("sourceout.txt"))), result.sourceOut);
    else
        QVERIFY(!QFile::exists(dir.filePath("sourceout.txt")));
}

} // namespace

// Runs the catalogue cases both ways and compares lines, source output and saved files.
class TestWindowRunner : public QObject
{
    Q_OBJECT

private slots:
    void sameLinesAsTheRunner_data()
    {
        addRows(cases(), [](const TCase &c) { return c.operation; });
    }

    void sameLinesAsTheRunner()
    {
        QFETCH(int, index);
        // The index from the data row picks the case out of the table.
        const TCase &c = cases()[size_t(index)];
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const TOutcome window = throughWindow(c);
        const TOutcome runner = throughRunner(c, dir);
        // An error on either side fails the case with its message, before any comparison.
        QVERIFY2(window.error.isEmpty(), qPrintable(window.error));
        QVERIFY2(runner.error.isEmpty(), qPrintable(runner.error));
        QCOMPARE(window.lines, runner.lines);
        QCOMPARE(window.sourceOut, runner.sourceOut);
        // The case is worth having only when the operation did something.
        QVERIFY(window.lines != lines(QString::fromUtf8(c.lines)) || !window.sourceOut.isEmpty());
    }

    // The step the window records, saved with Save Recipe and run by the runner on the same
    // file, gives the file the window saves, byte for byte; the text source goes with the
    // recipe, and what a step sends to the source comes out as the runner's --source-out.
    void recordedRecipeReplaysInTheRunner_data()
    {
        addRows(cases(), [](const TCase &c) { return c.operation; });
    }

    void recordedRecipeReplaysInTheRunner()
    {
        QFETCH(int, index);
        replayInTheRunner(cases()[size_t(index)]);
    }

    // The window and the runner give the same lines on the lines that pass a filter, and the
    // filter changed what the command did.
    void filteredSameLinesAsTheRunner_data()
    {
        addRows(filteredCases(), [](const TFilteredCase &c) { return c.command.operation; });
    }

    void filteredSameLinesAsTheRunner()
    {
        QFETCH(int, index);
        const TFilteredCase &c = filteredCases()[size_t(index)];
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const TOutcome window = throughWindow(c.command, c.filter);
        const TOutcome runner = throughRunner(c.command, dir, c.filter);
        QVERIFY2(window.error.isEmpty(), qPrintable(window.error));
        QVERIFY2(runner.error.isEmpty(), qPrintable(runner.error));
        QCOMPARE(window.lines, runner.lines);
        QCOMPARE(window.sourceOut, runner.sourceOut);
        // The same case without the filter must differ, in lines or in source output, so each
        // filtered row proves the filter had an effect.
        const TOutcome unfiltered = throughWindow(c.command);
        QVERIFY(window.lines != unfiltered.lines || window.sourceOut != unfiltered.sourceOut);
    }

    // A step recorded with the filter is saved with it and replays alike in the runner.
    void filteredRecipeReplaysInTheRunner_data()
    {
        addRows(filteredCases(), [](const TFilteredCase &c) { return c.command.operation; });
    }

    void filteredRecipeReplaysInTheRunner()
    {
        QFETCH(int, index);
        const TFilteredCase &c = filteredCases()[size_t(index)];
        replayInTheRunner(c.command, c.filter);
    }

    void everyOperationHasACase()
    {
        // RowsWithoutCase lists the catalogue rows that no case covers; their names appear in the
        // failure.
        const QStringList missing = RowsWithoutCase(cases());
        QVERIFY2(missing.isEmpty(), qPrintable("no case for: " + missing.join(", ")));
    }

    // A command with a dialog passes what its dialog gives; the runner, given the same values
    // in its own syntax, gives the same lines.
    void dialogCommandsMatchTheRunner_data()
    {
        addRows(dialogCases(), [](const TDialogCase &c) { return c.button; });
    }

    void dialogCommandsMatchTheRunner()
    {
        QFETCH(int, index);
        const TDialogCase &c = dialogCases()[size_t(index)];
        Tfrmmain w;
        w.show();
        // The window is shown, since these commands open dialogs; its lines, marks and source come
        // from the runner case.
        prepare(w, c.runner);
        QString error;
        // The error hook is set before the answers and the command, so any error they report ends
        // up in error.
        catchError(&error);
        // The answers are scheduled first, since the command opens its dialog inside the click or
        // menu call.
        c.answer();
        // A button caption, or a menu item of the Actions menu ("Group|Item").
        if (QString::fromLatin1(c.button).contains(QLatin1Char('|')))
            menu(w, QStringLiteral("Action|Actions|") + QString::fromLatin1(c.button));
        else
            click(w, c.button);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTemporaryDir dir;
        const TOutcome runner = throughRunner(c.runner, dir);
        QVERIFY2(runner.error.isEmpty(), qPrintable(runner.error));
        QCOMPARE(doc(w), runner.lines);
        // The runner must also change the input, so that the case proves something.
        QVERIFY(runner.lines != lines(QString::fromUtf8(c.runner.lines)));
    }

    // What the window did is recorded as steps that a document without a window replays to
    // the same lines; text brought in from outside starts the steps again.
    void windowStepsReplay()
    {
        Tfrmmain w;
        w.show();
        const QStringList start = lines(QString::fromUtf8(kText));
        setDoc(w, start);
        mark(w, {1, 3});
        answerModal([](QWidget *d) {
            auto *query = qobject_cast<QInputDialog *>(d);
            QVERIFY(query);
            query->setTextValue("> ");
            query->accept();
        });
        click(w, "Prefix");
        // With nothing marked, Sort is recorded for the whole document.
        w.UnmarkAll();
        click(w, "Sort");
        // The clipboard is the text source; PiggyBack's step keeps that text, CR LF included.
        setClipboard("p\r\nq\r\n");
        click(w, "PiggyBack");
        // Only the starting number and the radix are set; the rest keep the dialog's values.
        answerDialog([](QWidget *d) {
            auto *n = qobject_cast<TfrmNumber *>(d);
            QVERIFY(n);
            n->setTagStartingNumber(5);
            n->setTagRadix(2);
        });
        click(w, "Number");
        const QList<TRecipeStep> steps = w.Document().Steps();
        // Four commands give four steps, in the order they ran.
        QCOMPARE(steps.size(), 4);
        QCOMPARE(steps[0].operation, QString("prefix"));
        QCOMPARE(steps[0].arguments, QStringList{"> "});
        QVERIFY(!steps[0].wholeDocument);
        QCOMPARE(steps[0].first, 1);
        QCOMPARE(steps[0].last, 3);
        QVERIFY(steps[1].wholeDocument);
        QVERIFY(steps[2].hasSource);
        QCOMPARE(steps[2].sourceText, QString("p\r\nq\r\n"));

        TDocument replay;
        setLines(replay, start);
        for (const TRecipeStep &step : steps)
            replay.Apply(step.operation, step.arguments,
                         step.wholeDocument ? std::nullopt
                                            : std::optional<TRange>(TRange{step.first, step.last}),
                         {step.sourceText, std::nullopt});
        QCOMPARE(QStringList(replay.Lines()), doc(w));

        // Paste brings text in: the steps start again, and Undo gives the earlier ones back.
        click(w, "Paste");
        QVERIFY(w.Document().Steps().isEmpty());
        QVERIFY(w.Document().EarlierStepsLeftOut());
        click(w, "Undo");
        QCOMPARE(w.Document().Steps().size(), 4);
    }

    // The commands without a dialog pass the arguments their rows name; the runner, given the
    // same, gives the same lines.
    void commandRowsMatchTheRunner_data()
    {
        QTest::addColumn<QString>("command");
        for (const TCommandRow &row : CommandTable()) {
            // Only rows that run an operation directly, with neither a handler nor a dialog.
            if (!row.handler && !row.dialog && row.call.operation)
                QTest::newRow(row.name) << QString::fromLatin1(row.name);
        }
    }

    void commandRowsMatchTheRunner()
    {
        QFETCH(QString, command);
        const TCommandRow *row = FindCommand(command);
        // Each runs with range 1 to 4 and source "s1|s2", so range and source handling are
        // compared too.
        TCase c{row->call.operation, kText, 1, 4, row->call.arguments, "s1|s2"};
        Tfrmmain w;
        prepare(w, c);
        // Execute runs the row directly, without a click or a shown window.
        w.Execute(*row);
        QTemporaryDir dir;
        const TOutcome runner = throughRunner(c, dir);
        QVERIFY2(runner.error.isEmpty(), qPrintable(runner.error));
        QCOMPARE(doc(w), runner.lines);
    }
};

QTEST_MAIN(TestWindowRunner)
#include "tst_windowrunner.moc"
