// The Sort by Field dialog.
#include "ui/commanddialogs/frmsortfield.h"

#include "engine/operations.h"
#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/numberedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// This is the upper bound shared by the field number and both column numbers.
constexpr qint32 kLargest = 1000000000;

// Each number field accepts 1 to kLargest and starts at 1, so field and column numbers count from
// 1.
TNumberEdit *numberField(const char *aName, QWidget *aParent)
{
    auto *field = new TNumberEdit(aParent);
    field->setObjectName(QString::fromLatin1(aName));
    field->setMinValue(1);
    field->setMaxValue(kLargest);
    field->setValue(1);
    return field;
}

} // namespace

TfrmSortField::TfrmSortField(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Sort by Field"));

    auto *keyGroup = new QGroupBox(QStringLiteral("Key"), this);
    radioByField = new QRadioButton(QStringLiteral("Field at a delimiter"), keyGroup);
    radioByField->setObjectName(QStringLiteral("radioByField"));
    radioByColumns = new QRadioButton(QStringLiteral("Columns"), keyGroup);
    radioByColumns->setObjectName(QStringLiteral("radioByColumns"));
    txtDelimiter = new QLineEdit(keyGroup);
    txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
    spinField = numberField("spinField", keyGroup);
    spinFromColumn = numberField("spinFromColumn", keyGroup);
    spinToColumn = numberField("spinToColumn", keyGroup);
    auto *keyLayout = new QGridLayout(keyGroup);
    keyLayout->addWidget(radioByField, 0, 0, 1, 4);
    keyLayout->addWidget(new QLabel(QStringLiteral("Delimiter"), keyGroup), 1, 0);
    keyLayout->addWidget(txtDelimiter, 1, 1);
    keyLayout->addWidget(new QLabel(QStringLiteral("Field"), keyGroup), 1, 2);
    keyLayout->addWidget(spinField, 1, 3);
    keyLayout->addWidget(radioByColumns, 2, 0, 1, 4);
    keyLayout->addWidget(new QLabel(QStringLiteral("From"), keyGroup), 3, 0);
    keyLayout->addWidget(spinFromColumn, 3, 1);
    keyLayout->addWidget(new QLabel(QStringLiteral("To"), keyGroup), 3, 2);
    keyLayout->addWidget(spinToColumn, 3, 3);
    radioByField->setChecked(true);
    // Both radios have keyGroup as their parent, so they exclude each other. toggled fires on
    // radioByField whether it is becoming checked or unchecked, so this one connection covers a
    // switch in either direction.
    connect(radioByField, &QRadioButton::toggled, this, [this] { keyKindChanged(); });

    auto *modeGroup = new QGroupBox(QStringLiteral("Compare"), this);
    auto *modeLayout = new QVBoxLayout(modeGroup);
    // The object names follow the order of SortFieldModeNames. A button's index is the mode value
    // that tagMode returns and setTagMode takes.
    const char *names[3] = {"radioByText", "radioNaturally", "radioNumerically"};
    for (int i = 0; i < 3; ++i) {
        fModes[i] = new QRadioButton(QString::fromLatin1(SortFieldModeNames()[size_t(i)].caption),
                                     modeGroup);
        fModes[i]->setObjectName(QString::fromLatin1(names[i]));
        modeLayout->addWidget(fModes[i]);
    }
    fModes[sfmText]->setChecked(true);

    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkDescending = new QCheckBox(QStringLiteral("Descending"), this);
    chkDescending->setObjectName(QStringLiteral("chkDescending"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(keyGroup);
    layout->addWidget(modeGroup);
    layout->addWidget(chkMatchCase);
    layout->addWidget(chkDescending);
    layout->addLayout(AddOkCancel(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // radioByField was checked before the connect, so no signal set the enabled state. Without
    // this call the column fields would start editable while the field key is chosen.
    keyKindChanged();
    txtDelimiter->setFocus();
}

void TfrmSortField::keyKindChanged()
{
    const bool byField = radioByField->isChecked();
    txtDelimiter->setEnabled(byField);
    spinField->setEnabled(byField);
    spinFromColumn->setEnabled(!byField);
    spinToColumn->setEnabled(!byField);
}

bool TfrmSortField::tagByColumns() const
{
    return radioByColumns->isChecked();
}

// Checking one radio unchecks the other, which fires toggled and so runs keyKindChanged.
void TfrmSortField::setTagByColumns(bool aValue)
{
    (aValue ? radioByColumns : radioByField)->setChecked(true);
}

QString TfrmSortField::tagDelimiter() const
{
    return txtDelimiter->text();
}

void TfrmSortField::setTagDelimiter(const QString &aValue)
{
    txtDelimiter->setText(aValue);
}

qint32 TfrmSortField::tagField() const
{
    return spinField->Value();
}

void TfrmSortField::setTagField(qint32 aValue)
{
    spinField->setValue(aValue);
}

qint32 TfrmSortField::tagFromColumn() const
{
    return spinFromColumn->Value();
}

void TfrmSortField::setTagFromColumn(qint32 aValue)
{
    spinFromColumn->setValue(aValue);
}

qint32 TfrmSortField::tagToColumn() const
{
    return spinToColumn->Value();
}

void TfrmSortField::setTagToColumn(qint32 aValue)
{
    spinToColumn->setValue(aValue);
}

qint32 TfrmSortField::tagMode() const
{
    // The first checked mode wins. With none checked, the text comparison is returned.
    for (int i = 0; i < 3; ++i) {
        if (fModes[i]->isChecked())
            return i;
    }
    return sfmText;
}

void TfrmSortField::setTagMode(qint32 aValue)
{
    // A value outside 0..2 leaves the current mode checked.
    if (aValue >= 0 && aValue < 3)
        fModes[aValue]->setChecked(true);
}

bool TfrmSortField::tagMatchCase() const
{
    return chkMatchCase->isChecked();
}

void TfrmSortField::setTagMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}

bool TfrmSortField::tagDescending() const
{
    return chkDescending->isChecked();
}

void TfrmSortField::setTagDescending(bool aValue)
{
    chkDescending->setChecked(aValue);
}

QString TfrmSortField::operation() const
{
    return tagByColumns() ? QStringLiteral("sortcolumns") : QStringLiteral("sortfield");
}

void TfrmSortField::setOperation(const QString &aOperation)
{
    // Any name other than sortcolumns selects the field key, sortfield included.
    setTagByColumns(aOperation == QLatin1String("sortcolumns"));
}

QStringList TfrmSortField::operations() const
{
    // These are the two rows this dialog serves, and the first is the field key.
    return {QStringLiteral("sortfield"), QStringLiteral("sortcolumns")};
}

QStringList TfrmSortField::arguments() const
{
    QStringList result;
    // Only the first two items depend on the key. Delimiter "," and field 3 give ",", "3",
    // followed by the mode, Match Case and Descending.
    if (tagByColumns())
        result << QString::number(tagFromColumn()) << QString::number(tagToColumn());
    else
        result << tagDelimiter() << QString::number(tagField());
    result << QString::number(tagMode()) << ArgumentText(tagMatchCase())
           << ArgumentText(tagDescending());
    return result;
}

void TfrmSortField::setArguments(const QStringList &aArguments)
{
    // The first two items are read as the key currently chosen. Call setOperation first so that a
    // sortcolumns row fills the column numbers and not the delimiter and field.
    if (tagByColumns()) {
        setTagFromColumn(ArgumentInt(aArguments, 0, tagFromColumn()));
        setTagToColumn(ArgumentInt(aArguments, 1, tagToColumn()));
    } else {
        setTagDelimiter(aArguments.value(0));
        setTagField(ArgumentInt(aArguments, 1, tagField()));
    }
    // Indexes 2 to 4 mean the same for both kinds of key.
    setTagMode(ArgumentInt(aArguments, 2, tagMode()));
    setTagMatchCase(ArgumentBool(aArguments, 3, tagMatchCase()));
    setTagDescending(ArgumentBool(aArguments, 4, tagDescending()));
}
