// The main window: layout, the common command protocol around the document model, the refresh
// of view, scroll bars and status bar, and the mouse wheel.
#include "ui/window/frmmain.h"

#include "support/error.h"
#include "support/progress.h"
#include "ui/dialogs/errorreport.h"
#include "ui/view/appearance.h"
#include "ui/view/fonts.h"
#include "ui/view/rulers.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/anchorlayout.h"
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/filedialogs.h"
#include "ui/window/frmabout.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kClientWidth = 523;
constexpr int kClientHeight = 424;
constexpr int kStatusHeight = 19;
constexpr int kViewWidth = 265;
constexpr int kHScrollTop = 388;
constexpr int kScrollBarSize = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 17;
constexpr int kButtonColumns[] = {283, 363, 443};
constexpr int kButtonRowStep = 16;
constexpr int kWheelNotch = 120;

const char *const kTitle = "Strandloom";

} // namespace

Tfrmmain::Tfrmmain(QWidget *aParent) : QMainWindow(aParent)
{
    RegisterFontSubstitutes();
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8));
    BuildLayout();
    setWindowTitle(QStringLiteral("Strandloom v0.08"));
    // The view shows the document's lines: they live in its list.
    fdocument = new TDocument(*fListBox->Strings(), this);
    flst = &fdocument->Lines();
    connect(fdocument, &TDocument::changed, this, &Tfrmmain::RefreshView);
    // The engine's log sink: a message box. No operation writes to it.
    fdocument->Engine().setLogProc([this](const QString &aText) { ShowLogText(aText); });
    fOpenDialog = MakeOpenDialog(this);
    fSaveDialog = MakeSaveDialog(this);
    fRecipeOpenDialog = MakeRecipeDialog(this, false);
    fRecipeSaveDialog = MakeRecipeDialog(this, true);
    BuildButtons();
    BuildMenus();
    resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(284, 234);
    qApp->installEventFilter(this);
}

Tfrmmain::~Tfrmmain()
{
    qApp->removeEventFilter(this);
}

void Tfrmmain::BuildLayout()
{
    fClient = new QWidget(this);
    setCentralWidget(fClient);
    fClient->resize(kClientWidth, kClientHeight - kStatusHeight);

    fListBox = new TStringSelectList(fClient);
    fListBox->setObjectName(QStringLiteral("fListBox"));
    fListBox->setColorSet(DefaultColorSet());

    fHRuler = new THRuler(fClient);
    fHRuler->setObjectName(QStringLiteral("fHRuler"));
    fHRuler->SetRuntimeDefaults();
    fHRuler->setStartingNumber(1);
    fListBox->setHRuler(fHRuler);
    const int rulerBottom = fHRuler->height();
    fHRuler->setGeometry(0, 0, kViewWidth, rulerBottom);

    fVScroll = new QScrollBar(Qt::Vertical, fClient);
    fVScroll->setObjectName(QStringLiteral("vscroll"));
    fVScroll->setGeometry(kViewWidth, rulerBottom, kScrollBarSize, kHScrollTop - rulerBottom);
    fHScroll = new QScrollBar(Qt::Horizontal, fClient);
    fHScroll->setObjectName(QStringLiteral("hscroll"));
    fHScroll->setGeometry(0, kHScrollTop, kViewWidth, kScrollBarSize);
    for (QScrollBar *bar : {fVScroll, fHScroll}) {
        bar->setRange(0, 100);
        bar->setSingleStep(1);
    }
    connect(fVScroll, &QScrollBar::valueChanged, this,
            [this](int aValue) { Guard(this, [&] { VScrollChanged(aValue); }); });
    connect(fHScroll, &QScrollBar::valueChanged, this,
            [this](int aValue) { Guard(this, [&] { HScrollChanged(aValue); }); });

    fListBox->setGeometry(0, rulerBottom, kViewWidth, kHScrollTop - rulerBottom);

    fAnchors = new TAnchorLayout(fClient);
    fAnchors->Anchor(fHRuler, akLeft | akTop | akRight);
    fAnchors->Anchor(fListBox, akLeft | akTop | akRight | akBottom);
    fAnchors->Anchor(fVScroll, akTop | akRight | akBottom);
    fAnchors->Anchor(fHScroll, akLeft | akRight | akBottom);

    QStatusBar *bar = statusBar();
    bar->setFixedHeight(kStatusHeight);
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFixedWidth(5);
        panel->setContentsMargins(0, 0, 0, 0);
        bar->addWidget(panel);
        fPanels.append(panel);
    }
}

