// Replace (Regular Expression): the references of the replacement text, empty matches, case,
// surrogate pairs, and the refusals, which come before anything changes, from the engine and
// from the catalogue's reading of the arguments alike.
#include "../engineops.h"

#include "engine/operations.h"

namespace {

// Runs the regular-expression replace over every line of a new document holding the input and
// returns the lines; the std::max keeps the range at {0, 0} for an empty input instead of ending
// at -1.
QStringList replaced(const QStringList &aInput, const QString &aPattern,
                     const QString &aReplacement, bool aMatchCase)
{
    TStringList doc(aInput);
    TTTSEngine engine;
    engine.setStrings(&doc);
    engine.TTSReplaceRegEx({0, std::max(doc.Count() - 1, 0)}, aPattern, aReplacement, aMatchCase);
    return doc.Strings();
}

// The catalogue's reason for refusing the arguments; empty when it takes them.
QString catalogueRefusal(const QString &aPattern, const QString &aReplacement)
{
    // The arguments go through the catalogue entry named "replaceregex" as the texts a user would
    // give, with "true" in the third place; ParseOperationArgs fills the values and, when it
    // refuses, the error.
    std::vector<TOperationValue> values;
    QString error;
    if (ParseOperationArgs(*FindOperation("replaceregex"), {aPattern, aReplacement, "true"}, values,
                           error))
        return QString();
    return error;
}

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair

} // namespace

