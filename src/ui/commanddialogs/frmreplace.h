// TfrmReplace: the Replace dialog: search text, replacement and match case. TfrmReplaceRegEx,
// the same dialog for Replace (Regular Expression): a pattern in place of the search text.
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

protected:
    // The dialog with aTitle, and aSearchLabel above the search field named aSearchName.
    TfrmReplace(const QString &aTitle, const QString &aSearchLabel, const QString &aSearchName,
                int aWidth, QWidget *aParent);

    QLineEdit *txtSearchFor;
    QLineEdit *txtReplaceWith;
    QCheckBox *chkMatchCase;
};

class TfrmReplaceRegEx : public TfrmReplace
{
    Q_OBJECT

public:
    explicit TfrmReplaceRegEx(QWidget *aParent = nullptr);
};
