// strandloom-batch end to end: options, input decoding, output, errors and exit codes.
#include "batchrunner.h"

#include "document/recipe.h"
#include "support/codecs.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How many random inputs the round-trip test makes; each one runs the runner twice.
constexpr int kRandomInputs = 300;

// A random input whose lines all end in LF (even aFlavour) or all in CR LF (odd aFlavour):
// flavours 0 and 1 are raw bytes, 2 and 3 UTF-8 text (half of them after a mark), 4 and 5
// UTF-16 units (lone surrogates included) after a LE or BE mark.
QByteArray randomInput(QRandomGenerator &aRandom, int aFlavour)
{
    // Even flavours end every line in LF and odd ones in CR LF. The break chosen here is appended
    // to every line below, the last one included, so no flavour yields a final line without its
    // break.
    const bool crlf = aFlavour % 2 == 1;
    // Kind 0 is raw bytes, kind 1 UTF-8 text and kind 2 UTF-16 units. With six flavours, flavour
    // 5, for example, is kind 2 with CR LF.
    const int kind = aFlavour / 2;
    // Each call draws one unit. Three of the eight outcomes of bounded(8) are a NUL, a CR or a
    // lowercase ASCII letter, so every kind has plenty of the characters that line splitting cares
    // about. The other five outcomes fall through to a value chosen by kind.
    auto unit = [&]() -> char32_t {
        switch (aRandom.bounded(8)) {
        case 0:
            return 0;
        case 1:
            return U'\r';
        case 2:
            return U'a' + aRandom.bounded(26);
        default:
            break;
        }
        // Raw bytes take any value from 0 to 255, LF included; the loop over the lines turns LF
        // into 'x'.
        if (kind == 0)
            return aRandom.bounded(256);
        // UTF-16 units range over 0 to 0xFFFF with the surrogates included, so unpaired halves
        // turn up; each unit is later written as two bytes.
        if (kind == 2)
            return aRandom.bounded(0x10000);
        // UTF-8 text draws code points from three ranges that skip the surrogates, since
        // bounded(n) returns 0 to n-1. These are 0x80 to 0xFF, 0xE000 to 0xFFFF and 0x10000 to
        // 0x10FFFF, which take two, three and four UTF-8 bytes.
        switch (aRandom.bounded(3)) {
        case 0:
            return 0x80 + aRandom.bounded(0x80);
        case 1:
            return 0xE000 + aRandom.bounded(0x2000);
        default:
            return 0x10000 + aRandom.bounded(0x100000);
        }
    };
    // Zero to eight lines. With zero, raw input is empty, UTF-8 input is empty or just its mark,
    // and UTF-16 input is its mark alone.
    std::vector<std::u32string> lines(size_t(aRandom.bounded(9)));
    for (std::u32string &line : lines) {
        // Zero to eleven units per line.
        for (int n = aRandom.bounded(12); n > 0; --n) {
            const char32_t c = unit();
            // An LF unit would split the line in two, so it becomes 'x'. A CR stays, since in the
            // middle of a line it is text in both flavours.
            line += c == U'\n' ? U'x' : c;
        }
    }
    // A line whose text ends in CR would end in CR LF: not a line that ends in LF.
    for (std::u32string &line : lines) {
        // Only the LF flavour needs this. In the CR LF flavour a trailing CR gives CR CR LF, and
        // the first CR of that is text.
        if (!crlf && !line.empty() && line.back() == U'\r')
            line.back() = U'x';
    }
    // The break text is appended to every line when the bytes are built, so the final line also
    // ends in it.
    std::u32string breakText = crlf ? U"\r\n" : U"\n";

    QByteArray bytes;
    // Raw bytes: every unit of this kind is below 256, so char(c) keeps it whole.
    if (kind == 0) {
        for (const std::u32string &line : lines)
            for (char32_t c : line + breakText)
                bytes += char(c);
        // An input starting with either UTF-16 mark would be read as UTF-16 rather than as bytes.
        // Replacing the first byte with 'x' keeps it a raw-bytes input.
        if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
            bytes[0] = 'x';
    } else if (kind == 1) {
        // QString::fromUcs4 turns each code point into UTF-16, as a pair for those above 0xFFFF,
        // and toUtf8 then encodes them. None of the drawn code points is a surrogate, so both
        // conversions keep every character.
        QString text;
        for (const std::u32string &line : lines)
            text += QString::fromUcs4(line.data(), qsizetype(line.size())) +
                    QString::fromUcs4(breakText.data(), qsizetype(breakText.size()));
        // Half the UTF-8 inputs start with the three-byte UTF-8 mark, so both the marked and the
        // unmarked reading get exercised.
        bytes = (aRandom.bounded(2) ? QByteArray("\xef\xbb\xbf") : QByteArray()) + text.toUtf8();
    } else {
        // The mark always comes first, and each unit follows as two bytes in the order the mark
        // announces.
        const bool little = aRandom.bounded(2);
        bytes = little ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
        for (const std::u32string &line : lines) {
            for (char32_t c : line + breakText) {
                // Units never exceed 0xFFFF in this kind, so c >> 8 fits one byte. For example,
                // 0x0141 gives low 0x41 and high 0x01, written 41 01 after the LE mark and 01 41
                // after the BE mark.
                const char low = char(c & 0xFF), high = char(c >> 8);
                bytes += little ? low : high;
                bytes += little ? high : low;
            }
        }
    }
    return bytes;
}

} // namespace

// Each private slot is a test function. A slot named X_data fills the rows that X then runs once
// each, and QFETCH inside X reads the current row's columns.
class TestBatch : public QObject
{
    Q_OBJECT

