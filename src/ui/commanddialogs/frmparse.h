// Tfrmparse: the Parse dialog: the delimiter, the quote-aware option and what becomes of the
// delimiter.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class Tfrmparse : public QDialog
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

private:
    QLineEdit *txtdelimiter;
    QCheckBox *chkQuoteAware;
    QRadioButton *fActions[4];
};
