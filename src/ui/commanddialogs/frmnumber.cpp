// The Number Lines dialog.
#include "ui/commanddialogs/frmnumber.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/numberedit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a named radio button in aParent and adds it to aLayout. Buttons that share one parent
// group box are exclusive with each other, so each choice below gets its own box.
QRadioButton *radio(QWidget *aParent, const char *aCaption, const char *aName, QLayout *aLayout)
{
    auto *button = new QRadioButton(QString::fromLatin1(aCaption), aParent);
    button->setObjectName(QString::fromLatin1(aName));
    aLayout->addWidget(button);
    return button;
}

} // namespace

// Starts at number 0 with step 1, at least one digit, decimal, left and incrementing. The four
// groups sit in a two-by-two grid, with Location and Direction stacked in the lower right cell.
TfrmNumber::TfrmNumber(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Number Lines"));

    auto *metrics = new QGroupBox(QStringLiteral("Metrics"), this);
    auto *metricsLayout = new QFormLayout(metrics);
    // Builds one labelled TNumberEdit row in the Metrics form. It refers to metrics and
    // metricsLayout by reference, so it is used only inside this constructor.
    auto field = [&](const char *aCaption, const char *aName, qint32 aValue) {
        auto *edit = new TNumberEdit(metrics); // bounds 0 and 0: no limits
        edit->setObjectName(QString::fromLatin1(aName));
        edit->setValue(aValue);
        metricsLayout->addRow(QString::fromLatin1(aCaption), edit);
        return edit;
    };
    spinStartingNumber = field("Starting Number", "spinStartingNumber", 0);
    spinIncrementBy = field("Increment By", "spinIncrementBy", 1);
    spinMinimumDigits = field("Minimum Digits", "spinMinimumDigits", 1);

    auto *radixGroup = new QGroupBox(QStringLiteral("Radix"), this);
    auto *radixLayout = new QVBoxLayout(radixGroup);
    radioBinary = radio(radixGroup, "Binary", "radioBinary", radixLayout);
    radioDecimal = radio(radixGroup, "Decimal", "radioDecimal", radixLayout);
    radioHexaDecimal = radio(radixGroup, "HexaDecimal", "radioHexaDecimal", radixLayout);
    radioDecimal->setChecked(true);

    auto *fixture = new QGroupBox(QStringLiteral("Fixture"), this);
    auto *fixtureLayout = new QFormLayout(fixture);
    txtPrefix = new QLineEdit(fixture);
    txtPrefix->setObjectName(QStringLiteral("txtPrefix"));
    txtSuffix = new QLineEdit(fixture);
    txtSuffix->setObjectName(QStringLiteral("txtSuffix"));
    fixtureLayout->addRow(QStringLiteral("Prefix"), txtPrefix);
    fixtureLayout->addRow(QStringLiteral("Suffix"), txtSuffix);

    auto *locationGroup = new QGroupBox(QStringLiteral("Location"), this);
    auto *locationLayout = new QVBoxLayout(locationGroup);
    radioLeft = radio(locationGroup, "Left", "radioLeft", locationLayout);
    radioRight = radio(locationGroup, "Right", "radioRight", locationLayout);
    radioLeft->setChecked(true);

    auto *directionGroup = new QGroupBox(QStringLiteral("Direction"), this);
    auto *directionLayout = new QVBoxLayout(directionGroup);
    radioIncrement = radio(directionGroup, "Increment", "radioIncrement", directionLayout);
    radioDecrement = radio(directionGroup, "Decrement", "radioDecrement", directionLayout);
    radioIncrement->setChecked(true);

    auto *grid = new QGridLayout;
    grid->addWidget(metrics, 0, 0);
    grid->addWidget(radixGroup, 0, 1);
    grid->addWidget(fixture, 1, 0);
    auto *sides = new QVBoxLayout;
    sides->addWidget(locationGroup);
    sides->addWidget(directionGroup);
    grid->addLayout(sides, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(AddOkCancel(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

qint32 TfrmNumber::tagStartingNumber() const { return spinStartingNumber->Value(); }
void TfrmNumber::setTagStartingNumber(qint32 aValue) { spinStartingNumber->setValue(aValue); }
qint32 TfrmNumber::tagIncrementBy() const { return spinIncrementBy->Value(); }
void TfrmNumber::setTagIncrementBy(qint32 aValue) { spinIncrementBy->setValue(aValue); }
qint32 TfrmNumber::tagMinimumDigits() const { return spinMinimumDigits->Value(); }
void TfrmNumber::setTagMinimumDigits(qint32 aValue) { spinMinimumDigits->setValue(aValue); }
bool TfrmNumber::tagDecrement() const { return radioDecrement->isChecked(); }
// Either branch checks a button, so after this call exactly one of Increment and Decrement is
// checked.
void TfrmNumber::setTagDecrement(bool aValue) { (aValue ? radioDecrement : radioIncrement)->setChecked(true); }
qint32 TfrmNumber::tagLocation() const { return radioRight->isChecked() ? 1 : 0; }
// Only 1 checks Right; 0, 2 or any other value checks Left.
void TfrmNumber::setTagLocation(qint32 aValue) { (aValue == 1 ? radioRight : radioLeft)->setChecked(true); }

qint32 TfrmNumber::tagRadix() const
{
    // Hexadecimal is tested first. When neither Hexadecimal nor Binary is checked, the radix is
    // 10.
    if (radioHexaDecimal->isChecked())
        return 16;
    return radioBinary->isChecked() ? 2 : 10;
}

// 2 checks Binary and 16 checks Hexadecimal. Any other value, such as 8, checks Decimal, so
// tagRadix then returns 10.
void TfrmNumber::setTagRadix(qint32 aValue)
{
    (aValue == 2 ? radioBinary : aValue == 16 ? radioHexaDecimal : radioDecimal)->setChecked(true);
}

QString TfrmNumber::tagPrefix() const { return txtPrefix->text(); }
void TfrmNumber::setTagPrefix(const QString &aValue) { txtPrefix->setText(aValue); }
QString TfrmNumber::tagSuffix() const { return txtSuffix->text(); }
void TfrmNumber::setTagSuffix(const QString &aValue) { txtSuffix->setText(aValue); }

QStringList TfrmNumber::arguments() const
{
    // Eight entries at indexes 0 to 7, in the order setArguments reads them: start, step,
    // Decrement as ArgumentText, location, prefix, suffix, radix and minimum digits.
    return {QString::number(tagStartingNumber()),
            QString::number(tagIncrementBy()),
            ArgumentText(tagDecrement()),
            QString::number(tagLocation()),
            tagPrefix(),
            tagSuffix(),
            QString::number(tagRadix()),
            QString::number(tagMinimumDigits())};
}

void TfrmNumber::setArguments(const QStringList &aArguments)
{
    // Numeric and boolean entries go through ArgumentInt and ArgumentBool, with the control's
    // current value passed beside the index.
    setTagStartingNumber(ArgumentInt(aArguments, 0, tagStartingNumber()));
    setTagIncrementBy(ArgumentInt(aArguments, 1, tagIncrementBy()));
    setTagDecrement(ArgumentBool(aArguments, 2, tagDecrement()));
    setTagLocation(ArgumentInt(aArguments, 3, tagLocation()));
    // value(4) gives an empty string when the list is shorter, so a list of four entries clears
    // Prefix and Suffix instead of keeping them.
    setTagPrefix(aArguments.value(4));
    setTagSuffix(aArguments.value(5));
    setTagRadix(ArgumentInt(aArguments, 6, tagRadix()));
    setTagMinimumDigits(ArgumentInt(aArguments, 7, tagMinimumDigits()));
}
