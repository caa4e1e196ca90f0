// TfrmSortOptions: the options of the sorts and comparisons that have no other parameters:
// Descending and Match Case, or only one of them.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QCheckBox;

class TfrmSortOptions : public TCommandDialog
{
    Q_OBJECT

public:
    // aTitle is the command's caption; a dialog without aMatchCase or aDescending does not
    // show that box.
    TfrmSortOptions(const QString &aTitle, bool aMatchCase, bool aDescending,
                    QWidget *aParent = nullptr);

    bool tagMatchCase() const;
    void setTagMatchCase(bool aValue);
    bool tagDescending() const;
    void setTagDescending(bool aValue);

    // Match Case and Descending, those of the two that the dialog shows, in that order.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    QCheckBox *chkMatchCase;
    QCheckBox *chkDescending;
};
