// TfrmToken: the Token dialog: the action, the delimiter, the token number and match case.
#pragma once

#include "engine/ttsengine.h"

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TNumberEdit;

class TfrmToken : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmToken(QWidget *aParent = nullptr);

    // The first checked action in the order Insert, Isolate, Copy, Cut; Delete otherwise.
    TTokenAction TokenAction() const;
    void setTokenAction(TTokenAction aValue);
    QString Delimiter() const;
    void setDelimiter(const QString &aValue);
    // Text that is not an integer counts as 0.
    qint32 TokenNumber() const;
    void setTokenNumber(qint32 aValue);
    bool MatchCase() const;
    void setMatchCase(bool aValue);

    // One row per action: inserttoken, isolatetoken, copytoken, cuttoken, deletetoken.
    QString operation() const override;
    void setOperation(const QString &aOperation) override;
    QStringList operations() const override;
    // The token number, the delimiter and Match Case.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;
    // Copy Token and Cut Token always fill the clipboard, whatever the text source.
    bool outputToClipboard() const override { return true; }

private:
    QRadioButton *fActions[5];
    QLineEdit *txtDelimiter;
    TNumberEdit *spinTokenInstance;
    QCheckBox *chkMatchCase;
};
