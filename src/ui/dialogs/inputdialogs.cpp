// The generic input dialogs.
#include "ui/dialogs/inputdialogs.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/numberedit.h"
#include "support/stringlist.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>


// QPlainTextEdit's plain text separates lines with LF alone, so "a\nb" from the editor becomes
// "a\r\nb" here; FromCrLfText turns it back before text goes into the editor.
QString ToCrLfText(const QString &aPlainText)
{
    return ConvertLineBreaks(aPlainText, u"\r\n");
}

QString FromCrLfText(const QString &aText)
{
    return ConvertLineBreaks(aText, u"\n");
}

// The title is left empty for the caller to set through tagTitle; widgets sit at fixed pixel
// positions in a fixed-size window, and the focus set at the end makes the text field the one that
// has it when the dialog becomes active.
TfrmInputString::TfrmInputString(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QString());
    setFixedSize(170, 114);
    lblPrompt = new QLabel(QStringLiteral("Enter Value:"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setGeometry(8, 6, 153, 16);
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtValue->setGeometry(8, 24, 153, 22);
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setGeometry(8, 52, 153, 18);
    const auto [ok, cancel] = MakeOkCancel(this, false);
    ok->setGeometry(8, 80, 75, 25);
    cancel->setGeometry(87, 80, 75, 25);
    setTabOrder(txtValue, chkMatchCase);
    setTabOrder(chkMatchCase, ok);
    setTabOrder(ok, cancel);
    txtValue->setFocus();
}

QString TfrmInputString::tagPrompt() const
{
    return lblPrompt->text();
}
void TfrmInputString::setTagPrompt(const QString &aValue)
{
    lblPrompt->setText(aValue);
}
QString TfrmInputString::tagValue() const
{
    return txtValue->text();
}
void TfrmInputString::setTagValue(const QString &aValue)
{
    txtValue->setText(aValue);
}
bool TfrmInputString::tagMatchCase() const
{
    return chkMatchCase->isChecked();
}
void TfrmInputString::setTagMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}
bool TfrmInputString::tagShowMatchCase() const
{
    return !chkMatchCase->isHidden();
}
void TfrmInputString::setTagShowMatchCase(bool aValue)
{
    chkMatchCase->setHidden(!aValue);
}

// Match Case is sent only when the box shows and setTagMatchCaseArgument has not turned it off:
// text "abc" with a checked, visible box gives {"abc", "true"}, with a hidden box just {"abc"}.
QStringList TfrmInputString::arguments() const
{
    QStringList result{tagValue()};
    if (fMatchCaseArgument && tagShowMatchCase())
        result << ArgumentText(tagMatchCase());
    return result;
}

// Reads the same two flags as arguments(), so setTagShowMatchCase and setTagMatchCaseArgument must
// be called before this; a missing text reads as empty, and a second entry other than "true" or
// "false" leaves the box as it is.
void TfrmInputString::setArguments(const QStringList &aArguments)
{
    setTagValue(aArguments.value(0));
    if (fMatchCaseArgument && tagShowMatchCase())
        setTagMatchCase(ArgumentBool(aArguments, 1, tagMatchCase()));
}

