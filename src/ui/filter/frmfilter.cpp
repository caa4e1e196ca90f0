// The filter and condition dialogs.
#include "ui/filter/frmfilter.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"
#include "support/error.h"
#include "support/stringlist.h"
#include "support/texthelpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfraIntervals::TfraIntervals(QWidget *aParent) : TConditionFrame(aParent)
{
    auto *group = new QGroupBox(QStringLiteral("Intervals"), this);
    memoIntervals = new QPlainTextEdit(group);
    memoIntervals->setObjectName(QStringLiteral("memoIntervals"));
    // One interval per line; wrapping is off so the lines shown are the lines read.
    memoIntervals->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(group))->addWidget(memoIntervals);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
}

// A fresh interval condition, for accept to fill through WriteCondition when the kept condition is
// missing or of the other kind.
TFilterConditionPtr TfraIntervals::CreateCondition()
{
    return std::make_shared<TIntervalFilterCondition>();
}

void TfraIntervals::WriteCondition(TFilterCondition *aCondition)
{
    // The cast needs an interval condition; accept ensures it by replacing a condition of the
    // other kind before writing.
    auto *condition = static_cast<TIntervalFilterCondition *>(aCondition);
    // Cleared first, so the condition ends with the memo's lines in order rather than having them
    // added to the old ones.
    condition->Intervals().Clear();
    for (const QString &line : tagIntervalsAsStrings())
        condition->Intervals().Add(StrToInt(line));
}

QStringList TfraIntervals::tagIntervalsAsStrings() const
{
    return SplitLines(memoIntervals->toPlainText());
}

void TfraIntervals::setTagIntervalsAsStrings(const QStringList &aValue)
{
    memoIntervals->setPlainText(aValue.join(QLatin1Char('\n')));
}

TIntegerList TfraIntervals::tagIntervalsAsIntegers() const
{
    // The same reading as WriteCondition, into a new list instead of a condition.
    TIntegerList list;
    for (const QString &line : tagIntervalsAsStrings())
        list.Add(StrToInt(line));
    return list;
}

void TfraIntervals::setTagIntervalsAsIntegers(const TIntegerList &aValue)
{
    QStringList lines;
    // One number a line, in list order.
    for (qint32 i = 0; i < aValue.Count(); ++i)
        lines.append(QString::number(aValue.GetItems(i)));
    setTagIntervalsAsStrings(lines);
}

TfraMatchtext::TfraMatchtext(QWidget *aParent) : TConditionFrame(aParent)
{
    auto *location = new QGroupBox(QStringLiteral("Location"), this);
    auto *locationLayout = new QVBoxLayout(location);
    // The button at index i stands for TTextMatchLocation(i): tagLocation and setTagLocation
    // convert between index and value directly, so this order must follow the enum's.
    const char *captions[3] = {"Anywhere in line", "Beginning of line", "End of line"};
    const char *names[3] = {"radioAnywhere", "radioBeginning", "radioEnd"};
    for (int i = 0; i < 3; ++i) {
        fLocations[i] = new QRadioButton(QString::fromLatin1(captions[i]), location);
        fLocations[i]->setObjectName(QString::fromLatin1(names[i]));
        locationLayout->addWidget(fLocations[i]);
    }
    // One location is checked from the start, so tagLocation normally finds one; its tmlAnywhere
    // fallback covers the case of none.
    fLocations[tmlAnywhere]->setChecked(true);
    auto *textGroup = new QGroupBox(QStringLiteral("Text to match"), this);
    txtMatch = new QLineEdit(textGroup);
    txtMatch->setObjectName(QStringLiteral("txtMatch"));
    (new QVBoxLayout(textGroup))->addWidget(txtMatch);
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(location);
    layout->addWidget(textGroup);
    layout->addWidget(chkMatchCase);
    layout->addStretch();
}

TFilterConditionPtr TfraMatchtext::CreateCondition()
{
    return std::make_shared<TTextMatchFilterCondition>();
}

void TfraMatchtext::WriteCondition(TFilterCondition *aCondition)
{
    // As with the intervals frame, accept passes only a text-match condition here.
    auto *condition = static_cast<TTextMatchFilterCondition *>(aCondition);
    condition->setText(tagMatchText());
    condition->setLocation(tagLocation());
    condition->setMatchCase(tagMatchCase());
}

TTextMatchLocation TfraMatchtext::tagLocation() const
{
    // The checked button's index is the location: with Beginning of line checked, i is 1 and
    // TTextMatchLocation(1) is returned.
    for (int i = 0; i < 3; ++i) {
        if (fLocations[i]->isChecked())
            return TTextMatchLocation(i);
    }
    return tmlAnywhere;
}

void TfraMatchtext::setTagLocation(TTextMatchLocation aValue)
{
    // aValue indexes the three buttons directly, so it must lie in 0 to 2; checking one unchecks
    // the others in the group.
    fLocations[aValue]->setChecked(true);
}

