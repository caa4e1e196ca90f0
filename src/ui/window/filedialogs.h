// The program's open-file and save-file dialogs: no file-type filter, no default extension, a
// name that does not exist yet may be typed, and no question before overwriting. Each dialog
// remembers the last name chosen in it and offers it at its next use.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

QFileDialog *MakeOpenDialog(QWidget *aParent);
QFileDialog *MakeSaveDialog(QWidget *aParent);

// Shows the dialog; the file chosen, or an empty string when it was cancelled.
QString ChooseFile(QFileDialog *aDialog);
