// Undo, Redo, Revert and Repeat Last Action.
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

void Tfrmmain::Undo()
{
    // The document's change repaints the view and refreshes the scroll bars.
    fdocument->Undo();
    UnmarkAll();
}

void Tfrmmain::Redo()
{
    fdocument->Redo();
    UnmarkAll();
}

void Tfrmmain::Revert()
{
    if (!fdocument->Modified()) {
        ShowLogText(QStringLiteral("There are no changes since the text was opened or saved."));
        return;
    }
    fdocument->Revert();
    UnmarkAll();
}

void Tfrmmain::RepeatLastAction()
{
    const TCommandRow *command = LastAction();
    if (!command) {
        ShowLogText(QStringLiteral("Cannot repeat action because no action is stored."));
        return;
    }
    // Runs as a click on its button would: fresh prompts, the current marks.
    Run(*command);
}

void UndoCommand(Tfrmmain &w)
{
    w.Undo();
}

void RedoCommand(Tfrmmain &w)
{
    w.Redo();
}

void RevertCommand(Tfrmmain &w)
{
    w.Revert();
}

void RepeatLastActionCommand(Tfrmmain &w)
{
    w.RepeatLastAction();
}