void Tfrmmain::BuildButtons()
{
    QHash<QString, int> seen;
    for (const TCommandRow &row : CommandTable()) {
        if (!row.button)
            continue;
        const QString caption = QString::fromLatin1(row.button);
        auto *button = new QPushButton(caption, fClient);
        button->setObjectName(ButtonObjectName(caption, ++seen[caption]));
        button->setGeometry(kButtonColumns[row.column], kButtonRowStep * row.row, kButtonWidth,
                            kButtonHeight);
        // Return presses the focused button as the space bar does. The window is no dialog, so
        // this makes no button the one that Return presses anywhere else.
        button->setAutoDefault(true);
        if (row.Runnable())
            connect(button, &QPushButton::clicked, this, [this, &row] { Execute(row); });
        else if (qstrcmp(row.name, "Unused") != 0)
            button->setEnabled(false); // its command comes later
        fAnchors->Anchor(button, akTop | akRight);
        fButtons.append(button);
    }
}

namespace {

const TCommandRow *rowOf(const QAction *aAction)
{
    return static_cast<const TCommandRow *>(aAction->data().value<const void *>());
}

// The submenu of aParent with that caption, made when it is not there yet.
QMenu *submenu(QWidget *aParent, const QString &aCaption)
{
    const QList<QAction *> actions = aParent->actions();
    for (QAction *action : actions) {
        if (action->menu() && action->text() == aCaption)
            return action->menu();
    }
    if (auto *bar = qobject_cast<QMenuBar *>(aParent))
        return bar->addMenu(aCaption);
    return static_cast<QMenu *>(aParent)->addMenu(aCaption);
}

} // namespace

QAction *Tfrmmain::AddMenuItem(QMenu *aMenu, const TCommandRow &aRow, const TMenuPlace &aPlace)
{
    QAction *action = aMenu->addAction(QString::fromLatin1(aPlace.caption));
    action->setData(QVariant::fromValue<const void *>(&aRow));
    if (aPlace.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(aPlace.shortcut)));
    action->setCheckable(aPlace.radio || aPlace.check);
    action->setEnabled(aRow.Runnable());
    connect(action, &QAction::triggered, this, [this, action] {
        if (const TCommandRow *command = rowOf(action))
            Execute(*command);
    });
    return action;
}

QMenu *Tfrmmain::MenuAt(const QString &aPath)
{
    const QStringList parts = aPath.split(QLatin1Char('|'));
    QMenu *menu = parts.first() == fActionsTemplate->title() ? fActionsTemplate
                  : parts.first() == fToolsTemplate->title() ? fToolsTemplate
                                                             : submenu(menuBar(), parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        menu = submenu(menu, parts.at(i));
    return menu;
}

void Tfrmmain::BuildMenus()
{
    // The two templates are menus of their own that are never shown; the Action menu shows
    // copies of them.
    fActionsTemplate = new QMenu(QStringLiteral("Actions"), this);
    fToolsTemplate = new QMenu(QStringLiteral("Tools"), this);
    auto *radios = new QActionGroup(this);
    for (const TMenuGroup &group : MenuGroups()) {
        const QString path = QString::fromLatin1(group.path);
        if (group.copies) {
            const QStringList parts = path.split(QLatin1Char('|'));
            QMenu *parent = MenuAt(parts.mid(0, parts.size() - 1).join(QLatin1Char('|')));
            CopyMenuItems(MenuAt(QString::fromLatin1(group.copies)), parent->addMenu(parts.last()));
            continue;
        }
        // The group's items in their order, wherever their rows stand in the table.
        std::vector<std::pair<const TCommandRow *, const TMenuPlace *>> items;
        for (const TCommandRow &row : CommandTable()) {
            for (const TMenuPlace &place : row.menus) {
                if (qstrcmp(place.group, group.name) == 0)
                    items.emplace_back(&row, &place);
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
            return a.second->position < b.second->position;
        });
        QMenu *menu = MenuAt(path);
        for (const auto &[row, place] : items) {
            QAction *action = AddMenuItem(menu, *row, *place);
            if (place->radio)
                radios->addAction(action);
            const std::vector<int> &after = group.separatorsAfter;
            if (std::find(after.begin(), after.end(), place->position) != after.end())
                menu->addSeparator();
        }
    }
    // Each Action History menu, the template's and its copy, lists the steps when it opens.
    const QList<QMenu *> menus = findChildren<QMenu *>();
    for (QMenu *menu : menus) {
        if (menu->title() != QLatin1String("Action History"))
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListSteps(menu); });
        // The steps are text to read, not commands: greyed text would be hard to read.
        QPalette palette = menu->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
        menu->setPalette(palette);
    }
    FindMenuItem(QStringLiteral("Source|Obtain from Clipboard"))->setChecked(true);
    fObtainFromEditor = FindMenuItem(QStringLiteral("Source|Obtain from Editor"));
}

