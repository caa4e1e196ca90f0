// The window's commands that ask for their parameters or work without the engine; the command
// table names them. A command that only runs a catalogue operation with fixed arguments has no
// procedure: its row names the operation.
#pragma once

#include <QString>
#include <QStringList>

class Tfrmmain;

// A boolean argument in the runner's syntax.
QString ArgumentText(bool aValue);
// Asks for a delimiter with its instance and match case (the arguments of Align, Rotate and
// the deletes to the front or end of line); false when cancelled.
bool AskDelimiterInstance(Tfrmmain &w, const QString &aTitle, const QString &aPrompt,
                          QStringList &aArguments);

// Line clipboard, Edit and marking (clipboardcommands.cpp).
void CopyCommand(Tfrmmain &w);
void CutCommand(Tfrmmain &w);
void PasteCommand(Tfrmmain &w);
void InsertCommand(Tfrmmain &w);
void DeleteCommand(Tfrmmain &w);
void EditCommand(Tfrmmain &w);
void LineCountCommand(Tfrmmain &w);

// The text source and the document files (sourcecommands.cpp).
void OpenEditorCommand(Tfrmmain &w);
void LoadFileIntoClipboardCommand(Tfrmmain &w);
void LoadFileIntoEditorCommand(Tfrmmain &w);
void WriteEditorTextToClipboardCommand(Tfrmmain &w);
void WriteEditorTextToFileCommand(Tfrmmain &w);
void PasteClipboardTextToEditorCommand(Tfrmmain &w);
void PasteClipboardTextToFileCommand(Tfrmmain &w);

// Line edits (editcommands.cpp).
void PrefixCommand(Tfrmmain &w);
void SuffixCommand(Tfrmmain &w);
void FixedLeftShaveCommand(Tfrmmain &w);
void FixedRightShaveCommand(Tfrmmain &w);
void DeleteToFOLCommand(Tfrmmain &w);
void DeleteToEOLCommand(Tfrmmain &w);
void FixedTabCommand(Tfrmmain &w);

// Justify and align, numbering, duplicate and inflate, the tools (layoutcommands.cpp).
void JustifyCommand(Tfrmmain &w);
void AlignCommand(Tfrmmain &w);
void AlignAllCommand(Tfrmmain &w);
void NumberCommand(Tfrmmain &w);
void DuplicateCommand(Tfrmmain &w);
void InflateCommand(Tfrmmain &w);
void InflatePatternCommand(Tfrmmain &w);
void AddBreaksCommand(Tfrmmain &w);
void MakeCharsCommand(Tfrmmain &w);
void EditFilterCommand(Tfrmmain &w);
void HexViewCommand(Tfrmmain &w);

// Commands that read the text source (mergecommands.cpp).
void UnparseAdvancedCommand(Tfrmmain &w);
void MergeCommand(Tfrmmain &w);
void TokenCommand(Tfrmmain &w);
void SubStringCommand(Tfrmmain &w);

// Parse, unparse and rotate (parsecommands.cpp).
void ParseCommand(Tfrmmain &w);
void UnparseCommand(Tfrmmain &w);
void Unparse2Command(Tfrmmain &w);
void RotateCommand(Tfrmmain &w);

// Filters by content (filtercommands.cpp).
void ReplaceCommand(Tfrmmain &w);
void ExpandTemplateCommand(Tfrmmain &w);
void DeleteLinesCommand(Tfrmmain &w);
void FixSymbolsCommand(Tfrmmain &w);

// Sort and Compare, and the recipes (sortcommands.cpp).
// Asks for Match Case and Descending, those of the two that aOperation takes, in that order
// (a sort or comparison of the catalogue), and runs it with them.
void RunWithSortOptions(Tfrmmain &w, const char *aOperation, bool aMatchCase, bool aDescending);
void SortByFieldCommand(Tfrmmain &w);
void ShuffleCommand(Tfrmmain &w);
void SaveRecipeCommand(Tfrmmain &w);
void RunRecipeCommand(Tfrmmain &w);

// The shell (frmmain.cpp).
void AboutCommand(Tfrmmain &w);
void AppearanceCommand(Tfrmmain &w);
