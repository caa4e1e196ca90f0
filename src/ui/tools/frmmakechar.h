// TfrmMakeChar: composes a sequence of characters that are awkward to type and puts it on the
// clipboard.
#pragma once

#include <QDialog>

class QLineEdit;
class TNumberEdit;

class TfrmMakeChar : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMakeChar(QWidget *aParent = nullptr);

    QString Sequence() const;

    // "&Add": the character whose code is the low 16 bits of the number field's text.
    void AddValue();
    void Append(QChar aChar);

protected:
    // There is no cancel: Escape does not close the tool (its close box does).
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *txtSequence;
    TNumberEdit *spnValue;
};