void Tfrmmain::CopyMenuItems(const QMenu *aSource, QMenu *aTarget)
{
    const QList<QAction *> actions = aSource->actions();
    for (const QAction *from : actions) {
        if (from->isSeparator()) {
            aTarget->addSeparator();
            continue;
        }
        if (from->menu()) {
            CopyMenuItems(from->menu(), aTarget->addMenu(from->text()));
            continue;
        }
        auto *to = new QAction(aTarget);
        to->setText(from->text());
        to->setCheckable(from->isCheckable());
        to->setChecked(from->isChecked());
        to->setEnabled(from->isEnabled());
        to->setVisible(from->isVisible());
        to->setShortcut(from->shortcut());
        to->setIcon(from->icon());
        to->setToolTip(from->toolTip());
        to->setStatusTip(from->statusTip());
        to->setWhatsThis(from->whatsThis());
        to->setData(from->data());
        to->setActionGroup(from->actionGroup());
        // The copy runs whatever its original runs.
        connect(to, &QAction::triggered, from, &QAction::trigger);
        aTarget->addAction(to);
    }
}

QAction *Tfrmmain::FindMenuItem(const QString &aPath) const
{
    const QStringList parts = aPath.split(QLatin1Char('|'));
    QList<QAction *> actions = menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &caption : parts) {
        found = nullptr;
        for (QAction *action : std::as_const(actions)) {
            if (!action->isSeparator() && action->text() == caption) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        actions = found->menu() ? found->menu()->actions() : QList<QAction *>();
    }
    return found;
}

QPushButton *Tfrmmain::Button(const QString &aCaption) const
{
    for (QPushButton *button : fButtons) {
        if (button->text() == aCaption)
            return button;
    }
    return nullptr;
}

void Tfrmmain::Execute(const TCommandRow &aCommand)
{
    RunCommand([this, &aCommand] {
        if (aCommand.recording == rcFirst)
            RecordLastAction(QString::fromLatin1(aCommand.name));
        Run(aCommand);
    });
}

void Tfrmmain::Run(const TCommandRow &aCommand)
{
    if (aCommand.handler)
        aCommand.handler(*this);
    else
        ApplyOperation(QString::fromLatin1(aCommand.call.operation), aCommand.call.arguments);
}

void Tfrmmain::RecordLastAction(const QString &aCommand)
{
    fdocument->setLastAction(aCommand);
}

const TCommandRow *Tfrmmain::LastAction() const
{
    return fdocument->LastAction().isEmpty() ? nullptr : FindCommand(fdocument->LastAction());
}

void Tfrmmain::RunCommand(const TCommandRow *aCommand)
{
    RunCommand([this, aCommand] { Run(*aCommand); });
}

void Tfrmmain::RunCommand(const std::function<void()> &aCommand)
{
    // The document, the marks and the history are left alone by a cancelled command; what it
    // changed before its work started is put back here.
    const QString lastAction = fdocument->LastAction();
    const bool modified = fdocument->Modified();
    try {
        aCommand();
    } catch (const TCancelledError &) {
        // Not an error: no message box, only a word in the status bar.
        fdocument->setLastAction(lastAction);
        fdocument->setModified(modified);
        Guard(this, [this, modified] {
            // The refresh after the command marked the document as changed; it is not.
            SetStatusText(0, modified ? QStringLiteral("*") : QString());
            statusBar()->showMessage(QStringLiteral("Cancelled."), 3000);
        });
    } catch (...) {
        ReportCurrentError(this);
    }
}

