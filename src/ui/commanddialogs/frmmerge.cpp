// The Merge dialog.
#include "ui/commanddialogs/frmmerge.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/numberedit.h"
#include "engine/operations.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

// The six buttons take their captions from MergeTypeNames() entries 0 to 5 and are named
// radioMergeType0 to radioMergeType5. A button's index is the merge type, and the first button
// starts checked.
TfrmMerge::TfrmMerge(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Merge"));
    SetTitleBarOnly(this);
    auto *typeGroup = new QGroupBox(QStringLiteral("Merge Type"), this);
    auto *typeLayout = new QVBoxLayout(typeGroup);
    for (int i = 0; i < 6; ++i) {
        fTypes[i] = new QRadioButton(QString::fromLatin1(MergeTypeNames()[i].caption), typeGroup);
        fTypes[i]->setObjectName(QStringLiteral("radioMergeType%1").arg(i));
        typeLayout->addWidget(fTypes[i]);
    }
    fTypes[0]->setChecked(true);

    auto *skipLabel = new QLabel(QStringLiteral("Skip Lines"), this);
    spinskiplines = new TNumberEdit(this); // bounds 0 and 0: no limit
    spinskiplines->setObjectName(QStringLiteral("spinskiplines"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addWidget(skipLabel);
    layout->addWidget(spinskiplines);
    layout->addLayout(AddOkCancel(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    spinskiplines->setFocus();
}

quint8 TfrmMerge::tagType() const
{
    for (int i = 0; i < 6; ++i) {
        if (fTypes[i]->isChecked())
            return quint8(i);
    }
    return 0;
}

void TfrmMerge::setTagType(quint8 aValue)
{
    // A value of 6 or more leaves the current choice checked.
    if (aValue < 6)
        fTypes[aValue]->setChecked(true);
}

qint32 TfrmMerge::tagSkipLines() const
{
    return spinskiplines->Value();
}

void TfrmMerge::setTagSkipLines(qint32 aValue)
{
    spinskiplines->setValue(aValue);
}

QStringList TfrmMerge::arguments() const
{
    // Index 0 is the type and index 1 is the skip count, both as decimal text.
    return {QString::number(tagType()), QString::number(tagSkipLines())};
}

void TfrmMerge::setArguments(const QStringList &aArguments)
{
    // The integer is cut to quint8 before the range check. 256 becomes 0 and checks the first
    // type, while -1 becomes 255 and changes nothing.
    setTagType(quint8(ArgumentInt(aArguments, 0, tagType())));
    setTagSkipLines(ArgumentInt(aArguments, 1, tagSkipLines()));
}
