// Shared parts of the dialogs.
#include "ui/dialogs/dialogkit.h"

#include "ui/view/fonts.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>

namespace {

// Until the user has visited a group of radio buttons the toolkit keeps every one of them a
// tab stop, so Tab would land on unchecked buttons. When the dialog is shown, only the checked
// button of each group (the first when none is) stays one; the toolkit keeps it so afterwards.
class RadioTabStops : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            Apply(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static void Apply(QWidget *aDialog)
    {
        QSet<QWidget *> groups;
        for (QRadioButton *button : aDialog->findChildren<QRadioButton *>())
            if (button->autoExclusive() && button->parentWidget())
                groups.insert(button->parentWidget());
        for (QWidget *group : std::as_const(groups)) {
            QList<QRadioButton *> buttons;
            for (QRadioButton *button :
                 group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                if (button->autoExclusive())
                    buttons.append(button);
            QRadioButton *stop = buttons.first();
            for (QRadioButton *button : std::as_const(buttons))
                if (button->isChecked())
                    stop = button;
            for (QRadioButton *button : std::as_const(buttons))
                button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
};

} // namespace

void SetUpDialog(QDialog *aDialog, const QString &aTitle)
{
    RegisterFontSubstitutes();
    aDialog->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    aDialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    aDialog->setWindowTitle(aTitle);
    aDialog->installEventFilter(new RadioTabStops(aDialog));
}

void SetTitleBarOnly(QDialog *aDialog)
{
    aDialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FixSizeAtWidth(QDialog *aDialog, int aWidth)
{
    // A fixed-size constraint on the layout would replace the width by the layout's own wish.
    QLayout *layout = aDialog->layout();
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(aWidth)
                                                   : layout->totalSizeHint().height();
    aDialog->setFixedSize(aWidth, height);
}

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

QHBoxLayout *AddOkCancel(QDialog *aDialog)
{
    const auto [ok, cancel] = MakeOkCancel(aDialog);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
