// The command table and the menu layouts as data.
#include "ui/window/commandtable.h"

#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

const std::vector<TCommandRow> &CommandTable()
{
    // clang-format off
    static const std::vector<TCommandRow> table = {
        // name, button, row, column, menu items, procedure, recording, catalogue operation
        {"Undo", "Undo", 20, 0, {{"&Edit|Undo", "Ctrl+Z"}, {"Actions|Action History|Undo"}}, [](Tfrmmain &w) { w.Undo(); }, rcNever},
        {"Redo", "Redo", 21, 0, {{"&Edit|Redo", "Ctrl+Alt+Z"}, {"Actions|Action History|Redo"}}, [](Tfrmmain &w) { w.Redo(); }, rcNever},
        {"Repeat Last Action", nullptr, 0, 0, {{"Action|Repeat Last Action", "Ctrl+R"}}, [](Tfrmmain &w) { w.RepeatLastAction(); }, rcNever},
        {"Revert", nullptr, 0, 0, {{"Actions|Action History|Revert..."}}, [](Tfrmmain &w) { w.ShowLogText(QStringLiteral("This function is not yet implemented.")); }, rcNever},
        {"New", "New", 0, 0, {{"&File|&New"}, {"Actions|Document|New"}}, [](Tfrmmain &w) { w.NewDocument(); }, rcNever},
        {"Open", "Open", 1, 0, {{"&File|&Open"}, {"Actions|Document|Open"}}, [](Tfrmmain &w) { w.OpenDocument(); }, rcNever},
        {"Save", "Save", 2, 0, {{"&File|&Save", "Ctrl+S"}, {"Actions|Document|Save"}}, [](Tfrmmain &w) { w.SaveDocument(); }, rcNever},
        {"Save As", "Save As...", 3, 0, {{"&File|Save &As..."}, {"Actions|Document|Save As..."}}, [](Tfrmmain &w) { w.SaveDocumentAs(); }, rcNever},
        {"Exit", nullptr, 0, 0, {{"&File|E&xit", "Ctrl+Q"}}, [](Tfrmmain &w) { w.close(); }, rcNever},
        {"Obtain from Clipboard", nullptr, 0, 0, {{"Source|Obtain from Clipboard", nullptr, true}}, [](Tfrmmain &w) { w.setSourceIsEditor(false); }, rcNever},
        {"Obtain from Editor", nullptr, 0, 0, {{"Source|Obtain from Editor", nullptr, true}}, [](Tfrmmain &w) { w.setSourceIsEditor(true); }, rcNever},
        {"Open Editor", nullptr, 0, 0, {{"Source|Open Editor", "Ctrl+E"}}, &OpenEditorCommand, rcFirst},
        {"Load file into clipboard", nullptr, 0, 0, {{"Source|Load file into clipboard"}}, &LoadFileIntoClipboardCommand, rcNever},
        {"Load file into editor", nullptr, 0, 0, {{"Source|Load file into editor"}}, &LoadFileIntoEditorCommand, rcNever},
        {"Write editor text to clipboard", nullptr, 0, 0, {{"Source|Write editor text to clipboard"}}, &WriteEditorTextToClipboardCommand, rcNever},
        {"Write editor text to file", nullptr, 0, 0, {{"Source|Write editor text to file"}}, &WriteEditorTextToFileCommand, rcNever},
        {"Paste clipboard text to editor", nullptr, 0, 0, {{"Source|Paste clipboard text to editor"}}, &PasteClipboardTextToEditorCommand, rcNever},
        {"Paste clipboard text to file", nullptr, 0, 0, {{"Source|Paste clipboard text to file"}}, &PasteClipboardTextToFileCommand, rcNever},
        {"Line Count", "Line Count", 10, 2, {{"Tools|Line Count"}}, &LineCountCommand, rcNever},
        {"Copy", "Copy", 4, 0, {{"&Edit|Copy", "Ctrl+C"}, {"Actions|Clipboard|Copy"}}, &CopyCommand, rcNever},
        {"Cut", "Cut", 5, 0, {{"&Edit|Cut", "Ctrl+X"}, {"Actions|Clipboard|Cut"}}, &CutCommand, rcNever},
        {"Paste", "Paste", 6, 0, {{"&Edit|Paste", "Ctrl+V"}, {"Actions|Clipboard|Paste"}}, &PasteCommand, rcNever},
        {"Insert", "Insert", 7, 0, {{"Actions|Clipboard|Insert"}}, &InsertCommand, rcNever},
        {"Delete", "Delete", 8, 0, {{"&Edit|Delete", "Ctrl+D"}, {"Actions|Manage Lines|Delete"}}, &DeleteCommand, rcNever},
        {"Edit", "Edit", 19, 0, {{"Actions|Manage Lines|Edit"}}, &EditCommand, rcFirst},
        {"Unmark All", "Unmark All", 22, 0, {{"&Edit|Unmark All", "Ctrl+Alt+A"}, {"Actions|Manage Lines|Unmark All"}}, [](Tfrmmain &w) { w.UnmarkAll(); }, rcNever},
        {"Mark All", "Mark All", 23, 0, {{"&Edit|Mark All", "Ctrl+A"}, {"Actions|Manage Lines|Mark All"}}, [](Tfrmmain &w) { w.MarkAll(); }, rcNever},
        {"White Space", "White Space", 3, 2, {{"Actions|Spacing|White Space"}}, [](Tfrmmain &w) { w.ShowLogText(QStringLiteral("Not yet implemented.")); }, rcNever},
        {"About", nullptr, 0, 0, {{"&Help|&About", "F1"}}, &AboutCommand, rcNever},
        {"Sort", "Sort", 6, 1, {{"Actions|Line Order|Sort"}}, nullptr, rcFirst, {"sort"}},
        {"Reverse", "Reverse", 7, 1, {{"Actions|Line Order|Reverse"}}, nullptr, rcFirst, {"reverse"}},
        {"Swap", "Swap", 8, 1, {{"Actions|Line Order|Swap"}}, nullptr, rcFirst, {"swap"}},
        {"Compact", "Compact", 9, 0, {{"Actions|Manage Lines|Compact"}}, nullptr, rcFirst, {"compact"}},
        {"Prefix", "Prefix", 16, 1, {{"Actions|Merging|Prefix"}}, &PrefixCommand, rcFirst},
        {"Suffix", "Suffix", 17, 1, {{"Actions|Merging|Suffix"}}, &SuffixCommand, rcFirst},
        {"Delete to FOL", "Del FOL", 18, 1, {{"Actions|Crop|Delete to FOL"}}, &DeleteToFOLCommand, rcFirst},
        {"Delete to EOL", "Del EOL", 19, 1, {{"Actions|Crop|Delete to EOL"}}, &DeleteToEOLCommand, rcFirst},
        {"Right Trim", "RTrim", 20, 2, {{"Actions|Crop|Trim Right"}}, nullptr, rcFirst, {"rtrim"}},
        {"Left Trim", "LTrim", 21, 2, {{"Actions|Crop|Trim Left"}}, nullptr, rcFirst, {"ltrim"}},
        {"Trim", "Trim", 12, 0, {{"Actions|Crop|Trim"}}, nullptr, rcFirst, {"trim"}},
        {"Right Shave", "RShave", 15, 0, {{"Actions|Crop|Shave Right"}, {"Actions|Crop|Fixed Shave Right"}}, nullptr, rcFirst, {"rshave", {"1"}}},
        {"Left Shave", "LShave", 16, 0, {{"Actions|Crop|Shave Left"}, {"Actions|Crop|Fixed Shave Left"}}, nullptr, rcFirst, {"lshave", {"1"}}},
        {"Fixed Left Shave", "FixLShave", 17, 0, {}, &FixedLeftShaveCommand, rcSelf},
        {"Fixed Right Shave", "FixRShave", 18, 0, {}, &FixedRightShaveCommand, rcSelf},
        {"SubString", "SubString", 5, 2, {{"Actions|Crop|SubString"}}, &SubStringCommand, rcFirst},
        {"Upper Case", "Uppercase", 9, 1, {{"Actions|Case|Upper Case"}}, nullptr, rcFirst, {"uppercase"}},
        {"Lower Case", "Lowercase", 10, 1, {{"Actions|Case|Lower Case"}}, nullptr, rcFirst, {"lowercase"}},
        {"Toggle Case", "Toggle Case", 11, 1, {}, nullptr, rcFirst, {"togglecase"}},
        {"Mixed Case", "Mixed Case", 12, 1, {{"Actions|Case|Mixed Case"}}, nullptr, rcFirst, {"mixedcase"}},
        {"Single Space", "SingleSpace", 0, 1, {{"Actions|Spacing|Single Space"}}, nullptr, rcFirst, {"singlechar", {" "}}},
        {"Double Space", "DoubleSpace", 1, 1, {{"Actions|Spacing|Double Space"}}, nullptr, rcFirst, {"doublechar", {" "}}},
        {"Half Space", "HalfSpace", 2, 1, {{"Actions|Spacing|Half Space"}}, nullptr, rcFirst, {"halfchar", {" "}}},
        {"No Space", "No Space", 2, 2, {{"Actions|Spacing|No Space"}}, nullptr, rcFirst, {"nochar", {" "}}},
        {"Double Tab", "Double Tab", 3, 1, {{"Actions|Indentation|Double Tab"}}, nullptr, rcFirst, {"doubletab"}},
        {"Half Tab", "Half Tab", 4, 1, {{"Actions|Indentation|Half Tab"}}, nullptr, rcFirst, {"halftab"}},
        {"Fixed Tab", "Fixed Tab", 5, 1, {{"Actions|Indentation|Fixed Tab"}}, &FixedTabCommand, rcFirst},
        {"Indent", "Indent", 13, 0, {{"Actions|Indentation|Indent"}}, nullptr, rcFirst, {"indent", {"1"}}},
        {"Undent", "Undent", 14, 0, {{"Actions|Indentation|Undent"}}, nullptr, rcFirst, {"undent", {"1"}}},
        {"Justify", "Justify", 20, 1, {{"Actions|Spacing|Justify"}}, &JustifyCommand, rcNever},
        {"Align", "Align", 22, 2, {{"Actions|Spacing|]"}}, &AlignCommand, rcFirst},
        {"Align All", "Align All", 23, 2, {{"Actions|Spacing|Align All Tokens"}}, &AlignAllCommand, rcFirst},
        {"Number", "Number", 11, 2, {{"Actions|Transformations|Number"}}, &NumberCommand, rcFirst},
        {"Ruler", "Ruler", 12, 2, {{"Actions|Format|Ruler"}}, nullptr, rcFirst, {"ruler", {"true"}}},
        {"Replace", "Replace", 21, 1, {{"Actions|Merging|Replace"}}, &ReplaceCommand, rcFirst},
        {"No Dupes", "No Dupes", 15, 2, {{"Actions|Duplicate|No Dupes"}}, nullptr, rcFirst, {"nodupes", {"true"}}},
        {"Keep Unique", "Keep Unique", 13, 2, {{"Actions|Duplicate|Keep Unique"}}, nullptr, rcFirst, {"keepunique", {"true"}}},
        {"Keep Multiples", "Keep Multiples", 14, 2, {{"Actions|Duplicate|Keep Multiples"}}, nullptr, rcFirst, {"keepmultiples", {"true"}}},
        {"Keep All Multiples", "All Multiples", 16, 2, {{"Actions|Duplicate|Keep ALL Multiples"}}, nullptr, rcFirst, {"keepallmultiples", {"true"}}},
        {"Duplicate", "Duplicate", 18, 2, {{"Actions|Duplicate|Duplicate Lines"}}, &DuplicateCommand, rcNever},
        {"Inflate", "Inflate", 10, 0, {{"Actions|Manage Lines|Inflate"}}, &InflateCommand, rcFirst},
        {"Inflate Pattern", "Inflate Pattern", 11, 0, {}, &InflatePatternCommand, rcFirst},
        {"Parse", "Parse", 6, 2, {{"Actions|Transformations|Parse"}}, &ParseCommand, rcNever},
        {"Unparse", "UnParse", 7, 2, {{"Actions|Transformations|Unparse"}}, &UnparseCommand, rcFirst},
        {"Unparse 2", "Unparse 2", 8, 2, {{"Actions|Transformations|Unparse2"}}, &Unparse2Command, rcFirst},
        {"Rotate", "Rotate", 17, 2, {{"Actions|Transformations|Rotate"}}, &RotateCommand, rcNever},
        {"Unparse Advanced", "UnParseX", 9, 2, {{"Actions|Transformations|UnparseX"}}, &UnparseAdvancedCommand, rcFirst},
        {"Merge", "Merge", 15, 1, {{"Actions|Merging|Merge"}}, &MergeCommand, rcFirst},
        {"PiggyBack", "PiggyBack", 13, 1, {{"Actions|Merging|PiggyBack"}}, nullptr, rcFirst, {"piggyback"}},
        {"PiggyFront", "PiggyFront", 14, 1, {{"Actions|Merging|PiggyFront"}}, nullptr, rcFirst, {"piggyfront"}},
        {"Expand Template", "Exp Template", 23, 1, {{"Actions|Transformations|Expand Template"}}, &ExpandTemplateCommand, rcFirst},
        {"Token", "Token", 24, 0, {}, &TokenCommand, rcNever},
        {"Delete Lines", "Delete Lines", 22, 1, {{"Actions|Manage Lines|Delete Lines..."}}, &DeleteLinesCommand, rcNever},
        {"Fix Symbols", "Fix Symbols", 1, 2, {{"Actions|Transformations|Fix Symbols"}}, &FixSymbolsCommand, rcSelf},
        {"Add Breaks", "Add Breaks", 0, 2, {{"Actions|Format|Add Breaks"}}, &AddBreaksCommand, rcNever},
        {"Appearance", nullptr, 0, 0, {{"Options|Appearance..."}}, &AppearanceCommand, rcNever},
        {"Filter Active", nullptr, 0, 0, {{"Filter|Active", nullptr, false, true}}, [](Tfrmmain &w) { w.setFilterActive(!w.FilterActive()); }, rcNever},
        {"Edit Filter", nullptr, 0, 0, {{"Filter|Edit Filter...", "Ctrl+F"}}, &EditFilterCommand, rcNever},
        {"Hex View", "HexView", 19, 2, {{"Tools|Hex View"}}, &HexViewCommand, rcFirst},
        {"Make Chars", "Make Chars", 4, 2, {}, &MakeCharsCommand, rcFirst},
        {"Unused", "Unused", 24, 1, {}, nullptr, rcNever},
        {"Unused", "Unused", 24, 2, {}, nullptr, rcNever},
    };
    // clang-format on
    return table;
}