    static void addRunColumns()
    {
        // These are the three columns that checkRun fetches: the command-line words, the bytes
        // given on standard input, and the expected standard output.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
    }
    // Runs the row's arguments on its input: the output must be the row's, byte for byte.
    static void checkRun()
    {
        // QFETCH reads the row currently running, so this static helper works inside any test
        // function whose data function called addRunColumns.
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        // Success means an empty standard error as well as exit code 0, so even a stray warning
        // fails the row.
        const Result r = runBatch(args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // The runner given an option directly and as a step of -e: both ran and wrote aOutput.
    static void bothGave(const Result &aDirect, const Result &aRecipe, const QByteArray &aOutput)
    {
        QCOMPARE(aDirect.err, QByteArray());
        QCOMPARE(aDirect.exitCode, 0);
        QCOMPARE(aDirect.out, aOutput);
        QCOMPARE(aRecipe.err, QByteArray());
        QCOMPARE(aRecipe.exitCode, 0);
        QCOMPARE(aRecipe.out, aOutput);
    }

    // The tests that only move hundreds of megabytes through one thread take half a minute
    // and 5 GB each under the thread sanitizer, for nothing it could find there;
    // largeInputIsDecodedInSlices covers the threads.
    // 200 MB through one thread is slow and big under the thread sanitizer. (QSKIP goes in
    // the test function itself: from a helper it would only leave the helper.)
    static bool underThreadSanitizer()
    {
#ifdef STRANDLOOM_SANITIZED
        // STRANDLOOM_SANITIZED is a string naming the sanitizers in the build; only one that
        // mentions thread counts here.
        return QByteArray(STRANDLOOM_SANITIZED).contains("thread");
#else
        // Without the macro no sanitizer is assumed, and the large tests run.
        return false;
#endif
    }

private slots:
    // Ranges are 0-based and include both ends. For example, --range 1:2 on a b c d reverses only
    // b and c, giving a c b d.
    void runs_data()
    {
        addRunColumns();
        QTest::newRow("sort") << QStringList{"sort"} << QByteArray("b\nA\nc\n")
                              << QByteArray("A\nb\nc\n");
        QTest::newRow("range") << QStringList{"--range", "1:2", "reverse"}
                               << QByteArray("a\nb\nc\nd\n") << QByteArray("a\nc\nb\nd\n");
        // --crlf rewrites every line end as CR LF, whatever the input used; swap exchanges the two
        // lines.
        QTest::newRow("crlf") << QStringList{"--crlf", "swap"} << QByteArray("a\nb\n")
                              << QByteArray("b\r\na\r\n");
        // Empty input gives empty output, with no break invented.
        QTest::newRow("empty input") << QStringList{"sort"} << QByteArray() << QByteArray();
        // The missing final break stays at the end of the output. b, which had no break, moves to
        // the front and gets CR LF, while a, now last, ends without one.
        QTest::newRow("no final break")
            << QStringList{"reverse"} << QByteArray("a\r\nb") << QByteArray("b\r\na");
        QTest::newRow("LF only, no final break, empty lines")
            << QStringList{"reverse"} << QByteArray("a\n\nb") << QByteArray("b\n\na");
        // With no LF anywhere, CR alone ends the lines, and the output keeps CR ends.
        QTest::newRow("CR-only line ends")
            << QStringList{"sort"} << QByteArray("b\rA\r") << QByteArray("A\rb\r");
        // 0:1 selects a and b, so only c remains.
        QTest::newRow("delete a range") << QStringList{"--range", "0:1", "delete"}
                                        << QByteArray("a\nb\nc\n") << QByteArray("c\n");
        // A blank inside an argument is part of it, so "> " is one word and goes in front of each
        // line.
        QTest::newRow("prefix with blanks")
            << QStringList{"prefix", "> "} << QByteArray("a\nb\n") << QByteArray("> a\n> b\n");
        // With 2, deletefol removes the first two fields of a,b,c,d together with their
        // delimiters.
        QTest::newRow("deletefol") << QStringList{"deletefol", ",", "2", "false"}
                                   << QByteArray("a,b,c,d\n") << QByteArray("c,d\n");
        // Action 3 puts each delimiter on a line of its own between the pieces; the by-name row
        // below gives the same output with ownline.
        QTest::newRow("parse, own line")
            << QStringList{"parse", ",", "3"} << QByteArray("a,b\n") << QByteArray("a\n,\nb\n");
        // On the range 1:2 the lines b and c are joined with + into one line, and a is left alone.
        QTest::newRow("unparse a range") << QStringList{"--range", "1:2", "unparse", "+"}
                                         << QByteArray("a\nb\nc\n") << QByteArray("a\nb+c\n");
        // The leading dash of -3 is read as part of a number, not as an option; on this input the
        // line comes out unchanged.
        QTest::newRow("negative number")
            << QStringList{"indent", "-3"} << QByteArray("x\n") << QByteArray("x\n");
        // singlechar with "-" collapses each run of dashes into a single one.
        QTest::newRow("singlechar")
            << QStringList{"singlechar", "-"} << QByteArray("a---b\n") << QByteArray("a-b\n");
        // An empty document takes any range, even 0:0, without failing.
        QTest::newRow("operation on empty document ignores range")
            << QStringList{"--range", "0:0", "swap"} << QByteArray() << QByteArray();
        // Coded values by name, and the inflate pattern in its two forms.
        QTest::newRow("parse, own line by name") << QStringList{"parse", ",", "ownline"}
                                                 << QByteArray("a,b\n") << QByteArray("a\n,\nb\n");
        // With 46 as the fill argument the output pads with dots. Right alignment pads c to the
        // width of the longest line, 2, giving ".c".
        QTest::newRow("justify right by name") << QStringList{"justify", "right", "46"}
                                               << QByteArray("ab\nc\n") << QByteArray("ab\n.c\n");
        // Start 2, step 1, radix binary and width 3: a gets 2 as 010 and b gets 3 as 011, both
        // placed after the text.
        QTest::newRow("number behind, binary, by name")
            << QStringList{"number", "2", "1", "false", "behind", "", "", "binary", "3"}
            << QByteArray("a\nb\n") << QByteArray("a010\nb011\n");
        // The bracket form [1][1] [1][0] and the comma form 1,1 1,0 give the same output, so the
        // two syntaxes are read alike.
        QTest::newRow("inflatepattern lines")
            << QStringList{"inflatepattern", "[1][1]", "[1][0]"} << QByteArray("a\nb\nc\n")
            << QByteArray("a\n\nb\nc\n\n");
        QTest::newRow("inflatepattern comma lists")
            << QStringList{"inflatepattern", "1,1", "1,0"} << QByteArray("a\nb\nc\n")
            << QByteArray("a\n\nb\nc\n\n");
        // The sorts and comparisons, their coded values by name and by number.
        QTest::newRow("sortnatural")
            << QStringList{"sortnatural", "false", "false"} << QByteArray("file10\nfile2\nFile1\n")
            << QByteArray("File1\nfile2\nfile10\n");
        // Lines are ordered by value, highest first: 10, then 2 and 2.0 in their input order, then
        // x, which is no number, last. The CR LF ends stay.
        QTest::newRow("sortnumeric descending, CR LF kept")
            << QStringList{"sortnumeric", "true"} << QByteArray("2\r\nx\r\n10\r\n2.0\r\n")
            << QByteArray("10\r\n2\r\n2.0\r\nx\r\n");
        // Fields are split on commas. e has no third field and comes first, then 9 comes before
        // 10, which numeric order needs and text order would reverse.
        QTest::newRow("sortfield numeric by name")
            << QStringList{"sortfield", ",", "3", "numeric", "false", "false"}
            << QByteArray("a,b,10\nc,d,9\ne\n") << QByteArray("e\nc,d,9\na,b,10\n");
        // The mode given as the number 1 compares x2 and x10 by the numbers in them, and the
        // output puts the x10 line first.
        QTest::newRow("sortfield natural by number")
            << QStringList{"sortfield", ",", "2", "1", "false", "true"}
            << QByteArray("a,x2\nb,x10\n") << QByteArray("b,x10\na,x2\n");
        // Columns 2 to 3 are compared as text, that is Bx, bx and ax, and the output ends with the
        // Bx line.
        QTest::newRow("sortcolumns text by name")
            << QStringList{"sortcolumns", "2", "3", "text", "true", "false"}
            << QByteArray("1Bx\n2bx\n3ax\n") << QByteArray("3ax\n2bx\n1Bx\n");
        QTest::newRow("sortlength on a range")
            << QStringList{"--range", "1:3", "sortlength", "false"}
            << QByteArray("zzzz\nccc\na\nbb\n") << QByteArray("zzzz\na\nbb\nccc\n");
        // Only adjacent equal lines collapse, with case counting. The two leading a's become one,
        // and A separates the last a from them.
        QTest::newRow("squeeze") << QStringList{"squeeze", "true"} << QByteArray("a\na\nA\na\n")
                                 << QByteArray("a\nA\na\n");
        // With false, case is ignored, so b and B are one group of 2 under the first spelling.
        // Groups come out in order of first appearance, each behind its count and a tab.
        QTest::newRow("countdupes") << QStringList{"countdupes", "false"} << QByteArray("b\na\nB\n")
                                    << QByteArray("2\tb\n1\ta\n");
        // \2 and ${1} both refer to groups, so each pair is swapped; the line with no match stays
        // as it was.
        QTest::newRow("replaceregex with groups")
            << QStringList{"replaceregex", "(\\w+)=(\\w+)", "\\2=${1}", "true"}
            << QByteArray("a=b c=d\nx\n") << QByteArray("b=a d=c\nx\n");
        QTest::newRow("replaceregex ignoring case on a range")
            << QStringList{"--range", "1:1", "replaceregex", "o+", "[$&]", "false"}
            << QByteArray("foo\nFOO\n") << QByteArray("foo\nF[OO]\n");
    }
    // runs, encodings, lineEnds and commandLine differ only in their rows, and each of them hands
    // the work to checkRun.
    void runs()
    {
        checkRun();
    }

    // The input's encoding and byte-order mark are kept, unless --encoding or --out-encoding
    // says otherwise.
    void encodings_data()
    {
        // Most rows reverse two lines, so any change of mark, encoding or line end shows against
        // text that moved.
        addRunColumns();
        const QStringList reverse{"reverse"};
        // Bytes that are not valid UTF-8 are read as Windows-1252 and written back in the same
        // encoding, so each byte returns unchanged.
        QTest::newRow("Windows-1252 bytes come back as they were")
            << reverse << QByteArray("caf\xe9\nx\x80\x81\xff\n")
            << QByteArray("x\x80\x81\xff\ncaf\xe9\n");
        QTest::newRow("invalid UTF-8 is Windows-1252")
            << reverse << QByteArray("\xc3(\xfd!\nok\n") << QByteArray("ok\n\xc3(\xfd!\n");
        QTest::newRow("UTF-8 without a mark") << reverse << QByteArray("\xc3\xa9\n\xe2\x82\xac\n")
                                              << QByteArray("\xe2\x82\xac\n\xc3\xa9\n");
        // compact drops the blank line, while the mark stays at the head of the output.
        QTest::newRow("UTF-8 mark kept")
            << QStringList{"compact"} << QByteArray("\xef\xbb\xbfx\n \n")
            << QByteArray("\xef\xbb\xbfx\n");
        // Only the first mark is taken as a mark. The same bytes repeated right after it, and at
        // the start of the next line, are line text and move with their lines.
        QTest::newRow("U+FEFF after the mark and starting a line is a character")
            << reverse
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf"
                          "a\n\xef\xbb\xbf"
                          "b\n")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf"
                          "b\n\xef\xbb\xbf"
                          "a\n");
        QTest::newRow("UTF-8 mark before invalid bytes: all Windows-1252")
            << reverse
            << QByteArray("\xef\xbb\xbf"
                          "a\xff\nb\n")
            << QByteArray("b\n\xef\xbb\xbf"
                          "a\xff\n");
        // The explicit size is needed because the data holds NULs, where the const char *
        // constructor alone would stop.
        QTest::newRow("UTF-16 LE kept") << reverse
                                        << QByteArray("\xff\xfe"
                                                      "a\0\n\0\x41\x01\n\0",
                                                      10)
                                        << QByteArray("\xff\xfe\x41\x01\n\0"
                                                      "a\0\n\0",
                                                      10);
        QTest::newRow("UTF-16 BE kept") << reverse << QByteArray("\xfe\xff\0a\0\n\x01\x41\0\n", 10)
                                        << QByteArray("\xfe\xff\x01\x41\0\n\0a\0\n", 10);
        // The two mark bytes plus five more make seven, an odd count that cannot be UTF-16. The
        // file is therefore Windows-1252, and the mark bytes travel with the first line.
        QTest::newRow("UTF-16 mark and an odd byte count: Windows-1252") << reverse
                                                                         << QByteArray("\xff\xfe"
                                                                                       "ab\nc\n")
                                                                         << QByteArray("c\n\xff\xfe"
                                                                                       "ab\n");
        // With Windows-1252 forced, the input's two bytes become two characters and are written
        // back as two bytes. The prefix argument comes out as the single byte in front.
        QTest::newRow("--encoding windows-1252 on UTF-8")
            << QStringList{"--encoding", "windows-1252", "prefix", "\u00e9"}
            << QByteArray("\xc3\xa9\n") << QByteArray("\xe9\xc3\xa9\n");
        QTest::newRow("--encoding windows-1252: a UTF-8 mark is text")
            << QStringList{"--encoding=Windows-1252", "reverse"}
            << QByteArray("\xef\xbb\xbf"
                          "a\nb\n")
            << QByteArray("b\n\xef\xbb\xbf"
                          "a\n");
        // With UTF-8 forced, each malformed byte becomes U+FFFD, which the output writes as its
        // three UTF-8 bytes.
        QTest::newRow("--encoding utf-8: malformed bytes become U+FFFD")
            << QStringList{"--encoding", "utf-8", "reverse"} << QByteArray("\xe9t\xe9\nb\n")
            << QByteArray("b\n\xef\xbf\xbdt\xef\xbf\xbd\n");
        // A mark that matches the forced encoding is still taken as a mark and written back first.
        QTest::newRow("--encoding utf-8 keeps its mark")
            << QStringList{"--encoding", "UTF-8", "reverse"}
            << QByteArray("\xef\xbb\xbf"
                          "a\nb\n")
            << QByteArray("\xef\xbb\xbf"
                          "b\na\n");
        // With UTF-16 LE forced, units are read even though no mark is present, and the output
        // adds none.
        QTest::newRow("--encoding utf-16le without a mark")
            << QStringList{"--encoding", "utf-16le", "reverse"} << QByteArray("a\0\n\0b\0\n\0", 8)
            << QByteArray("b\0\n\0a\0\n\0", 8);
        // The UTF-8 input had a mark, but the Windows-1252 output has none, and each character
        // becomes one byte.
        QTest::newRow("--out-encoding windows-1252")
            << QStringList{"--out-encoding", "windows-1252", "reverse"}
            << QByteArray("\xef\xbb\xbf\xc3\xa9\n\xe2\x82\xac\n") << QByteArray("\x80\n\xe9\n");
        QTest::newRow("--out-encoding utf-8 from Windows-1252")
            << QStringList{"--out-encoding", "utf-8", "reverse"} << QByteArray("\xe9\x80\nb\n")
            << QByteArray("b\n\xc3\xa9\xe2\x82\xac\n");
        // UTF-16 output gets a mark even though the input had none.
        QTest::newRow("--out-encoding utf-16le gets a mark")
            << QStringList{"--out-encoding", "UTF-16LE", "reverse"} << QByteArray("a\nb\n")
            << QByteArray("\xff\xfe"
                          "b\0\n\0a\0\n\0",
                          10);
        // The input carried a UTF-16 mark, so the UTF-8 output is marked too.
        QTest::newRow("--out-encoding utf-8 from marked UTF-16 keeps a mark")
            << QStringList{"--out-encoding=utf-8", "reverse"}
            << QByteArray("\xfe\xff\0a\0\n\0b\0\n", 10)
            << QByteArray("\xef\xbb\xbf"
                          "b\na\n");
        // The prefix goes on the line and the CR LF end is kept, while the units are rewritten
        // big-endian behind a BE mark. The sizes 8 and 10 keep the NULs.
        QTest::newRow("--out-encoding utf-16be from UTF-16 LE")
            << QStringList{"--out-encoding", "utf-16be", "prefix", "x"}
            << QByteArray("\xff\xfe"
                          "a\0\r\0\n\0",
                          8)
            << QByteArray("\xfe\xff\0x\0a\0\r\0\n", 10);
    }
    void encodings()
    {
        checkRun();
    }

