// The options dialog of the sorts and comparisons.
#include "ui/commanddialogs/frmsortoptions.h"

#include "ui/dialogs/dialogkit.h"

#include <QCheckBox>
#include <QVBoxLayout>

// Both boxes are always created, and the flags only hide them. So the getters and setters still
// work on a box that is not shown.
TfrmSortOptions::TfrmSortOptions(const QString &aTitle, bool aMatchCase, bool aDescending,
                                 QWidget *aParent)
    : TCommandDialog(aParent)
{
    SetUpDialog(this, aTitle);
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkDescending = new QCheckBox(QStringLiteral("Descending"), this);
    chkDescending->setObjectName(QStringLiteral("chkDescending"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkMatchCase);
    layout->addWidget(chkDescending);
    layout->addLayout(AddOkCancel(this));
    // Visibility is set explicitly on both boxes before the dialog is shown. That gives each box a
    // hidden state that arguments and setArguments read with isHidden.
    chkMatchCase->setVisible(aMatchCase);
    chkDescending->setVisible(aDescending);
    // Wide enough for the longest caption in the title bar.
    FixSizeAtWidth(this, 280);
    (aMatchCase ? chkMatchCase : chkDescending)->setFocus();
}

bool TfrmSortOptions::tagMatchCase() const
{
    return chkMatchCase->isChecked();
}

void TfrmSortOptions::setTagMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}

bool TfrmSortOptions::tagDescending() const
{
    return chkDescending->isChecked();
}

void TfrmSortOptions::setTagDescending(bool aValue)
{
    chkDescending->setChecked(aValue);
}

QStringList TfrmSortOptions::arguments() const
{
    QStringList result;
    // This uses isHidden, not isVisible, because isVisible is false for both boxes until the
    // dialog itself is on screen.
    if (!chkMatchCase->isHidden())
        result << ArgumentText(tagMatchCase());
    if (!chkDescending->isHidden())
        result << ArgumentText(tagDescending());
    return result;
}

void TfrmSortOptions::setArguments(const QStringList &aArguments)
{
    // i advances only for a shown box, so the arguments are packed. With only Descending shown,
    // item 0 is Descending.
    qsizetype i = 0;
    if (!chkMatchCase->isHidden())
        setTagMatchCase(ArgumentBool(aArguments, i++, tagMatchCase()));
    if (!chkDescending->isHidden())
        setTagDescending(ArgumentBool(aArguments, i++, tagDescending()));
}