const TCommandRow *FindCommand(const QString &aName)
{
    for (const TCommandRow &row : CommandTable()) {
        if (aName == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

const std::vector<const char *> &MainMenuLayout()
{
    static const std::vector<const char *> layout = {
        "&File|&New",
        "&File|&Open",
        "&File|&Save",
        "&File|Save &As...",
        "&File|-",
        "&File|E&xit",
        "&Edit|Undo",
        "&Edit|Redo",
        "&Edit|-",
        "&Edit|Copy",
        "&Edit|Cut",
        "&Edit|Paste",
        "&Edit|Delete",
        "&Edit|-",
        "&Edit|Mark All",
        "&Edit|Unmark All",
        "Options|Appearance...",
        "Source|Obtain from Clipboard",
        "Source|Obtain from Editor",
        "Source|-",
        "Source|Open Editor",
        "Source|Load file into clipboard",
        "Source|Load file into editor",
        "Source|Write editor text to clipboard",
        "Source|Write editor text to file",
        "Source|Paste clipboard text to editor",
        "Source|Paste clipboard text to file",
        "Action|Repeat Last Action",
        "Action|-",
        "Action|Actions",
        "Action|Tools",
        "Filter|Active",
        "Filter|Edit Filter...",
        "&Help|&About",
    };
    return layout;
}

const std::vector<const char *> &ActionsTemplateLayout()
{
    static const std::vector<const char *> layout = {
        "Clipboard|Copy",
        "Clipboard|Cut",
        "Clipboard|Paste",
        "Clipboard|Insert",
        "Crop|Trim",
        "Crop|Trim Right",
        "Crop|Trim Left",
        "Crop|Shave Left",
        "Crop|Shave Right",
        "Crop|Fixed Shave Right",
        "Crop|Fixed Shave Left",
        "Crop|Delete to EOL",
        "Crop|Delete to FOL",
        "Crop|SubString",
        "Manage Lines|Inflate",
        "Manage Lines|Compact",
        "Manage Lines|Edit",
        "Manage Lines|Delete",
        "Manage Lines|Unmark All",
        "Manage Lines|Mark All",
        "Manage Lines|Delete Lines...",
        "Spacing|]",
        "Spacing|Align All Tokens",
        "Spacing|Single Space",
        "Spacing|Double Space",
        "Spacing|Half Space",
        "Spacing|Justify",
        "Spacing|No Space",
        "Spacing|White Space",
        "Action History|Undo",
        "Action History|Redo",
        "Action History|Revert...",
        "Document|New",
        "Document|Open",
        "Document|Save",
        "Document|Save As...",
        "Indentation|Double Tab",
        "Indentation|Half Tab",
        "Indentation|Fixed Tab",
        "Indentation|Indent",
        "Indentation|Undent",
        "Line Order|Sort",
        "Line Order|Reverse",
        "Line Order|Swap",
        "Merging|Merge",
        "Merging|PiggyBack",
        "Merging|PiggyFront",
        "Merging|Prefix",
        "Merging|Suffix",
        "Merging|Replace",
        "Case|Upper Case",
        "Case|Lower Case",
        "Case|Mixed Case",
        "Transformations|Rotate",
        "Transformations|Fix Symbols",
        "Transformations|Parse",
        "Transformations|Unparse",
        "Transformations|Unparse2",
        "Transformations|UnparseX",
        "Transformations|Number",
        "Transformations|Expand Template",
        "Format|Add Breaks",
        "Format|Ruler",
        "Duplicate|No Dupes",
        "Duplicate|Duplicate Lines",
        "Duplicate|Keep Unique",
        "Duplicate|Keep Multiples",
        "Duplicate|Keep ALL Multiples",
    };
    return layout;
}

const std::vector<const char *> &ToolsTemplateLayout()
{
    static const std::vector<const char *> layout = {"Hex View", "Line Count"};
    return layout;
}

QString ButtonObjectName(const QString &aCaption, int aOccurrence)
{
    QString name = QStringLiteral("cmd");
    for (QChar c : aCaption) {
        if (c.isLetterOrNumber())
            name += c.toLower();
    }
    if (aOccurrence > 1)
        name += QString::number(aOccurrence);
    return name;
}