    // Every LF ends a line; the first one decides whether a CR before it belongs to the line
    // end. Output lines end as the input's, unless --crlf or --lf says otherwise.
    void lineEnds_data()
    {
        // The first LF decides the file's kind. From then on every LF ends a line, and a CR
        // belongs to the end only in a CR LF file and only directly before an LF.
        addRunColumns();
        const QStringList reverse{"reverse"};
        QTest::newRow("CR LF kept")
            << reverse << QByteArray("a\r\nb\r\n") << QByteArray("b\r\na\r\n");
        // The first LF has no CR before it, so this is an LF file and the CR inside a\rb is text.
        QTest::newRow("LF file: a CR is text")
            << reverse << QByteArray("a\rb\nc\n") << QByteArray("c\na\rb\n");
        // In an LF file a later CR LF is not a line end of another kind. Its CR stays in b's text
        // and moves with b.
        QTest::newRow("LF file: a later CR LF keeps its CR")
            << reverse << QByteArray("a\nb\r\n") << QByteArray("b\r\na\n");
        // In a CR LF file a CR without an LF after it does not end a line, so a\rb is one line.
        QTest::newRow("CR LF file: a lone CR is text")
            << reverse << QByteArray("a\rb\r\nc\r\n") << QByteArray("c\r\na\rb\r\n");
        // Only the CR directly before the LF belongs to the break; the one before it is part of
        // a's text.
        QTest::newRow("CR LF file: a CR before the CR LF is text")
            << reverse << QByteArray("a\r\r\nb\r\n") << QByteArray("b\r\na\r\r\n");
        // b's lone LF stays with b even when the line moves.
        QTest::newRow("CR LF file: a lone LF ends a line too, and stays with it")
            << reverse << QByteArray("a\r\nb\nc\r\n") << QByteArray("c\r\nb\na\r\n");
        // The trailing CR of b has no LF after it, so it is text. b moves first and gets CR LF,
        // while a, now last, gets no break, as the last input line had none.
        QTest::newRow("CR LF file: a final CR without LF is text")
            << reverse << QByteArray("a\r\nb\r") << QByteArray("b\r\r\na");
        // A single line without a break comes back exactly as it was.
        QTest::newRow("no line end at all") << reverse << QByteArray("a") << QByteArray("a");
        // --lf turns CR LF into LF but adds no final break that was not there.
        QTest::newRow("--lf on a line without a break")
            << QStringList{"--lf", "reverse"} << QByteArray("a\r\nb") << QByteArray("b\na");
        QTest::newRow("--lf") << QStringList{"--lf", "reverse"} << QByteArray("a\r\nb\r\n")
                              << QByteArray("b\na\n");
        // The option may follow the operation, and CR-only ends become CR LF.
        QTest::newRow("--crlf on CR-only lines")
            << QStringList{"reverse", "--crlf"} << QByteArray("a\rb\r") << QByteArray("b\r\na\r\n");
        // UTF-16 lines end the same way, one unit for each byte of the 8-bit case; the size 14
        // keeps the NULs.
        QTest::newRow("UTF-16 CR LF") << reverse
                                      << QByteArray("\xff\xfe"
                                                    "a\0\r\0\n\0b\0\r\0\n\0",
                                                    14)
                                      << QByteArray("\xff\xfe"
                                                    "b\0\r\0\n\0a\0\r\0\n\0",
                                                    14);
    }
    void lineEnds()
    {
        checkRun();
    }

    // Options before, between and after the operation's arguments; -- ends them.
    void commandLine_data()
    {
        // abcd is shared by the rows that need four lines.
        addRunColumns();
        const QByteArray abcd("a\nb\nc\nd\n");
        // Options are recognised after the operation as well, and --range still applies.
        QTest::newRow("option after the operation")
            << QStringList{"reverse", "--range", "1:2"} << abcd << QByteArray("a\nc\nb\nd\n");
        QTest::newRow("option joined with =")
            << QStringList{"--range=1:2", "reverse"} << abcd << QByteArray("a\nc\nb\nd\n");
        // --crlf between deletefol's arguments is taken as an option, and the three other words
        // remain its arguments.
        QTest::newRow("option between arguments")
            << QStringList{"deletefol", ",", "--crlf", "2", "false"} << QByteArray("a,b,c,d\n")
            << QByteArray("c,d\r\n");
        // After --, the word --range is a plain argument, so it becomes the prefix.
        QTest::newRow("-- makes an argument of an option")
            << QStringList{"prefix", "--", "--range"} << QByteArray("a\n")
            << QByteArray("--rangea\n");
        // -- before the operation also ends the options, so -h is prefix's argument. --lf, given
        // before it, still applies.
        QTest::newRow("-- before the operation") << QStringList{"--lf", "--", "prefix", "-h"}
                                                 << QByteArray("a\r\n") << QByteArray("-ha\n");
        // A single - is never an option, so singlechar gets it as its character.
        QTest::newRow("a lone dash is an argument")
            << QStringList{"singlechar", "-"} << QByteArray("a--b\n") << QByteArray("a-b\n");
        // The largest coded values pass: start 255, location 1, radix 16 and width 4 give 00FF
        // after the text.
        QTest::newRow("highest coded values are taken")
            << QStringList{"number", "255", "1", "false", "1", "", "", "16", "4"}
            << QByteArray("a\n") << QByteArray("a00FF\n");
        // Type 3 centres. ab in width 4 gets one fill character on each side, ".ab.", and abcd is
        // already that wide.
        QTest::newRow("justify centre") << QStringList{"justify", "3", "46"}
                                        << QByteArray("ab\nabcd\n") << QByteArray(".ab.\nabcd\n");
        // Action 0 drops the delimiter, leaving a and b on lines of their own.
        QTest::newRow("parse, lowest action")
            << QStringList{"parse", ",", "0"} << QByteArray("a,b\n") << QByteArray("a\nb\n");
    }
    void commandLine()
    {
        checkRun();
    }

