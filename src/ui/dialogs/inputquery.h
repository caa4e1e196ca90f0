// The one-line input query: a title, a prompt, one text field, OK and Cancel.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QInputDialog>
#include <QString>

// The query as a command dialog: its argument is the text. The answer is not checked, and
// Cancel leaves the text it was shown with: the row runs either way.
class TfrmInputQuery : public QInputDialog, public ICommandDialog
{
    Q_OBJECT

public:
    TfrmInputQuery(QWidget *aParent, const QString &aTitle, const QString &aPrompt);

    // Shows the query; on Cancel the field goes back to the text it was shown with. True.
    bool ask() override;
    QStringList arguments() const override { return {textValue()}; }
    void setArguments(const QStringList &aArguments) override { setTextValue(aArguments.value(0)); }

protected:
    // Shows the query; true on OK. Cancel puts the text back.
    bool Show();
};
