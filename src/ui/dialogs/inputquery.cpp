// The one-line input query.
#include "ui/dialogs/inputquery.h"

TfrmInputQuery::TfrmInputQuery(QWidget *aParent, const QString &aTitle, const QString &aPrompt)
    : QInputDialog(aParent)
{
    setObjectName(QStringLiteral("InputQuery"));
    setWindowTitle(aTitle);
    setLabelText(aPrompt);
    setInputMode(QInputDialog::TextInput);
}

bool TfrmInputQuery::Show()
{
    // Taken before exec so that on Cancel the field is set back to it, and arguments() then
    // reports the text the query was shown with.
    const QString shown = textValue();
    if (exec() == QDialog::Accepted)
        return true;
    setTextValue(shown);
    return false;
}

bool TfrmInputQuery::ask()
{
    Show();
    return true;
}