void Tfrmmain::WithProgress(const std::function<void()> &aBody)
{
    constexpr int kSteps = 1000;
    QElapsedTimer running;
    running.start();
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    std::unique_ptr<QProgressDialog> dialog;
    TProgressScope scope([&](qint64 aDone, qint64 aTotal) {
        if (sinceUpdate.elapsed() < fProgressInterval)
            return !(dialog && dialog->wasCanceled());
        sinceUpdate.restart();
        if (!dialog && running.elapsed() >= fProgressDelay) {
            dialog = std::make_unique<QProgressDialog>(this);
            dialog->setWindowTitle(QString::fromLatin1(kTitle));
            dialog->setLabelText(QStringLiteral("Working..."));
            auto *cancel = new QPushButton(QStringLiteral("&Cancel"), dialog.get());
            cancel->setObjectName(QStringLiteral("cmdCancel"));
            dialog->setCancelButton(cancel);
            dialog->setRange(0, kSteps);
            dialog->setAutoReset(false);
            dialog->setAutoClose(false);
            // The window stays painted but takes no input until the work is done: the work
            // reads the document, and only its last step, after the last checkpoint, writes it.
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
            dialog->show();
        }
        if (dialog) {
            dialog->setValue(aTotal > 0 ? int(aDone * kSteps / aTotal) : 0);
            emit progressUpdated(dialog.get());
            QCoreApplication::processEvents();
            return !dialog->wasCanceled();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    aBody();
}

void Tfrmmain::UpdateSelectedRange()
{
    fdocument->UpdateSelectedRange(fListBox->SelectedRows());
}

TApplyResult Tfrmmain::Transaction(
    bool aReadsSource, const std::optional<QString> &aSource,
    const std::function<TApplyResult(const TApplyOptions &)> &aApply)
{
    TApplyResult result;
    try {
        UpdateSelectedRange();
        TApplyOptions options;
        // The window records its commands itself, by the rules of their rows.
        options.action = fdocument->LastAction();
        if (aSource)
            options.sourceText = *aSource;
        else if (aReadsSource)
            options.sourceText = GetSourceText();
        WithProgress([&] { result = aApply(options); });
    } catch (...) {
        // The command's finally part: the view is refreshed whatever happened.
        DocumentChanged();
        throw;
    }
    return result;
}

TApplyResult Tfrmmain::ApplyOperation(const QString &aOperation, const QStringList &aArguments,
                                      const std::optional<QString> &aSource)
{
    const TOperation *operation = FindOperation(aOperation);
    return Transaction(operation && (operation->sourceUse & osReadsSource), aSource,
                       [&](const TApplyOptions &aOptions) {
                           return fdocument->Apply(aOperation, aArguments,
                                                   fdocument->MarkedRange(), aOptions);
                       });
}

TApplyResult Tfrmmain::ApplyRecipe(const TRecipe &aRecipe)
{
    const bool readsSource =
        std::any_of(aRecipe.steps.begin(), aRecipe.steps.end(), &ReadsGivenSource);
    // A recipe that fails changes nothing, not even the modified flag.
    const bool modified = fdocument->Modified();
    TApplyResult result;
    try {
        result = Transaction(readsSource, std::nullopt, [&](const TApplyOptions &aOptions) {
            return fdocument->ApplyRecipe(aRecipe, aOptions);
        });
    } catch (...) {
        fdocument->setModified(modified);
        SetStatusText(0, modified ? QStringLiteral("*") : QString());
        throw;
    }
    if (result.sourceOutWritten)
        SetSourceText(result.sourceOut);
    DocumentChanged();
    return result;
}

QStringList Tfrmmain::ActionHistory() const
{
    QStringList lines;
    for (const TRecipeStep &step : fdocument->Steps())
        lines << DescribeRecipeStep(step);
    return lines;
}

void Tfrmmain::ListSteps(QMenu *aMenu)
{
    const QList<QAction *> actions = aMenu->actions();
    for (QAction *action : actions) {
        if (action->property("historyStep").toBool())
            delete action;
    }
    auto add = [aMenu](const QString &aText) {
        // Wide enough to read, never wider than the screen.
        QAction *action = aMenu->addAction(
            aMenu->fontMetrics().elidedText(aText, Qt::ElideMiddle, 480));
        action->setProperty("historyStep", true);
        action->setEnabled(false);
        return action;
    };
    add(QString())->setSeparator(true);
    const QStringList steps = ActionHistory();
    // The latest steps, which a user looks for, stay in a menu of reasonable height.
    constexpr qsizetype kShown = 30;
    if (fdocument->EarlierStepsLeftOut())
        add(QStringLiteral("(earlier steps left out: text was pasted, inserted or edited in "
                           "after them)"));
    if (steps.size() > kShown)
        add(QStringLiteral("(%1 earlier steps)").arg(steps.size() - kShown));
    if (steps.isEmpty())
        add(QStringLiteral("(no steps since the text was opened or brought in)"));
    for (qsizetype i = std::max<qsizetype>(0, steps.size() - kShown); i < steps.size(); ++i)
        add(QStringLiteral("%1. %2").arg(i + 1).arg(steps.at(i)));
}

void Tfrmmain::DocumentChanged()
{
    fdocument->setModified(true);
    SetStatusText(0, QStringLiteral("*"));
    RefreshView();
}

void Tfrmmain::ClearModified()
{
    fdocument->setModified(false);
    SetStatusText(0, QString());
    RefreshView();
}

void Tfrmmain::SetStatusText(int aPanel, const QString &aText)
{
    QLabel *panel = fPanels.at(aPanel);
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(aText) + 5);
    panel->setText(aText);
    // Paint the text now; user input waits until the command is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tfrmmain::RefreshView()
{
    qsizetype maxLen = 0;
    for (const QString &line : std::as_const(*flst))
        maxLen = std::max(maxLen, line.size());
    const int vmax = std::max(flst->Count() - 1, 0);
    const int hmax = int(std::clamp<qsizetype>(maxLen - 1, 0, INT_MAX));
    // Lowering a maximum below the position moves the position, and the view follows it
    // through the scroll handlers.
    fVScroll->setMaximum(vmax);
    fHScroll->setMaximum(hmax);
    fVScroll->setPageStep(std::max(fListBox->RowsVisible(), 0));
    fHScroll->setPageStep(std::max(fListBox->ColsVisible(), 0));
    ShowScrollStatus();
    fListBox->update();
}

void Tfrmmain::ShowScrollStatus()
{
    SetStatusText(0, QStringLiteral("vscroll.max: %1").arg(fVScroll->maximum()));
    SetStatusText(1, QStringLiteral("vscroll.pos: %1").arg(fVScroll->value()));
    SetStatusText(2, QStringLiteral("hscroll.max: %1").arg(fHScroll->maximum()));
    SetStatusText(3, QStringLiteral("hscroll.pos: %1").arg(fHScroll->value()));
}

void Tfrmmain::ShowLogText(const QString &aText)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kTitle), aText, QMessageBox::Ok, this);
    box.exec();
}

