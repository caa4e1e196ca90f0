// The Replace dialog, and the same dialog for Replace (Regular Expression).
#include "ui/commanddialogs/frmreplace.h"

#include "ui/dialogs/dialogkit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The plain Replace dialog is the protected constructor with the Replace title, the "Search for:"
// caption, the field name txtSearchFor and a fixed width of 260.
TfrmReplace::TfrmReplace(QWidget *aParent)
    : TfrmReplace(QStringLiteral("Replace"), QStringLiteral("Search for:"),
                  QStringLiteral("txtSearchFor"), 260, aParent)
{}

// Both dialogs are built here. Only the title, the caption above the first field, that field's
// object name and the fixed width differ, so TfrmReplaceRegEx takes every getter, setter and
// argument method from this class unchanged.
TfrmReplace::TfrmReplace(const QString &aTitle, const QString &aSearchLabel,
                         const QString &aSearchName, int aWidth, QWidget *aParent)
    : TCommandDialog(aParent)
{
    SetUpDialog(this, aTitle);
    txtSearchFor = new QLineEdit(this);
    txtSearchFor->setObjectName(aSearchName);
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(aSearchLabel, this));
    layout->addWidget(txtSearchFor);
    layout->addWidget(new QLabel(QStringLiteral("Replace with:"), this));
    layout->addWidget(txtReplaceWith);
    layout->addWidget(chkMatchCase);
    layout->addLayout(AddOkCancel(this));
    FixSizeAtWidth(this, aWidth);
}

QString TfrmReplace::tagSearchFor() const { return txtSearchFor->text(); }
void TfrmReplace::setTagSearchFor(const QString &aValue) { txtSearchFor->setText(aValue); }
QString TfrmReplace::tagReplaceWith() const { return txtReplaceWith->text(); }
void TfrmReplace::setTagReplaceWith(const QString &aValue) { txtReplaceWith->setText(aValue); }
bool TfrmReplace::tagMatchCase() const { return chkMatchCase->isChecked(); }
void TfrmReplace::setTagMatchCase(bool aValue) { chkMatchCase->setChecked(aValue); }

// There are three arguments in a fixed order, which setArguments reads back by index: the search
// text, the replacement, then Match Case as ArgumentText writes it.
QStringList TfrmReplace::arguments() const
{
    return {tagSearchFor(), tagReplaceWith(), ArgumentText(tagMatchCase())};
}

void TfrmReplace::setArguments(const QStringList &aArguments)
{
    // QStringList::value turns a missing first or second item into an empty string. Match Case
    // passes its current state to ArgumentBool as the fallback.
    setTagSearchFor(aArguments.value(0));
    setTagReplaceWith(aArguments.value(1));
    setTagMatchCase(ArgumentBool(aArguments, 2, tagMatchCase()));
}

TfrmReplaceRegEx::TfrmReplaceRegEx(QWidget *aParent)
    : TfrmReplace(QStringLiteral("Replace (Regular Expression)"), QStringLiteral("Pattern:"),
                  QStringLiteral("txtPattern"), 320, aParent)
{
    // Only the replacement field gets this hint. The pattern field keeps no tooltip.
    txtReplaceWith->setToolTip(
        QStringLiteral("\\1 to \\9, $N, ${N} or ${name}: a group of the match; $& the whole "
                       "match; $$ a dollar sign, \\\\ a backslash. Any other $ or \\ stays as "
                       "it is."));
}
