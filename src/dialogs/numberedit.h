// TNumberEdit: a whole-number field with up and down buttons. When its lower and upper bounds
// differ it brings values into them: when a value is written, when it is stepped, and when a
// typed value is confirmed (Enter, the focus leaving, or the dialog reading it).
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TNumberEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget *aParent = nullptr);

    // The text as a decimal integer brought into the bounds (a number too large for 32 bits
    // stands at the nearer end of the range), or the lower bound when it is not an integer.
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
    // Shows the value as Value() reads it, when the typed text is a number the rule changes.
    void Confirm();

    QLineEdit *fEdit;
    QToolButton *fUp;
    QToolButton *fDown;
    qint32 fMinValue = 0;
    qint32 fMaxValue = 0;
};