class TestReplaceRegEx : public QObject
{
    Q_OBJECT

private slots:
    void replaces_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        using L = QStringList;
        // Eleven one-letter groups, a to k, so that references past nine can be told apart from a
        // group followed by a digit.
        const QString eleven = "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)";
        auto row = [](const char *aName, const QString &aPattern, const QString &aReplacement,
                      const L &aInput, const L &aExpected, bool aMatchCase = true) {
            QTest::newRow(aName) << aPattern << aReplacement << aMatchCase << aInput << aExpected;
        };
        row("backslash groups", "(\\w+)=(\\w+)", "\\2=\\1", {"a=b c=dd", "none"},
            {"b=a dd=c", "none"});
        row("dollar groups", "(\\d+)", "<$1>", {"a1b22", "x"}, {"a<1>b<22>", "x"});
        // The braced form takes any number: ${10} and ${11} are "j" and "k", $1 is "a", and the
        // "!" outside the match stays.
        row("groups past nine", eleven, "${10}${11}-$1", {"abcdefghijk!"}, {"jk-a!"});
        // After a dollar every digit belongs to the number, so $10 is group 10, not group 1
        // followed by "0".
        row("$ takes all its digits", eleven, "$10|$11", {"abcdefghijk"}, {"j|k"});
        // After a backslash only one digit is read, so \10 is group 1, "a", and then a literal
        // "0".
        row("backslash takes one digit", eleven, "\\10", {"abcdefghijk"}, {"a0"});
        row("named groups", "(?<year>\\d{4})-(?<month>\\d\\d)", "${month}/${year}",
            {"on 2024-05 and 1999-12"}, {"on 05/2024 and 12/1999"});
        row("whole match", "\\d+", "[$&]", {"a12b3"}, {"a[12]b[3]"});
        // \0, $0 and ${0} all stand for the whole match, so "bb" is written three times after the
        // "a".
        row("whole match as group 0", "b+", "\\0$0${0}", {"abb"}, {"abbbbbb"});
        // In C++ the replacement is $$1 followed by two backslashes: $$ writes one dollar, leaving
        // "1" literal, and the doubled backslash writes one backslash.
        row("dollar and backslash", "x", "$$1\\\\", {"axb"}, {"a$1\\b"});
        // A dollar followed by a space or a letter, or at the end, is written as it is.
        row("lone dollar", "x", "$ $a $", {"x"}, {"$ $a $"});
        // A backslash before a letter stays with the letter, so \n is two characters, not a line
        // break, and a backslash at the end is kept.
        row("lone backslash", "x", "\\n\\", {"axb"}, {"a\\n\\b"});
        // The backslash does not escape the dollar: it is written as it is, and $1 then gives "x".
        row("backslash before a group", "(x)", "\\$1", {"x"}, {"\\x"});
        // An empty match is replaced at every position, before each character and at the end.
        row("empty matches", "x*", "-", {"abc"}, {"-a-b-c-"});
        // An empty match right after a non-empty one is replaced too: "x" becomes "-", then the
        // empty match at index 1 adds another "-".
        row("empty match after a match", "x*", "-", {"xab"}, {"--a-b-"});
        row("empty line", "x*", "-", {""}, {"-"});
        // On an empty line ^ and $ meet at the same position and give a single match, not two.
        row("start and end", "^|$", "|", {"ab", ""}, {"|ab|", "|"});
        // By the same rule each "a" of banana gives "-" and the empty branch then matches right
        // after it, so each "a" turns into "--".
        row("an empty branch", "a|", "-", {"banana"}, {"-b--n--n--"});
        row("start of every line", "^", ">", {"a", "", "b"}, {">a", ">", ">b"});
        // A group that took no part in a match is written as nothing.
        row("a group that took no part", "(a)|(b)", "[\\1|\\2]", {"ab"}, {"[a|][|b]"});
        row("ignoring case", "ab", "-", {"xABx", "aB"}, {"x-x", "-"}, false);
        row("matching case", "ab", "-", {"xABx", "ab"}, {"xABx", "-"}, true);
        // Case is ignored beyond ASCII too: "é" matches "É".
        row("ignoring the case of a letter beyond ASCII", "\u00e9", "e", {"caf\u00c9"}, {"cafe"},
            false);
        // Empty matches step by whole characters, so no "-" lands between the two halves of the
        // pair.
        row("empty matches step over a surrogate pair", "x*", "-", {"a" + kEmoji + "b"},
            {"-a-" + kEmoji + "-b-"});
        // The dot matches the pair as one character, so one pair of angle brackets surrounds it.
        row("a dot takes a whole surrogate pair", ".", "<$&>", {kEmoji + "a"},
            {"<" + kEmoji + "><a>"});
        row("no match leaves the line", "z", "y", {"abc"}, {"abc"});
    }
    void replaces()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        QCOMPARE(replaced(input, pattern, replacement, matchCase), expected);
    }

    // Only the lines of the range {1, 2} swap their letter and digit; the lines around them stay.
    void onlyTheRangeChanges()
    {
        TStringList doc(QStringList{"a1", "b2", "c3", "d4"});
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSReplaceRegEx({1, 2}, "(\\w)(\\d)", "\\2\\1", true);
        QCOMPARE(QStringList(doc), (QStringList{"a1", "2b", "3c", "d4"}));
    }

    // Each refusal has its reason, from the engine and from the catalogue's reading of the
    // arguments, and leaves the document as it was, an empty one too.
    void refusals_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("message");
        // Each row gives the arguments and the exact message that the engine and the catalogue
        // both give; character positions count from 1.
        QTest::newRow("pattern that does not compile")
            << "(a"
            << "x"
            << "The regular expression is not valid: missing closing parenthesis (at character "
               "3).";
        QTest::newRow("empty pattern") << ""
                                       << "x"
                                       << "There is no regular expression to search with.";
        // The message words the group count as "2 groups", "1 group" or "no groups", as the three
        // rows show.
        QTest::newRow("group beyond the pattern's")
            << "(a)(b)"
            << "\\3"
            << "The replacement refers to group 3, but the pattern has 2 groups.";
        QTest::newRow("one group")
            << "(a)"
            << "$2"
            << "The replacement refers to group 2, but the pattern has 1 group.";
        QTest::newRow("no groups")
            << "a"
            << "${1}"
            << "The replacement refers to group 1, but the pattern has no groups.";
        // Because a dollar reads all its digits, $10 is refused even though group 1 exists.
        QTest::newRow("$ takes all its digits")
            << "(a)"
            << "$10"
            << "The replacement refers to group 10, but the pattern has 1 group.";
        // A group number too large for 32 bits is refused with the number written out in full.
        QTest::newRow("a number beyond 32 bits")
            << "(a)"
            << "${99999999999}"
            << "The replacement refers to group 99999999999, but the pattern has 1 group.";
        QTest::newRow("unknown name")
            << "(?<a>x)"
            << "${b}"
            << "The replacement refers to a group named 'b', but the pattern has no group of that "
               "name.";
        // Empty braces name no group; "at character 1" points at the dollar.
        QTest::newRow("an unnamed group has no name")
            << "(x)"
            << "${}"
            << "The replacement has '${}' at character 1, which names no group.";
        // The "${" at character 3 never closes, so the reference is refused rather than written
        // literally.
        QTest::newRow("unclosed reference")
            << "(x)"
            << "a ${1"
            << "The replacement has '${' at character 3 without a closing '}'.";
        // A CR or an LF in the replacement is refused with its position, since a line of the
        // document cannot hold a break.
        QTest::newRow("LF in the replacement")
            << "x"
            << "a\nb"
            << "The replacement holds a line break (LF at character 2), which would cut a line in "
               "two.";
        QTest::newRow("CR in the replacement")
            << "x"
            << "\r"
            << "The replacement holds a line break (CR at character 1), which would cut a line in "
               "two.";
    }
    void refusals()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, message);
        // Each row is tried on a two-line document and on an empty one, so the arguments are
        // checked even when no line is searched, and the document must be unchanged after the
        // refusal.
        for (const QStringList &input : {QStringList{"x", "ab"}, QStringList{}}) {
            TStringList doc(input);
            TTTSEngine engine;
            engine.setStrings(&doc);
            // The message errorOf returns for the call must be the row's message.
            QCOMPARE(errorOf([&] {
                         engine.TTSReplaceRegEx({0, std::max(doc.Count() - 1, 0)}, pattern,
                                                replacement, true);
                     }),
                     message);
            QCOMPARE(QStringList(doc), input);
        }
        // The catalogue, given the same arguments, must refuse with the same message.
        QCOMPARE(catalogueRefusal(pattern, replacement), message);
    }

    void theCatalogueTakesWhatTheEngineTakes()
    {
        // The catalogue takes a replacement with every reference form the engine takes: a named
        // group, $2, \1, $&, $$, an escaped backslash, and a $x and a \q that are written as they
        // are.
        QCOMPARE(catalogueRefusal("(?<y>a)(b)", "${y}$2\\1$&$$\\\\$x\\q"), QString());
    }

    // A line the library cannot search stops the run with its reason, also when an earlier
    // match on that line was found: no line is left half replaced.
    void unsearchableLines_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("half of a surrogate pair")
            << "b" << QStringList{"b", QString(QChar(0xD800)) + "b"}
            << "Line 2 is not valid text: it holds half of a surrogate pair on its own (U+D800 "
               "at column 1), which a regular expression cannot search; nothing was replaced.";
        QTest::newRow("match limit on the first search")
            << "(a+)+$" << QStringList{"x", QString(40, 'a') + "!"}
            << "The regular expression reached the matching limit on line 2 (match limit "
               "exceeded); nothing was replaced.";
        // The first "c" matches at once; the search after it then meets the limit, and that first
        // match is not replaced either.
        QTest::newRow("match limit after a match")
            << "(a+)+b|c" << QStringList{"c" + QString(40, 'a') + "c"}
            << "The regular expression reached the matching limit on line 1 (match limit "
               "exceeded); nothing was replaced.";
    }
    void unsearchableLines()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, input);
        QFETCH(QString, message);
        TStringList doc(input);
        TTTSEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] {
                     // Every row here has lines, so the range needs no guard for an empty
                     // document.
                     engine.TTSReplaceRegEx({0, qint32(doc.Count()) - 1}, pattern, "-", true);
                 }),
                 message);
        QCOMPARE(QStringList(doc), input);
    }
};

QTEST_APPLESS_MAIN(TestReplaceRegEx)
#include "tst_replaceregex.moc"
