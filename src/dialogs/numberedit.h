// TNumberEdit: a whole-number field with up and down buttons. When its lower and upper bounds
// differ it brings values into them: when a value is written, when it is stepped, and when the
// focus leaves the field; a value typed and confirmed with Enter stays as typed.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TNumberEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget *aParent = nullptr);

    // The text as a decimal integer, or the lower bound when it is not one.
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

    QLineEdit *fEdit;
    QToolButton *fUp;
    QToolButton *fDown;
    qint32 fMinValue = 0;
    qint32 fMaxValue = 0;
};
