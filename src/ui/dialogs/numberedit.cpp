// The number field.
#include "ui/dialogs/numberedit.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

TNumberEdit::TNumberEdit(QWidget *aParent) : QWidget(aParent)
{
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QStringLiteral("edit"));
    // Digits, signs and the locale's decimal separator, in any order; reading sorts it out.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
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

namespace {

// The typed text as a whole number; one too large for 64 bits saturates, as it is beyond every
// bound anyway. False when the text is no integer at all (empty, a lone sign, a separator).
bool ReadInteger(const QString &aText, qint64 &aValue)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(aText).hasMatch())
        return false;
    bool ok = false;
    aValue = aText.toLongLong(&ok, 10);
    if (!ok)
        aValue = aText.startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                        : std::numeric_limits<qint64>::max();
    return true;
}

} // namespace

qint32 TNumberEdit::Confirmed(qint64 aValue) const
{
    // Only a number beyond the upper bound (or beyond 32 bits) is brought in; one below the
    // lower bound stays as typed, for the command to judge.
    const bool tooLarge = fMinValue != fMaxValue && aValue > fMaxValue;
    if (tooLarge || aValue < std::numeric_limits<qint32>::min() ||
        aValue > std::numeric_limits<qint32>::max())
        return Bounded(aValue);
    return qint32(aValue);
}

qint32 TNumberEdit::Value() const
{
    qint64 typed = 0;
    return ReadInteger(fEdit->text(), typed) ? Confirmed(typed) : fMinValue;
}

void TNumberEdit::Confirm(bool aLeaving)
{
    qint64 typed = 0;
    if (!ReadInteger(fEdit->text(), typed))
        return;
    const qint32 value = aLeaving ? Bounded(typed) : Confirmed(typed);
    if (value != typed)
        setValue(value);
}

void TNumberEdit::setValue(qint32 aValue)
{
    fEdit->setText(QString::number(Bounded(aValue)));
}

void TNumberEdit::Step(int aDelta)
{
    setValue(Bounded(qint64(Value()) + aDelta));
    fEdit->selectAll();
}

bool TNumberEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
            // The dialog's default button still gets the key; it reads the value shown here.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                Confirm(false);
        } else if (event->type() == QEvent::FocusOut) {
            // Another window becoming active (or a popup) leaves the focus in the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Confirm(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}
