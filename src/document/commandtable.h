// The command table: every button of the main window's grid with its caption, its cell and
// the command it runs (none for a command that is not there yet).
#pragma once

#include "document/frmmain.h"

#include <QString>
#include <vector>

struct TButtonCell {
    const char *caption;
    int row;    // 0 at the top
    int column; // 0, 1 or 2
    TCommandProc command;
};

const std::vector<TButtonCell> &ButtonGrid();

// "cmd" and the caption's letters and digits in lower case, numbered when a caption repeats.
QString ButtonObjectName(const QString &aCaption, int aOccurrence);
