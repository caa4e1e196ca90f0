// Undo, Redo, Revert and Repeat Last Action.
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"
#include "ui/view/stringselectlist.h"

void Tfrmmain::RestoreSnapshot()
{
    // The snapshot stays in the history; the document shares its lines until one changes.
    *flst = fundohistory.at(fundopointer);
    RefreshView();
    fListBox->update();
}

void Tfrmmain::UndoCommand()
{
    if (fundopointer > 0) {
        --fundopointer;
        RestoreSnapshot();
    }
    UnmarkAll();
}

void Tfrmmain::RedoCommand()
{
    if (fundopointer < fundohistory.size() - 1) {
        ++fundopointer;
        RestoreSnapshot();
    }
    UnmarkAll();
}

void Tfrmmain::RevertCommand()
{
    ShowLogText(QStringLiteral("This function is not yet implemented."));
}

void Tfrmmain::RepeatLastActionCommand()
{
    if (!flastaction) {
        ShowLogText(QStringLiteral("Cannot repeat action because no action is stored."));
        return;
    }
    // Runs as a click on its button would: fresh prompts, the current marks.
    (this->*flastaction->handler)();
}