void Tfrmmain::PushUndo()
{
    fdocument->PushUndo();
}

void Tfrmmain::TruncateRedo()
{
    fdocument->TruncateRedo();
}

void Tfrmmain::ClearUndoHistory()
{
    fdocument->ClearUndoHistory();
}

void Tfrmmain::VScrollChanged(int aValue)
{
    fListBox->setRowIndex(aValue);
    fListBox->update();
    ShowScrollStatus();
}

void Tfrmmain::HScrollChanged(int aValue)
{
    fListBox->setColIndex(aValue);
    fListBox->update();
    ShowScrollStatus();
}

bool Tfrmmain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        Guard(this, [&] { WheelTurned(static_cast<QWheelEvent *>(event)); });
        return true; // no other control scrolls
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tfrmmain::closeEvent(QCloseEvent *event)
{
    bool close = false;
    Guard(this, [&] { close = MayDiscardChanges(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void Tfrmmain::WheelTurned(QWheelEvent *aEvent)
{
    aEvent->accept();
    const qint64 sum = qint64(fcumulativewheeldelta) + aEvent->angleDelta().y();
    if (std::abs(sum) < kWheelNotch) {
        fcumulativewheeldelta = qint32(sum);
        return;
    }
    const qint64 notches = sum / kWheelNotch;
    fcumulativewheeldelta = qint32(sum - notches * kWheelNotch);
    qint64 n = std::abs(notches);
    if (aEvent->modifiers() & Qt::ControlModifier)
        n *= fListBox->RowsVisible();
    const qint64 row = fListBox->RowIndex();
    if (notches > 0)
        fListBox->setRowIndex(qint32(std::max<qint64>(row - n, 0)));
    else
        fListBox->setRowIndex(qint32(std::min<qint64>(row + n, std::max(flst->Count() - 1, 0))));
    RefreshView();
    fVScroll->setValue(fListBox->RowIndex());
}

void AboutCommand(Tfrmmain &w)
{
    Tfrmabout about(&w);
    about.setTagTitle(QStringLiteral("Strandloom (64 bit)"));
    about.setTagAuthor(QStringLiteral("The Strandloom developers"));
    about.ClearNotes();
    about.AddNote(QStringLiteral("Strandloom Version : 0.08"));
    about.AddNote(QStringLiteral("TTSEngine Version : 0.01"));
    about.exec();
}

void AppearanceCommand(Tfrmmain &w)
{
    TfrmAppearance dialog(&w);
    dialog.ClearFontNameList();
    for (const char *face : {"Courier New", "Lucida Console", "MS Mincho", "FixedSys", "Terminal"})
        dialog.AddFontName(QString::fromLatin1(face));
    dialog.setColorSet(w.ListBox()->ColorSet());
    dialog.exec();
    // There is no cancel: however the dialog was closed, its choices apply.
    w.ListBox()->setColorSet(dialog.ColorSet());
}