QString TfraMatchtext::tagMatchText() const
{
    return txtMatch->text();
}
void TfraMatchtext::setTagMatchText(const QString &aValue)
{
    txtMatch->setText(aValue);
}
bool TfraMatchtext::tagMatchCase() const
{
    return chkMatchCase->isChecked();
}
void TfraMatchtext::setTagMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}

TfrmCondition::TfrmCondition(QWidget *aParent) : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("frmCondition"));
    auto *type = new QGroupBox(QStringLiteral("Type"), this);
    radioInterval = new QRadioButton(QStringLiteral("Interval"), type);
    radioInterval->setObjectName(QStringLiteral("radioInterval"));
    radioMatch = new QRadioButton(QStringLiteral("Match"), type);
    radioMatch->setObjectName(QStringLiteral("radioMatch"));
    // Interval is the default type, matching the frame ShowFrame picks whenever Match is
    // unchecked.
    radioInterval->setChecked(true);
    auto *typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(radioInterval);
    typeLayout->addWidget(radioMatch);
    // Only Interval is connected: switching to Match unchecks Interval, so one toggled signal
    // covers both directions.
    connect(radioInterval, &QRadioButton::toggled, this,
            [this] { Guard(this, [this] { ShowFrame(); }); });

    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The panel's layout holds only the frame being shown; ShowFrame swaps it.
    fPanelLayout = new QVBoxLayout(panel);
    fFrameMatching = new TfraMatchtext(panel);
    fFrameMatching->setObjectName(QStringLiteral("fraMatchtext"));
    fFrameInterval = new TfraIntervals(panel);
    fFrameInterval->setObjectName(QStringLiteral("fraIntervals"));
    // Both frames start hidden and outside the layout until ShowFrame adds one.
    fFrameMatching->hide();
    fFrameInterval->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addWidget(panel, 1);
    layout->addLayout(AddOkCancel(this));
    setFixedSize(320, 320);
    ShowFrame();
}

void TfrmCondition::ShowFrame()
{
    // Match checked picks the text frame; anything else picks the intervals frame.
    TConditionFrame *next =
        radioMatch->isChecked() ? static_cast<TConditionFrame *>(fFrameMatching) : fFrameInterval;
    if (next == fCurrentFrame)
        return;
    if (fCurrentFrame) {
        // The old frame is hidden and taken out of the layout, so only one frame at a time
        // occupies the panel.
        fCurrentFrame->hide();
        fPanelLayout->removeWidget(fCurrentFrame);
    }
    fPanelLayout->addWidget(next);
    next->show();
    fCurrentFrame = next;
}

TFilterConditionPtr TfrmCondition::TakeCondition()
{
    // Moves the condition out: the dialog keeps none afterwards, and a second call returns null.
    return std::move(fCondition);
}

void TfrmCondition::setTagCondition(TFilterConditionPtr aCondition)
{
    // Kept so that accept writes into this same object when the frame shown is of its kind.
    fCondition = std::move(aCondition);
    if (auto *interval = dynamic_cast<TIntervalFilterCondition *>(fCondition.get())) {
        // Checking the radio fires toggled, which shows the matching frame before it is filled.
        radioInterval->setChecked(true);
        fFrameInterval->setTagIntervalsAsIntegers(interval->Intervals());
    } else if (auto *text = dynamic_cast<TTextMatchFilterCondition *>(fCondition.get())) {
        radioMatch->setChecked(true);
        fFrameMatching->setTagLocation(text->Location());
        fFrameMatching->setTagMatchText(text->Text());
        fFrameMatching->setTagMatchCase(text->MatchCase());
    }
}

void TfrmCondition::accept()
{
    // A failure is reported, and the dialog closes all the same with what was written before.
    Guard(this, [this] {
        // A condition of the other kind than the frame shown is replaced by a new one.
        const bool interval = dynamic_cast<TIntervalFilterCondition *>(fCondition.get());
        // Replaced when there is none, as for a new condition, or when its kind differs from the
        // frame shown: a text-match condition with Interval chosen gives interval false against an
        // intervals frame, so a new interval condition is made.
        if (!fCondition || interval != (fCurrentFrame == fFrameInterval))
            fCondition = fCurrentFrame->CreateCondition();
        fCurrentFrame->WriteCondition(fCondition.get());
    });
    QDialog::accept();
}

