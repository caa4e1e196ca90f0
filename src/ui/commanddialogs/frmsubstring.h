// Tfrmsubstring: the SubString dialog: the task and the column block (start, end, length),
// each position computable from the other two.
#pragma once

#include "engine/ttsengine.h"

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QRadioButton;
class TNumberEdit;

class Tfrmsubstring : public TCommandDialog
{
    Q_OBJECT

public:
    explicit Tfrmsubstring(QWidget *aParent = nullptr);

    tsubstringtask tagTask() const { return fTask; }
    void setTagTask(tsubstringtask aValue);
    qint32 tagstartpos() const { return fStart; }
    void setTagstartpos(qint32 aValue);
    qint32 tagendpos() const { return fEnd; }
    void setTagendpos(qint32 aValue);
    qint32 taglen() const { return fLength; }
    void setTaglen(qint32 aValue);

    // The buttons beside the three fields.
    void ComputeStart();
    void ComputeEnd();
    void ComputeLength();

    void accept() override;

    // The task and the start and end positions, as the dialog was accepted with (or set).
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;
    // Copy changes no line: it only fills the text source.
    bool readsOnly() const override { return fTask == sstCopy; }

private:
    void ShowMessage(const QString &aText);

    QRadioButton *fTasks[5];
    TNumberEdit *spinstartpos;
    TNumberEdit *spinendpos;
    TNumberEdit *spinlen;
    tsubstringtask fTask = sstCopy;
    qint32 fStart = 1;
    qint32 fEnd = 1;
    qint32 fLength = 1;
};
