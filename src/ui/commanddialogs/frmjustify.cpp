// The Justify dialog.
#include "ui/commanddialogs/frmjustify.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The three buttons go into fTypes in the order left, right, centre, so a button's index plus one
// is the type. Left starts checked and the pad field gets focus.
TfrmJustify::TfrmJustify(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Justify"));
    auto *location = new QGroupBox(QStringLiteral("Location"), this);
    auto *locationLayout = new QVBoxLayout(location);
    const char *captions[3] = {"Left Justify", "Right Justify", "Center Justify"};
    const char *names[3] = {"radioLeft", "radioRight", "radioCenter"};
    for (int i = 0; i < 3; ++i) {
        fTypes[i] = new QRadioButton(QString::fromLatin1(captions[i]), location);
        fTypes[i]->setObjectName(QString::fromLatin1(names[i]));
        locationLayout->addWidget(fTypes[i]);
    }
    fTypes[0]->setChecked(true);

    auto *padGroup = new QGroupBox(QStringLiteral("Pad character"), this);
    auto *prompt = new QLabel(QStringLiteral("Enter the character with which to fill the lines:"), padGroup);
    prompt->setWordWrap(true);
    txtPadChar = new QLineEdit(padGroup);
    txtPadChar->setObjectName(QStringLiteral("txtPadChar"));
    txtPadChar->setFixedWidth(40);
    lblPadCode = new QLabel(QStringLiteral("<None specified >"), padGroup);
    lblPadCode->setObjectName(QStringLiteral("lblPadCode"));
    // Every change to the field, whether typed or set in code, runs PadChanged, which trims the
    // text to one character and updates the code label.
    connect(txtPadChar, &QLineEdit::textChanged, this,
            [this] { Guard(this, [this] { PadChanged(); }); });
    auto *row = new QHBoxLayout;
    row->addWidget(txtPadChar);
    row->addWidget(lblPadCode, 1);
    auto *padLayout = new QVBoxLayout(padGroup);
    padLayout->addWidget(prompt);
    padLayout->addLayout(row);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(location);
    top->addWidget(padGroup, 1);
    layout->addLayout(top);
    layout->addLayout(AddOkCancel(this));
    FixSizeAtWidth(this, 400);
    txtPadChar->setFocus();
}

namespace {

// The length in UTF-16 units of the first character of aText: a surrogate pair is one.
qsizetype firstCharacterLength(const QString &aText)
{
    if (aText.isEmpty())
        return 0;
    // For example, "ab" gives 1, a lone high surrogate gives 1, and U+1F600, stored as two units,
    // gives 2.
    return aText.size() > 1 && aText.at(0).isHighSurrogate() && aText.at(1).isLowSurrogate() ? 2
                                                                                             : 1;
}

} // namespace

void TfrmJustify::PadChanged()
{
    // One character at most; the label shows its code.
    const QString text = txtPadChar->text();
    // Typing "ab" gives text.size() 2 against a length of 1, so the field is cut to "a". The call
    // that follows sees size 1 and sets the label to 97.
    if (text.size() > firstCharacterLength(text)) {
        txtPadChar->setText(text.left(firstCharacterLength(text)));
        return; // the change above comes back here
    }
    lblPadCode->setText(text.isEmpty() ? QStringLiteral("<None specified>")
                                       : QString::number(tagPadCode()));
}

qint32 TfrmJustify::tagJustifyType() const
{
    for (int i = 0; i < 3; ++i) {
        if (fTypes[i]->isChecked())
            return i + 1;
    }
    return 0;
}

void TfrmJustify::setTagJustifyType(qint32 aValue)
{
    // A checked auto-exclusive radio button ignores setChecked(false), so exclusivity is lifted
    // while the buttons are cleared. A value outside 1 to 3 therefore leaves none checked, and
    // tagJustifyType then returns 0.
    for (QRadioButton *button : fTypes) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    if (aValue >= 1 && aValue <= 3)
        fTypes[aValue - 1]->setChecked(true);
}

QChar TfrmJustify::tagPadChar() const
{
    // For a character beyond U+FFFF this is only its high surrogate unit; tagPadCode gives the
    // whole code.
    return txtPadChar->text().isEmpty() ? QChar(0) : txtPadChar->text().at(0);
}

qint32 TfrmJustify::tagPadCode() const
{
    const QString text = txtPadChar->text();
    // A surrogate pair is combined into one code: U+1F600 in the field gives 128512, while "A"
    // gives 65.
    if (firstCharacterLength(text) == 2)
        return qint32(QChar::surrogateToUcs4(text.at(0), text.at(1)));
    // A surrogate on its own stays as it is, for Justify to refuse.
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

void TfrmJustify::setTagPadCode(qint32 aValue)
{
    // The qint32 is read as one char32_t, so 65 gives "A" and 128512 gives a two-unit string. 0,
    // negative values and values above U+10FFFF empty the field. The label then follows through
    // PadChanged.
    txtPadChar->setText(aValue > 0 && aValue <= 0x10FFFF
                            ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&aValue), 1)
                            : QString());
}

QStringList TfrmJustify::arguments() const
{
    // The pad character goes out as its decimal code, so a character beyond U+FFFF is kept whole.
    return {QString::number(tagJustifyType()), QString::number(tagPadCode())};
}

void TfrmJustify::setArguments(const QStringList &aArguments)
{
    setTagJustifyType(ArgumentInt(aArguments, 0, tagJustifyType()));
    setTagPadCode(ArgumentInt(aArguments, 1, tagPadCode()));
}
