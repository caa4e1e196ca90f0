// TfrmReplace: the Replace dialog: search text, replacement and match case.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

class TfrmReplace : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmReplace(QWidget *aParent = nullptr);

    QString tagSearchFor() const;
    void setTagSearchFor(const QString &aValue);
    QString tagReplaceWith() const;
    void setTagReplaceWith(const QString &aValue);
    bool tagMatchCase() const;
    void setTagMatchCase(bool aValue);

    // Search for, replace with, Match Case.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    QLineEdit *txtSearchFor;
    QLineEdit *txtReplaceWith;
    QCheckBox *chkMatchCase;
};
