// TfrmNumber: the Number Lines dialog. Every property reads or writes its control.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class TNumberEdit;

class TfrmNumber : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmNumber(QWidget *aParent = nullptr);

    // Read from and written to TNumberEdit fields that are built with no limits.
    qint32 tagStartingNumber() const;
    void setTagStartingNumber(qint32 aValue);
    qint32 tagIncrementBy() const;
    void setTagIncrementBy(qint32 aValue);
    qint32 tagMinimumDigits() const;
    void setTagMinimumDigits(qint32 aValue);
    // True only while Decrement is checked.
    bool tagDecrement() const;
    void setTagDecrement(bool aValue);
    // 1 when "Right" is checked, else 0.
    qint32 tagLocation() const;
    // 1 checks Right; any other value checks Left.
    void setTagLocation(qint32 aValue);
    // 16, 2 or 10.
    qint32 tagRadix() const;
    // 2 and 16 pick Binary and Hexadecimal; any other value picks Decimal.
    void setTagRadix(qint32 aValue);
    QString tagPrefix() const;
    void setTagPrefix(const QString &aValue);
    QString tagSuffix() const;
    void setTagSuffix(const QString &aValue);

    // First, increment, decrement, location, prefix, suffix, radix and width.
    QStringList arguments() const override;
    // Reads the eight entries in the order arguments() writes them.
    void setArguments(const QStringList &aArguments) override;

private:
    // The Metrics fields. The radio buttons below are exclusive only within their own group box.
    TNumberEdit *spinStartingNumber;
    TNumberEdit *spinIncrementBy;
    TNumberEdit *spinMinimumDigits;
    QRadioButton *radioBinary;
    QRadioButton *radioDecimal;
    QRadioButton *radioHexaDecimal;
    QLineEdit *txtPrefix;
    QLineEdit *txtSuffix;
    QRadioButton *radioLeft;
    QRadioButton *radioRight;
    QRadioButton *radioIncrement;
    QRadioButton *radioDecrement;
};
