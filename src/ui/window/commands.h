// The window's commands that are more than one catalogue operation with fixed arguments: the
// dialogs that ask for a row's arguments (their makers), and the procedures of the commands
// that work without the engine. The command table names them; this header is all it needs.
#pragma once

#include <QString>

#include <memory>

class ICommandDialog;
class Tfrmmain;
struct TCommandRow;

// ---- dialogs of catalogue rows (dialogcommands.cpp) ----
// Each makes the dialog its command shows, parented to the window, as the command shows it
// fresh (title, prompt, bounds, first values).
using TDialogMaker = std::unique_ptr<ICommandDialog> (*)(Tfrmmain &w, const TCommandRow &aRow);
// The catalogue row a dialog of aCommand runs: the one it chose, or its command's.
QString DialogOperation(const ICommandDialog &aDialog, const TCommandRow &aCommand);
// Prefix and Suffix: the input query, "NAME: ".
std::unique_ptr<ICommandDialog> TextPromptDialog(Tfrmmain &w, const TCommandRow &aRow);
// Fixed Left and Right Shave: "How many bytes to OPERATION?".
std::unique_ptr<ICommandDialog> FixedShaveDialog(Tfrmmain &w, const TCommandRow &aRow);
// Delete to FOL and EOL, Align and Rotate: a delimiter with its instance and Match Case.
std::unique_ptr<ICommandDialog> DeleteToDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> AlignDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> RotateDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> FixedTabDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> JustifyDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> AlignAllDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> NumberDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> DuplicateDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> InflateDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> InflatePatternDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> ParseDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> UnparseDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> Unparse2Dialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> UnparseAdvancedDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> MergeDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> ExpandTemplateDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> TokenDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> SubStringDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> ReplaceDialog(Tfrmmain &w, const TCommandRow &aRow);
// Replace (Regular Expression): the Replace dialog with a pattern for the search text.
std::unique_ptr<ICommandDialog> ReplaceRegExDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> DeleteLinesDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> FixSymbolsDialog(Tfrmmain &w, const TCommandRow &aRow);
// Match Case and Descending, those of the two that the row takes.
std::unique_ptr<ICommandDialog> SortOptionsDialog(Tfrmmain &w, const TCommandRow &aRow);
std::unique_ptr<ICommandDialog> SortByFieldDialog(Tfrmmain &w, const TCommandRow &aRow);

// ---- the document and its history (historycommands.cpp, sourcecommands.cpp) ----
void UndoCommand(Tfrmmain &w);
void RedoCommand(Tfrmmain &w);
void RevertCommand(Tfrmmain &w);
// Edit Step... (editstep.cpp).
void EditStepCommand(Tfrmmain &w);
void RepeatLastActionCommand(Tfrmmain &w);
void NewCommand(Tfrmmain &w);
void OpenCommand(Tfrmmain &w);
void SaveCommand(Tfrmmain &w);
void SaveAsCommand(Tfrmmain &w);
void ExitCommand(Tfrmmain &w);

// ---- the text source and the document files (sourcecommands.cpp) ----
void ObtainFromClipboardCommand(Tfrmmain &w);
void ObtainFromEditorCommand(Tfrmmain &w);
void OpenEditorCommand(Tfrmmain &w);
void LoadFileIntoClipboardCommand(Tfrmmain &w);
void LoadFileIntoEditorCommand(Tfrmmain &w);
void WriteEditorTextToClipboardCommand(Tfrmmain &w);
void WriteEditorTextToFileCommand(Tfrmmain &w);
void PasteClipboardTextToEditorCommand(Tfrmmain &w);
void PasteClipboardTextToFileCommand(Tfrmmain &w);

// ---- the line clipboard, Edit and marking (clipboardcommands.cpp) ----
void CopyCommand(Tfrmmain &w);
void CutCommand(Tfrmmain &w);
void PasteCommand(Tfrmmain &w);
void InsertCommand(Tfrmmain &w);
void DeleteCommand(Tfrmmain &w);
void EditCommand(Tfrmmain &w);
void LineCountCommand(Tfrmmain &w);
void MarkAllCommand(Tfrmmain &w);
void UnmarkAllCommand(Tfrmmain &w);

// ---- moving through the document (travelcommands.cpp) ----
// Find asks for a text and searches from the current line down; Find Next and Find Previous
// search again from the line below or above it. Find's options are kept in the settings.
void FindTextCommand(Tfrmmain &w);
void FindNextCommand(Tfrmmain &w);
void FindPreviousCommand(Tfrmmain &w);
void GoToLineCommand(Tfrmmain &w);
// Sets the marks to the lines typed ("3-9, 15").
void MarkLinesCommand(Tfrmmain &w);

// ---- recipes (recipecommands.cpp) ----
void SaveRecipeCommand(Tfrmmain &w);
void RunRecipeCommand(Tfrmmain &w);

// ---- the rest (toolcommands.cpp) ----
// Shuffle with a new seed, recorded with the step so that a recipe repeats the order.
void ShuffleCommand(Tfrmmain &w);
void WhiteSpaceCommand(Tfrmmain &w);
void AddBreaksCommand(Tfrmmain &w);
void MakeCharsCommand(Tfrmmain &w);
void FilterActiveCommand(Tfrmmain &w);
void EditFilterCommand(Tfrmmain &w);
void HexViewCommand(Tfrmmain &w);
void AboutCommand(Tfrmmain &w);
void AppearanceCommand(Tfrmmain &w);

// ---- settings (windowsettings.cpp) ----
void RestoreDefaultsCommand(Tfrmmain &w);
// Options › Preview: the live preview in the command dialogs, on or off (remembered).
void PreviewCommand(Tfrmmain &w);
// Options › Undo Memory Limit...: asks for the memory the undo steps may take, in MB
// (remembered).
void UndoMemoryLimitCommand(Tfrmmain &w);
// The recent files as a menu under the Open Recent button (the File menu has them too).
void OpenRecentCommand(Tfrmmain &w);
