// TfrmFind: the Find dialog, which asks for a text or a regular expression and whether case
// must match.
#pragma once

#include "document/linefinder.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

class TfrmFind : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFind(QWidget *aParent = nullptr);

    TFindQuery query() const;
    void setQuery(const TFindQuery &aQuery);

private:
    QLineEdit *txtFind;
    QCheckBox *chkRegularExpression;
    QCheckBox *chkMatchCase;
};
