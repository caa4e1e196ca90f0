// The list of steps that Edit Step chooses from.
#include "ui/window/frmsteps.h"

#include "ui/dialogs/dialogkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Lists aSteps for the user to pick one. Edit... and a double click only emit editRequested; the
// dialog closes only through Close.
TfrmSteps::TfrmSteps(const QStringList &aSteps, bool aEarlierLeftOut, QWidget *aParent)
    : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Edit Step"));
    setObjectName(QStringLiteral("frmSteps"));
    auto *prompt = new QLabel(QStringLiteral("Choose the step to change. The steps after it run "
                                             "again; Undo takes the whole change back."),
                              this);
    prompt->setWordWrap(true);

    lstSteps = new QListWidget(this);
    lstSteps->setObjectName(QStringLiteral("lstSteps"));
    // The shown numbers start at 1, but the row index is zero-based: the third line reads "3. …"
    // and its row is 2, which is what editRequested sends.
    for (qsizetype i = 0; i < aSteps.size(); ++i)
        lstSteps->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(aSteps.at(i)));
    // Selects the last step. With an empty aSteps the row is -1, nothing is selected, and Edit...
    // starts disabled.
    lstSteps->setCurrentRow(int(aSteps.size()) - 1);
    // A double click emits the clicked item's row, which need not be the current row.
    connect(lstSteps, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *aItem) { emit editRequested(lstSteps->row(aItem)); });

    cmdEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdEdit->setDefault(true);
    cmdEdit->setEnabled(lstSteps->currentRow() >= 0);
    // The check keeps a -1 from being emitted when nothing is selected.
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        if (SelectedStep() >= 0)
            emit editRequested(SelectedStep());
    });
    // Edit... follows the selection: it is enabled only while a row is current.
    connect(lstSteps, &QListWidget::currentRowChanged, this,
            [this](int aRow) { cmdEdit->setEnabled(aRow >= 0); });
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Auto-default is off, so Enter keeps going to Edit..., the default button.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEdit);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    // The note sits between the prompt and the list, only when earlier steps are left out.
    if (aEarlierLeftOut) {
        auto *note = new QLabel(QStringLiteral("Earlier steps are left out: text was pasted, "
                                               "inserted or edited in after them."),
                                this);
        note->setObjectName(QStringLiteral("lblLeftOut"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(lstSteps);
    layout->addLayout(buttons);
    resize(560, 320);
    lstSteps->setFocus();
}

// The list's current row: -1 when none is selected.
int TfrmSteps::SelectedStep() const
{
    return lstSteps->currentRow();
}
