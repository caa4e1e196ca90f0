// TfrmMerge: the Merge dialog: how the merge lines are combined with the range, and the skip
// count.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QRadioButton;
class TNumberEdit;

class TfrmMerge : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmMerge(QWidget *aParent = nullptr);

    // The index of the checked merge type, 0 when none is checked.
    quint8 tagType() const;
    void setTagType(quint8 aValue);
    // The skip count; text that is not an integer counts as 0.
    qint32 tagSkipLines() const;
    void setTagSkipLines(qint32 aValue);

    // The type and the lines to skip.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    QRadioButton *fTypes[6];
    TNumberEdit *spinskiplines;
};
