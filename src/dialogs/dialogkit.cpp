// Shared parts of the dialogs.
#include "dialogs/dialogkit.h"

#include "view/fonts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

// The font substitutes are registered before the dialog names the "MS Sans Serif" family at 8
// points, so every dialog that calls this starts from the same font.
void SetUpDialog(QDialog *aDialog, const QString &aTitle)
{
    RegisterFontSubstitutes();
    aDialog->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // CustomizeWindowHint with only the title and close hints leaves a title bar whose only button
    // is close.
    aDialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    aDialog->setWindowTitle(aTitle);
}

// Both buttons are children of aDialog, which owns them. Ok is the default button, so Enter
// accepts the dialog. The object names let the buttons be found by name, and the icons come from
// the dialog's style.
std::pair<QPushButton *, QPushButton *> MakeOkCancel(QDialog *aDialog, bool aPictures)
{
    auto *ok = new QPushButton(QStringLiteral("&Ok"), aDialog);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), aDialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    if (aPictures) {
        ok->setIcon(aDialog->style()->standardIcon(QStyle::SP_DialogOkButton));
        cancel->setIcon(aDialog->style()->standardIcon(QStyle::SP_DialogCancelButton));
    }
    QObject::connect(ok, &QPushButton::clicked, aDialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, aDialog, &QDialog::reject);
    return {ok, cancel};
}

// The returned row has no parent: the caller adds it to the dialog's layout, which takes it over.
// The leading stretch pushes both buttons to the right edge.
QHBoxLayout *AddOkCancel(QDialog *aDialog)
{
    const auto [ok, cancel] = MakeOkCancel(aDialog);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
