// The command table and the menu layouts as data.
#include "ui/window/commandtable.h"

#include "ui/window/commands.h"

// Built once, on the first call, as a function-local static and never changed afterwards, so the
// reference and every row pointer that FindCommand hands out stay valid for the rest of the
// program. Tfrmmain::Run takes each row's dialog first, then its procedure, and otherwise applies
// the catalogue operation with its fixed arguments. For example, "Right Shave" applies "rshave"
// with "1", while "Fixed Right Shave" names the same operation but opens FixedShaveDialog to ask
// for the count. An empty menu list, as on "Token", leaves a row with only its button.
const std::vector<TCommandRow> &CommandTable()
{
    // clang-format off
    static const std::vector<TCommandRow> table = {
        // name, button, row, column, menu items, procedure, recording, catalogue operation, dialog
        {"Undo", "Undo", 20, 0, {{"Edit", 0, "Undo", "Ctrl+Z"}, {"Action History", 0, "Undo"}}, &UndoCommand, rcNever},
        {"Redo", "Redo", 21, 0, {{"Edit", 1, "Redo", "Ctrl+Alt+Z"}, {"Action History", 1, "Redo"}}, &RedoCommand, rcNever},
        {"Repeat Last Action", nullptr, 0, 0, {{"Action", 0, "Repeat Last Action", "Ctrl+R"}}, &RepeatLastActionCommand, rcNever},
        {"Revert", nullptr, 0, 0, {{"Action History", 2, "Revert..."}}, &RevertCommand, rcNever},
        {"Edit Step", nullptr, 0, 0, {{"Action History", 3, "Edit Step..."}}, &EditStepCommand, rcNever},
        {"New", "New", 0, 0, {{"File", 0, "&New", "Ctrl+N"}, {"Document", 0, "New"}}, &NewCommand, rcNever},
        {"Open", "Open", 1, 0, {{"File", 1, "&Open", "Ctrl+O"}, {"Document", 1, "Open"}}, &OpenCommand, rcNever},
        {"Save", "Save", 2, 0, {{"File", 2, "&Save", "Ctrl+S"}, {"Document", 2, "Save"}}, &SaveCommand, rcNever},
        {"Save As", "Save As...", 3, 0, {{"File", 3, "Save &As...", "Ctrl+Shift+S"}, {"Document", 3, "Save As..."}}, &SaveAsCommand, rcNever},
        {"Save Recipe", nullptr, 0, 0, {{"File", 4, "Save Recipe..."}}, &SaveRecipeCommand, rcNever},
        {"Run Recipe", nullptr, 0, 0, {{"File", 5, "Run Recipe..."}}, &RunRecipeCommand, rcFirst},
        {"Exit", nullptr, 0, 0, {{"File", 6, "E&xit", "Ctrl+Q"}}, &ExitCommand, rcNever},
        {"Obtain from Clipboard", nullptr, 0, 0, {{"Source", 0, "Obtain from Clipboard", nullptr, true}}, &ObtainFromClipboardCommand, rcNever},
        {"Obtain from Editor", nullptr, 0, 0, {{"Source", 1, "Obtain from Editor", nullptr, true}}, &ObtainFromEditorCommand, rcNever},
        {"Open Editor", nullptr, 0, 0, {{"Source", 2, "Open Editor", "Ctrl+E"}}, &OpenEditorCommand, rcFirst},
        {"Load file into clipboard", nullptr, 0, 0, {{"Source", 3, "Load file into clipboard"}}, &LoadFileIntoClipboardCommand, rcNever},
        {"Load file into editor", nullptr, 0, 0, {{"Source", 4, "Load file into editor"}}, &LoadFileIntoEditorCommand, rcNever},
        {"Write editor text to clipboard", nullptr, 0, 0, {{"Source", 5, "Write editor text to clipboard"}}, &WriteEditorTextToClipboardCommand, rcNever},
        {"Write editor text to file", nullptr, 0, 0, {{"Source", 6, "Write editor text to file"}}, &WriteEditorTextToFileCommand, rcNever},
        {"Paste clipboard text to editor", nullptr, 0, 0, {{"Source", 7, "Paste clipboard text to editor"}}, &PasteClipboardTextToEditorCommand, rcNever},
        {"Paste clipboard text to file", nullptr, 0, 0, {{"Source", 8, "Paste clipboard text to file"}}, &PasteClipboardTextToFileCommand, rcNever},
        {"Line Count", "Line Count", 10, 2, {{"Tools", 1, "Line Count"}}, &LineCountCommand, rcNever},
        {"Copy", "Copy", 4, 0, {{"Edit", 2, "Copy", "Ctrl+C"}, {"Clipboard", 0, "Copy"}}, &CopyCommand, rcNever},
        {"Cut", "Cut", 5, 0, {{"Edit", 3, "Cut", "Ctrl+X"}, {"Clipboard", 1, "Cut"}}, &CutCommand, rcNever},
        {"Paste", "Paste", 6, 0, {{"Edit", 4, "Paste", "Ctrl+V"}, {"Clipboard", 2, "Paste"}}, &PasteCommand, rcNever},
        {"Insert", "Insert", 7, 0, {{"Clipboard", 3, "Insert"}}, &InsertCommand, rcNever},
        {"Delete", "Delete", 8, 0, {{"Edit", 5, "Delete", "Ctrl+D"}, {"Manage Lines", 3, "Delete"}}, &DeleteCommand, rcNever},
        {"Edit", "Edit", 19, 0, {{"Manage Lines", 2, "Edit"}}, &EditCommand, rcFirst},
        {"Unmark All", "Unmark All", 22, 0, {{"Edit", 7, "Unmark All", "Ctrl+Alt+A"}, {"Manage Lines", 4, "Unmark All"}}, &UnmarkAllCommand, rcNever},
        {"Mark All", "Mark All", 23, 0, {{"Edit", 6, "Mark All", "Ctrl+A"}, {"Manage Lines", 5, "Mark All"}}, &MarkAllCommand, rcNever},
        {"White Space", "White Space", 3, 2, {{"Spacing", 7, "White Space", nullptr, false, true}}, &WhiteSpaceCommand, rcNever},
        {"About", nullptr, 0, 0, {{"Help", 0, "&About", "F1"}}, &AboutCommand, rcNever},
        {"Sort", "Sort", 6, 1, {{"Line Order", 0, "Sort"}}, nullptr, rcFirst, {"sort"}},
        {"Reverse", "Reverse", 7, 1, {{"Line Order", 1, "Reverse"}}, nullptr, rcFirst, {"reverse"}},
        {"Swap", "Swap", 8, 1, {{"Line Order", 2, "Swap"}}, nullptr, rcFirst, {"swap"}},
        {"Compact", "Compact", 9, 0, {{"Manage Lines", 1, "Compact"}}, nullptr, rcFirst, {"compact"}},
        {"Prefix", "Prefix", 16, 1, {{"Merging", 3, "Prefix"}}, nullptr, rcFirst, {"prefix"}, &TextPromptDialog},
        {"Suffix", "Suffix", 17, 1, {{"Merging", 4, "Suffix"}}, nullptr, rcFirst, {"suffix"}, &TextPromptDialog},
        {"Delete to FOL", "Del FOL", 18, 1, {{"Crop", 8, "Delete to FOL"}}, nullptr, rcFirst, {"deletefol"}, &DeleteToDialog},
        {"Delete to EOL", "Del EOL", 19, 1, {{"Crop", 7, "Delete to EOL"}}, nullptr, rcFirst, {"deleteeol"}, &DeleteToDialog},
        {"Right Trim", "RTrim", 20, 2, {{"Crop", 1, "Trim Right"}}, nullptr, rcFirst, {"rtrim"}},
        {"Left Trim", "LTrim", 21, 2, {{"Crop", 2, "Trim Left"}}, nullptr, rcFirst, {"ltrim"}},
        {"Trim", "Trim", 12, 0, {{"Crop", 0, "Trim"}}, nullptr, rcFirst, {"trim"}},
        {"Right Shave", "RShave", 15, 0, {{"Crop", 4, "Shave Right"}, {"Crop", 5, "Fixed Shave Right"}}, nullptr, rcFirst, {"rshave", {"1"}}},
        {"Left Shave", "LShave", 16, 0, {{"Crop", 3, "Shave Left"}, {"Crop", 6, "Fixed Shave Left"}}, nullptr, rcFirst, {"lshave", {"1"}}},
        {"Fixed Left Shave", "FixLShave", 17, 0, {}, nullptr, rcSelf, {"lshave"}, &FixedShaveDialog},
        {"Fixed Right Shave", "FixRShave", 18, 0, {}, nullptr, rcSelf, {"rshave"}, &FixedShaveDialog},
        {"SubString", "SubString", 5, 2, {{"Crop", 9, "SubString"}}, nullptr, rcFirst, {"substring"}, &SubStringDialog},
        {"Upper Case", "Uppercase", 9, 1, {{"Case", 0, "Upper Case"}}, nullptr, rcFirst, {"uppercase"}},
        {"Lower Case", "Lowercase", 10, 1, {{"Case", 1, "Lower Case"}}, nullptr, rcFirst, {"lowercase"}},
        {"Toggle Case", "Toggle Case", 11, 1, {}, nullptr, rcFirst, {"togglecase"}},
        {"Mixed Case", "Mixed Case", 12, 1, {{"Case", 2, "Mixed Case"}}, nullptr, rcFirst, {"mixedcase"}},
        {"Single Space", "SingleSpace", 0, 1, {{"Spacing", 2, "Single Space"}}, nullptr, rcFirst, {"singlechar", {" "}}},
        {"Double Space", "DoubleSpace", 1, 1, {{"Spacing", 3, "Double Space"}}, nullptr, rcFirst, {"doublechar", {" "}}},
        {"Half Space", "HalfSpace", 2, 1, {{"Spacing", 4, "Half Space"}}, nullptr, rcFirst, {"halfchar", {" "}}},
        {"No Space", "No Space", 2, 2, {{"Spacing", 6, "No Space"}}, nullptr, rcFirst, {"nochar", {" "}}},
        {"Double Tab", "Double Tab", 3, 1, {{"Indentation", 0, "Double Tab"}}, nullptr, rcFirst, {"doubletab"}},
        {"Half Tab", "Half Tab", 4, 1, {{"Indentation", 1, "Half Tab"}}, nullptr, rcFirst, {"halftab"}},
        {"Fixed Tab", "Fixed Tab", 5, 1, {{"Indentation", 2, "Fixed Tab"}}, nullptr, rcFirst, {"fixedtab"}, &FixedTabDialog},
        {"Indent", "Indent", 13, 0, {{"Indentation", 3, "Indent"}}, nullptr, rcFirst, {"indent", {"1"}}},
        {"Undent", "Undent", 14, 0, {{"Indentation", 4, "Undent"}}, nullptr, rcFirst, {"undent", {"1"}}},
        {"Justify", "Justify", 20, 1, {{"Spacing", 5, "Justify"}}, nullptr, rcNever, {"justify"}, &JustifyDialog},
        {"Align", "Align", 22, 2, {{"Spacing", 0, "]"}}, nullptr, rcFirst, {"align"}, &AlignDialog},
        {"Align All", "Align All", 23, 2, {{"Spacing", 1, "Align All Tokens"}}, nullptr, rcFirst, {"alignall"}, &AlignAllDialog},
        {"Number", "Number", 11, 2, {{"Transformations", 6, "Number"}}, nullptr, rcFirst, {"number"}, &NumberDialog},
        {"Ruler", "Ruler", 12, 2, {{"Format", 1, "Ruler"}}, nullptr, rcFirst, {"ruler", {"true"}}},
        {"Replace", "Replace", 21, 1, {{"Merging", 5, "Replace"}}, nullptr, rcFirst, {"replace"}, &ReplaceDialog},
        {"Replace (Regular Expression)", nullptr, 0, 0, {{"Merging", 6, "Replace (Regular Expression)..."}}, nullptr, rcFirst, {"replaceregex"}, &ReplaceRegExDialog},
        {"No Dupes", "No Dupes", 15, 2, {{"Duplicate", 0, "No Dupes"}}, nullptr, rcFirst, {"nodupes", {"true"}}},
        {"Keep Unique", "Keep Unique", 13, 2, {{"Duplicate", 2, "Keep Unique"}}, nullptr, rcFirst, {"keepunique", {"true"}}},
        {"Keep Multiples", "Keep Multiples", 14, 2, {{"Duplicate", 3, "Keep Multiples"}}, nullptr, rcFirst, {"keepmultiples", {"true"}}},
        {"Keep All Multiples", "All Multiples", 16, 2, {{"Duplicate", 4, "Keep ALL Multiples"}}, nullptr, rcFirst, {"keepallmultiples", {"true"}}},
        {"Duplicate", "Duplicate", 18, 2, {{"Duplicate", 1, "Duplicate Lines"}}, nullptr, rcNever, {"duplicate"}, &DuplicateDialog},
        {"Inflate", "Inflate", 10, 0, {{"Manage Lines", 0, "Inflate"}}, nullptr, rcFirst, {"inflate"}, &InflateDialog},
        {"Inflate Pattern", "Inflate Pattern", 11, 0, {}, nullptr, rcFirst, {"inflatepattern"}, &InflatePatternDialog},
        {"Parse", "Parse", 6, 2, {{"Transformations", 2, "Parse"}}, nullptr, rcNever, {"parse"}, &ParseDialog},
        {"Unparse", "UnParse", 7, 2, {{"Transformations", 3, "Unparse"}}, nullptr, rcFirst, {"unparse"}, &UnparseDialog},
        {"Unparse 2", "Unparse 2", 8, 2, {{"Transformations", 4, "Unparse2"}}, nullptr, rcFirst, {"unparse2"}, &Unparse2Dialog},
        {"Rotate", "Rotate", 17, 2, {{"Transformations", 0, "Rotate"}}, nullptr, rcNever, {"rotate"}, &RotateDialog},
        {"Unparse Advanced", "UnParseX", 9, 2, {{"Transformations", 5, "UnparseX"}}, nullptr, rcFirst, {"unparseex"}, &UnparseAdvancedDialog},
        {"Merge", "Merge", 15, 1, {{"Merging", 0, "Merge"}}, nullptr, rcFirst, {"merge"}, &MergeDialog},
        {"PiggyBack", "PiggyBack", 13, 1, {{"Merging", 1, "PiggyBack"}}, nullptr, rcFirst, {"piggyback"}},
        {"PiggyFront", "PiggyFront", 14, 1, {{"Merging", 2, "PiggyFront"}}, nullptr, rcFirst, {"piggyfront"}},
        {"Expand Template", "Exp Template", 23, 1, {{"Transformations", 7, "Expand Template"}}, nullptr, rcFirst, {"expandtemplate"}, &ExpandTemplateDialog},
        {"Token", "Token", 24, 0, {}, nullptr, rcNever, {"inserttoken"}, &TokenDialog},
        {"Delete Lines", "Delete Lines", 22, 1, {{"Manage Lines", 6, "Delete Lines..."}}, nullptr, rcNever, {"deletelines"}, &DeleteLinesDialog},
        {"Fix Symbols", "Fix Symbols", 1, 2, {{"Transformations", 1, "Fix Symbols"}}, nullptr, rcSelf, {"batchreplace"}, &FixSymbolsDialog},
        {"Add Breaks", "Add Breaks", 0, 2, {{"Format", 0, "Add Breaks"}}, &AddBreaksCommand, rcNever},
        {"Sort Naturally", nullptr, 0, 0, {{"Sort and Compare", 0, "Sort Naturally..."}}, nullptr, rcFirst, {"sortnatural"}, &SortOptionsDialog},
        {"Sort Numerically", nullptr, 0, 0, {{"Sort and Compare", 1, "Sort Numerically..."}}, nullptr, rcFirst, {"sortnumeric"}, &SortOptionsDialog},
        {"Sort by Field", nullptr, 0, 0, {{"Sort and Compare", 2, "Sort by Field..."}}, nullptr, rcFirst, {"sortfield"}, &SortByFieldDialog},
        {"Sort by Length", nullptr, 0, 0, {{"Sort and Compare", 3, "Sort by Length..."}}, nullptr, rcFirst, {"sortlength"}, &SortOptionsDialog},
        {"Shuffle", nullptr, 0, 0, {{"Sort and Compare", 4, "Shuffle"}}, &ShuffleCommand, rcFirst},
        {"Squeeze Duplicates", nullptr, 0, 0, {{"Sort and Compare", 5, "Squeeze Duplicates..."}}, nullptr, rcFirst, {"squeeze"}, &SortOptionsDialog},
        {"Count Duplicates", nullptr, 0, 0, {{"Sort and Compare", 6, "Count Duplicates..."}}, nullptr, rcFirst, {"countdupes"}, &SortOptionsDialog},
        {"Lines Also in Source", nullptr, 0, 0, {{"Sort and Compare", 7, "Lines Also in Source..."}}, nullptr, rcFirst, {"insource"}, &SortOptionsDialog},
        {"Lines Not in Source", nullptr, 0, 0, {{"Sort and Compare", 8, "Lines Not in Source..."}}, nullptr, rcFirst, {"notinsource"}, &SortOptionsDialog},
        {"Add Lines Only in Source", nullptr, 0, 0, {{"Sort and Compare", 9, "Add Lines Only in Source..."}}, nullptr, rcFirst, {"addfromsource"}, &SortOptionsDialog},
        {"Appearance", nullptr, 0, 0, {{"Options", 0, "Appearance..."}}, &AppearanceCommand, rcNever},
        {"Restore Defaults", nullptr, 0, 0, {{"Options", 1, "Restore Defaults..."}}, &RestoreDefaultsCommand, rcNever},
        {"Preview", nullptr, 0, 0, {{"Options", 2, "Preview", nullptr, false, true}}, &PreviewCommand, rcNever},
        {"Undo Memory Limit", nullptr, 0, 0, {{"Options", 3, "Undo Memory Limit..."}}, &UndoMemoryLimitCommand, rcNever},
        {"Filter Active", nullptr, 0, 0, {{"Filter", 0, "Active", nullptr, false, true}}, &FilterActiveCommand, rcNever},
        {"Edit Filter", nullptr, 0, 0, {{"Filter", 1, "Edit Filter...", "Ctrl+Shift+F"}}, &EditFilterCommand, rcNever},
        {"Hex View", "HexView", 19, 2, {{"Tools", 0, "Hex View"}}, &HexViewCommand, rcFirst},
        {"Make Chars", "Make Chars", 4, 2, {}, &MakeCharsCommand, rcFirst},
        {"Find", "Find", 24, 1, {{"Edit", 9, "Find...", "Ctrl+F"}}, &FindTextCommand, rcNever},
        {"Find Next", nullptr, 0, 0, {{"Edit", 10, "Find Next", "F3"}}, &FindNextCommand, rcNever},
        {"Find Previous", nullptr, 0, 0, {{"Edit", 11, "Find Previous", "Shift+F3"}}, &FindPreviousCommand, rcNever},
        {"Go to Line", nullptr, 0, 0, {{"Edit", 12, "Go to Line...", "Ctrl+G"}}, &GoToLineCommand, rcNever},
        {"Mark Lines", nullptr, 0, 0, {{"Edit", 8, "Mark Lines..."}}, &MarkLinesCommand, rcNever},
        {"Open Recent", "Open Recent", 24, 2, {}, &OpenRecentCommand, rcNever},
    };
    // clang-format on
    return table;
}