    // A NUL is a character like any other, in the document and in --source.
    void nulIsACharacter_data()
    {
        // The source file's bytes join the usual three columns.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("output");
        // The sizes given with the data keep the NULs inside the byte arrays.
        QTest::newRow("document") << QStringList{"reverse"} << QByteArray("a\0x\nb\n", 6)
                                  << QByteArray() << QByteArray("b\na\0x\n", 6);
        // The NULs are followed by a byte that is not valid UTF-8, so the line is read as
        // Windows-1252; the empty line moves to the front.
        QTest::newRow("line of NULs, Windows-1252")
            << QStringList{"reverse"} << QByteArray("\0\0\xe9\n\n", 5) << QByteArray()
            << QByteArray("\n\0\0\xe9\n", 5);
        // piggyback appends each source line to the document line in the same place, and the NUL
        // stays inside the appended text.
        QTest::newRow("source lines") << QStringList{"piggyback"} << QByteArray("A\nB\n")
                                      << QByteArray("1\0z\n2\n", 6) << QByteArray("A1\0z\nB2\n", 8);
    }
    void nulIsACharacter()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, output);
        // QTemporaryDir removes its folder, with the source file in it, when it goes out of scope.
        QTemporaryDir dir;
        // The source file is written even when the row's source is empty, so --source always names
        // a file that exists.
        QVERIFY(writeBytes(dir.filePath("source.txt"), source));
        // --source comes before the row's own words, so it is read as an option ahead of the
        // operation.
        const Result r =
            runBatch(QStringList{"--source", dir.filePath("source.txt")} + args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Any input whose lines all end in LF, or all in CR LF, comes back byte for byte from
    // reversing it twice. The inputs are random: bytes of every value (NUL, CR, >= 0x80, marks),
    // random UTF-8 text, and random UTF-16 units after a mark. A raw-bytes input that happens
    // to start with a UTF-16 mark is UTF-16 text, whose lines are not those of its bytes; its
    // first byte is changed, and UTF-16 has its own inputs.
    void reverseTwiceGivesTheBytesBack()
    {
        // STRANDLOOM_SEED replaces the fixed seed, so a printed failing seed can be replayed and
        // new seeds tried. Without it, every run draws the same inputs.
        const quint32 seed = qEnvironmentVariableIsSet("STRANDLOOM_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("STRANDLOOM_SEED"))
                                 : 20240611u;
        QRandomGenerator random(seed);
        // i % 6 goes through the six flavours in turn, 50 inputs each out of 300.
        for (int i = 0; i < kRandomInputs; ++i) {
            const QByteArray input = randomInput(random, i % 6);
            // The second run reads the first one's output, so encoding, mark and line ends must
            // all survive one write and one read.
            const Result once = runBatch({"reverse"}, input);
            const Result twice = runBatch({"reverse"}, once.out);
            // On failure the message holds the seed, the input's number, each stage in hex and
            // both runs' standard error, enough to rebuild the case.
            const QByteArray what = QByteArray("seed ") + QByteArray::number(seed) + ", input " +
                                    QByteArray::number(i) + ": " + input.toHex(' ') +
                                    "\nonce:  " + once.out.toHex(' ') +
                                    "\ntwice: " + twice.out.toHex(' ') + "\n" + once.err +
                                    twice.err;
            // Both runs must succeed, but only the final bytes are compared with the input.
            QVERIFY2(once.exitCode == 0 && twice.exitCode == 0 && twice.out == input,
                     what.constData());
        }
    }

    // Operations with a second input (--source) and a second output (--source-out).
    void sourceAndSourceOut_data()
    {
        // An empty expected sourceOut means the --source-out file must not be created at all.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("sourceOut");
        // With 0 and 1, two document lines alternate with one source line while both last, and the
        // rest of the source follows.
        QTest::newRow("merge") << QStringList{"merge", "0", "1"} << QByteArray("A\nB\nC\nD\n")
                               << QByteArray("1\n2\n3\n") << QByteArray("A\nB\n1\nC\nD\n2\n3\n")
                               << QByteArray();
        QTest::newRow("piggyfront") << QStringList{"piggyfront"} << QByteArray("A\nB\n")
                                    << QByteArray("\xef\xbb\xbf"
                                                  "1\r\n2\r\n3")
                                    << QByteArray("1A\n2B\n3\n") << QByteArray();
        // The source line becomes token 1 of each document line. c, with a single token, comes out
        // unchanged.
        QTest::newRow("inserttoken")
            << QStringList{"inserttoken", "1", ",", "true"} << QByteArray("a,b\nc\n")
            << QByteArray("X\nY\n") << QByteArray("a,X,b\nc\n") << QByteArray();
        // Tokens count from 0, so 2 is the third token; it moves to --source-out, and d, which has
        // no third token, stays as it is.
        QTest::newRow("cuttoken") << QStringList{"cuttoken", "2", ",", "true"}
                                  << QByteArray("a,b,c\nd\n") << QByteArray()
                                  << QByteArray("a,b\nd\n") << QByteArray("c\n");
        // Copying with 1 and 2 writes the first two characters of each line to --source-out and
        // leaves the document unchanged.
        QTest::newRow("substring copy")
            << QStringList{"substring", "0", "1", "2"} << QByteArray("abc\nde\n") << QByteArray()
            << QByteArray("abc\nde\n") << QByteArray("ab\nde\n");
        // Pasting replaces characters 2 to 3 of each line with the source line in the same place,
        // so abcd gives a1d.
        QTest::newRow("substring paste")
            << QStringList{"substring", "1", "2", "3"} << QByteArray("abcd\nwxyz\n")
            << QByteArray("1\n2\n") << QByteArray("a1d\nw2z\n") << QByteArray();
        // Each pair of source lines fills <:#0> and <:#1> in one copy of the template line.
        QTest::newRow("expandtemplate")
            << QStringList{"expandtemplate", "2"} << QByteArray("<:#0>=<:#1>\n")
            << QByteArray("a\n1\nb\n2\n") << QByteArray("a=1\nb=2\n") << QByteArray();
        // Only the separate word cat is replaced; catalog stays as it is.
        QTest::newRow("batchreplace")
            << QStringList{"batchreplace", "0", "true", "true"} << QByteArray("cat catalog\n")
            << QByteArray("cat=dog\n") << QByteArray("dog catalog\n") << QByteArray();
        // Lines that start with the source's text, #, are deleted.
        QTest::newRow("deletelinesbymatch")
            << QStringList{"deletelinesbymatch", "false", "startswith", "false", "true"}
            << QByteArray("#a\nb\n#c\n") << QByteArray("#\n") << QByteArray("b\n") << QByteArray();
        // With the source's interval, the second and fourth lines come out empty while the others
        // stay.
        QTest::newRow("deletelinesbyinterval")
            << QStringList{"deletelinesbyinterval", "false", "true"} << QByteArray("1\n2\n3\n4\n")
            << QByteArray("1\n") << QByteArray("1\n\n3\n\n") << QByteArray();
        QTest::newRow("unparseex blocks")
            << QStringList{"unparseex", "true", "1,2", "", ""} << QByteArray("a\nb\nc\nd\ne\n")
            << QByteArray(",\n") << QByteArray("a,\nb,c,\nd,\ne\n") << QByteArray();
        // A name and its number select the same coded value: alternate gives the same output as 0.
        QTest::newRow("merge by name")
            << QStringList{"merge", "alternate", "1"} << QByteArray("A\nB\nC\nD\n")
            << QByteArray("1\n2\n3\n") << QByteArray("A\nB\n1\nC\nD\n2\n3\n") << QByteArray();
        QTest::newRow("substring copy by name")
            << QStringList{"substring", "copy", "1", "2"} << QByteArray("abc\nde\n") << QByteArray()
            << QByteArray("abc\nde\n") << QByteArray("ab\nde\n");
        QTest::newRow("deletelinesbymatch, location by number")
            << QStringList{"deletelinesbymatch", "false", "1", "false", "true"}
            << QByteArray("#a\nb\n#c\n") << QByteArray("#\n") << QByteArray("b\n") << QByteArray();
        QTest::newRow("batchreplace keylist")
            << QStringList{"batchreplace", "keylist", "true", "true"} << QByteArray("cat catalog\n")
            << QByteArray("cat=dog\n") << QByteArray("dog catalog\n") << QByteArray();
        QTest::newRow("inflatepattern from the source")
            << QStringList{"inflatepattern"} << QByteArray("a\nb\nc\n")
            << QByteArray("[1][1]\n[1][0]\n") << QByteArray("a\n\nb\nc\n\n") << QByteArray();
        QTest::newRow("unparseadvanced entries")
            << QStringList{"unparseadvanced", "false", "1", "", ""} << QByteArray("a\nb\nc\nd\n")
            << QByteArray("[,][1]\n[;][2]\n") << QByteArray("a,b;c;d\n") << QByteArray();
        QTest::newRow("deletelines ends with")
            << QStringList{"deletelines", "endswith", "false", "false", "true"}
            << QByteArray("ab\nba\nb\n") << QByteArray("a\n") << QByteArray("ab\nb\n")
            << QByteArray();
        QTest::newRow("deletelines regex, inverted")
            << QStringList{"deletelines", "regex", "true", "false", "true"}
            << QByteArray("ab\nba\nb\n") << QByteArray("^b\n") << QByteArray("ba\nb\n")
            << QByteArray();
        // Only document lines that also occur in the source stay, with case counting, so a and C
        // are dropped.
        QTest::newRow("insource") << QStringList{"insource", "true"}
                                  << QByteArray("a\nb\nc\nb\nC\n") << QByteArray("x\nB\nb\nc\nx\n")
                                  << QByteArray("b\nc\nb\n") << QByteArray();
        // With case ignored, B matches b, and only the lines absent from the source remain.
        QTest::newRow("notinsource ignoring case")
            << QStringList{"notinsource", "false"} << QByteArray("a\nB\nc\n")
            << QByteArray("b\nx\n") << QByteArray("a\nc\n") << QByteArray();
        // Source lines not yet in the document are appended once each, so c and d are added, while
        // b and the second c are skipped.
        QTest::newRow("addfromsource")
            << QStringList{"addfromsource", "true"} << QByteArray("a\nb\n")
            << QByteArray("c\nb\nd\nc\n") << QByteArray("a\nb\nc\nd\n") << QByteArray();
    }
    void sourceAndSourceOut()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, sourceOut);
        QTemporaryDir dir;
        // Both files sit in a fresh temporary folder, so no earlier --source-out file exists.
        const QString in = dir.filePath("source.txt");
        const QString out = dir.filePath("source-out.txt");
        QVERIFY(writeBytes(in, source));
        const Result r = runBatch(QStringList{"--source", in, "--source-out", out} + args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
        // Operations with no second output must not leave even an empty --source-out file behind.
        QCOMPARE(QFile::exists(out), !sourceOut.isEmpty());
        if (!sourceOut.isEmpty())
            QCOMPARE(readBytes(out), sourceOut);
    }

    void pasteWithTooManySourceLinesFails()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("s.txt"), "1\n2\n3\n"));
        // Three source lines meet two document lines. The run fails with exit 1 and no output, and
        // the message names index 2, one past the last document line.
        const Result r =
            runBatch({"--source", dir.filePath("s.txt"), "substring", "1", "1", "1"}, "a\nb\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("List index out of bounds (2)"), r.err.constData());
    }

    void failures_data()
    {
        // The exit status is 2 for a command-line usage error and 1 for a failure while running;
        // message is a part of standard error.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // The input has three lines, 0 to 2, so a last line of 5 is beyond the end, and the
        // message names 3, the first missing index.
        QTest::newRow("range past the end") << QStringList{"--range", "1:5", "sort"} << 1
                                            << QByteArray("List index out of bounds (3)");
        // A missing input file fails at run time, so it exits with 1, not 2.
        QTest::newRow("missing input file") << QStringList{"--in", "/nonexistent/in.txt", "sort"}
                                            << 1 << QByteArray("Cannot open file");
        QTest::newRow("unknown operation")
            << QStringList{"frobnicate"} << 2 << QByteArray("unknown operation 'frobnicate'");
        // With no words at all there is no operation to run.
        QTest::newRow("no operation") << QStringList{} << 2 << QByteArray("no operation given");
        QTest::newRow("extra argument")
            << QStringList{"sort", "x"} << 2 << QByteArray("sort takes 0 argument(s), 1 given");
        QTest::newRow("bad range") << QStringList{"--range", "1-2", "sort"} << 2
                                   << QByteArray("--range must be FIRST:LAST");
        QTest::newRow("option without value")
            << QStringList{"--in"} << 2 << QByteArray("--in needs a value");
        QTest::newRow("unknown option")
            << QStringList{"--fast", "sort"} << 2 << QByteArray("unknown option '--fast'");
        QTest::newRow("unknown option after the operation")
            << QStringList{"sort", "--fast"} << 2 << QByteArray("unknown option '--fast'");
        // A flag takes no value, so --crlf=yes is refused rather than read as true.
        QTest::newRow("flag with a value")
            << QStringList{"--crlf=yes", "sort"} << 2 << QByteArray("--crlf takes no value");
        QTest::newRow("location word")
            << QStringList{"deletelinesbymatch", "false", "inside", "true", "true"} << 2
            << QByteArray("LOCATION must be contains, startswith or endswith");
        QTest::newRow("unknown encoding")
            << QStringList{"--encoding", "latin-1", "sort"} << 2
            << QByteArray("--encoding must be one of utf-8, windows-1252, utf-16le, utf-16be "
                          "(got 'latin-1')");
        QTest::newRow("unknown output encoding")
            << QStringList{"sort", "--out-encoding=utf-32"} << 2
            << QByteArray("--out-encoding must be one of utf-8, windows-1252, utf-16le, "
                          "utf-16be (got 'utf-32')");
        QTest::newRow("character that windows-1252 lacks")
            << QStringList{"--out-encoding", "windows-1252", "--range", "2:2", "prefix", "\u4e2d"}
            << 1
            << QByteArray("windows-1252 cannot hold the character U+4E2D in line 3; choose "
                          "another --out-encoding");
        // Coded values outside their documented set, with the values that are allowed.
        const QList<QPair<QStringList, QByteArray>> refused{
            {{"merge", "7", "0"}, "merge: TYPE must be one of 0..5 (got 7)"},
            {{"merge", "256", "0"}, "merge: TYPE must be one of 0..5 (got 256)"},
            {{"merge", "-1", "0"}, "merge: TYPE must be one of 0..5 (got -1)"},
            {{"merge", "0", "-1"}, "merge: SKIP must be 0 or more (got -1)"},
            {{"justify", "5", "46"}, "justify: TYPE must be one of 1..3 (got 5)"},
            {{"justify", "0", "46"}, "justify: TYPE must be one of 1..3 (got 0)"},
            {{"parse", ",", "9"}, "parse: ACTION must be one of 0..3 (got 9)"},
            {{"number", "1", "1", "false", "7", "", "", "10", "1"},
             "number: LOCATION must be one of 0..1 (got 7)"},
            {{"number", "1", "1", "false", "0", "", "", "8", "1"},
             "number: RADIX must be one of 2, 10, 16 (got 8)"},
            {{"substring", "6", "1", "2"}, "substring: TASK must be one of 0..5 (got 6)"},
            {{"batchreplace", "2", "true", "true"},
             "batchreplace: TABLETYPE must be one of 0..1 (got 2)"},
        };
        // Each row is named after its words joined by spaces, so every refused value gets its own
        // row.
        for (const auto &[args, message] : refused)
            QTest::newRow(args.join(' ').toUtf8()) << args << 2 << message;
        QTest::newRow("unknown name")
            << QStringList{"merge", "alternating", "0"} << 2
            << QByteArray("merge: TYPE must be alternate, iterate, alternateblanks, "
                          "iterateblanks, overlay or underlay (or its number, one of 0..5), not "
                          "'alternating'");
        // A number outside the coded range lists the names together with their numbers.
        QTest::newRow("number outside the named values")
            << QStringList{"parse", ",", "4"} << 2
            << QByteArray("parse: ACTION must be one of 0..3 (got 4); by name: discard 0, "
                          "keepontop 1, movetobottom 2, ownline 3");
        // A pattern line that cannot be parsed is a failure of the operation, exit 1, not a usage
        // error.
        QTest::newRow("faulty pattern line")
            << QStringList{"inflatepattern", "[1][1]", "[a][1]"} << 1 << QByteArray("Parse error.");
        QTest::newRow("unknown mode")
            << QStringList{"sortfield", ",", "1", "alpha", "false", "false"} << 2
            << QByteArray("sortfield: MODE must be text, natural or "
                          "numeric (or its number, one of 0..2), not 'alpha'");
        QTest::newRow("field 0") << QStringList{"sortfield", ",", "0", "text", "false", "false"}
                                 << 2 << QByteArray("sortfield: FIELD must be 1 or more (got 0)");
        QTest::newRow("negative seed") << QStringList{"shuffle", "-1"} << 2
                                       << QByteArray("shuffle: SEED must be 0 or more (got -1)");
        QTest::newRow("two seeds") << QStringList{"shuffle", "1", "2"} << 2
                                   << QByteArray("shuffle takes 1 argument(s), 2 given");
        // The empty delimiter and the backward columns are refused while the operation runs, so
        // they exit with 1 and have no usage line.
        QTest::newRow("empty delimiter")
            << QStringList{"sortfield", "", "1", "text", "false", "false"} << 1
            << QByteArray("The delimiter must not be empty.");
        QTest::newRow("columns backwards")
            << QStringList{"sortcolumns", "3", "2", "text", "false", "false"} << 1
            << QByteArray("The columns must run from 1 or more to no less (got 3 to 2).");
        // Replace (Regular Expression) refuses what it cannot run with while it reads its
        // arguments, its reason in place of a full stop before the pointer to the help.
        const QList<QPair<QStringList, QByteArray>> refusedExpressions{
            {{"replaceregex", "a(", "x", "true"},
             "strandloom-batch: The regular expression is not valid: missing closing parenthesis "
             "(at character 3); see"},
            {{"replaceregex", "", "x", "true"},
             "There is no regular expression to search with; see"},
            {{"replaceregex", "(a)(b)", "$3", "true"},
             "The replacement refers to group 3, but the pattern has 2 groups; see"},
            {{"replaceregex", "(?<a>x)", "${b}", "true"},
             "The replacement refers to a group named 'b', but the pattern has no group of that "
             "name; see"},
            {{"replaceregex", "b", "x\ny", "true"},
             "The replacement holds a line break (LF at character 2), which would cut a line in "
             "two; see"},
        };
        // A line break in a row name would spread it over two lines, so \n stands in for it.
        for (const auto &[args, message] : refusedExpressions)
            QTest::newRow(args.join(' ').replace('\n', "\\n").toUtf8()) << args << 2 << message;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        // The same three-line input serves every row; only the arguments differ.
        const Result r = runBatch(args, "c\nb\na\n");
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains(message), r.err.constData());
        // A usage error is one line that says how to see the help, not the help itself.
        const bool oneUsageLine = r.err.count('\n') == 1 &&
                                  r.err.startsWith("strandloom-batch: ") &&
                                  r.err.endsWith("; see 'strandloom-batch --help'\n");
        // This holds both ways: every exit-2 error has that one-line shape, and no exit-1 error
        // has it.
        QCOMPARE(oneUsageLine, exitCode == 2);
        // The help itself is never printed on an error.
        QVERIFY(!r.err.contains("Usage:"));
    }

    // A range is read by one rule on the command line and in a recipe step: a bad or missing
    // one is the same usage error with the same message both ways, and a good one selects the
    // same lines.
    void rangeReadAlikeInARecipe_data()
    {
        QTest::addColumn<QStringList>("words"); // the command line; joined, the -e step
        QTest::addColumn<QByteArray>("value");  // the range as given; null: a valid range
        QTest::addColumn<QByteArray>("output");
        // For a bad range, value is the text the message must quote.
        QTest::newRow("backwards")
            << QStringList{"--range", "3:1", "reverse"} << QByteArray("3:1") << QByteArray();
        QTest::newRow("negative first")
            << QStringList{"--range", "-1:2", "reverse"} << QByteArray("-1:2") << QByteArray();
        QTest::newRow("no colon") << QStringList{"--range", "x", "reverse"} << QByteArray("x")
                                  << QByteArray();
        QTest::newRow("no last") << QStringList{"--range", "1:", "reverse"} << QByteArray("1:")
                                 << QByteArray();
        QTest::newRow("three parts")
            << QStringList{"--range", "1:2:3", "reverse"} << QByteArray("1:2:3") << QByteArray();
        // --range as the last word has no value, and the message then quotes an empty range.
        QTest::newRow("missing value")
            << QStringList{"reverse", "--range"} << QByteArray("") << QByteArray();
        // QByteArray("") is empty but not null, so this row counts as a bad range; only
        // QByteArray() marks a valid one.
        QTest::newRow("empty joined value")
            << QStringList{"--range=", "reverse"} << QByteArray("") << QByteArray();
        // The word after --range is taken as its value even when it names an operation, so the
        // message quotes reverse as the range.
        QTest::newRow("an operation for a value")
            << QStringList{"--range", "reverse"} << QByteArray("reverse") << QByteArray();
        QTest::newRow("valid") << QStringList{"--range", "1:2", "reverse"} << QByteArray()
                               << QByteArray("a\nc\nb\nd\n");
        // 3:3 selects only the last line.
        QTest::newRow("valid, one line, joined") << QStringList{"--range=3:3", "prefix", "x"}
                                                 << QByteArray() << QByteArray("a\nb\nc\nxd\n");
        // 0:3 covers all four lines, so the whole document is reversed.
        QTest::newRow("valid, whole document") << QStringList{"reverse", "--range", "0:3"}
                                               << QByteArray() << QByteArray("d\nc\nb\na\n");
    }
    void rangeReadAlikeInARecipe()
    {
        QFETCH(QStringList, words);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, output);
        const QByteArray input("a\nb\nc\nd\n");
        // The same words joined with spaces form a single recipe step for -e.
        const QString step = words.join(' ');
        const Result direct = runBatch(words, input);
        const Result recipe = runBatch({"-e", step}, input);
        // A null value marks a valid range, and both runs must then give the row's output.
        if (value.isNull()) {
            bothGave(direct, recipe, output);
            return;
        }
        // Both runs must report this message for the value exactly as given.
        const QByteArray message = "bad range '" + value +
                                   "': --range must be FIRST:LAST, 0-based line numbers with "
                                   "FIRST not above LAST";
        QCOMPARE(direct.exitCode, 2);
        QCOMPARE(direct.out, QByteArray());
        // On the command line the message gets the program prefix and the pointer to the help.
        QCOMPARE(direct.err, "strandloom-batch: " + message + "; see 'strandloom-batch --help'\n");
        QCOMPARE(recipe.exitCode, 2);
        QCOMPARE(recipe.out, QByteArray());
        QCOMPARE(recipe.err,
                 "strandloom-batch: -e '" + step.toUtf8() + "', line 1: " + message + "\n");
    }

    // --filter, on the command line and in a step: the same lines, or the same one-line usage
    // error (exit status 2) for a text that is no filter.
    void filterReadAlikeInARecipe_data()
    {
        QTest::addColumn<QStringList>("words"); // the command line without --filter
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("output"); // null: a usage error
        QTest::addColumn<QString>("reason");
        // Lines that pass the filter are worked on and put back into the slots they came from,
        // while the others keep their places. Here c, a, b and d are sorted into a, b, c and d at
        // positions 0, 2, 3 and 5.
        QTest::newRow("sort") << QStringList{"sort"} << "not begins #"
                              << QByteArray("a\n# 2\nb\nc\n# 1\nd\n") << "";
        // Keywords are read in any case. The range 0:3 limits the filter to c, # 2, a and b, whose
        // three passing lines reverse into b, a and c.
        QTest::newRow("range") << QStringList{"--range", "0:3", "reverse"} << "NOT BEGINS #"
                               << QByteArray("b\n# 2\na\nc\n# 1\nd\n") << "";
        QTest::newRow("fewer lines") << QStringList{"delete"} << "lines 0,2 or case ends 1"
                                     << QByteArray("# 2\nb\nd\n") << "";
        // Both # lines pass and each comes out twice, more lines than there were slots; the output
        // shows the extra copies after the last slot, before d.
        QTest::newRow("more lines") << QStringList{"duplicate", "2"} << "begins \"# \""
                                    << QByteArray("c\n# 2\na\nb\n# 2\n# 1\n# 1\nd\n") << "";
        // No line passes, so the document comes back unchanged.
        QTest::newRow("nothing passes") << QStringList{"reverse"} << "contains zz"
                                        << QByteArray("c\n# 2\na\nb\n# 1\nd\n") << "";
        QTest::newRow("unknown condition") << QStringList{"sort"} << "has x" << QByteArray()
                                           << "contains, begins, ends or lines expected, not 'has'";
        QTest::newRow("mixed joiners")
            << QStringList{"sort"} << "lines 1 and lines 2 or lines 3" << QByteArray()
            << "'and' and 'or' cannot be mixed: a filter joins all its "
               "conditions with one of them";
        QTest::newRow("open quote")
            << QStringList{"sort"} << "begins \"#" << QByteArray() << "a quote \" is not closed";
        // The empty filter is a usage error in both runs, but the two runs report it differently.
        QTest::newRow("empty") << QStringList{"sort"} << "" << QByteArray() << "no condition";
    }
    void filterReadAlikeInARecipe()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, filter);
        QFETCH(QByteArray, output);
        QFETCH(QString, reason);
        const QByteArray input("c\n# 2\na\nb\n# 1\nd\n");
        const Result direct = runBatch(QStringList{"--filter", filter} + words, input);
        // QuoteRecipeWord makes the filter one word of the step, so its spaces and quotes do not
        // split it.
        const QString step =
            QStringLiteral("--filter ") + QuoteRecipeWord(filter) + ' ' + words.join(' ');
        const Result recipe = runBatch({"-e", step}, input);
        // A null output marks a usage error; otherwise both runs must succeed with the row's
        // output.
        if (!output.isNull()) {
            bothGave(direct, recipe, output);
            return;
        }
        const QByteArray message = ("bad filter '" + filter + "': " + reason).toUtf8();
        QCOMPARE(direct.exitCode, 2);
        QCOMPARE(direct.out, QByteArray());
        // On the command line an empty --filter value counts as no value at all. In the recipe the
        // quoted empty word reaches the filter reader instead and gives "no condition".
        if (filter.isEmpty())
            QCOMPARE(direct.err, QByteArray("strandloom-batch: --filter needs a value; see "
                                            "'strandloom-batch --help'\n"));
        else
            QCOMPARE(direct.err,
                     "strandloom-batch: " + message + "; see 'strandloom-batch --help'\n");
        QCOMPARE(recipe.exitCode, 2);
        QCOMPARE(recipe.out, QByteArray());
        // The recipe message quotes the whole step the same way the step was built.
        QCOMPARE(recipe.err, "strandloom-batch: -e " + QuoteRecipeWord(step).toUtf8() +
                                 ", line 1: " + message + "\n");
    }

    // Messages that echo an argument, a file name or a line of a file show its control
    // characters escaped, so that they cannot drive the terminal.
    void controlCharactersAreEscaped_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // ESC shows as \e and BEL as \x07.
        QTest::newRow("operation name") << QStringList{"\x1b]0;owned\x07sort"} << QByteArray() << 2
                                        << QByteArray("unknown operation '\\e]0;owned\\x07sort'");
        // Tab shows as \t, while DEL and the C1 characters show as \x with two upper-case hex
        // digits.
        QTest::newRow("argument with tab, DEL and C1")
            << QStringList{"indent", "1\t\x7f\u0085\u009b"} << QByteArray() << 2
            << QByteArray("must be a decimal integer, not '1\\t\\x7F\\x85\\x9B'");
        // CR and LF in a file name show as \r and \n inside the quoted name.
        QTest::newRow("file name with line breaks")
            << QStringList{"--in", "/nonexistent/a\r\nb", "sort"} << QByteArray() << 1
            << QByteArray("\"/nonexistent/a\\r\\nb\"");
        // A source line quoted in a message from the engine is escaped as well.
        QTest::newRow("line text in an engine message")
            << QStringList{"deletelinesbyinterval", "false", "true"}
            << QByteArray("1\x1b[2J\x01x\n") << 1
            << QByteArray("'1\\e[2J\\x01x' is not a valid integer.");
    }
    void controlCharactersAreEscaped()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, source);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("source.txt"), source));
        // Every row gets --source, even those whose operation reads none.
        const Result r =
            runBatch(QStringList{"--source", dir.filePath("source.txt")} + args, "x\n");
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // Standard error must end in a line break, the one control character allowed; it is cut
        // off before the check below.
        QVERIFY(r.err.endsWith('\n'));
        const QString text = QString::fromUtf8(r.err.chopped(1));
        // Every other character must be printable: not below a space, not DEL, and not in the C1
        // range 0x80 to 0x9F.
        for (const QChar c : text)
            QVERIFY2(c >= u' ' && c != u'\x7f' && (c < u'\x80' || c > u'\x9f'), r.err.constData());
    }

    // An expression that backtracks without end stops at the library's match limit.
    void runawayExpressionFails()
    {
        // The nested quantifier gives the line of 20000 a's ending in b far too many ways to split
        // the a's before the match can fail. The run must stop with exit 1 and write nothing.
        const Result r = runBatch({"deletelinesbyregex", "false", "(a+)+$", "false"},
                                  "x\n" + QByteArray(20000, 'a') + "b\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("match limit exceeded"), r.err.constData());
    }

    // Replace (Regular Expression) gives what perl's s/PATTERN/REPLACEMENT/g gives line by line,
    // on patterns that both read alike; the replacement is given in each one's own syntax.
    void replaceRegExAsPerlReplaces_data()
    {
        // The replacement is given once in the runner's syntax and once in perl's; matchCase
        // chooses whether perl gets the i flag.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("perlReplacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QByteArray>("input");
        // words has an empty line and a line with no pair in it.
        const QByteArray words("alpha=beta gamma=delta\n\nx=1 y=22\nno pairs here\n");
        // Case beyond ASCII, a character beyond U+FFFF, and an empty line.
        const QByteArray mixed("Alpha ALPHA alpha\ncaf\xC3\xA9 CAF\xC3\x89\n"
                               "\xF0\x9F\x98\x80 a\xF0\x9F\x98\x80"
                               "b\n\n");
        // aMatchCase defaults to true, so only the rows about case pass it.
        auto row = [](const char *aName, const QString &aPattern, const QString &aReplacement,
                      const QString &aPerl, const QByteArray &aInput, bool aMatchCase = true) {
            QTest::newRow(aName) << aPattern << aReplacement << aPerl << aMatchCase << aInput;
        };
        row("backslash groups", "([a-z]+)=([a-z0-9]+)", "\\2=\\1", "$2=$1", words);
        row("dollar groups", "([a-z])=(\\d+)", "$2:$1", "$2:$1", words);
        // Twelve groups: ${12} is g, ${10} is a and ${1} is a, so "alpha=beta g" becomes "gaa".
        row("braced groups past nine", "(a)(l)(p)(h)(a)(=)(b)(e)(t)(a)( )(g)", "${12}${10}${1}",
            "${12}${10}${1}", words);
        // Named groups are written ${name} for the runner and $+{name} in perl.
        row("named groups", "(?<k>[a-z]+)=(?<v>[a-z]+)", "${v}<-${k}", "$+{v}<-$+{k}", words);
        row("whole match", "[0-9]+", "[$&]", "[$&]", words);
        row("dollar and backslash", "=", "$$\\\\", "\\$\\\\", words);
        // x* matches the empty string at every position, so - goes between characters as well as
        // in place of each x.
        row("empty matches", "x*", "-", "-", words);
        row("empty matches over non-ASCII text", "z*", ".", ".", mixed);
        // The empty branch matches wherever a does not.
        row("an empty branch", "a|", "_", "_", words);
        row("start and end", "^|$", "|", "|", words);
        row("word boundaries", "\\b", "|", "|", words);
        // Only one of the two groups takes part in each match, and the other is replaced by
        // nothing.
        row("a group that took no part", "(=)|( )", "<$1$2>", "<$1$2>", words);
        // With case ignored, ALPHA and the upper-case spelling of the second word match too, so
        // the runner and perl must agree on case beyond ASCII.
        row("ignoring case", "alpha|caf\u00e9", "<$&>", "<$&>", mixed, false);
        row("matching case", "alpha|caf\u00e9", "<$&>", "<$&>", mixed, true);
        // A dot must take a character beyond U+FFFF as one, not each half of its surrogate pair.
        row("a dot over surrogate pairs", ".", "($&)", "($&)", mixed);
        // The lazy group stops at the next a, while the greedy one runs on to the last b.
        row("lazy and greedy", "a(.*?)a|b(.*)b", "{$1$2}", "{$1$2}", words);
    }
    void replaceRegExAsPerlReplaces()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, perlReplacement);
        QFETCH(bool, matchCase);
        QFETCH(QByteArray, input);
        // The expected result comes from perl, so the row is skipped where perl cannot be found.
        const QString perl = QStandardPaths::findExecutable("perl");
        if (perl.isEmpty())
            QSKIP("perl is not installed");
        // The pattern goes to perl as an argument, so that nothing in it needs quoting; -l takes
        // the line break off each line and puts it back after it.
        QProcess p;
        // -CSDA makes perl use UTF-8 for its standard streams, files and arguments. -l strips and
        // restores each line break, and %2 adds the i flag when case is ignored. The pattern, the
        // last argument, is shifted off the arguments in BEGIN, before -p starts reading standard
        // input.
        p.start(perl, {"-CSDA", "-lpe",
                       QStringLiteral("BEGIN { $p = shift } s/$p/%1/g%2")
                           .arg(perlReplacement, matchCase ? "" : "i"),
                       pattern});
        // finishBatch feeds the input to the started process and collects its output, error and
        // exit code as a Result.
        const Result expected = finishBatch(p, input);
        QCOMPARE(expected.err, QByteArray());
        QCOMPARE(expected.exitCode, 0);
        // A row whose pattern changes nothing would prove nothing.
        QVERIFY(expected.out != input); // the row replaces something
        const Result r =
            runBatch({"replaceregex", pattern, replacement, matchCase ? "true" : "false"}, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected.out);
    }

    void timesGoToStandardError()
    {
        // --times adds timings on standard error and leaves the output unchanged.
        const Result r = runBatch({"--times", "sort"}, "b\na\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("a\nb\n"));
        // The whole of standard error must be exactly one line of that form.
        QVERIFY2(QRegularExpression("^read \\d+ ms, operation \\d+ ms, write \\d+ ms\n$")
                     .match(QString::fromUtf8(r.err))
                     .hasMatch(),
                 r.err.constData());
    }

    void helpListsTheOperations()
    {
        // --help is given without any input.
        const Result r = runBatch({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: strandloom-batch"));
        // Each operation name stands alone on a line, indented by two spaces.
        for (const char *op : {"sort", "reverse", "swap", "compact", "delete"})
            QVERIFY2(r.out.contains(QByteArray("\n  ") + op + "\n"), op);
    }

    // The README lists the operations exactly as --help does.
    void readmeListsEveryOperation()
    {
        const Result r = runBatch({"--help"});
        QCOMPARE(r.exitCode, 0);
        // start is the LF before "Operations:", and the marker searched for is 13 characters long.
        const qsizetype start = r.out.indexOf("\nOperations:\n");
        const qsizetype end = r.out.indexOf("\n\nExit status:");
        QVERIFY(start >= 0 && end > start);
        // start + 13 is the first character of the list. The length end - start - 12 is one more
        // than end - (start + 13), so the list keeps the LF at end, the first of the two before
        // "Exit status:".
        const QByteArray help = r.out.mid(start + 13, end - start - 12);
        QFile readme(QStringLiteral(STRANDLOOM_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        // CR LF becomes LF, so the comparison holds whatever line ends the README has.
        const QByteArray text = readme.readAll().replace("\r\n", "\n");
        const qsizetype heading = text.indexOf("\n### Every operation\n");
        QVERIFY(heading >= 0);
        // The second search starts after the first fence's LF, so it finds the closing fence; each
        // fence marker is 5 characters long.
        const qsizetype open = text.indexOf("\n```\n", heading);
        const qsizetype close = text.indexOf("\n```\n", open + 1);
        QVERIFY(open >= 0 && close > open);
        // open + 5 skips the opening fence and its LF. close - open - 4 keeps the LF at close,
        // matching the trailing LF of help.
        QCOMPARE(text.mid(open + 5, close - open - 4), help);
    }

    void filesInAndOut()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        const QString out = dir.filePath("out.txt");
        QVERIFY(writeBytes(in, "b\nA\n"));
        // With --out the result goes to the file, and standard output stays empty.
        Result r = runBatch({"--in", in, "--out", out, "sort"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readBytes(out), QByteArray("A\nb\n"));

        // A failing operation writes nothing: the earlier result stays as it was.
        r = runBatch({"--in", in, "--out", out, "--range", "0:9", "reverse"});
        // 0:9 reaches past the two input lines, so the run fails before it writes anything.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readBytes(out), QByteArray("A\nb\n"));

        // The runner does not create the missing folders, so the output file cannot be made.
        r = runBatch({"--in", in, "--out", dir.filePath("no/such/dir/out.txt"), "sort"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Cannot create file"), r.err.constData());
    }

    // Files that cannot be read or written: a message, exit code 1, and an earlier output file
    // left as it was.
    void fileFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("message");
        // fault names the setup that fileFaults builds for the row.
        QTest::newRow("input is a folder") << "input folder" << QByteArray("Cannot open file");
        QTest::newRow("output into a read-only folder")
            << "read-only" << QByteArray("Cannot create file");
        QTest::newRow("disk full while writing") << "disk full" << QByteArray("Cannot write file");
        QTest::newRow("output is a folder") << "output folder" << QByteArray("Cannot create file");
    }
    void fileFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, message);
        // root is not bound by folder permissions, so the read-only row could not fail there.
        if (fault == "read-only" && geteuid() == 0)
            QSKIP("folder permissions do not bind root; the disk-full row covers it");
        QTemporaryDir dir;
        QString in = dir.filePath("in.txt");
        QString out = dir.filePath("out/out.txt");
        // The output sits in its own folder, so the folder's file list can be checked afterwards.
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QByteArray text;
        // The 5000 lines hold 10 + 180 + 2700 + 16000 digits plus six bytes each for "line " and
        // LF, 48890 bytes in all, well over the 4096-byte limit of the disk-full row.
        for (int i = 0; i < 5000; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        QVERIFY(writeBytes(in, text));
        const QByteArray old = "the earlier result\n";
        // This earlier output must survive every fault.
        QVERIFY(writeBytes(out, old));
        // The limit goes to runBatch as its third argument; it stays 0 for every row except disk
        // full.
        rlim_t limit = 0;
        // Each fault swaps in one thing: a folder as input or output, a limit of 4096, or an
        // output folder that can be read and entered but not written.
        if (fault == "input folder")
            in = dir.path();
        else if (fault == "output folder")
            out = dir.filePath("out");
        else if (fault == "disk full")
            limit = 4096;
        else
            QVERIFY(QFile::setPermissions(dir.filePath("out"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const Result r = runBatch({"--in", in, "--out", out, "reverse"}, QByteArray(), limit);
        // Write permission is given back whatever the row was, so the checks below and
        // QTemporaryDir's removal can work in the folder.
        QFile::setPermissions(dir.filePath("out"), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // out/out.txt is read even when --out named the folder itself.
        QCOMPARE(readBytes(dir.filePath("out/out.txt")), old);
        // out.txt must be the only file left in the folder, with no temporary file beside it.
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"out.txt"});
    }

    // When one of the two outputs cannot be written, neither is: the other keeps its earlier
    // content, or stays absent, and no temporary file is left beside either.
    void nothingWrittenWhenAnOutputFails_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("otherExists");
        QTest::addColumn<QByteArray>("message");
        // failing names the output that breaks, and otherExists says whether the other output had
        // earlier content.
        QTest::newRow("out in a missing folder, source-out absent")
            << "out"
            << "missing folder" << false << QByteArray("Cannot create file");
        QTest::newRow("out in a missing folder, source-out kept")
            << "out"
            << "missing folder" << true << QByteArray("Cannot create file");
        QTest::newRow("out on a full disk, source-out kept")
            << "out"
            << "disk full" << true << QByteArray("Cannot write file");
        QTest::newRow("out on a full disk, source-out absent")
            << "out"
            << "disk full" << false << QByteArray("Cannot write file");
        QTest::newRow("source-out in a missing folder, out kept")
            << "source-out"
            << "missing folder" << true << QByteArray("Cannot create file");
        QTest::newRow("source-out on a full disk, out kept")
            << "source-out"
            << "disk full" << true << QByteArray("Cannot write file");
    }
    void nothingWrittenWhenAnOutputFails()
    {
        QFETCH(QString, failing);
        QFETCH(QString, fault);
        QFETCH(bool, otherExists);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        // Separate folders for the two outputs let each folder's file list be checked on its own.
        QVERIFY(QDir().mkpath(dir.filePath("out")) && QDir().mkpath(dir.filePath("tokens")));
        QString out = dir.filePath("out/out.txt");
        QString tokens = dir.filePath("tokens/tokens.txt");
        // Each line is a long token and a short one: the failing output gets the long ones,
        // which pass the file size limit, the other one the short ones, which stay under it.
        QByteArray text;
        for (int i = 0; i < 1000; ++i)
            text += QByteArray::number(i).repeated(i % 7 + 3) + ",b\n";
        QVERIFY(writeBytes(in, text));
        const QByteArray old = "the earlier result\n";
        // broken refers to out or tokens itself, so assigning a new path to it changes the name
        // passed to the runner.
        QString &broken = failing == "out" ? out : tokens;
        const QString other = failing == "out" ? tokens : out;
        if (otherExists)
            QVERIFY(writeBytes(other, old));
        rlim_t limit = 0;
        // A missing folder points the failing output into a folder that does not exist; otherwise
        // a limit of 4000 bytes applies to every file written.
        if (fault == "missing folder")
            broken = dir.filePath("missing/file.txt");
        else
            limit = 4000;
        // cuttoken moves the named token to --source-out. With 1, the short b tokens go there,
        // 2000 bytes for 1000 lines, and the long tokens stay in --out and pass 4000. With 0, the
        // long tokens go to --source-out and fail there.
        const QString token = failing == "out" ? "1" : "0"; // 0 is the first token
        const Result r = runBatch(
            {"--in", in, "--out", out, "--source-out", tokens, "cuttoken", token, ",", "true"},
            QByteArray(), limit);
        QCOMPARE(r.exitCode, 1);
        // The message names the failing file in quotes.
        QVERIFY2(r.err.contains(message + " \"" + broken.toUtf8() + "\""), r.err.constData());
        // The other output exists only if it existed before, and then it still holds its old text.
        QCOMPARE(QFile::exists(other), otherExists);
        if (otherExists)
            QCOMPARE(readBytes(other), old);
        const QStringList otherFiles =
            otherExists ? QStringList{QFileInfo(other).fileName()} : QStringList();
        // Its folder holds just that file, or nothing at all, with no temporary file beside it.
        QCOMPARE(QDir(QFileInfo(other).path()).entryList(QDir::Files), otherFiles);
        // The failing output's folder holds no files; for a folder that does not exist the list is
        // empty too.
        QCOMPARE(QDir(QFileInfo(broken).path()).entryList(QDir::Files), QStringList());
    }

    // A lone surrogate read from UTF-16 has no UTF-8 form: the run fails instead of writing a
    // replacement character; written back as UTF-16 it stays.
    void loneSurrogate()
    {
        // After the LE mark come two units: a lone surrogate and LF. The size 6 keeps the NULs.
        const QByteArray input("\xff\xfe\x00\xd8\x0a\x00", 6);
        // UTF-8 output must fail with exit 1 and no output rather than write a replacement
        // character.
        const Result utf8 = runBatch({"reverse", "--out-encoding", "utf-8"}, input);
        QCOMPARE(utf8.exitCode, 1);
        QCOMPARE(utf8.out, QByteArray());
        QVERIFY2(utf8.err.contains("utf-8 cannot hold the lone surrogate U+D800 in line 1"),
                 utf8.err.constData());
        // Without --out-encoding the output stays UTF-16 LE, and one line reversed is itself, so
        // the bytes must match.
        const Result same = runBatch({"reverse"}, input);
        QCOMPARE(same.exitCode, 0);
        QCOMPARE(same.out, input);
    }

    // Outputs that are written into rather than replaced: a name for standard output goes
    // through the descriptor the shell gave (appending stays appending, nothing before it is
    // overwritten); a device that fails leaves the other output unwritten; a symbolic link to
    // a file not there yet makes that file and stays a link.
    void outputsWrittenInto()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.txt");
        QVERIFY(writeBytes(in, "a,b\nc,d\n"));
        const QString log = dir.filePath("log.txt");
        QVERIFY(writeBytes(log, "old log\n"));
        QProcess shell;
        // The shell opens the log for appending and hands it to the runner as standard output.
        // --out /dev/stdout must write through that descriptor, after the old line, and not
        // truncate the log.
        shell.start("sh", {"-c", QString("'%1' reverse --in '%2' --out /dev/stdout >> '%3'")
                                     .arg(STRANDLOOM_BATCH, in, log)});
        // The run gets at most 60 seconds.
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(readBytes(log), QByteArray("old log\nc,d\na,b\n"));

        const QString tokens = dir.filePath("tokens.txt");
        // Every write to /dev/full fails with no space left, and the tokens for --source-out must
        // then not appear.
        const Result full = runBatch(
            {"copytoken", "1", ",", "false", "--in", in, "--source-out", tokens, "--out", "/dev/full"});
        QCOMPARE(full.exitCode, 1);
        QVERIFY2(full.err.contains("No space left on device"), full.err.constData());
        QVERIFY(!QFile::exists(tokens));

        const QString link = dir.filePath("link.txt");
        // The link's relative target, made.txt, does not exist yet and is resolved in the link's
        // own folder.
        QVERIFY(QFile::link("made.txt", link));
        QCOMPARE(runBatch({"reverse", "--in", in, "--out", link}).exitCode, 0);
        // The runner wrote through the link, and the link was not replaced by a regular file.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(dir.filePath("made.txt")), QByteArray("c,d\na,b\n"));
    }

    // A run interrupted while it waits for its input leaves --out as it was, with nothing left
    // beside it, and exits with 128 + the signal: a closed terminal (SIGHUP) and a reader that
    // went (SIGPIPE) stop it as Ctrl+C does.
    void interruptedWhileReading_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGPIPE") << int(SIGPIPE);
    }
    void interruptedWhileReading()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.txt");
        QVERIFY(writeBytes(out, "the earlier result\n"));
        QProcess p;
        // Standard error is the read channel, so waitForError can watch the progress text.
        p.setReadChannel(QProcess::StandardError);
        // The modifier runs in the child after fork and before exec.
        p.setChildProcessModifier(defaultStopSignals);
        // --progress reports the current phase on standard error, which is how the test knows the
        // runner has reached reading.
        p.start(QStringLiteral(STRANDLOOM_BATCH), {"--progress", "--out", out, "sort"});
        QVERIFY(p.waitForStarted());
        // Standard input stays open, so the runner waits for more until the signal comes.
        p.write(QByteArray(100000, 'x') + "\n");
        QVERIFY(p.waitForBytesWritten());
        // waitForError is given the text to wait for and returns what standard error held.
        const QByteArray err = waitForError(p, "reading");
        QVERIFY2(err.contains("reading"), err.constData());
        // The checks below expect a normal exit with 128 plus the signal's number, for example 130
        // for SIGINT, not a death by the signal.
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + signal);
        QVERIFY(p.readAllStandardError().contains("Cancelled."));
        QCOMPARE(readBytes(out), QByteArray("the earlier result\n"));
        // No temporary file for --out remains in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
    }

    // Ctrl+C while the runner is blocked writing standard output (nobody reads the pipe), after
    // --source-out was written to its temporary file: the signal ends the write, and
    // --source-out keeps its earlier content with nothing left beside it.
    void interruptedWhileWriting()
    {
        QTemporaryDir dir;
        const QString tokens = dir.filePath("tokens.txt");
        QVERIFY(writeBytes(tokens, "the earlier tokens\n"));
        int pipeEnds[2];
        // O_CLOEXEC keeps both ends out of the child after exec. dup2 in the child copies the
        // write end onto standard output, and that copy does not carry close-on-exec, so only it
        // survives.
        QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
        QProcess p;
        p.setReadChannel(QProcess::StandardError);
        // Nothing ever reads pipeEnds[0], so once the pipe is full the runner blocks in its write.
        p.setChildProcessModifier([out = pipeEnds[1]] { ::dup2(out, STDOUT_FILENO); });
        p.start(QStringLiteral(STRANDLOOM_BATCH),
                {"--progress", "--source-out", tokens, "cuttoken", "2", ",", "true"});
        QVERIFY(p.waitForStarted());
        // Its output is many times what a pipe holds.
        p.write(QByteArray("a,b\n").repeated(500'000));
        // Closing standard input lets the runner read to the end and go on to writing.
        p.closeWriteChannel();
        // By the time progress says writing, --source-out is in its temporary file and the write
        // to standard output is blocked.
        const QByteArray err = waitForError(p, "writing");
        QVERIFY2(err.contains("writing"), err.constData());
        QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
        // The pipe ends are closed before the check, so a failed wait does not leave them open
        // when QVERIFY returns from the function.
        const bool finished = p.waitForFinished(60000);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        QVERIFY(finished);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // This is 128 + SIGINT, as in interruptedWhileReading.
        QCOMPARE(p.exitCode(), 130);
        // The tokens in the temporary file never replace the earlier content.
        QCOMPARE(readBytes(tokens), QByteArray("the earlier tokens\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tokens.txt"});
    }

    // Progress goes to standard error only when asked for (standard error is no terminal
    // here), as one line redrawn in place and cleared at the end.
    void progressWhenAsked()
    {
        // Standard error is a pipe here, so progress appears only because --progress asks for it.
        const Result r = runBatch({"reverse", "--progress"}, "a\nb\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("b\na\n"));
        // Each redraw begins with CR.
        QVERIFY2(r.err.startsWith("\rstrandloom-batch: ") && r.err.contains("writing"),
                 r.err.constData());
        // There is no LF at all, so the line is only ever redrawn in place.
        QVERIFY2(!r.err.contains('\n'), r.err.constData());
        // Searching back from the second-last byte finds the start of the last redraw even when
        // the error ends in CR. What follows it must be blank: the line was cleared.
        const qsizetype lastLine = r.err.lastIndexOf('\r', r.err.size() - 2);
        QCOMPARE(r.err.mid(lastLine + 1).trimmed(), QByteArray());
    }

    // Input that is not text still runs: a 0-byte file gives nothing, a binary file comes
    // through as Windows-1252, byte for byte, NULs and all.
    void oddInputFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("output");
        // An empty file gives empty output.
        QTest::newRow("0-byte file") << QByteArray("") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 15)
                                << QByteArray("\0\0\0\rIHD\r\n\x1a\n\x89PNG", 15);
    }
    void oddInputFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.bin");
        QVERIFY(writeBytes(in, bytes));
        const Result r = runBatch({"--in", in, "reverse"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Input of a few megabytes is decoded in slices cut at line ends: every line must come
    // through whole, empty and multi-byte ones included, the last one without its break too,
    // in each encoding and with either line end.
    void largeInputIsDecodedInSlices_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("UTF-8, LF") << "utf-8"
                                   << "\n";
        QTest::newRow("UTF-8, CR LF") << "utf-8"
                                      << "\r\n";
        QTest::newRow("Windows-1252, CR LF") << "windows-1252"
                                             << "\r\n";
        QTest::newRow("UTF-16 BE, LF") << "utf-16be"
                                       << "\n";
        QTest::newRow("UTF-16 LE, CR only") << "utf-16le"
                                            << "\r";
    }
    void largeInputIsDecodedInSlices()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, lineEnd);
        // The row's encoding name selects the TFileEncoding used to build both the input and the
        // expected output.
        TFileEncoding code = TFileEncoding::Utf8NoBom;
        if (encoding == "windows-1252")
            code = TFileEncoding::Ansi;
        else if (encoding == "utf-16be")
            code = TFileEncoding::Utf16BE;
        else if (encoding == "utf-16le")
            code = TFileEncoding::Utf16LE;
        // 160000 lines make more than 2 MiB in every encoding, which is checked below.
        const int count = 160000;
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            // A CR inside a line is text unless the lines end in CR alone.
            const QString cr = lineEnd == "\r" ? QString() : QStringLiteral("\r");
            // Lines with i % 11 == 3 are empty, and so are those with i % 5 == 0; the others
            // repeat the text i % 5 times. For example, i = 7 gives it twice.
            lines << (i % 11 == 3
                          ? QString()
                          : (QStringLiteral("\u00e9%1 \u20ac").arg(i) + cr).repeated(i % 5));
        }
        // ByteOrderMark gives the mark to write before text in that encoding.
        const QByteArray mark = ByteOrderMark(code);
        // Joining with lineEnd leaves the last line without a break.
        const QByteArray input = mark + EncodeText(lines.join(lineEnd), code);
        QVERIFY(input.size() > 2 * (1 << 20));
        // The expected output is built the same way from the lines in reverse order.
        std::reverse(lines.begin(), lines.end());
        const Result r = runBatch({"reverse"}, input);
        QCOMPARE(r.exitCode, 0);
        // The input's last line had no break: the output's last line has none either.
        QCOMPARE(r.out, mark + EncodeText(lines.join(lineEnd), code));
    }

    // A file of several megabytes is decoded into blocks that its lines point into; the engine
    // takes its lines and works on them in place: a line rewritten by an operation goes back
    // over its old text when it fits, kept lines close up. Every result must be what the same
    // operation gives on the same text read from standard input, where nothing is done in
    // place: shorter, equal and longer results, lines left alone, empty lines, characters
    // beyond U+FFFF, lines kept by a look at the line before, a part of the document, and an
    // operation that fails.
    void workingInPlace_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("uppercase") << QStringList{"uppercase"};
        QTest::newRow("replace, shorter") << QStringList{"replace", "fox", "f", "true"};
        QTest::newRow("replace, longer") << QStringList{"replace", "x", "xyz", "true"};
        QTest::newRow("replace by a character beyond U+FFFF")
            << QStringList{"replace", "fox", "f\U0001F98A", "true"};
        QTest::newRow("replaceregex, shorter")
            << QStringList{"replaceregex", "qu(i)ck|\\s+", "\\1", "true"};
        QTest::newRow("replaceregex, longer, by a character beyond U+FFFF")
            << QStringList{"replaceregex", "(\\w)x|^", "$1\U0001F98A", "false"};
        QTest::newRow("trim") << QStringList{"trim"};
        QTest::newRow("single space") << QStringList{"singlechar", " "};
        QTest::newRow("number") << QStringList{"number", "1",  "1",  "false", "0",
                                               "",       "\t", "10", "6"};
        QTest::newRow("part of the document") << QStringList{"--range", "1000:90000", "lowercase"};
        QTest::newRow("squeeze") << QStringList{"squeeze", "true"};
        QTest::newRow("no dupes") << QStringList{"nodupes", "true"};
        QTest::newRow("delete lines by regex")
            << QStringList{"deletelinesbyregex", "false", "^x|smile", "false"};
        // The invalid pattern makes both runs fail, and they must fail with the same status and
        // message.
        QTest::newRow("a failing operation")
            << QStringList{"deletelinesbyregex", "false", "(", "false"};
    }
    void workingInPlace()
    {
        QFETCH(QStringList, args);
        QByteArray text;
        // The text grows to at least 6 MiB (6 << 20 bytes), cycling through five kinds of line.
        for (int i = 0; text.size() < (6 << 20); ++i) {
            switch (i % 5) {
            case 0:
                text += "  The quick brown fox  " + QByteArray::number(i) + "\n";
                break;
            case 1:
                text += "caf\xC3\xA9 x \xF0\x9F\x98\x80 smile   and  more\n";
                break;
            case 2:
                text += "\n";
                break;
            case 3:
                text += "UPPER lower Mixed " + QByteArray::number(i * 7) + "   \n";
                break;
            default:
                text += "x\nx\n";
            }
        }
        QTemporaryDir dir;
        const QString name = dir.filePath("big.txt");
        QFile file(name);
        // The file is written directly, so --in reads exactly these bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        // From --in the engine works in place on blocks of the file, and from standard input it
        // does not; comparing the two runs compares the two paths.
        const Result fromFile = runBatch(QStringList{"--in", name} + args);
        const Result fromInput = runBatch(args, text);
        QCOMPARE(fromFile.exitCode, fromInput.exitCode);
        QCOMPARE(fromFile.err, fromInput.err);
        QVERIFY(fromFile.out == fromInput.out);
        // A run that succeeds must change the text, or the row would not exercise rewriting in
        // place.
        if (fromFile.exitCode == 0)
            QVERIFY(fromFile.out != text);
    }

    // One line of 200 MB, changed and written back whole.
    void hugeSingleLine()
    {
        if (underThreadSanitizer())
            QSKIP("200 MB through one thread: slow and big under the thread sanitizer");
        QTemporaryDir dir;
        const QString in = dir.filePath("one-line.txt");
        const QString out = dir.filePath("out.txt");
        const qsizetype size = 200'000'000;
        // writeLongLine writes a single line of size bytes to in.
        QVERIFY(writeLongLine(in, size));
        const Result r = runBatch({"--in", in, "--out", out, "uppercase"});
        QCOMPARE(r.exitCode, 0);
        // The line had no break, and gets none.
        QCOMPARE(QFileInfo(out).size(), size);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first 30 bytes and the last 4 show that both ends of the line were changed.
        QCOMPARE(f.read(30), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"));
        f.seek(size - 4);
        QCOMPARE(f.readAll(), QByteArray("ABCD"));
    }

    // About 200 MB of 60-character lines in and out through files.
    void largeFile()
    {
        if (underThreadSanitizer())
            QSKIP("200 MB through one thread: slow and big under the thread sanitizer");
        QTemporaryDir dir;
        const QString in = dir.filePath("big.txt");
        const QString out = dir.filePath("big-out.txt");
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray block;
            // Each line is 60 bytes: an eight-digit zero-padded number, then 52 bytes of text
            // including the LF, 600000 bytes per block of 10000 lines.
            for (int i = 0; i < 10000; ++i)
                block += QByteArray::number(i).rightJustified(8, '0') +
                         " the quick brown fox jumps over the lazy dog, again\n";
            // 340 blocks make 204000000 bytes, above the 200000000 checked below.
            for (int i = 0; i < 340; ++i)
                f.write(block);
        }
        QVERIFY(QFileInfo(in).size() > 200'000'000);
        const Result r = runBatch({"--in", in, "--out", out, "reverse"});
        QCOMPARE(r.exitCode, 0);
        // Reversing keeps every line together with its LF, so the size is unchanged.
        QCOMPARE(QFileInfo(out).size(), QFileInfo(in).size());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first output line is the last input line, number 9999 of the last block.
        QCOMPARE(f.readLine(),
                 QByteArray("00009999 the quick brown fox jumps over the lazy dog, again\n"));
    }

    // The seed makes the order: the same seed repeats it, run after run, another seed gives
    // another, and every line is still there.
    void shuffleSeed()
    {
        QByteArray input;
        // The input is 200 lines, the numbers 0 to 199, each ending in LF.
        for (int i = 0; i < 200; ++i)
            input += QByteArray::number(i) + '\n';
        const Result first = runBatch({"shuffle", "7"}, input);
        QCOMPARE(first.exitCode, 0);
        // A second run with the same seed repeats the order exactly.
        QCOMPARE(runBatch({"shuffle", "7"}, input).out, first.out);
        const Result other = runBatch({"shuffle", "8"}, input);
        QVERIFY(other.out != first.out);
        QVERIFY(first.out != input);
        // Splitting on LF leaves an empty last piece after the final break.
        QList<QByteArray> lines = first.out.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        // Sorting by value must restore 0 to 199, so no line was lost or doubled.
        std::sort(lines.begin(), lines.end(),
                  [](const QByteArray &a, const QByteArray &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(lines.join('\n') + '\n', input);
        // The first lines of seed 7's order, worked out by a separate implementation of the
        // standard's 64-bit Mersenne twister: the order does not depend on the machine.
        QVERIFY2(first.out.startsWith("94\n127\n175\n13\n64\n199\n"),
                 first.out.left(40).constData());
        // --seed gives the SEED of a shuffle without one; without either, each run draws one.
        QCOMPARE(runBatch({"--seed", "7", "shuffle"}, input).out, first.out);
        // --seed may also follow the operation and take its value after =.
        QCOMPARE(runBatch({"shuffle", "--seed=8"}, input).out, other.out);
        const Result drawn = runBatch({"shuffle"}, input);
        QCOMPARE(drawn.exitCode, 0);
        // Two runs without a seed draw their own seeds, so their orders differ.
        QVERIFY(drawn.out != runBatch({"shuffle"}, input).out);
        // Each of these is a usage error: --seed with another operation, with a shuffle that has
        // its own SEED, with a negative value, and with a recipe.
        for (const QStringList &wrong : {QStringList{"--seed", "7", "sort"},
                                         QStringList{"--seed", "7", "shuffle", "8"},
                                         QStringList{"--seed", "-1", "shuffle"},
                                         QStringList{"--seed", "7", "-e", "sort"}})
            QCOMPARE(runBatch(wrong, input).exitCode, 2);
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication and runs every test slot in turn. The
// .moc include supplies the meta-object code for the class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
