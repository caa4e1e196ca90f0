// The program's open-file and save-file dialogs: no file-type filter, no default extension, a
// name that does not exist yet may be typed, and a save dialog asks before it replaces an
// existing file. Each dialog
// remembers the last name chosen in it and offers it at its next use.
#pragma once

#include "support/textencoding.h"

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

QFileDialog *MakeOpenDialog(QWidget *aParent);
QFileDialog *MakeSaveDialog(QWidget *aParent);
// The dialogs of recipe files: they offer *.recipe files first; saving adds ".recipe" to a
// name typed without an extension.
QFileDialog *MakeRecipeDialog(QWidget *aParent, bool aSave);

// How Save As writes the file: the encoding and the line ends.
struct TSaveFormat {
    TFileEncoding encoding;
    TLineEnd lineEnd;
};
// What the window calls an encoding and a line end ("UTF-8 with BOM", "CR LF").
QString EncodingCaption(TFileEncoding aEncoding);
QString LineEndCaption(TLineEnd aLineEnd);

// Shows the save dialog's choice of encoding and line ends, set to aFormat (Save As), or hides
// it (none: the other saves, which keep their own rules).
void OfferSaveFormat(QFileDialog *aDialog, std::optional<TSaveFormat> aFormat);
// What the dialog's choice says.
TSaveFormat ChosenSaveFormat(const QFileDialog *aDialog);

// Shows the dialog; the file chosen, or an empty string when it was cancelled.
QString ChooseFile(QFileDialog *aDialog);
