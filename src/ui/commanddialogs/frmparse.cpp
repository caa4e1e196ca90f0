// The Parse dialog.
#include "ui/commanddialogs/frmparse.h"

#include "ui/dialogs/dialogkit.h"
#include "engine/operations.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The four action buttons take their captions from ParseActionNames() entries 0 to 3. A button's
// index is the action, the first button starts checked, and the delimiter field gets focus.
Tfrmparse::Tfrmparse(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Parse"));

    auto *delimiterGroup = new QGroupBox(QStringLiteral("Delimiter"), this);
    txtdelimiter = new QLineEdit(delimiterGroup);
    txtdelimiter->setObjectName(QStringLiteral("txtdelimiter"));
    (new QVBoxLayout(delimiterGroup))->addWidget(txtdelimiter);

    auto *behavior = new QGroupBox(QStringLiteral("Behavior"), this);
    chkQuoteAware = new QCheckBox(QStringLiteral("Quote-Aware Parser"), behavior);
    chkQuoteAware->setObjectName(QStringLiteral("chkQuoteAware"));
    // Giving the action buttons their own box as parent keeps their exclusivity apart from any
    // other radio buttons in the dialog.
    auto *actionGroup = new QGroupBox(QStringLiteral("Delimiter Action"), behavior);
    auto *actionLayout = new QVBoxLayout(actionGroup);
    const char *names[4] = {"radioDelimiterActionDiscard", "radioDelimiterActionKeepTop",
                            "radioDelimiterActionMoveBottom", "radioDelimiterActionOwnLine"};
    for (int i = 0; i < 4; ++i) {
        fActions[i] =
            new QRadioButton(QString::fromLatin1(ParseActionNames()[i].caption), actionGroup);
        fActions[i]->setObjectName(QString::fromLatin1(names[i]));
        actionLayout->addWidget(fActions[i]);
    }
    fActions[0]->setChecked(true);
    auto *behaviorLayout = new QVBoxLayout(behavior);
    behaviorLayout->addWidget(chkQuoteAware);
    behaviorLayout->addWidget(actionGroup);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(delimiterGroup);
    layout->addWidget(behavior);
    layout->addLayout(AddOkCancel(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtdelimiter->setFocus();
}

QString Tfrmparse::tagDelimiter() const
{
    return txtdelimiter->text();
}

void Tfrmparse::setTagDelimiter(const QString &aValue)
{
    txtdelimiter->setText(aValue);
}

// Quote-Aware is not one of the arguments(), so setArguments leaves it as it is.
bool Tfrmparse::tagQuoteAware() const
{
    return chkQuoteAware->isChecked();
}

void Tfrmparse::setTagQuoteAware(bool aValue)
{
    chkQuoteAware->setChecked(aValue);
}

qint32 Tfrmparse::tagDelimiterAction() const
{
    for (int i = 0; i < 4; ++i) {
        if (fActions[i]->isChecked())
            return i;
    }
    // Also 0 when no button is checked, the same as the first action.
    return 0;
}

void Tfrmparse::setTagDelimiterAction(qint32 aValue)
{
    // Radio buttons in one parent keep one checked; let go of that while clearing them.
    for (QRadioButton *button : fActions) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // A value outside 0 to 3 leaves every button unchecked, so tagDelimiterAction then reads 0.
    if (aValue >= 0 && aValue < 4)
        fActions[aValue]->setChecked(true);
}

QStringList Tfrmparse::arguments() const
{
    // The delimiter text goes out as typed, followed by the action index in decimal.
    return {tagDelimiter(), QString::number(tagDelimiterAction())};
}

void Tfrmparse::setArguments(const QStringList &aArguments)
{
    // value(0) is empty when the list is empty, which clears the delimiter.
    setTagDelimiter(aArguments.value(0));
    setTagDelimiterAction(ArgumentInt(aArguments, 1, tagDelimiterAction()));
}
