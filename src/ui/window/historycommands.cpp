// Undo, Redo, Revert and Repeat Last Action.
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

#include <QAbstractButton>
#include <QMessageBox>

void Tfrmmain::Undo()
{
    // The document's change repaints the view and refreshes the scroll bars.
    fdocument->Undo();
    // The marks are cleared after the document steps back, so no range marked on the later text
    // stays marked.
    UnmarkAll();
}

void Tfrmmain::Redo()
{
    fdocument->Redo();
    UnmarkAll();
}

void Tfrmmain::Revert()
{
    // Two checks come before any question, and each leaves only a log message. An unmodified
    // document has nothing to revert. A document with no saved text has nothing to go back to.
    if (!fdocument->Modified()) {
        ShowLogText(QStringLiteral("There are no changes since the text was opened or saved."));
        return;
    }
    if (!fdocument->CanRevert()) {
        ShowLogText(QStringLiteral("There is no saved text to go back to."));
        return;
    }
    QMessageBox question(QMessageBox::Question, QStringLiteral("Strandloom"),
                         QStringLiteral("Go back to the saved text of %1? Undo brings the "
                                        "changes back.")
                             .arg(DocumentTitle()),
                         QMessageBox::Yes | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("RevertQuestion"));
    // Yes is relabelled "&Revert" and made the default.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("&Revert"));
    question.setDefaultButton(QMessageBox::Yes);
    // Cancel, or closing the box, leaves the document and the marks as they were.
    if (question.exec() != QMessageBox::Yes)
        return;
    fdocument->Revert();
    UnmarkAll();
}

void Tfrmmain::RepeatLastAction()
{
    const TCommandRow *command = LastAction();
    // With no stored action, a log message is all that happens.
    if (!command) {
        ShowLogText(QStringLiteral("Cannot repeat action because no action is stored."));
        return;
    }
    // Runs as a click on its button would: fresh prompts, the current marks.
    Run(*command);
}

// These free-function forms take the window and call its member of the same name.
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
