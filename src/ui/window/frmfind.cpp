// The Find dialog.
#include "ui/window/frmfind.h"

#include "ui/dialogs/dialogkit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmFind::TfrmFind(QWidget *aParent) : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Find"));
    setFixedSize(260, 136);
    auto *prompt = new QLabel(QStringLiteral("Find &what:"), this);
    prompt->setGeometry(8, 6, 244, 16);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setGeometry(8, 24, 244, 22);
    prompt->setBuddy(txtFind);
    chkRegularExpression = new QCheckBox(QStringLiteral("&Regular Expression"), this);
    chkRegularExpression->setObjectName(QStringLiteral("chkRegularExpression"));
    chkRegularExpression->setGeometry(8, 52, 244, 18);
    chkMatchCase = new QCheckBox(QStringLiteral("&Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setGeometry(8, 74, 244, 18);
    // The OK button of the pair is relabelled Find.
    const auto [ok, cancel] = MakeOkCancel(this, false);
    ok->setText(QStringLiteral("&Find"));
    ok->setGeometry(96, 103, 75, 25);
    cancel->setGeometry(177, 103, 75, 25);
    // There is nothing to find in an empty text.
    ok->setEnabled(false);
    connect(txtFind, &QLineEdit::textChanged, ok,
            [ok = ok](const QString &aText) { ok->setEnabled(!aText.isEmpty()); });
    // Tab order follows the controls top to bottom, then Find and Cancel.
    setTabOrder(txtFind, chkRegularExpression);
    setTabOrder(chkRegularExpression, chkMatchCase);
    setTabOrder(chkMatchCase, ok);
    setTabOrder(ok, cancel);
    txtFind->setFocus();
}

TFindQuery TfrmFind::query() const
{
    // The query is built from the controls' current values each time it is read.
    return TFindQuery{txtFind->text(), chkRegularExpression->isChecked(),
                      chkMatchCase->isChecked()};
}

void TfrmFind::setQuery(const TFindQuery &aQuery)
{
    txtFind->setText(aQuery.text);
    // Selects the old search text, so typing replaces it.
    txtFind->selectAll();
    chkRegularExpression->setChecked(aQuery.regularExpression);
    chkMatchCase->setChecked(aQuery.matchCase);
}
