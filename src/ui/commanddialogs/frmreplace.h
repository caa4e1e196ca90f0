// TfrmReplace: the Replace dialog: search text, replacement and match case.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

class TfrmReplace : public QDialog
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

private:
    QLineEdit *txtSearchFor;
    QLineEdit *txtReplaceWith;
    QCheckBox *chkMatchCase;
};
