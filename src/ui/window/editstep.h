// Edit Step: changing a step taken earlier in the dialog of its command.
#pragma once

#include <QString>

class Tfrmmain;
struct TCommandRow;

// The dialog command that opens a step of aOperation: the first row with a dialog whose own
// operation it is, else the first whose dialog can choose it (ICommandDialog::operations);
// nullptr when no dialog gives it.
const TCommandRow *StepDialogCommand(Tfrmmain &w, const QString &aOperation);
