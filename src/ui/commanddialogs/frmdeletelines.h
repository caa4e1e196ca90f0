// TfrmDeleteLines: the Delete Lines dialog: the method (texts, expression or intervals), what
// happens to the picked lines, and a live test of the regular expression.
#pragma once

#include "engine/textentries.h"

#include "ui/dialogs/commanddialog.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

enum TDeleteLinesAction { dlaClear, dlaRemove };

class TfrmDeleteLines : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmDeleteLines(QWidget *aParent = nullptr);

    // The checked method; throws "Delete method is undetermined." when none is checked.
    TDeleteLinesMethod DeleteMethod() const;
    QString RegularExpression() const;
    void setRegularExpression(const QString &aValue);
    // The memos' lines (an empty line after the last break is not one of them).
    QStringList ContainsText() const;
    QStringList StartsWithText() const;
    QStringList EndsWithText() const;
    QStringList IntervalText() const;
    TDeleteLinesAction DeleteLinesAction() const;
    void setDeleteLinesAction(TDeleteLinesAction aValue);
    bool NegateSelection() const;
    void setNegateSelection(bool aValue);
    bool CaseSensitive() const;
    void setCaseSensitive(bool aValue);

    // Runs the expression on the test text and shows the result.
    void TestExpression();

    void setDeleteMethod(TDeleteLinesMethod aValue);
    // The method, Negate, whether picked lines are only cleared, and Case Sensitive.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;
    // The method's texts or intervals, or its expression, one a line.
    std::optional<QString> sourceText() const override;
    void setSourceText(const QString &aText) override;

private:
    void ShowMethodPanel();

    QRadioButton *radioMethodContains;
    QRadioButton *radioMethodStartsWith;
    QRadioButton *radioMethodEndsWith;
    QRadioButton *radioMethodRegEx;
    QRadioButton *radioMethodInterval;
    QRadioButton *radioClear;
    QRadioButton *radioRemove;
    QCheckBox *chkNegate;
    QCheckBox *chkCaseSensitive;
    QWidget *fPanels[5];
    QPlainTextEdit *memoContains;
    QPlainTextEdit *memoStartsWith;
    QPlainTextEdit *memoEndsWith;
    QPlainTextEdit *memoInterval;
    QLineEdit *txtRegEx;
    QLineEdit *txtRegExTestCriteria;
    QLabel *lblRegExResult;
};