TfrmFilter::TfrmFilter(QWidget *aParent) : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Filter"));
    auto *conditions = new QGroupBox(QStringLiteral("Conditions"), this);
    lstConditions = new QListWidget(conditions);
    lstConditions->setObjectName(QStringLiteral("lstConditions"));
    auto *add = new QPushButton(QStringLiteral("&New"), conditions);
    add->setObjectName(QStringLiteral("cmdNew"));
    auto *edit = new QPushButton(QStringLiteral("&Edit"), conditions);
    edit->setObjectName(QStringLiteral("cmdEdit"));
    auto *remove = new QPushButton(QStringLiteral("&Delete"), conditions);
    remove->setObjectName(QStringLiteral("cmdDelete"));
    // Not auto-default, so Enter while one of these has focus goes to the dialog's default button
    // instead.
    for (QPushButton *b : {add, edit, remove})
        b->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { Guard(this, [this] { NewCondition(); }); });
    connect(edit, &QPushButton::clicked, this,
            [this] { Guard(this, [this] { EditCondition(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { Guard(this, [this] { DeleteCondition(); }); });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto *conditionLayout = new QHBoxLayout(conditions);
    conditionLayout->addWidget(lstConditions, 1);
    conditionLayout->addLayout(buttons);

    auto *operatorGroup = new QGroupBox(QStringLiteral("Condition Operator"), this);
    radioOR = new QRadioButton(QStringLiteral("OR"), operatorGroup);
    radioOR->setObjectName(QStringLiteral("radioOR"));
    radioOR->setChecked(true);
    radioAND = new QRadioButton(QStringLiteral("AND"), operatorGroup);
    radioAND->setObjectName(QStringLiteral("radioAND"));
    auto *operatorLayout = new QHBoxLayout(operatorGroup);
    operatorLayout->addWidget(radioOR);
    operatorLayout->addWidget(radioAND);
    chkNegateSelection = new QCheckBox(QStringLiteral("Negate Selection"), this);
    chkNegateSelection->setObjectName(QStringLiteral("chkNegateSelection"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(conditions, 1);
    layout->addWidget(operatorGroup);
    layout->addWidget(chkNegateSelection);
    layout->addLayout(AddOkCancel(this));
    setFixedSize(420, 320);
}

void TfrmFilter::NewCondition()
{
    // A fresh dialog, starting as Interval with an empty memo.
    TfrmCondition dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        // Only an accepted dialog that hands back a condition adds one; the list is rebuilt either
        // way.
        if (const TFilterConditionPtr condition = dialog.TakeCondition())
            fFilter.Add(condition.get());
    }
    ShowConditions();
}

void TfrmFilter::EditCondition()
{
    const qint32 row = lstConditions->currentRow();
    // Nothing selected gives -1 and does nothing; list rows index the filter's conditions
    // directly.
    if (row < 0 || row >= fFilter.Count())
        return;
    const TFilterCondition *shown = fFilter.Condition(row);
    TFilterConditionPtr copy;
    // The copy is of the same kind as the condition, so Cancel leaves the filter untouched; any
    // kind other than interval is copied as a text match.
    if (dynamic_cast<const TIntervalFilterCondition *>(shown))
        copy = std::make_shared<TIntervalFilterCondition>();
    else
        copy = std::make_shared<TTextMatchFilterCondition>();
    copy->Assign(shown);
    TfrmCondition dialog(this);
    dialog.setTagCondition(copy);
    // The local reference is dropped, leaving the copy to the dialog, which hands it back through
    // TakeCondition.
    copy.reset();
    if (dialog.exec() == QDialog::Accepted) {
        if (const TFilterConditionPtr condition = dialog.TakeCondition())
            fFilter.SetItems(row, condition.get());
    }
    ShowConditions();
    // Rebuilding the list clears the selection, so the edited row is selected again.
    lstConditions->setCurrentRow(row);
}

void TfrmFilter::DeleteCondition()
{
    const qint32 row = lstConditions->currentRow();
    if (row < 0 || row >= fFilter.Count())
        return;
    // Deleting shifts later conditions up one index; the rebuild below keeps the list rows in
    // step.
    fFilter.Delete(row);
    ShowConditions();
}

void TfrmFilter::ShowConditions()
{
    lstConditions->clear();
    // One item per condition in filter order, which keeps list rows equal to filter indices.
    for (qint32 i = 0; i < fFilter.Count(); ++i)
        lstConditions->addItem(fFilter.Condition(i)->AsText());
}

void TfrmFilter::AssignFilter(const TSelectionFilter &aFilter)
{
    // The dialog works on its own filter; the caller's is only read here.
    fFilter.Assign(aFilter);
    (fFilter.CriteriaOperator() == coAND ? radioAND : radioOR)->setChecked(true);
    chkNegateSelection->setChecked(fFilter.NegateSelection());
    ShowConditions();
}

void TfrmFilter::accept()
{
    // Operator and negation are written into the filter only on OK; the conditions were changed in
    // it as they were edited.
    fFilter.setCriteriaOperator(radioAND->isChecked() ? coAND : coOR);
    fFilter.setNegateSelection(chkNegateSelection->isChecked());
    QDialog::accept();
}
