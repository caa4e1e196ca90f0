// The button grid as data.
#include "document/commandtable.h"

// The table is a function-local static, built on the first call; the returned reference stays
// valid for the rest of the program. It holds three columns of 25 rows each. Only the cells with a
// Tfrmmain member pointer run a command; null marks a button with no command.
const std::vector<TButtonCell> &ButtonGrid()
{
    using M = Tfrmmain;
    // The caption "Unused" fills row 24 of both column 1 and column 2. Their object names can
    // differ only through the occurrence number given to ButtonObjectName.
    static const std::vector<TButtonCell> grid = {
        {"New", 0, 0, nullptr},
        {"Open", 1, 0, nullptr},
        {"Save", 2, 0, nullptr},
        {"Save As...", 3, 0, nullptr},
        {"Copy", 4, 0, nullptr},
        {"Cut", 5, 0, nullptr},
        {"Paste", 6, 0, nullptr},
        {"Insert", 7, 0, nullptr},
        {"Delete", 8, 0, &M::DeleteCommand},
        {"Compact", 9, 0, &M::CompactCommand},
        {"Inflate", 10, 0, nullptr},
        {"Inflate Pattern", 11, 0, nullptr},
        {"Trim", 12, 0, nullptr},
        {"Indent", 13, 0, nullptr},
        {"Undent", 14, 0, nullptr},
        {"RShave", 15, 0, nullptr},
        {"LShave", 16, 0, nullptr},
        {"FixLShave", 17, 0, nullptr},
        {"FixRShave", 18, 0, nullptr},
        {"Edit", 19, 0, nullptr},
        {"Undo", 20, 0, nullptr},
        {"Redo", 21, 0, nullptr},
        {"Unmark All", 22, 0, nullptr},
        {"Mark All", 23, 0, nullptr},
        {"Token", 24, 0, nullptr},

        {"SingleSpace", 0, 1, nullptr},
        {"DoubleSpace", 1, 1, nullptr},
        {"HalfSpace", 2, 1, nullptr},
        {"Double Tab", 3, 1, nullptr},
        {"Half Tab", 4, 1, nullptr},
        {"Fixed Tab", 5, 1, nullptr},
        {"Sort", 6, 1, &M::SortCommand},
        {"Reverse", 7, 1, &M::ReverseCommand},
        {"Swap", 8, 1, &M::SwapCommand},
        {"Uppercase", 9, 1, nullptr},
        {"Lowercase", 10, 1, nullptr},
        {"Toggle Case", 11, 1, nullptr},
        {"Mixed Case", 12, 1, nullptr},
        {"PiggyBack", 13, 1, nullptr},
        {"PiggyFront", 14, 1, nullptr},
        {"Merge", 15, 1, nullptr},
        {"Prefix", 16, 1, nullptr},
        {"Suffix", 17, 1, nullptr},
        {"Del FOL", 18, 1, nullptr},
        {"Del EOL", 19, 1, nullptr},
        {"Justify", 20, 1, nullptr},
        {"Replace", 21, 1, nullptr},
        {"Delete Lines", 22, 1, nullptr},
        {"Exp Template", 23, 1, nullptr},
        {"Unused", 24, 1, nullptr},

        {"Add Breaks", 0, 2, nullptr},
        {"Fix Symbols", 1, 2, nullptr},
        {"No Space", 2, 2, nullptr},
        {"White Space", 3, 2, nullptr},
        {"Make Chars", 4, 2, nullptr},
        {"SubString", 5, 2, nullptr},
        {"Parse", 6, 2, nullptr},
        {"UnParse", 7, 2, nullptr},
        {"Unparse 2", 8, 2, nullptr},
        {"UnParseX", 9, 2, nullptr},
        {"Line Count", 10, 2, nullptr},
        {"Number", 11, 2, nullptr},
        {"Ruler", 12, 2, nullptr},
        {"Keep Unique", 13, 2, nullptr},
        {"Keep Multiples", 14, 2, nullptr},
        {"No Dupes", 15, 2, nullptr},
        {"All Multiples", 16, 2, nullptr},
        {"Rotate", 17, 2, nullptr},
        {"Duplicate", 18, 2, nullptr},
        {"HexView", 19, 2, nullptr},
        {"RTrim", 20, 2, nullptr},
        {"LTrim", 21, 2, nullptr},
        {"Align", 22, 2, nullptr},
        {"Align All", 23, 2, nullptr},
        {"Unused", 24, 2, nullptr},
    };
    return grid;
}

// Spaces, dots and other punctuation are dropped. For example, "Save As..." gives "cmdsaveas",
// "Del FOL" gives "cmddelfol", and "Unused" with occurrence 2 gives "cmdunused2".
QString ButtonObjectName(const QString &aCaption, int aOccurrence)
{
    QString name = QStringLiteral("cmd");
    for (QChar c : aCaption) {
        if (c.isLetterOrNumber())
            name += c.toLower();
    }
    // An occurrence of 1 or less adds nothing, so a caption that appears once keeps its plain
    // name.
    if (aOccurrence > 1)
        name += QString::number(aOccurrence);
    return name;
}
