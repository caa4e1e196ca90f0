// The Delete Lines dialog.
#include "ui/commanddialogs/frmdeletelines.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"
#include "support/error.h"
#include "support/stringlist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// A radio button with its caption and object name. Radio buttons sharing a parent are exclusive of
// each other by default, so each group box allows one choice.
QRadioButton *radio(QWidget *aParent, const QString &aCaption, const QString &aName)
{
    auto *button = new QRadioButton(aCaption, aParent);
    button->setObjectName(aName);
    return button;
}

// A panel of a label over a memo.
QWidget *memoPanel(QWidget *aParent, const QString &aCaption, const QString &aName,
                   QPlainTextEdit *&aMemo)
{
    auto *panel = new QWidget(aParent);
    auto *label = new QLabel(aCaption, panel);
    label->setWordWrap(true);
    aMemo = new QPlainTextEdit(panel);
    aMemo->setObjectName(aName);
    // No wrapping, so what looks like one line in the memo is one line of its text.
    aMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(aMemo);
    return panel;
}

} // namespace

TfrmDeleteLines::TfrmDeleteLines(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Delete Lines"));

    auto *methodGroup = new QGroupBox(QStringLiteral("Search method"), this);
    radioMethodContains = radio(methodGroup, QStringLiteral("Contains"), QStringLiteral("radioMethodContains"));
    radioMethodStartsWith = radio(methodGroup, QStringLiteral("Starts with"), QStringLiteral("radioMethodStartsWith"));
    radioMethodEndsWith = radio(methodGroup, QStringLiteral("Ends with"), QStringLiteral("radioMethodEndsWith"));
    radioMethodRegEx = radio(methodGroup, QStringLiteral("Regular Expression"), QStringLiteral("radioMethodRegEx"));
    radioMethodInterval = radio(methodGroup, QStringLiteral("Interval"), QStringLiteral("radioMethodInterval"));
    auto *methodLayout = new QVBoxLayout(methodGroup);
    for (QRadioButton *b : {radioMethodContains, radioMethodStartsWith, radioMethodEndsWith,
                            radioMethodRegEx, radioMethodInterval}) {
        methodLayout->addWidget(b);
        // Fires for the button turned off as well as for the one turned on. Either way, the panels
        // are set from whichever button is now checked.
        connect(b, &QRadioButton::toggled, this,
                [this] { Guard(this, [this] { ShowMethodPanel(); }); });
    }

    auto *actionGroup = new QGroupBox(QStringLiteral("Action"), this);
    radioClear = radio(actionGroup, QStringLiteral("Clear"), QStringLiteral("radioClear"));
    radioRemove = radio(actionGroup, QStringLiteral("Remove"), QStringLiteral("radioRemove"));
    // Clear is the default action.
    radioClear->setChecked(true);
    auto *actionLayout = new QVBoxLayout(actionGroup);
    actionLayout->addWidget(radioClear);
    actionLayout->addWidget(radioRemove);

    auto *optionGroup = new QGroupBox(QStringLiteral("Options"), this);
    chkNegate = new QCheckBox(QStringLiteral("Negate selection"), optionGroup);
    chkNegate->setObjectName(QStringLiteral("chkNegate"));
    chkCaseSensitive = new QCheckBox(QStringLiteral("Case sensitive"), optionGroup);
    chkCaseSensitive->setObjectName(QStringLiteral("chkCaseSensitive"));
    // Matching is case sensitive unless this box is unchecked.
    chkCaseSensitive->setChecked(true);
    auto *optionLayout = new QVBoxLayout(optionGroup);
    optionLayout->addWidget(chkNegate);
    optionLayout->addWidget(chkCaseSensitive);

    auto *criteria = new QGroupBox(QStringLiteral("Criteria"), this);
    // fPanels is indexed by method value, the same index ShowMethodPanel uses to pair each panel
    // with its button.
    fPanels[dlmContains] = memoPanel(criteria, QStringLiteral("Contains"), QStringLiteral("memoContains"), memoContains);
    fPanels[dlmStartsWith] = memoPanel(criteria, QStringLiteral("Starts With"), QStringLiteral("memoStartsWith"), memoStartsWith);
    fPanels[dlmEndsWith] = memoPanel(criteria, QStringLiteral("Ends With"), QStringLiteral("memoEndsWith"), memoEndsWith);
    // memoPanel sets the memo through its reference parameter, so each memo member is filled in by
    // these calls.
    fPanels[dlmInterval] = memoPanel(
        criteria,
        QStringLiteral("Enter a list of intervals.  On each line, enter a number (n).  When "
                       "deleting, (n-1) lines will be skipped and the nth line will be deleted."),
        QStringLiteral("memoInterval"), memoInterval);
    auto *regexPanel = new QWidget(criteria);
    txtRegEx = new QLineEdit(regexPanel);
    txtRegEx->setObjectName(QStringLiteral("txtRegEx"));
    txtRegExTestCriteria = new QLineEdit(regexPanel);
    txtRegExTestCriteria->setObjectName(QStringLiteral("txtRegExTestCriteria"));
    auto *test = new QPushButton(QStringLiteral("&Test"), regexPanel);
    test->setObjectName(QStringLiteral("cmdTest"));
    test->setAutoDefault(false);
    lblRegExResult = new QLabel(QStringLiteral("< No results >"), regexPanel);
    lblRegExResult->setObjectName(QStringLiteral("lblRegExResult"));
    auto *regexLayout = new QVBoxLayout(regexPanel);
    regexLayout->setContentsMargins(0, 0, 0, 0);
    regexLayout->addWidget(new QLabel(QStringLiteral("Regular Expression:"), regexPanel));
    regexLayout->addWidget(txtRegEx);
    regexLayout->addWidget(new QLabel(QStringLiteral("Test Criteria:"), regexPanel));
    regexLayout->addWidget(txtRegExTestCriteria);
    auto *testRow = new QHBoxLayout;
    testRow->addWidget(test);
    testRow->addWidget(lblRegExResult, 1);
    regexLayout->addLayout(testRow);
    regexLayout->addStretch();
    fPanels[dlmRegEx] = regexPanel;
    auto *criteriaLayout = new QVBoxLayout(criteria);
    // All five panels go into the layout, and ShowMethodPanel keeps one of them visible.
    for (QWidget *panel : fPanels)
        criteriaLayout->addWidget(panel);
    // The test runs again on each edit of the expression or of the test text, as well as on the
    // button.
    const auto testExpression = [this] { Guard(this, [this] { TestExpression(); }); };
    connect(txtRegEx, &QLineEdit::textChanged, this, testExpression);
    connect(txtRegExTestCriteria, &QLineEdit::textChanged, this, testExpression);
    connect(test, &QPushButton::clicked, this, testExpression);

    auto *left = new QVBoxLayout;
    left->addWidget(methodGroup);
    left->addWidget(actionGroup);
    left->addWidget(optionGroup);
    left->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(criteria, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(AddOkCancel(this));
    radioMethodRegEx->setChecked(true);
    ShowMethodPanel();
    // The dialog is at least 560 by 380, larger if its contents need it, and fixed at that size.
    setFixedSize(QSize(560, 380).expandedTo(sizeHint()));
    txtRegEx->setFocus();
}

void TfrmDeleteLines::ShowMethodPanel()
{
    // Filled by method value, so panel i is shown exactly when the button for method i is checked.
    // With one button checked, one panel shows.
    const QRadioButton *buttons[5];
    buttons[dlmStartsWith] = radioMethodStartsWith;
    buttons[dlmEndsWith] = radioMethodEndsWith;
    buttons[dlmContains] = radioMethodContains;
    buttons[dlmInterval] = radioMethodInterval;
    buttons[dlmRegEx] = radioMethodRegEx;
    for (int i = 0; i < 5; ++i)
        fPanels[i]->setVisible(buttons[i]->isChecked());
}

TDeleteLinesMethod TfrmDeleteLines::DeleteMethod() const
{
    if (radioMethodStartsWith->isChecked())
        return dlmStartsWith;
    if (radioMethodEndsWith->isChecked())
        return dlmEndsWith;
    if (radioMethodContains->isChecked())
        return dlmContains;
    if (radioMethodInterval->isChecked())
        return dlmInterval;
    if (radioMethodRegEx->isChecked())
        return dlmRegEx;
    // Reached only when no method button is checked. The constructor checks one, so this happens
    // only if that check is undone.
    throw StrandloomError(QStringLiteral("Delete method is undetermined."));
}

QString TfrmDeleteLines::RegularExpression() const { return txtRegEx->text(); }
void TfrmDeleteLines::setRegularExpression(const QString &aValue) { txtRegEx->setText(aValue); }
QStringList TfrmDeleteLines::ContainsText() const { return SplitLines(memoContains->toPlainText()); }
QStringList TfrmDeleteLines::StartsWithText() const { return SplitLines(memoStartsWith->toPlainText()); }
QStringList TfrmDeleteLines::EndsWithText() const { return SplitLines(memoEndsWith->toPlainText()); }
QStringList TfrmDeleteLines::IntervalText() const { return SplitLines(memoInterval->toPlainText()); }

TDeleteLinesAction TfrmDeleteLines::DeleteLinesAction() const
{
    return radioRemove->isChecked() ? dlaRemove : dlaClear;
}

// Any value other than dlaRemove checks Clear.
void TfrmDeleteLines::setDeleteLinesAction(TDeleteLinesAction aValue)
{
    (aValue == dlaRemove ? radioRemove : radioClear)->setChecked(true);
}

bool TfrmDeleteLines::NegateSelection() const { return chkNegate->isChecked(); }
void TfrmDeleteLines::setNegateSelection(bool aValue) { chkNegate->setChecked(aValue); }
bool TfrmDeleteLines::CaseSensitive() const { return chkCaseSensitive->isChecked(); }
void TfrmDeleteLines::setCaseSensitive(bool aValue) { chkCaseSensitive->setChecked(aValue); }

void TfrmDeleteLines::TestExpression()
{
    // An empty pattern is reported instead of being matched.
    if (txtRegEx->text().isEmpty()) {
        lblRegExResult->setText(QStringLiteral("<No expression to test>"));
        return;
    }
    // DotMatchesEverythingOption lets '.' also match a line break in the test text.
    const QRegularExpression expression(txtRegEx->text(),
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = expression.match(txtRegExTestCriteria->text());
    // A pattern that does not compile gives an invalid match too, so either check reports the
    // error.
    if (!expression.isValid() || !match.isValid())
        lblRegExResult->setText(QStringLiteral("Error in expression."));
    else
        lblRegExResult->setText(match.hasMatch() ? QStringLiteral("Matches")
                                                 : QStringLiteral("Does not match"));
}

void TfrmDeleteLines::setDeleteMethod(TDeleteLinesMethod aValue)
{
    // Unlike ShowMethodPanel, this array relies on its order: position k must hold the button of
    // the method whose value is k.
    QRadioButton *const buttons[] = {radioMethodStartsWith, radioMethodEndsWith,
                                     radioMethodContains, radioMethodInterval, radioMethodRegEx};
    // Values out of range leave the current method checked.
    if (aValue >= dlmStartsWith && aValue <= dlmRegEx)
        buttons[aValue]->setChecked(true);
}

QStringList TfrmDeleteLines::arguments() const
{
    // Four arguments, in order: the method as a number, negation, whether the action is Clear
    // rather than Remove, and case sensitivity.
    return {QString::number(DeleteMethod()), ArgumentText(NegateSelection()),
            ArgumentText(DeleteLinesAction() == dlaClear), ArgumentText(CaseSensitive())};
}

void TfrmDeleteLines::setArguments(const QStringList &aArguments)
{
    // The fallbacks passed are Contains for the method and the dialog's current state for each
    // other argument.
    setDeleteMethod(TDeleteLinesMethod(ArgumentInt(aArguments, 0, dlmContains)));
    setNegateSelection(ArgumentBool(aArguments, 1, NegateSelection()));
    // Argument 2 true means Clear and false means Remove, mirroring arguments().
    setDeleteLinesAction(ArgumentBool(aArguments, 2, DeleteLinesAction() == dlaClear) ? dlaClear
                                                                                      : dlaRemove);
    setCaseSensitive(ArgumentBool(aArguments, 3, CaseSensitive()));
}

std::optional<QString> TfrmDeleteLines::sourceText() const
{
    // Only the criteria of the method now chosen, from its own memo; the other memos are not
    // included.
    switch (DeleteMethod()) {
    case dlmStartsWith:
        return TStringList(StartsWithText()).Text();
    case dlmEndsWith:
        return TStringList(EndsWithText()).Text();
    case dlmContains:
        return TStringList(ContainsText()).Text();
    case dlmInterval:
        return TStringList(IntervalText()).Text();
    case dlmRegEx:
        break;
    }
    // The expression is the only line.
    return TStringList({RegularExpression()}).Text();
}

void TfrmDeleteLines::setSourceText(const QString &aText)
{
    // The text goes to the memo of the method chosen at this moment, so the method has to be set,
    // as setArguments does, before this is called. DeleteMethod throws if no method is checked.
    const QStringList lines = SplitLines(aText);
    // Indexed by method value like setDeleteMethod's buttons, without RegEx, which is handled
    // separately.
    QPlainTextEdit *const memos[] = {memoStartsWith, memoEndsWith, memoContains, memoInterval};
    const TDeleteLinesMethod method = DeleteMethod();
    // For RegEx only the first line becomes the expression and the rest is dropped; for any other
    // method, the lines are rejoined with LF into that method's memo.
    if (method == dlmRegEx)
        setRegularExpression(lines.value(0));
    else
        memos[method]->setPlainText(lines.join(QLatin1Char('\n')));
}
