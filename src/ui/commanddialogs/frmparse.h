// Tfrmparse: the Parse dialog: the delimiter, the quote-aware option and what becomes of the
// delimiter.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class Tfrmparse : public TCommandDialog
{
    Q_OBJECT

public:
    explicit Tfrmparse(QWidget *aParent = nullptr);

    QString tagDelimiter() const;
    void setTagDelimiter(const QString &aValue);
    bool tagQuoteAware() const;
    void setTagQuoteAware(bool aValue);
    // 0 discard, 1 keep on top line, 2 move to bottom line, 3 own line; 0 when none is checked.
    qint32 tagDelimiterAction() const;
    // A value outside 0..3 leaves no button checked.
    void setTagDelimiterAction(qint32 aValue);

    // The delimiter and what becomes of it. The quote-aware box is offered and, as in the
    // engine, not used.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    QLineEdit *txtdelimiter;
    QCheckBox *chkQuoteAware;
    QRadioButton *fActions[4];
};
