// Undo, Redo and Repeat Last Action.
#include "ui/view/stringselectlist.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

void Tfrmmain::Undo()
{
    // The document's change refreshes the view.
    if (fdocument->Undo())
        fListBox->update();
    UnmarkAll();
}

void Tfrmmain::Redo()
{
    if (fdocument->Redo())
        fListBox->update();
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
