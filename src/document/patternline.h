// The lines of an inflate pattern: "[x][y]", x lines to skip and y empty lines to insert.
#pragma once

#include <QString>

struct TPatternLine {
    qint32 skip;
    qint32 insert;
};

// x is the text up to the first "]" (after the first "[" when there is one), y the same in the
// rest. Either not being all digits throws "Parse error."; digits beyond 32 bits throw the
// conversion error.
TPatternLine ParsePatternLine(const QString &aLine);
