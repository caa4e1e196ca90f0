// What the program's modal dialogs share: the font, the title bar, and the "&Ok" and
// "&Cancel" buttons.
#pragma once

#include <QString>
#include <utility>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The dialogs' font and a title bar with a close box only; aTitle becomes the caption. Each
// group of radio buttons is one tab stop, at its checked button.
void SetUpDialog(QDialog *aDialog, const QString &aTitle);

// A title bar without the close box and the system-menu icons.
void SetTitleBarOnly(QDialog *aDialog);

// Fixes the size of a dialog laid out with layouts: aWidth wide, as high as its layout needs at
// that width.
void FixSizeAtWidth(QDialog *aDialog, int aWidth);

// "&Ok" (the default button, accepts) and "&Cancel" (Escape, rejects), optionally with
// pictures.
std::pair<QPushButton *, QPushButton *> MakeOkCancel(QDialog *aDialog, bool aPictures = false);

// The two buttons at the right of a row, for a dialog laid out with layouts.
QHBoxLayout *AddOkCancel(QDialog *aDialog);
