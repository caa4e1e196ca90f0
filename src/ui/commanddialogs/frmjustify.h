// TfrmJustify: the Justify dialog: where the lines are justified and the pad character.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

class TfrmJustify : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmJustify(QWidget *aParent = nullptr);

    // 1 left, 2 right, 3 centre; 0 when none is checked.
    qint32 tagJustifyType() const;
    void setTagJustifyType(qint32 aValue);
    // The field's character, U+0000 when it is empty.
    QChar tagPadChar() const;
    // The code of the field's character (a character beyond U+FFFF included), 0 when it is
    // empty: what the dialog's label shows and Justify pads with.
    qint32 tagPadCode() const;

    void setTagPadCode(qint32 aValue);
    // The type and the pad character's code.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    void PadChanged();

    QRadioButton *fTypes[3];
    QLineEdit *txtPadChar;
    QLabel *lblPadCode;
};
