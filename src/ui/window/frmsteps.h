// TfrmSteps: Action History › Edit Step...: the steps that lead to the current text, one line
// each as Action History lists them, to choose the one to change.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class TfrmSteps : public QDialog
{
    Q_OBJECT

public:
    // aSteps, one line each, the last one selected; aEarlierLeftOut adds a note that steps
    // before text brought in from outside are not listed.
    explicit TfrmSteps(const QStringList &aSteps, bool aEarlierLeftOut, QWidget *aParent = nullptr);

    QListWidget *StepList() const { return lstSteps; }
    // The selected step, or -1.
    int SelectedStep() const;

signals:
    // Edit... or a double click on a step asks to change it. The dialog stays open: whoever
    // changes the step closes it once the change is made.
    void editRequested(int aIndex);

private:
    QListWidget *lstSteps;
    QPushButton *cmdEdit;
};
