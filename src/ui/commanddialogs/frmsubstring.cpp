// The SubString dialog.
#include "ui/commanddialogs/frmsubstring.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"
#include "ui/dialogs/numberedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The radio buttons in their order and the tasks they stand for (none for cut to beginning).
const tsubstringtask kTasks[5] = {sstCopy, sstPaste, sstIsolate, sstCut, sstCutToEnd};

} // namespace

Tfrmsubstring::Tfrmsubstring(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("SubString"));
    SetTitleBarOnly(this);

    auto *taskGroup = new QGroupBox(QStringLiteral("Task"), this);
    auto *taskLayout = new QVBoxLayout(taskGroup);
    const char *captions[5] = {"Copy substring", "Paste over substring", "Isolate Substring",
                               "Cut substring", "Cut to end"};
    const char *names[5] = {"radioCopy", "radioPaste", "radioIsolate", "radioCut", "radioCutToEnd"};
    for (int i = 0; i < 5; ++i) {
        fTasks[i] = new QRadioButton(QString::fromLatin1(captions[i]), taskGroup);
        fTasks[i]->setObjectName(QString::fromLatin1(names[i]));
        taskLayout->addWidget(fTasks[i]);
    }
    // Copy is checked first, matching the initial fTask of sstCopy.
    fTasks[0]->setChecked(true);

    auto *position = new QGroupBox(QStringLiteral("Position"), this);
    auto *grid = new QGridLayout(position);
    // This lambda builds each row: a number field of 1..100000 that starts at 1, and an "=" button
    // that runs the given member through Guard. The pointer to member lets all three rows share
    // one lambda.
    auto addField = [&](int aRow, const QString &aCaption, const QString &aName,
                        void (Tfrmsubstring::*aCompute)()) {
        auto *field = new TNumberEdit(position);
        field->setObjectName(aName);
        field->setMinValue(1);
        field->setMaxValue(100000);
        field->setValue(1);
        auto *compute = new QPushButton(QStringLiteral("="), position);
        // The button name is cmdcompute plus the field name without its first four letters, so
        // spinstartpos gives cmdcomputestartpos.
        compute->setObjectName(QStringLiteral("cmdcompute") + aName.mid(4));
        compute->setToolTip(QStringLiteral("Compute from the other two"));
        // The button is not auto-default, so pressing Enter in a field goes to the dialog's
        // default button and not to "=".
        compute->setAutoDefault(false);
        compute->setFixedWidth(24);
        connect(compute, &QPushButton::clicked, this,
                [this, aCompute] { Guard(this, [&] { (this->*aCompute)(); }); });
        grid->addWidget(new QLabel(aCaption, position), aRow, 0);
        grid->addWidget(field, aRow, 1);
        grid->addWidget(compute, aRow, 2);
        return field;
    };
    spinstartpos = addField(0, QStringLiteral("Starting Position"), QStringLiteral("spinstartpos"),
                            &Tfrmsubstring::ComputeStart);
    spinendpos = addField(1, QStringLiteral("Ending Position"), QStringLiteral("spinendpos"),
                          &Tfrmsubstring::ComputeEnd);
    spinlen = addField(2, QStringLiteral("Length"), QStringLiteral("spinlen"),
                       &Tfrmsubstring::ComputeLength);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(taskGroup);
    top->addWidget(position);
    layout->addLayout(top);
    layout->addLayout(AddOkCancel(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    spinstartpos->setFocus();
}

// fTask is stored even when no button stands for the task, as for cut to beginning. In that case
// the buttons keep their current check.
void Tfrmsubstring::setTagTask(tsubstringtask aValue)
{
    fTask = aValue;
    for (int i = 0; i < 5; ++i) {
        if (kTasks[i] == aValue)
            fTasks[i]->setChecked(true);
    }
}

// Each setter updates both the stored value and the field, so the getters report a set value
// before any accept.
void Tfrmsubstring::setTagstartpos(qint32 aValue)
{
    fStart = aValue;
    spinstartpos->setValue(aValue);
}

void Tfrmsubstring::setTagendpos(qint32 aValue)
{
    fEnd = aValue;
    spinendpos->setValue(aValue);
}

void Tfrmsubstring::setTaglen(qint32 aValue)
{
    fLength = aValue;
    spinlen->setValue(aValue);
}

void Tfrmsubstring::ShowMessage(const QString &aText)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), aText, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void Tfrmsubstring::ComputeStart()
{
    // The message does not stop the step, and the start is still computed. End 10 and length 4
    // give start 7, while end 3 and length 5 give -1 before Bounded.
    if (spinlen->Value() > spinendpos->Value())
        ShowMessage(QStringLiteral("Length cannot exceed ending position."));
    spinstartpos->setValue(spinendpos->Bounded(qint64(spinendpos->Value()) - spinlen->Value() + 1));
}

void Tfrmsubstring::ComputeEnd()
{
    // Start 3 and length 5 give end 7. The sum is taken in 64 bits before it goes through Bounded.
    spinendpos->setValue(spinendpos->Bounded(qint64(spinstartpos->Value()) + spinlen->Value() - 1));
}

void Tfrmsubstring::ComputeLength()
{
    // Here the message ends the step and the length field stays as it was. End 10 and start 3 give
    // length 8.
    if (spinendpos->Value() < spinstartpos->Value()) {
        ShowMessage(QStringLiteral("Ending position cannot preceed starting position."));
        return;
    }
    spinlen->setValue(spinendpos->Value() - spinstartpos->Value() + 1);
}

// The stored values that the getters and arguments report are taken from the widgets only on OK. A
// cancelled dialog keeps the values of the last accept or setter.
void Tfrmsubstring::accept()
{
    for (int i = 0; i < 5; ++i) {
        if (fTasks[i]->isChecked())
            fTask = kTasks[i];
    }
    fStart = spinstartpos->Value();
    fEnd = spinendpos->Value();
    fLength = spinlen->Value();
    TCommandDialog::accept();
}

QStringList Tfrmsubstring::arguments() const
{
    // A task outside sstCopy..sstCutToEnd is written as sstCopy. The length is not among the
    // arguments.
    const qint32 task = fTask < sstCopy || fTask > sstCutToEnd ? sstCopy : fTask;
    return {QString::number(task), QString::number(fStart), QString::number(fEnd)};
}

void Tfrmsubstring::setArguments(const QStringList &aArguments)
{
    // Each stored value is passed to ArgumentInt as the fallback, and each setter updates both the
    // stored value and its widget.
    setTagTask(tsubstringtask(ArgumentInt(aArguments, 0, fTask)));
    setTagstartpos(ArgumentInt(aArguments, 1, fStart));
    setTagendpos(ArgumentInt(aArguments, 2, fEnd));
}
