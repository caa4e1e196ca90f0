// The Replace dialog.
#include "ui/commanddialogs/frmreplace.h"

#include "ui/dialogs/dialogkit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmReplace::TfrmReplace(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Replace"));
    txtSearchFor = new QLineEdit(this);
    txtSearchFor->setObjectName(QStringLiteral("txtSearchFor"));
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Search for:"), this));
    layout->addWidget(txtSearchFor);
    layout->addWidget(new QLabel(QStringLiteral("Replace with:"), this));
    layout->addWidget(txtReplaceWith);
    layout->addWidget(chkMatchCase);
    layout->addLayout(AddOkCancel(this));
    FixSizeAtWidth(this, 260);
}

QString TfrmReplace::tagSearchFor() const { return txtSearchFor->text(); }
void TfrmReplace::setTagSearchFor(const QString &aValue) { txtSearchFor->setText(aValue); }
QString TfrmReplace::tagReplaceWith() const { return txtReplaceWith->text(); }
void TfrmReplace::setTagReplaceWith(const QString &aValue) { txtReplaceWith->setText(aValue); }
bool TfrmReplace::tagMatchCase() const { return chkMatchCase->isChecked(); }
void TfrmReplace::setTagMatchCase(bool aValue) { chkMatchCase->setChecked(aValue); }

QStringList TfrmReplace::arguments() const
{
    return {tagSearchFor(), tagReplaceWith(), ArgumentText(tagMatchCase())};
}

void TfrmReplace::setArguments(const QStringList &aArguments)
{
    setTagSearchFor(aArguments.value(0));
    setTagReplaceWith(aArguments.value(1));
    setTagMatchCase(ArgumentBool(aArguments, 2, tagMatchCase()));
}
