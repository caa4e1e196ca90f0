// TNumberEdit: a whole-number field with up and down buttons. When its lower and upper bounds
// differ it brings values into them when a value is written, when it is stepped, and when the
// focus leaves the field. A value confirmed otherwise (Enter, or the dialog reading it) is
// brought down when it is beyond the upper bound, and otherwise kept as typed.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TNumberEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget *aParent = nullptr);

    // The text as a decimal integer (see Confirmed), or the lower bound when it is not an
    // integer.
    qint32 Value() const;
    void setValue(qint32 aValue);
    qint32 MinValue() const { return fMinValue; }
    void setMinValue(qint32 aValue) { fMinValue = aValue; }
    qint32 MaxValue() const { return fMaxValue; }
    void setMaxValue(qint32 aValue) { fMaxValue = aValue; }

    // The bounds rule: no restriction while the bounds are equal.
    qint32 Bounded(qint64 aValue) const;

    QLineEdit *Editor() const { return fEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Step(int aDelta);
    // A typed value confirmed without leaving the field: above the upper bound or beyond 32 bits
    // it is brought into the bounds, else it stays.
    qint32 Confirmed(qint64 aValue) const;
    // Shows the value as it is confirmed: by the whole bounds rule when the focus leaves
    // (aLeaving), else as Confirmed says.
    void Confirm(bool aLeaving);

    QLineEdit *fEdit;
    QToolButton *fUp;
    QToolButton *fDown;
    qint32 fMinValue = 0;
    qint32 fMaxValue = 0;
};
