// The sorts (natural, numeric, by field or columns, by length), shuffle, and the comparisons by
// equality: squeeze, count, and the lines also in, not in, or only in the text source.
#include "../engineops.h"

#include "engine/operations.h"
#include "support/collation.h"
#include "support/parallel.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// The engine method called with the range and these arguments.
template <typename... Ps, typename... As>
EngineOp call(void (TTTSEngine::*aMethod)(TRange, Ps...), As... aArgs)
{
    // The method pointer and the arguments are captured by value, so the operation can be kept in
    // a test row and run later on any engine and range; the arguments are converted to the
    // method's parameter types only at the call.
    return [=](TTTSEngine &e, TRange r) { (e.*aMethod)(r, aArgs...); };
}

EngineOp natural(bool aMatchCase, bool aDescending)
{
    return call(&TTTSEngine::TTSSortNaturally, aMatchCase, aDescending);
}

EngineOp numeric(bool aDescending)
{
    return call(&TTTSEngine::TTSSortNumerically, aDescending);
}

// Field sorts ignore case and run ascending unless a row says otherwise.
EngineOp field(const QString &aDelimiter, qint32 aField, qint32 aMode, bool aMatchCase = false,
               bool aDescending = false)
{
    return call(&TTTSEngine::TTSSortByField, aDelimiter, aField, aMode, aMatchCase, aDescending);
}

// Column sorts pass false in the place where keysCutFromTheBytes passes its matchCase, so these
// rows ignore case; they run ascending unless a row says otherwise.
EngineOp columns(qint32 aFrom, qint32 aTo, qint32 aMode, bool aDescending = false)
{
    return call(&TTTSEngine::TTSSortByColumns, aFrom, aTo, aMode, false, aDescending);
}

using SourceMethod = void (TTTSEngine::*)(TRange, const QStringList &, bool);
// The source is written as one string and handed to the method as the lines that lines() makes of
// it; the rows put "|" between lines.
EngineOp withSource(SourceMethod aMethod, const QString &aSource, bool aMatchCase)
{
    return call(aMethod, lines(aSource), aMatchCase);
}

// Runs the operation on a new engine over a document made from the input and returns the lines
// afterwards.
QStringList run(const EngineOp &aOp, const QStringList &aInput, TRange aRange)
{
    TStringList doc(aInput);
    TTTSEngine engine;
    engine.setStrings(&doc);
    aOp(engine, aRange);
    return doc.Strings();
}

// Shuffles every line of the input with the given seed.
QStringList shuffled(const QStringList &aInput, quint64 aSeed)
{
    return run(call(&TTTSEngine::TTSShuffle, aSeed), aInput, TRange{0, qint32(aInput.size()) - 1});
}

// Lines with numbers, digit runs, fields, repeats and neighbours that differ only in case, for
// the threaded paths.
QStringList sampleLines(int aCount)
{
    // The words include an empty one and two that differ only in case, so lines can tie when case
    // is ignored.
    static const char *const words[] = {"file", "File", "x", "\xc3\xa9t\xc3\xa9", "", "b-2"};
    QStringList result;
    // The seed is fixed and std::mt19937 is fully specified by the standard, so the same lines
    // come out on every run and with every library, and a shorter list made this way is the start
    // of a longer one.
    std::mt19937 random(7);
    auto next = [&random](quint32 aBound) { return quint32(random() % aBound); };
    for (int i = 0; i < aCount; ++i) {
        // About one line in eight repeats the line before it in capitals, giving lines that are
        // equal only when case is ignored.
        if (i > 0 && next(8) == 0) { // the line before, in capitals
            result.append(result.last().toUpper());
            continue;
        }
        // A line is up to one space, sometimes a minus, a number below 50 ended by a point or a
        // comma, then a word, up to two zeros, a number below 1000, a comma and another word, so
        // the numeric, natural and field sorts all find keys.
        QString line = QString(qsizetype(next(2)), u' ');
        if (next(3) == 0)
            line += QLatin1Char('-');
        line += QString::number(next(50)) + QLatin1Char(next(2) ? '.' : ',');
        line += QString::fromUtf8(words[next(6)]) + QString(qsizetype(next(3)), u'0') +
                QString::number(next(1000)) + QLatin1Char(',') + QString::fromUtf8(words[next(6)]);
        // About one line in seven is a copy of an earlier line, so exact repeats occur too.
        result.append(next(7) == 0 && i > 0 ? result.at(qsizetype(next(quint32(i)))) : line);
    }
    return result;
}

} // namespace

