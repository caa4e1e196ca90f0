// TfrmSortField: the Sort by Field dialog: the key (a field at a delimiter, or a block of
// columns), how keys compare, Match Case and Descending.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TNumberEdit;

class TfrmSortField : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmSortField(QWidget *aParent = nullptr);

    // True: the key is columns tagFromColumn..tagToColumn; false: field tagField at
    // tagDelimiter.
    bool tagByColumns() const;
    void setTagByColumns(bool aValue);
    QString tagDelimiter() const;
    void setTagDelimiter(const QString &aValue);
    qint32 tagField() const;
    void setTagField(qint32 aValue);
    qint32 tagFromColumn() const;
    void setTagFromColumn(qint32 aValue);
    qint32 tagToColumn() const;
    void setTagToColumn(qint32 aValue);
    // A TSortFieldMode.
    qint32 tagMode() const;
    void setTagMode(qint32 aValue);
    bool tagMatchCase() const;
    void setTagMatchCase(bool aValue);
    bool tagDescending() const;
    void setTagDescending(bool aValue);

    // sortcolumns when the key is a run of columns, else sortfield.
    QString operation() const override;
    void setOperation(const QString &aOperation) override;
    QStringList operations() const override;
    // The key (delimiter and field, or first and last column), the mode, Match Case and
    // Descending.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    // Only the fields of the chosen kind of key can be edited.
    void keyKindChanged();

    QRadioButton *radioByField;
    QRadioButton *radioByColumns;
    QLineEdit *txtDelimiter;
    TNumberEdit *spinField;
    TNumberEdit *spinFromColumn;
    TNumberEdit *spinToColumn;
    QRadioButton *fModes[3];
    QCheckBox *chkMatchCase;
    QCheckBox *chkDescending;
};