// Turns a command name back into its row. LastAction uses it to go from the name stored in the
// document to the row that Repeat Last Action runs again. A name that matches no row gives
// nullptr, and so does an empty one, because every row in the table has a non-empty name.
const TCommandRow *FindCommand(const QString &aName)
{
    // A linear walk of the whole table in its written order on each call, so when two rows share a
    // name the earlier one wins and the later one can never be found.
    for (const TCommandRow &row : CommandTable()) {
        // QString against Latin-1 text compares exactly and case-sensitively: "sort" does not find
        // the row "Sort". The names a row records, and so the names stored as the last action, are
        // these same strings, so a lookup of a recorded name finds its row.
        if (aName == QLatin1String(row.name))
            return &row;
    }
    // Callers must test for nullptr; LastAction passes it straight on, meaning there is no action
    // to repeat.
    return nullptr;
}

// The menus the command rows are placed in. A row's menu place names one of these groups by its
// first field, and the path splits at "|" into menu levels. The third field lists the item
// positions that a separator follows. For "File" {3, 5}, the items at 0 to 6 are New, Open, Save,
// Save As, Save Recipe, Run Recipe and Exit, so separators fall after Save As and after Run
// Recipe. For "Sort and Compare" {4, 6}, they fall after Shuffle and after Count Duplicates. The
// fourth field appears only on the two "copy" groups, naming "Actions" and "Tools".
const std::vector<TMenuGroup> &MenuGroups()
{
    // clang-format off
    static const std::vector<TMenuGroup> groups = {
        // name, menu path, separators after these positions, template copied
        {"Clipboard", "Actions|Clipboard"},
        {"Crop", "Actions|Crop"},
        {"Manage Lines", "Actions|Manage Lines"},
        {"Spacing", "Actions|Spacing"},
        {"Action History", "Actions|Action History"},
        {"Document", "Actions|Document"},
        {"Indentation", "Actions|Indentation"},
        {"Line Order", "Actions|Line Order"},
        {"Sort and Compare", "Actions|Sort and Compare", {4, 6}},
        {"Merging", "Actions|Merging"},
        {"Case", "Actions|Case"},
        {"Transformations", "Actions|Transformations"},
        {"Format", "Actions|Format"},
        {"Duplicate", "Actions|Duplicate"},
        {"Tools", "Tools"},
        {"File", "&File", {3, 5}},
        {"Edit", "&Edit", {1, 5, 8}},
        {"Options", "Options"},
        {"Source", "Source", {1}},
        {"Action", "Action", {0}},
        {"Actions copy", "Action|Actions", {}, "Actions"},
        {"Tools copy", "Action|Tools", {}, "Tools"},
        {"Filter", "Filter"},
        {"Help", "&Help"},
    };
    // clang-format on
    return groups;
}