class TestSorting : public QObject
{
    Q_OBJECT

private slots:
    void naturally_data()
    {
        addEngineColumns();
        // Digit runs compare by value, so file2 comes before file10.
        QTest::newRow("digit runs by value")
            << natural(false, false) << lines("file10|file2|file1") << lines("file1|file2|file10");
        // Runs longer than 64 bits still compare by value: x9 comes first, then the long runs in
        // increasing order, with no wrap-around.
        QTest::newRow("digits beyond 64 bits")
            << natural(false, false)
            << lines("x18446744073709551616|x9|x18446744073709551615|x100000000000000000000000")
            << lines("x9|x18446744073709551615|x18446744073709551616|x100000000000000000000000");
        // Both lines start with a digit run; the 20-digit one is the larger value and sorts last
        // even though the 19-digit one is followed by a letter.
        QTest::newRow("a longer digit run first in the line, whatever follows")
            << natural(false, false) << lines("99999999999999999999|9999999999999999999a")
            << lines("9999999999999999999a|99999999999999999999");
        // Leading zeros leave the value alone; the tie goes to the plain sort, where 0 < 1.
        QTest::newRow("leading zeros") << natural(false, false) << lines("a10|a9|a010|a0|a|a00")
                                       << lines("a|a0|a00|a9|a010|a10");
        // The empty line sorts first, and a line starting with digits comes before lines starting
        // with letters.
        QTest::newRow("empty lines and digits before text")
            << natural(false, false) << lines("a||1a|b") << lines("|1a|a|b");
        // Ignoring case, A1 comes before a2 by value, while x1 and X1 tie and keep their input
        // order.
        QTest::newRow("case ignored, equal lines keep their order")
            << natural(false, false) << lines("B1|x1|a2|A1|X1") << lines("A1|a2|B1|x1|X1");
        // An accented e sorts after the plain e and before f, and É1 comes before é2 by their
        // numbers.
        QTest::newRow("non-ASCII letters")
            << natural(false, false) << lines("\u00e92|f1|e10|\u00c91")
            << lines("e10|\u00c91|\u00e92|f1");
        // With case, lowercase b1 comes before uppercase B1.
        QTest::newRow("match case")
            << natural(true, false) << lines("B1|b1|a1") << lines("a1|b1|B1");
        // Descending reverses the order of the keys but not of ties: a2 and A2 stay in their input
        // order.
        QTest::newRow("descending keeps equal lines in order")
            << natural(false, true) << lines("a2|x|A2|a10") << lines("x|a10|a2|A2");
        // a02 and a2 have equal values; ascending, the plain tie-break puts a02 first since "0" is
        // below "2", and descending turns that round.
        QTest::newRow("descending reverses the plain tie-break")
            << natural(false, true) << lines("a02|a2") << lines("a2|a02");
        // Without digits the natural sort is the plain one, case ignored.
        QTest::newRow("no digits: the plain sort")
            << natural(false, false) << lines("b|A|c") << lines("A|b|c");
    }
    void naturally() { checkEngineRow(); }

