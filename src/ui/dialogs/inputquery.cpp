// The one-line input query.
#include "ui/dialogs/inputquery.h"

#include <QInputDialog>

bool InputQuery(QWidget *aParent, const QString &aTitle, const QString &aPrompt, QString &aValue)
{
    QInputDialog dialog(aParent);
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(aTitle);
    dialog.setLabelText(aPrompt);
    dialog.setTextValue(aValue);
    dialog.setInputMode(QInputDialog::TextInput);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    aValue = dialog.textValue();
    return true;
}
