// The command table: one row per command with its button (caption and grid cell), its menu
// items (path and shortcut), what it runs and whether it records itself for Repeat Last Action.
// The buttons and menus of the main window are built from it.
#pragma once

#include "ui/window/commands.h"

#include <QString>
#include <QStringList>
#include <vector>

// A command of the main window that works without the engine, or with more than one row.
using TCommandProc = void (*)(Tfrmmain &);

enum TRecording {
    rcNever, // never recorded
    rcFirst, // recorded before anything else, also when it is then cancelled
    rcSelf   // records itself, only after a valid answer to its prompt
};

// A menu of items: its name, where it stands (menu captions from the menu bar down, separated
// by '|'; the groups of the two templates that the Action menu copies start with "Actions" or
// are "Tools"), the positions of the items a separator follows, and for a copy the template it
// copies. The groups are built in the order of their table.
struct TMenuGroup {
    const char *name;
    const char *path;
    std::vector<int> separatorsAfter = {};
    const char *copies = nullptr;
};

struct TMenuPlace {
    const char *group; // the name of its TMenuGroup
    int position;      // its place among the group's items, from 0
    const char *caption;
    const char *shortcut = nullptr;
    bool radio = false; // a radio item of the menu's one group
    bool check = false; // a check item
};

// A catalogue operation with the fixed arguments the command passes, in the runner's syntax.
struct TOperationCall {
    const char *operation = nullptr;
    QStringList arguments = {};
};

struct TCommandRow {
    const char *name;
    const char *button; // caption of its button, or nullptr
    int row;            // its cell in the grid: row 0 at the top,
    int column;         // column 0, 1 or 2
    std::vector<TMenuPlace> menus;
    // What it runs: its procedure; or else its catalogue operation, with the arguments its
    // dialog asks for when it has one (the dialog may choose another row, as Sort by Field and
    // Token do). A row with neither is not built yet, and its controls are disabled.
    TCommandProc handler;
    TRecording recording;
    TOperationCall call = {};
    TDialogMaker dialog = nullptr;

    bool Runnable() const { return handler || call.operation; }
};

const std::vector<TCommandRow> &CommandTable();
// The row of that name, or nullptr.
const TCommandRow *FindCommand(const QString &aName);

const std::vector<TMenuGroup> &MenuGroups();
// The item's path: its group's path and its caption ("Actions|Line Order|Sort").
QString MenuPath(const TMenuPlace &aPlace);

// "cmd" and the caption's letters and digits in lower case, numbered when a caption repeats.
QString ButtonObjectName(const QString &aCaption, int aOccurrence);