    void numerically_data()
    {
        addEngineColumns();
        // Lines without a number first, in their order; -0 and 0.0 are equal, as are +2 and 2.0.
        QTest::newRow("signs, decimals, blanks")
            << numeric(false) << lines(" 10|-3.5|abc|+2|.5|-0|0.0|2.0|zz|")
            << lines("abc|zz||-3.5|-0|0.0|.5|+2|2.0| 10");
        // A tab or any other control character before the number is a blank too.
        QTest::newRow("tab and control characters before the number")
            << numeric(false) << lines("\t10|\x01 2|3|\x1f-1|\t\x0b+0.5")
            << lines("\x1f-1|\t\x0b+0.5|\x01 2|3|\t10");
        // Fractions compare digit by digit, so 1.05 < 1.1 < 1.9, and 1.10 equals 1.1 and keeps its
        // place before it.
        QTest::newRow("fractions digit by digit")
            << numeric(false) << lines("1.9|1.10|1.05|1.1") << lines("1.05|1.10|1.1|1.9");
        // Numbers past 64 bits keep their exact order, negatives included, and 007 is read as 7.
        QTest::newRow("beyond 64 bits")
            << numeric(false)
            << lines("123456789012345678901234567890|99999999999999999999|-"
                     "123456789012345678901234567891|"
                     "-123456789012345678901234567890|007")
            << lines("-123456789012345678901234567891|-123456789012345678901234567890|007|"
                     "99999999999999999999|123456789012345678901234567890");
        // A number has at most one sign, right before its digits or point, and no exponent or
        // separators: "- 5" and "--5" have no number, "-.5" is -0.5, "0.7x" is 0.7, and "1e5" and
        // "1,000" are both read as 1 and keep their order.
        QTest::newRow("no exponent, no separators, one sign")
            << numeric(false) << lines("1e5|1,000|- 5|--5|-.5|0.7x")
            << lines("- 5|--5|-.5|0.7x|1e5|1,000");
        // Descending puts 10 first, keeps 2 and 2.0 in input order, and puts the lines without a
        // number last, in input order.
        QTest::newRow("descending: lines without a number last, equal ones in order")
            << numeric(true) << lines("2|x|2.0|10|y") << lines("10|2|2.0|x|y");
    }
    void numerically() { checkEngineRow(); }

    void byField_data()
    {
        addEngineColumns();
        // Line "c" has no second field; its empty key holds no number, so it goes first, as lines
        // without a number do.
        QTest::newRow("numeric field; a line without it sorts by an empty one")
            << field(",", 2, sfmNumeric) << lines("a,3,x|b,1,y|c|d,2")
            << lines("c|b,1,y|d,2|a,3,x");
        QTest::newRow("text field, case ignored: equal keys keep their order")
            << field(",", 2, sfmText) << lines("x,Beta|y,alpha|z,beta")
            << lines("y,alpha|x,Beta|z,beta");
        QTest::newRow("text field with case")
            << field(",", 2, sfmText, true) << lines("x,Beta|y,alpha|z,beta")
            << lines("y,alpha|z,beta|x,Beta");
        QTest::newRow("natural field")
            << field(",", 2, sfmNatural) << lines("r,file10|s,file9") << lines("s,file9|r,file10");
        // "c:3" holds no "::", so its second field is missing and it sorts first; the other keys
        // are 1 and 2.
        QTest::newRow("a delimiter of two characters")
            << field("::", 2, sfmNumeric) << lines("a::2::x|b::1|c:3") << lines("c:3|b::1|a::2::x");
        // The empty second field of "a," sorts before "b".
        QTest::newRow("empty last field")
            << field(",", 2, sfmText) << lines("a,b|a,") << lines("a,|a,b");
        // Field 1 of "c" is the whole line; descending gives c, b, then A and a, which tie without
        // case and stay in input order.
        QTest::newRow("descending text field") << field(";", 1, sfmText, false, true)
                                               << lines("b;1|A;2|a;3|c") << lines("c|b;1|A;2|a;3");
        // No line has a fifth field, so all the keys are empty and the order stays.
        QTest::newRow("no line has the field")
            << field(",", 5, sfmText) << lines("b,a|a,b") << lines("b,a|a,b");
        // Columns 4 to 5 give the keys "10", "2", "" and "1x"; the short "q" has an empty key
        // without a number, and "1x" is read as 1.
        QTest::newRow("columns, short lines cut")
            << columns(4, 5, sfmNumeric) << lines("abc10|xyz2|q|abc1x")
            << lines("q|abc1x|xyz2|abc10");
        // Column 1 gives a, b, a and empty; descending puts b first, keeps ab before aa as they
        // tie, and puts the empty key last.
        QTest::newRow("columns descending")
            << columns(1, 1, sfmText, true) << lines("ab|b|aa|") << lines("b|ab|aa|");
    }
    void byField() { checkEngineRow(); }

