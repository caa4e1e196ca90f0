// The usage text of strandloom-batch.
#include "batch/batchusage.h"

#include "engine/operations.h"

QString BatchUsage()
{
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
        "texts are taken literally. A coded value (TYPE, ACTION, LOCATION, ...) is\n"
        "given by its name or by its number, as listed under its operation.\n"
        "\n"
        "Operations:\n");
    text += OperationUsageLines();
    text += QStringLiteral(
        "\nExit status: 0 on success, 1 when the operation or a file fails (nothing is\n"
        "written), 2 on a usage error, 130 after an interrupt (Ctrl+C) and 143 after\n"
        "SIGTERM (--out and --source-out are then left as they were).\n");
    return text;
}
