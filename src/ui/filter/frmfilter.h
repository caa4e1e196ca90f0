// The filter dialogs: "Filter" lists a filter's conditions and adds new ones; the condition
// dialog edits one condition in the frame of its type (positions or text).
#pragma once

#include "filter/filters.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QVBoxLayout;

// A frame that edits one kind of condition.
class TConditionFrame : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual TFilterConditionPtr CreateCondition() = 0;
    // Stores the frame's controls into aCondition; may throw, having written part of it.
    virtual void WriteCondition(TFilterCondition *aCondition) = 0;
};

class TfraIntervals : public TConditionFrame
{
    Q_OBJECT

public:
    explicit TfraIntervals(QWidget *aParent = nullptr);
    TFilterConditionPtr CreateCondition() override;
    void WriteCondition(TFilterCondition *aCondition) override;

    QStringList tagIntervalsAsStrings() const;
    void setTagIntervalsAsStrings(const QStringList &aValue);
    TIntegerList tagIntervalsAsIntegers() const;
    void setTagIntervalsAsIntegers(const TIntegerList &aValue);

private:
    QPlainTextEdit *memoIntervals;
};

class TfraMatchtext : public TConditionFrame
{
    Q_OBJECT

public:
    explicit TfraMatchtext(QWidget *aParent = nullptr);
    TFilterConditionPtr CreateCondition() override;
    void WriteCondition(TFilterCondition *aCondition) override;

    TTextMatchLocation tagLocation() const;
    void setTagLocation(TTextMatchLocation aValue);
    QString tagMatchText() const;
    void setTagMatchText(const QString &aValue);
    bool tagMatchCase() const;
    void setTagMatchCase(bool aValue);

private:
    QRadioButton *fLocations[3];
    QLineEdit *txtMatch;
    QCheckBox *chkMatchCase;
};

class TfrmCondition : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCondition(QWidget *aParent = nullptr);

    // The condition, or none while "&Ok" was never pressed. Reading does not hand it over:
    // TakeCondition does.
    TFilterCondition *tagCondition() const { return fCondition.get(); }
    TFilterConditionPtr TakeCondition();
    // Lets go of the condition held so far, takes this one and shows it in its frame.
    void setTagCondition(TFilterConditionPtr aCondition);

    void accept() override;

private:
    void ShowFrame();

    TConditionFrame *fCurrentFrame = nullptr;
    TfraMatchtext *fFrameMatching;
    TfraIntervals *fFrameInterval;
    TFilterConditionPtr fCondition;
    QRadioButton *radioInterval;
    QRadioButton *radioMatch;
    QVBoxLayout *fPanelLayout;
};

class TfrmFilter : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFilter(QWidget *aParent = nullptr);

    // "&New": a condition dialog; its condition joins the filter on OK.
    void NewCondition();
    // "&Edit": the selected condition in a condition dialog; on OK an edited copy takes its
    // place, so that a filter sharing the condition keeps it as it was.
    void EditCondition();
    // "&Delete": the selected condition leaves the filter.
    void DeleteCondition();
    void ShowConditions();
    // Takes aFilter (its conditions shared with it, its operator and negation) and shows it.
    void AssignFilter(const TSelectionFilter &aFilter);
    // The edited filter; the operator and the negation as the dialog's OK left them.
    const TSelectionFilter &Filter() const { return fFilter; }

    void accept() override;

private:
    TSelectionFilter fFilter;
    QListWidget *lstConditions;
    QRadioButton *radioOR;
    QRadioButton *radioAND;
    QCheckBox *chkNegateSelection;
};