// Unlike the string prompt, the buttons carry the style's OK and Cancel pictures, and the prompt
// wraps within a 30-pixel-high box above the number field.
TfrmInputNumber::TfrmInputNumber(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QString());
    setFixedSize(168, 113);
    lblText = new QLabel(QStringLiteral("Enter Value:"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setGeometry(7, 6, 154, 30);
    spinValue = new TNumberEdit(this);
    spinValue->setObjectName(QStringLiteral("spinValue"));
    spinValue->setGeometry(7, 40, 154, 22);
    const auto [ok, cancel] = MakeOkCancel(this, true);
    ok->setGeometry(7, 80, 75, 25);
    cancel->setGeometry(86, 80, 75, 25);
    spinValue->setFocus();
}

QString TfrmInputNumber::tagText() const
{
    return lblText->text();
}
void TfrmInputNumber::setTagText(const QString &aValue)
{
    lblText->setText(aValue);
}
qint32 TfrmInputNumber::tagValue() const
{
    return spinValue->Value();
}
void TfrmInputNumber::setTagValue(qint32 aValue)
{
    spinValue->setValue(aValue);
}
qint32 TfrmInputNumber::tagMinValue() const
{
    return spinValue->MinValue();
}
void TfrmInputNumber::setTagMinValue(qint32 aValue)
{
    spinValue->setMinValue(aValue);
}
qint32 TfrmInputNumber::tagMaxValue() const
{
    return spinValue->MaxValue();
}
void TfrmInputNumber::setTagMaxValue(qint32 aValue)
{
    spinValue->setMaxValue(aValue);
}

QStringList TfrmInputNumber::arguments() const
{
    return {QString::number(tagValue())};
}

// A missing or non-numeric entry keeps the number already in the field.
void TfrmInputNumber::setArguments(const QStringList &aArguments)
{
    setTagValue(ArgumentInt(aArguments, 0, tagValue()));
}

// The instance starts at 1 and is given the limits 1 to 1000000000; tab order runs delimiter,
// instance, OK, Cancel, and only then Match Case.
TfrmInputDelimiter::TfrmInputDelimiter(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Align Symbols"));
    setFixedSize(165, 167);
    lblPrompt = new QLabel(QStringLiteral("Symbol"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setGeometry(4, 4, 157, 16);
    txtDelimiter = new QLineEdit(this);
    txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
    txtDelimiter->setGeometry(4, 22, 157, 22);
    auto *instance = new QLabel(QStringLiteral("Instance"), this);
    instance->setObjectName(QStringLiteral("lblInstance"));
    instance->setGeometry(4, 50, 157, 16);
    spinInstance = new TNumberEdit(this);
    spinInstance->setObjectName(QStringLiteral("spinInstance"));
    spinInstance->setGeometry(4, 68, 157, 22);
    spinInstance->setMinValue(1);
    spinInstance->setMaxValue(1000000000);
    spinInstance->setValue(1);
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setGeometry(4, 98, 157, 18);
    const auto [ok, cancel] = MakeOkCancel(this, false);
    ok->setGeometry(4, 134, 75, 25);
    cancel->setGeometry(86, 134, 75, 25);
    setTabOrder(txtDelimiter, spinInstance);
    setTabOrder(spinInstance, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, chkMatchCase);
}

// Runs after the base show, on every show: the delimiter field gets the focus with its text
// selected, so a value put in by setTagValue or setArguments is replaced as soon as the user
// types.
void TfrmInputDelimiter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtDelimiter->setFocus();
    txtDelimiter->selectAll();
}

QString TfrmInputDelimiter::tagPrompt() const
{
    return lblPrompt->text();
}
void TfrmInputDelimiter::setTagPrompt(const QString &aValue)
{
    lblPrompt->setText(aValue);
}
QString TfrmInputDelimiter::tagValue() const
{
    return txtDelimiter->text();
}
void TfrmInputDelimiter::setTagValue(const QString &aValue)
{
    txtDelimiter->setText(aValue);
}
bool TfrmInputDelimiter::tagMatchCase() const
{
    return chkMatchCase->isChecked();
}
void TfrmInputDelimiter::setTagMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}

// Parses the editor's text in base 10 rather than asking the number field for its value; text that
// is not a whole qint32 (empty, letters, too large) gives 1, so "12" gives 12 and "" gives 1.
qint32 TfrmInputDelimiter::tagInstance() const
{
    bool ok = false;
    const qint32 value = spinInstance->Editor()->text().toInt(&ok, 10);
    return ok ? value : 1;
}

void TfrmInputDelimiter::setTagInstance(qint32 aValue)
{
    spinInstance->setValue(aValue);
}

// A delimiter "=" at instance 2 with Match Case on gives {"=", "2", "true"}.
QStringList TfrmInputDelimiter::arguments() const
{
    return {tagValue(), QString::number(tagInstance()), ArgumentText(tagMatchCase())};
}

// Entries that are missing or do not parse keep the instance and Match Case as they are; a missing
// first entry empties the delimiter.
void TfrmInputDelimiter::setArguments(const QStringList &aArguments)
{
    setTagValue(aArguments.value(0));
    setTagInstance(ArgumentInt(aArguments, 1, tagInstance()));
    setTagMatchCase(ArgumentBool(aArguments, 2, tagMatchCase()));
}

// Unlike the other three prompts this one is laid out with layouts and only resized, so the user
// can enlarge it; stretch factor 1 gives all extra height to the list, which never wraps and
// always shows both scroll bars.
TfrmInputList::TfrmInputList(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Enter Data"));
    resize(265, 349);
    lblCaption = new QLabel(QStringLiteral("Enter Data:"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setWordWrap(true);
    memoItems = new QPlainTextEdit(this);
    memoItems->setObjectName(QStringLiteral("memoItems"));
    memoItems->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const auto [ok, cancel] = MakeOkCancel(this, true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblCaption);
    layout->addWidget(memoItems, 1);
    layout->addLayout(buttons);
    memoItems->setFocus();
}

QString TfrmInputList::tagCaption() const
{
    return lblCaption->text();
}
void TfrmInputList::setTagCaption(const QString &aValue)
{
    lblCaption->setText(aValue);
}

// The editor's LF breaks come out as CR LF; setTagItemText turns any break style back into LF for
// the editor.
QString TfrmInputList::tagItemText() const
{
    return ToCrLfText(memoItems->toPlainText());
}

void TfrmInputList::setTagItemText(const QString &aValue)
{
    memoItems->setPlainText(FromCrLfText(aValue));
}

QStringList TfrmInputList::tagItems() const
{
    return SplitLines(memoItems->toPlainText());
}

// Lines are joined with LF and no break after the last, so {"a", "b"} reads back unchanged; {"a",
// ""} becomes "a\n", whose empty last line tagItems leaves out, giving {"a"}.
void TfrmInputList::setTagItems(const QStringList &aValue)
{
    memoItems->setPlainText(aValue.join(QLatin1Char('\n')));
}