    // The field and column keys are cut from the stored bytes where they can be: the order is
    // the one the keys cut from the decoded text give, on lines with accented and astral
    // characters, byte-order marks, lone surrogates, delimiters of those, and columns that cut
    // a character's pair in two.
    void keysCutFromTheBytes_data()
    {
        QTest::addColumn<QString>("delimiter"); // empty: columns
        QTest::addColumn<int>("first");         // the field, or the first column
        QTest::addColumn<int>("last");          // the last column
        QTest::addColumn<bool>("matchCase");
        QTest::newRow("comma, field 2") << "," << 2 << 0 << false;
        QTest::newRow("two characters, field 1, with case") << "::" << 1 << 0 << true;
        QTest::newRow("accented delimiter, field 3") << "\u00e9" << 3 << 0 << false;
        QTest::newRow("astral delimiter, field 2") << "\U0001F600" << 2 << 0 << true;
        // A delimiter that is half of a pair can also be found inside a whole pair in the text.
        QTest::newRow("a lone surrogate as delimiter") << QString(QChar(0xD83D)) << 2 << 0 << false;
        QTest::newRow("columns 2 to 4") << "" << 2 << 4 << false;
        QTest::newRow("columns 1 to 1, with case") << "" << 1 << 1 << true;
        QTest::newRow("columns 3 to 9") << "" << 3 << 9 << false;
    }
    void keysCutFromTheBytes()
    {
        QFETCH(QString, delimiter);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, matchCase);
        // The pieces include both halves of a surrogate pair on their own, so the random lines
        // hold lone halves as well as pairs formed by two neighbouring pieces, and a U+FEFF can
        // fall anywhere in a line.
        const QStringList pieces{"a",
                                 "B",
                                 "b",
                                 "1",
                                 ",",
                                 "::",
                                 ":",
                                 " ",
                                 "\u00e9",
                                 "\u00c9",
                                 "\U0001F600",
                                 "\uFEFF",
                                 QString(QChar(0xD83D)),
                                 QString(QChar(0xDE00))};
        // A fixed seed gives the same 3000 lines, of zero to nine pieces each, on every run.
        std::mt19937 random(5);
        QStringList input;
        for (int line = 0; line < 3000; ++line) {
            QString text;
            const int n = int(random() % 10);
            for (int i = 0; i < n; ++i)
                text += pieces[int(random() % pieces.size())];
            input << text;
        }
        // Cuts the expected key from the decoded text. Columns count UTF-16 units from 1, both
        // ends included and clamped to the line, so columns 3 to 9 on "ab" start at 2 and take
        // min(9, 2) - 2 = 0 units, an empty key. Fields come from QStringView::split, which
        // matches case by default, and a missing field is empty.
        auto keyOf = [&](const QString &aLine) -> QStringView {
            if (delimiter.isEmpty()) {
                const qsizetype from = std::min<qsizetype>(first - 1, aLine.size());
                return QStringView(aLine).sliced(from,
                                                 std::min<qsizetype>(last, aLine.size()) - from);
            }
            const QList<QStringView> fields = QStringView(aLine).split(delimiter);
            return first <= fields.size() ? fields.at(first - 1) : QStringView();
        };
        std::vector<QStringView> keys;
        for (const QString &line : std::as_const(input))
            keys.push_back(keyOf(line));
        // CollationRanks turns the keys into ranks; a stable sort on those ranks keeps lines with
        // equal keys in input order, and the engine's sort must give that same order.
        const std::vector<qsizetype> ranks = CollationRanks(keys, matchCase);
        std::vector<qsizetype> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return ranks[size_t(a)] < ranks[size_t(b)];
        });
        QStringList expected;
        for (qsizetype i : order)
            expected << input.at(i);
        // An empty delimiter selects the column sort with the row's columns and case, otherwise
        // the field sort; both run ascending in text mode.
        const EngineOp op = delimiter.isEmpty() ? call(&TTTSEngine::TTSSortByColumns, first, last,
                                                       qint32(sfmText), matchCase, false)
                                                : field(delimiter, first, sfmText, matchCase);
        QCOMPARE(run(op, input, TRange{0, qint32(input.size()) - 1}), expected);
    }

    void byLength_data()
    {
        addEngineColumns();
        auto length = [](bool aDescending) {
            return call(&TTTSEngine::TTSSortByLength, aDescending);
        };
        // Shortest first; a and d have the same length and keep their order.
        QTest::newRow("shortest first")
            << length(false) << lines("ccc|a|bb||d") << lines("|a|d|bb|ccc");
        // Descending still keeps a before d.
        QTest::newRow("descending keeps equal lengths in order")
            << length(true) << lines("ccc|a|bb||d") << lines("ccc|bb|a|d|");
        // Lengths count UTF-16 code units: a character beyond the BMP counts two.
        QTest::newRow("code units")
            << length(false) << lines("\U0001F600|ab|c") << lines("c|\U0001F600|ab");
    }
    void byLength() { checkEngineRow(); }

    void equality_data()
    {
        addEngineColumns();
        auto squeeze = [](bool aMatchCase) {
            return call(&TTTSEngine::TTSSqueezeDuplicates, aMatchCase);
        };
        auto count = [](bool aMatchCase) {
            return call(&TTTSEngine::TTSCountDuplicates, aMatchCase);
        };
        // Only neighbouring repeats are squeezed: the "a" after "b" stays, the three empty lines
        // at the end become one, and with case A differs from a.
        QTest::newRow("squeeze with case")
            << squeeze(true) << lines("a|a|b|a|A|||") << lines("a|b|a|A|");
        // Ignoring case, the "A" right after "a" is dropped and the first spelling stays.
        QTest::newRow("squeeze ignoring case")
            << squeeze(false) << lines("a|a|b|a|A|||") << lines("a|b|a|");
        // É and é are one line without case, and so are e and E, but é and e differ, so É and e
        // remain.
        QTest::newRow("squeeze non-ASCII")
            << squeeze(false) << lines("\u00c9|\u00e9|e|E") << lines("\u00c9|e");
        // Each distinct line appears once, as its count, a tab and the line, in order of first
        // appearance; without case, b and B count together under the first spelling, b.
        QTest::newRow("count ignoring case, first seen first")
            << count(false) << lines("b|a|b|B|||a") << lines("3\tb|2\ta|2\t");
        // With case, B is counted apart from b.
        QTest::newRow("count with case")
            << count(true) << lines("b|a|b|B||") << lines("2\tb|1\ta|1\tB|2\t");
        const QStringList range = lines("a|b|B|c|a");
        // Lines of the range found in the source stay and the rest go, the range's repeats
        // included: B and c are dropped.
        QTest::newRow("in source, with case")
            << withSource(&TTTSEngine::TTSLinesInSource, "b|a|a|x", true) << range
            << lines("a|b|a");
        // Without case, B matches b in the source.
        QTest::newRow("in source, ignoring case")
            << withSource(&TTTSEngine::TTSLinesInSource, "b|a|a|x", false) << range
            << lines("a|b|B|a");
        QTest::newRow("in an empty source")
            << withSource(&TTTSEngine::TTSLinesInSource, "", false) << range << QStringList();
        // An empty source line keeps the empty lines of the range and drops "a".
        QTest::newRow("empty line in source")
            << withSource(&TTTSEngine::TTSLinesInSource, "|z", true) << lines("|a|") << lines("|");
        // The complement of the rows above: with case, B and c are kept.
        QTest::newRow("not in source, with case")
            << withSource(&TTTSEngine::TTSLinesNotInSource, "b|a|a|x", true) << range
            << lines("B|c");
        QTest::newRow("not in source, ignoring case")
            << withSource(&TTTSEngine::TTSLinesNotInSource, "b|a|a|x", false) << range
            << lines("c");
        // Case folding reaches non-ASCII letters: the lowercase line matches the uppercase source
        // line and is dropped, while "ete" without accents stays.
        QTest::newRow("not in source, non-ASCII")
            << withSource(&TTTSEngine::TTSLinesNotInSource, "\u00c9T\u00c9", false)
            << lines("\u00e9t\u00e9|ete") << lines("ete");
        // Against an empty source every line is kept.
        QTest::newRow("not in an empty source")
            << withSource(&TTTSEngine::TTSLinesNotInSource, "", true) << range << range;
        // Source lines that repeat, or repeat a range line, are added once.
        QTest::newRow("add only in source, with case")
            << withSource(&TTTSEngine::TTSAddLinesOnlyInSource, "c|A|c|d|b", true) << lines("a|b")
            << lines("a|b|c|A|d");
        // Without case, A matches a in the range and C repeats c, so only c and d are added, in
        // source order.
        QTest::newRow("add only in source, ignoring case")
            << withSource(&TTTSEngine::TTSAddLinesOnlyInSource, "c|A|C|d|b", false) << lines("a|b")
            << lines("a|b|c|d");
        // The range's own repeat of a is not squeezed; only x is added.
        QTest::newRow("add keeps the range's own repeats")
            << withSource(&TTTSEngine::TTSAddLinesOnlyInSource, "x", true) << lines("a|a")
            << lines("a|a|x");
    }
    void equality() { checkEngineRow(); }

    // A marked range in the middle: the lines around it stay, added lines go at its end, and
    // only the range counts as what the document holds (z above it is added again).
    void subRange_data()
    {
        // Each row runs on z|10|2|1|3|a over the range {1, 4}, leaving z and a in place.
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numeric") << numeric(false) << lines("z|1|2|3|10|a");
        QTest::newRow("natural descending") << natural(false, true) << lines("z|10|3|2|1|a");
        // The 1 is in the range and is not added; z lies outside it and is added again; z and q go
        // right after the range, before a.
        QTest::newRow("add only in source")
            << withSource(&TTTSEngine::TTSAddLinesOnlyInSource, "1|z|q", true)
            << lines("z|10|2|1|3|z|q|a");
        // Each line of the range occurs once, so each is written with 1 and a tab before it.
        QTest::newRow("count") << call(&TTTSEngine::TTSCountDuplicates, true)
                               << lines("z|1\t10|1\t2|1\t1|1\t3|a");
    }
    void subRange()
    {
        QFETCH(EngineOp, op);
        QFETCH(QStringList, expected);
        QCOMPARE(run(op, lines("z|10|2|1|3|a"), TRange{1, 4}), expected);
    }

    // Bad arguments are refused before the document changes.
    void refusals_data()
    {
        // Each row's message is what errorOf must report, and the document must be unchanged after
        // it.
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty delimiter")
            << field("", 1, sfmText) << QStringLiteral("The delimiter must not be empty.");
        QTest::newRow("field 0") << field(",", 0, sfmText)
                                 << QStringLiteral("The field number must be 1 or more (got 0).");
        QTest::newRow("column 0") << columns(0, 3, sfmText)
                                  << QStringLiteral(
                                         "The columns must run from 1 or more to no less "
                                         "(got 0 to 3).");
        QTest::newRow("columns backwards") << columns(4, 3, sfmText)
                                           << QStringLiteral("The columns must run from 1 or more "
                                                             "to no less (got 4 to 3).");
        // A mode of 7 is refused with its number.
        QTest::newRow("unknown mode") << field(",", 1, 7) << QStringLiteral("Unknown sort mode 7.");
    }
    void refusals()
    {
        QFETCH(EngineOp, op);
        QFETCH(QString, message);
        const QStringList input = lines("b,2|a,1");
        TStringList doc(input);
        TTTSEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] { op(engine, TRange{0, 1}); }), message);
        QCOMPARE(QStringList(doc), input);
    }

    void shuffle()
    {
        QStringList input;
        for (int i = 0; i < 50; ++i)
            input << QString::number(i);
        // The same seed must give the same order, another seed a different one, and the order must
        // differ from the input.
        const QStringList first = shuffled(input, 42);
        QCOMPARE(shuffled(input, 42), first);
        QVERIFY(shuffled(input, 43) != first);
        QVERIFY(first != input);
        // Sorting the result numerically gives the input back, so the shuffle only reorders lines,
        // losing and repeating none.
        QStringList sorted = first;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(sorted, input);
        // The order is the same on every machine and with every standard library: this is the
        // order that the standard's 64-bit Mersenne twister and rejection sampling give, as
        // worked out by a separate implementation of both.
        QCOMPARE(shuffled(lines("a|b|c|d|e|f|g|h"), 1), lines("e|g|d|f|b|h|c|a"));
        // A single line stays as it is.
        QCOMPARE(shuffled(lines("only"), 5), lines("only"));
    }

    // Each sort split over 2 to 4 threads gives what one thread gives.
    void threaded_data()
    {
        // Each row's operation is run once with one slice and then with 2 to 4 slices, and every
        // result must match.
        QTest::addColumn<EngineOp>("op");
        QTest::newRow("natural") << natural(false, false);
        QTest::newRow("natural, case, descending") << natural(true, true);
        QTest::newRow("numeric") << numeric(false);
        QTest::newRow("numeric descending") << numeric(true);
        QTest::newRow("field natural") << field(",", 2, sfmNatural);
        QTest::newRow("field numeric") << field(".", 2, sfmNumeric, false, true);
        QTest::newRow("columns text") << columns(2, 6, sfmText);
        QTest::newRow("length") << call(&TTTSEngine::TTSSortByLength, true);
        // The comparisons hash their lines on several threads.
        QTest::newRow("count with case") << call(&TTTSEngine::TTSCountDuplicates, true);
        QTest::newRow("squeeze ignoring case") << call(&TTTSEngine::TTSSqueezeDuplicates, false);
        // sampleLines comes from the same seed, so this source is the first 100 lines of the
        // input, and the 500-line source below holds all 400 input lines and 100 more.
        QTest::newRow("not in source, with case")
            << call(&TTTSEngine::TTSLinesNotInSource, sampleLines(100), true);
        QTest::newRow("add only in source, ignoring case")
            << call(&TTTSEngine::TTSAddLinesOnlyInSource, sampleLines(500), false);
    }
    void threaded()
    {
        QFETCH(EngineOp, op);
        const QStringList input = sampleLines(400);
        // The range leaves three lines untouched at each end, so the slices also have to keep the
        // lines outside it in place.
        const TRange range{3, qint32(input.size()) - 4};
        QStringList single;
        {
            // The override holds only inside these braces, where the operation runs on one slice
            // to give the reference result.
            const TParallelOverride split(1, 0);
            single = run(op, input, range);
        }
        // The reference must differ from the input, so that the comparisons below test real work.
        QVERIFY(single != input);
        for (qsizetype slices = 2; slices <= 4; ++slices) {
            const TParallelOverride split(slices, 0);
            QCOMPARE(run(op, input, range), single);
        }
    }
};

QTEST_APPLESS_MAIN(TestSorting)
#include "tst_sorting.moc"
