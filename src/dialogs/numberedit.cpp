// The number field.
#include "dialogs/numberedit.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

// The dialog reaches the line edit through setFocusProxy, and this widget filters the edit's
// events, so arrow keys and leaving the field are handled in eventFilter. The field starts at 0,
// passed through Bounded.
TNumberEdit::TNumberEdit(QWidget *aParent) : QWidget(aParent)
{
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QStringLiteral("edit"));
    // Digits, signs and the locale's decimal separator, in any order; reading sorts it out.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    // Any mix of these characters passes, for example "1-2". Value then fails to parse it and
    // returns fMinValue.
    fEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9+\\-%1]*").arg(separator)), fEdit));
    fEdit->installEventFilter(this);
    setFocusProxy(fEdit);

    fUp = new QToolButton(this);
    fUp->setObjectName(QStringLiteral("up"));
    fUp->setArrowType(Qt::UpArrow);
    fDown = new QToolButton(this);
    fDown->setObjectName(QStringLiteral("down"));
    fDown->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {fUp, fDown}) {
        // The buttons never take focus, so clicking them leaves the caret in the edit. Auto-repeat
        // keeps stepping while a button is held down.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setFixedSize(15, 10);
    }
    connect(fUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(fDown, &QToolButton::clicked, this, [this] { Step(-1); });

    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->addWidget(fUp);
    arrows->addWidget(fDown);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fEdit);
    layout->addLayout(arrows);
    setValue(0);
}

// With the default bounds (both 0), only the 32-bit clamp applies. With bounds 1..10, 15 gives 10
// and -3 gives 1; with equal bounds, 5000000000 gives 2147483647.
qint32 TNumberEdit::Bounded(qint64 aValue) const
{
    if (fMinValue != fMaxValue) {
        if (aValue < fMinValue)
            return fMinValue;
        if (aValue > fMaxValue)
            return fMaxValue;
    }
    return qint32(std::clamp<qint64>(aValue, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

// Reads the text as it stands. Any text that fails to parse, whether empty, "1-2" or beyond 32
// bits, yields fMinValue.
qint32 TNumberEdit::Value() const
{
    bool ok = false;
    const qint32 value = fEdit->text().toInt(&ok, 10);
    return ok ? value : fMinValue;
}

void TNumberEdit::setValue(qint32 aValue)
{
    fEdit->setText(QString::number(Bounded(aValue)));
}

void TNumberEdit::Step(int aDelta)
{
    // Widened to 64 bits so the step cannot overflow. With equal bounds, 2147483647 + 1 becomes
    // 2147483648, which Bounded brings back to 2147483647. Selecting all lets the next keystroke
    // replace the value.
    setValue(Bounded(qint64(Value()) + aDelta));
    fEdit->selectAll();
}

bool TNumberEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Up and Down step the value and are consumed, so the line edit never sees them.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Only when the focus moves to another control: a dialog closing with Enter takes
            // the value as typed.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) {
                bool ok = false;
                // Parsed as 64 bits so that a typed value beyond 32 bits still counts as out of
                // range. With bounds 1..10, typing 25 and pressing Tab shows 10. Text that does
                // not parse is left as typed.
                const qint64 typed = fEdit->text().toLongLong(&ok, 10);
                if (ok && Bounded(typed) != typed)
                    setValue(Bounded(typed));
            }
        }
    }
    // All other events take their normal course.
    return QWidget::eventFilter(watched, event);
}