// Gives the full menu path of one row's menu place, for example {"Crop", 4, "Shave Right"}, which
// becomes "Actions|Crop|Shave Right". A group name found nowhere in MenuGroups gives an empty
// QString, so callers can tell an unplaced item from a real path.
QString MenuPath(const TMenuPlace &aPlace)
{
    // Group names are looked up in table order, and the first group with the name is the one used.
    for (const TMenuGroup &group : MenuGroups()) {
        // qstrcmp compares the two C strings byte by byte and case-sensitively, so the group named
        // in a row's menu place must be spelled exactly as in MenuGroups.
        if (qstrcmp(group.name, aPlace.group) == 0)
            return QString::fromLatin1(group.path) + QLatin1Char('|') +
                   QString::fromLatin1(aPlace.caption);
    }
    // Reached only when no group has the name; the empty string is the sign of that.
    return QString();
}

// Derives the object name of a command's button from its caption. For example, "Save As..."
// becomes "cmdsaveas" and "Del FOL" becomes "cmddelfol". When the same caption occurs more than
// once, aOccurrence tells the buttons apart: the second "Save As..." becomes "cmdsaveas2". An
// occurrence of 0 or 1 adds no number, so the first button keeps the plain name.
QString ButtonObjectName(const QString &aCaption, int aOccurrence)
{
    // The fixed "cmd" prefix gives every button name a common start. It also keeps a caption with
    // no letters or digits from producing an empty object name.
    QString name = QStringLiteral("cmd");
    // Walks the caption one QChar at a time. Characters outside the Basic Multilingual Plane
    // arrive as two surrogate halves, and neither half counts as a letter or a number.
    for (QChar c : aCaption) {
        // Spaces, dots and other punctuation are dropped, so captions that differ only in these
        // map to the same name. For example, "Line Count" and "LineCount" both give
        // "cmdlinecount". isLetterOrNumber is Unicode-aware, so accented letters are kept,
        // lower-cased.
        if (c.isLetterOrNumber())
            name += c.toLower();
    }
    // Only a second or later occurrence gets a suffix, which keeps the first button's name the
    // same whether or not a duplicate exists.
    if (aOccurrence > 1)
        name += QString::number(aOccurrence);
    // The result depends only on the caption and the occurrence, so the same table always yields
    // the same names from run to run.
    return name;
}
