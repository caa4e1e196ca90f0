// TfrmSaveEncoding: the question asked before a save would lose characters that the file's
// encoding cannot store, and the choice of encoding that follows from its answer.
#pragma once

#include "support/textencoding.h"

#include <QDialog>

class QLabel;

class TfrmSaveEncoding : public QDialog
{
    Q_OBJECT

public:
    enum TAnswer { SaveAsUtf8, ReplaceCharacters, CancelSave };

    // aEncoding names the encoding that lacks characters.
    explicit TfrmSaveEncoding(TFileEncoding aEncoding, QWidget *aParent = nullptr);

    // The button pressed; CancelSave also when the window was closed.
    TAnswer tagAnswer() const { return fAnswer; }

private:
    TAnswer fAnswer = CancelSave;
};

// The encoding to write text in whose characters do (aFits) or do not all fit aEncoding. When
// they fit, aEncoding stays; otherwise the user is asked: UTF-8 (without a byte-order mark)
// replaces aEncoding, "?" in place of the missing characters keeps it, and Cancel returns
// false.
bool ChooseSaveEncoding(QWidget *aParent, bool aFits, TFileEncoding &aEncoding);
