// The usage text of strandloom-batch.
#include "batch/batchusage.h"

#include "engine/operations.h"

namespace {

// aText cut into lines of at most 78 characters at its spaces, each after aIndent.
QString wrapped(const QString &aText, const QString &aIndent)
{
    // Words are collected in line until the next one would not fit. The finished lines go to
    // result, each prefixed by aIndent and ended by a line break.
    QString result;
    QString line;
    // Splitting on single spaces means two spaces in a row give an empty word. That word is joined
    // like any other, so the run of spaces survives inside a line.
    for (const QString &word : aText.split(QLatin1Char(' '))) {
        // The sum counts the indent, the line so far, the joining space and the word. For example,
        // with indent "  " (2), line "abc" (3) and word "defg" (4), the sum is 2 + 3 + 1 + 4 = 10,
        // so the word stays on the line. The !line.isEmpty() test means a word is always placed on
        // an empty line, so one word longer than 76 characters gives a line over 78.
        if (!line.isEmpty() && aIndent.size() + line.size() + 1 + word.size() > 78) {
            result += aIndent + line + QLatin1Char('\n');
            // Clearing here makes the word below start the next line with no leading space.
            line.clear();
        }
        // A space goes in only between words, which matches the single space counted in the test
        // above.
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is always written, even when it is empty. For an empty aText the result is
    // aIndent followed by one line break, and every result ends with a line break.
    return result + aIndent + line + QLatin1Char('\n');
}

} // namespace

// The text is built fresh on each call, because its middle parts come from the operation
// catalogue: the line-local names and the usage lines of every operation.
QString BatchUsage()
{
    // The literal ends with the "Line by line are:" lead-in. The wrapped name list follows it,
    // indented by two spaces with a full stop added, and the streaming paragraph continues right
    // after. That is why the next literal has no leading line break.
    QString text =
        QStringLiteral(
            "Usage: strandloom-batch [OPTIONS] OPERATION [ARGUMENTS...] [OPTIONS]\n"
            "       strandloom-batch [OPTIONS] (--recipe FILE | -e STEP)...\n"
            "       strandloom-batch [OPTIONS] (--recipe FILE | -e STEP)... --in-place FILE...\n"
            "\n"
            "Runs one text transformation on the lines of a document and writes the result,\n"
            "or the steps of a recipe one after the other (the document is read once and\n"
            "written once), or a recipe over many files in place.\n"
            "Options may stand before or after the operation; -- ends the options, so that\n"
            "an argument may begin with --. An option's value follows it or is joined to it\n"
            "with = (--in=FILE).\n"
            "\n"
            "Options:\n"
            "  --in FILE          read the document from FILE (default: standard input)\n"
            "  --out FILE         write the result to FILE (default: standard output)\n"
            "  --range FIRST:LAST work on lines FIRST..LAST (0-based, inclusive);\n"
            "                     default: the whole document\n"
            "  --filter TEXT      work only on the lines of the range that pass the filter\n"
            "                     TEXT (see Filters below)\n"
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
            "  --seed N           the SEED of a shuffle given without one (a shuffle\n"
            "                     without either draws a new order each run)\n"
            "  --recipe FILE      run the steps of the recipe FILE (see Recipes below)\n"
            "  -e STEP            run STEP, a recipe line such as '--range 2:10 reverse';\n"
            "                     -e and --recipe may be given several times and run in\n"
            "                     the order given\n"
            "  --in-place FILE... run the recipe on each FILE and write it back, in its\n"
            "                     own encoding and line ends, only when it changes; a file\n"
            "                     whose recipe fails is named and left as it was, and a\n"
            "                     summary line follows (changed, unchanged, failed)\n"
            "  --jobs N           with --in-place, work on N files at a time (default: one\n"
            "                     per core)\n"
            "  --dry-run          with --in-place, list the files that would change, and\n"
            "                     write nothing\n"
            "  --explain          say of the operation or each step whether it works line\n"
            "                     by line, and whether the job streams; run nothing\n"
            "  -h, --help         show this help\n"
            "\n"
            "In place of an operation, identity reads the document and writes it back\n"
            "unchanged (in --out-encoding and --crlf or --lf, when given); with --times it\n"
            "shows what reading and writing cost on their own.\n"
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
            "Sorting and the duplicate filters follow the collation of the locale that\n"
            "LC_ALL, else LC_COLLATE, else LANG names; the C and POSIX locales (and none\n"
            "set) compare by code point, the order of UTF-8's bytes, with the ASCII letters\n"
            "taken as capitals where case is ignored, as sort -f does there.\n"
            "\n"
            "Streaming: an operation or recipe whose every step works line by line (on the\n"
            "whole document, without a filter) reads, works on and writes its input a block\n"
            "of lines at a time, so input of any size runs in a few MB, with the same bytes\n"
            "as when read whole; --in-place streams into the file that replaces each one.\n"
            "Input in UTF-16 is read whole. Output to a file is put in place only once all\n"
            "of it is through; standard output gets each block as it is done. Line by line\n"
            "are:\n") +
        wrapped(LineLocalOperationNames() + QLatin1Char('.'), QStringLiteral("  ")) +
        QStringLiteral(
            "The same holds across processes or machines: such a job gives the same bytes\n"
            "on its input cut at any line break, each part done on its own and the outputs\n"
            "joined in order (parallel --pipe -k strandloom-batch ...). number streams too,\n"
            "counting from the input's first line, but a part done on its own counts from\n"
            "its own first line.\n"
            "\n"
            "Booleans are true or false; integers are decimal; CHAR is one character;\n"
            "texts are taken literally. A coded value (TYPE, ACTION, LOCATION, ...) is\n"
            "given by its name or by its number, as listed under its operation.\n"
            "\n"
            "Filters: the operation works on the lines of the range that pass, as a list\n"
            "of their own, and its result goes back into their places; the other lines\n"
            "stay as they are. A result with fewer lines leaves the later places out, one\n"
            "with more puts the extra lines after the last place. TEXT is:\n"
            "  [not] CONDITION [and CONDITION]...  or  [not] CONDITION [or CONDITION]...\n"
            "with each CONDITION one of\n"
            "  [case] contains TEXT  the line holds TEXT\n"
            "  [case] begins TEXT    the line begins with TEXT\n"
            "  [case] ends TEXT      the line ends with TEXT\n"
            "  lines LIST            the line's 0-based index is in LIST: numbers N and\n"
            "                        ranges FIRST:LAST separated by commas (0,4,10:20)\n"
            "                        (\"\" names none)\n"
            "A text is matched ignoring case, unless case stands before it. One filter\n"
            "joins all its conditions with and, or all with or; not comes first and\n"
            "negates the whole filter. A TEXT is a word, or double-quoted (\"a b\", \"\"),\n"
            "with \\\" for \" and \\\\ for \\ inside the quotes. Keywords are read in any case.\n"
            "Example: --filter 'not begins \"#\" and lines 0:99'\n"
            "\n"
            "Recipes: a UTF-8 text, one step a line: [--range FIRST:LAST] [--filter TEXT]\n"
            "OPERATION [ARGUMENTS...], quoted as a shell quotes ('...', \"...\", $'...', \\);\n"
            "# at the start of a word begins a comment, and blank lines are ignored. A step\n"
            "that reads the text source keeps it in a block that follows it:\n"
            "  merge alternate 1 <<'END'\n"
            "  first line of the text\n"
            "  END\n"
            "The block's lines are the text's lines, each ended by a line break; -n after\n"
            "the closing word (<<'END' -n) says the last one has none, and no lines is the\n"
            "empty text. A step without a block reads --source. Steps that write the text\n"
            "source or the clipboard write --source-out; the last of them wins. A fault in a\n"
            "recipe is refused, naming its line, before anything runs (exit status 2); a\n"
            "failing step names the step and its line.\n"
            "\n"
            "Operations:\n");
    // The catalogue's usage lines are appended directly after the "Operations:" heading that ends
    // the literal above.
    text += OperationUsageLines();
    // The exit-status paragraph begins with its own line break, so it is set off from the
    // operation lines it follows.
    text += QStringLiteral(
        "\nExit status: 0 on success, 1 when the operation or a file fails (nothing is\n"
        "written; with --in-place, the other files are still done), 2 on a usage error,\n"
        "130 after an interrupt (Ctrl+C) and 143 after SIGTERM (--out and --source-out\n"
        "are then left as they were).\n");
    // The caller prints this text as it stands, both for -h and for --help.
    return text;
}
