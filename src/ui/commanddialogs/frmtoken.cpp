// The Token dialog.
#include "ui/commanddialogs/frmtoken.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/numberedit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TfrmToken::TfrmToken(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Token"));
    auto *actionGroup = new QGroupBox(QStringLiteral("Action"), this);
    auto *actionLayout = new QVBoxLayout(actionGroup);
    // Buttons are created in caption order, and fActions is indexed by TTokenAction values
    // (taInsert checks the first one). The enum order and these captions must therefore stay
    // aligned.
    const char *captions[5] = {"Insert from clipboard", "Isolate", "Copy to clipboard",
                               "Cut to clipboard", "Delete"};
    const char *names[5] = {"radioInsert", "radioIsolate", "radioCopy", "radioCut", "radioDelete"};
    for (int i = 0; i < 5; ++i) {
        fActions[i] = new QRadioButton(QString::fromLatin1(captions[i]), actionGroup);
        fActions[i]->setObjectName(QString::fromLatin1(names[i]));
        actionLayout->addWidget(fActions[i]);
    }
    fActions[taInsert]->setChecked(true);

    auto *parsing = new QGroupBox(QStringLiteral("Parsing"), this);
    auto *parsingLayout = new QVBoxLayout(parsing);
    txtDelimiter = new QLineEdit(parsing);
    txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
    spinTokenInstance = new TNumberEdit(parsing);
    spinTokenInstance->setObjectName(QStringLiteral("spinTokenInstance"));
    // The token number's range starts at 0, and the field starts there.
    spinTokenInstance->setMinValue(0);
    spinTokenInstance->setMaxValue(1000000000);
    spinTokenInstance->setValue(0);
    parsingLayout->addWidget(new QLabel(QStringLiteral("Delimiter"), parsing));
    parsingLayout->addWidget(txtDelimiter);
    parsingLayout->addWidget(new QLabel(QStringLiteral("Token Instance"), parsing));
    parsingLayout->addWidget(spinTokenInstance);

    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(actionGroup);
    layout->addWidget(parsing);
    layout->addWidget(chkMatchCase);
    // The stretch keeps OK and Cancel at the bottom when the dialog is taller than its contents.
    layout->addStretch();
    layout->addLayout(AddOkCancel(this));
    txtDelimiter->setFocus();
}

TTokenAction TfrmToken::TokenAction() const
{
    // Only taInsert..taCut are tested. When none of them is checked, Delete is returned without
    // reading its button.
    for (int i = taInsert; i <= taCut; ++i) {
        if (fActions[i]->isChecked())
            return TTokenAction(i);
    }
    return taDelete;
}

void TfrmToken::setTokenAction(TTokenAction aValue)
{
    // Checking one radio in the group unchecks the others.
    fActions[aValue]->setChecked(true);
}

QString TfrmToken::Delimiter() const
{
    return txtDelimiter->text();
}

void TfrmToken::setDelimiter(const QString &aValue)
{
    txtDelimiter->setText(aValue);
}

qint32 TfrmToken::TokenNumber() const
{
    return spinTokenInstance->Value(); // the lower bound, 0, when the text is not a number
}

void TfrmToken::setTokenNumber(qint32 aValue)
{
    spinTokenInstance->setValue(aValue);
}

bool TfrmToken::MatchCase() const
{
    return chkMatchCase->isChecked();
}

void TfrmToken::setMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}

namespace {

// The operation names are in the same order as the action buttons, so an action value indexes its
// name.
const char *const kTokenOperations[] = {"inserttoken", "isolatetoken", "copytoken", "cuttoken",
                                        "deletetoken"};

} // namespace

QString TfrmToken::operation() const
{
    // The clamp keeps the index inside this five-entry table.
    const int action = std::clamp(int(TokenAction()), int(taInsert), int(taDelete));
    return QString::fromLatin1(kTokenOperations[action]);
}

QStringList TfrmToken::operations() const
{
    QStringList names;
    // The rows are listed in table order, one per action.
    for (const char *name : kTokenOperations)
        names << QString::fromLatin1(name);
    return names;
}

void TfrmToken::setOperation(const QString &aOperation)
{
    // A name that is not in the table leaves the action as it is.
    for (int i = taInsert; i <= taDelete; ++i) {
        if (aOperation == QLatin1String(kTokenOperations[i]))
            setTokenAction(TTokenAction(i));
    }
}

QStringList TfrmToken::arguments() const
{
    // The order is token number, delimiter, Match Case, which is not the order of the controls.
    // setArguments reads the same indexes.
    return {QString::number(TokenNumber()), Delimiter(), ArgumentText(MatchCase())};
}

void TfrmToken::setArguments(const QStringList &aArguments)
{
    // The token number and Match Case pass their current state to the reader as the fallback, and
    // a missing delimiter becomes an empty string.
    setTokenNumber(ArgumentInt(aArguments, 0, TokenNumber()));
    setDelimiter(aArguments.value(1));
    setMatchCase(ArgumentBool(aArguments, 2, MatchCase()));
}
