// The command protocol of the main window: running a command row (its procedure, its dialog or
// its catalogue operation), the progress dialog of long work, a cancel, and the transactions
// of the document that the commands run.
#include "filter/filtertext.h"
#include "support/error.h"
#include "support/progress.h"
#include "ui/dialogs/commanddialog.h"
#include "ui/dialogs/errorreport.h"
#include "ui/dialogs/previewpane.h"
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <memory>

namespace {

const char *const kTitle = "Strandloom";

} // namespace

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
    if (aCommand.dialog)
        RunDialogCommand(aCommand);
    else if (aCommand.handler)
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
    // The document and the history are left alone by a cancelled command; the last action it
    // recorded before its work started is put back here.
    const QString lastAction = fdocument->LastAction();
    try {
        aCommand();
    } catch (const TCancelledError &) {
        // Not an error: no message box, only a word in the status bar.
        fdocument->setLastAction(lastAction);
        Guard(this, [this] { statusBar()->showMessage(QStringLiteral("Cancelled."), 3000); });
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

TApplyResult Tfrmmain::Transaction(bool aReadsSource, const std::optional<QString> &aSource,
                                   const std::function<TApplyResult(const TApplyOptions &)> &aApply)
{
    TApplyOptions options;
    // The window records its commands itself, by the rules of their rows.
    options.action = fdocument->LastAction();
    // Apply and Read work on the lines that pass it; a recipe's steps keep their own.
    options.filter = ActiveFilter();
    if (aSource)
        options.sourceText = *aSource;
    else if (aReadsSource)
        options.sourceText = GetSourceText();
    TApplyResult result;
    WithProgress([&] { result = aApply(options); });
    return result;
}

namespace {

bool readsSource(const QString &aOperation)
{
    const TOperation *operation = FindOperation(aOperation);
    return operation && (operation->sourceUse & osReadsSource);
}

} // namespace

TApplyResult Tfrmmain::ApplyOperation(const QString &aOperation, const QStringList &aArguments,
                                      const std::optional<QString> &aSource)
{
    return Transaction(readsSource(aOperation), aSource, [&](const TApplyOptions &aOptions) {
        return fdocument->Apply(aOperation, aArguments, fdocument->MarkedRange(), aOptions);
    });
}

TApplyResult Tfrmmain::ReadOperation(const QString &aOperation, const QStringList &aArguments,
                                     const std::optional<QString> &aSource)
{
    return Transaction(readsSource(aOperation), aSource, [&](const TApplyOptions &aOptions) {
        return fdocument->Read(aOperation, aArguments, fdocument->MarkedRange(), aOptions);
    });
}

namespace {

// A step's arguments as the dialogs read them: a coded value by its number (a recipe may name
// it), a boolean as "true" or "false"; anything else, or a step the row refuses, as it stands.
QStringList dialogArguments(const TRecipeStep &aStep)
{
    const TOperation *operation = FindOperation(aStep.operation);
    std::vector<TOperationValue> values;
    QString error;
    if (!operation || !ParseOperationArgs(*operation, aStep.arguments, values, error))
        return aStep.arguments;
    QStringList arguments = aStep.arguments;
    for (size_t i = 0; i < operation->params.size() && i < values.size(); ++i) {
        if (const auto *number = std::get_if<qint32>(&values[i]))
            arguments[qsizetype(i)] = QString::number(*number);
        else if (const auto *flag = std::get_if<bool>(&values[i]))
            arguments[qsizetype(i)] = ArgumentText(*flag);
    }
    return arguments;
}

} // namespace

std::unique_ptr<ICommandDialog> Tfrmmain::MakeDialog(const TCommandRow &aCommand,
                                                     const TRecipeStep *aStep)
{
    std::unique_ptr<ICommandDialog> dialog = aCommand.dialog(*this, aCommand);
    if (aStep) {
        dialog->setOperation(aStep->operation);
        dialog->setArguments(dialogArguments(*aStep));
        if (aStep->hasSource)
            dialog->setSourceText(aStep->sourceText);
    }
    return dialog;
}

QString DialogOperation(const ICommandDialog &aDialog, const TCommandRow &aCommand)
{
    const QString chosen = aDialog.operation();
    return chosen.isEmpty() ? QString::fromLatin1(aCommand.call.operation) : chosen;
}

TPreviewBase Tfrmmain::PreviewBase() const
{
    TPreviewBase base;
    base.lines = fdocument->Lines();
    base.range = fdocument->MarkedRange();
    if (const TSelectionFilter *filter = ActiveFilter(); filter && filter->Count() > 0)
        base.filterText = FormatFilterText(*filter);
    base.sourceText = GetSourceText();
    return base;
}

std::unique_ptr<TCommandPreview> Tfrmmain::ShowPreview(ICommandDialog &aDialog,
                                                       const TPreviewMaker &aMaker)
{
    if (!PreviewShown())
        return nullptr;
    const QList<QDialog *> hosts = aDialog.previewHosts();
    if (hosts.isEmpty())
        return nullptr;
    return std::make_unique<TCommandPreview>(hosts, aMaker);
}

void Tfrmmain::RunDialogCommand(const TCommandRow &aCommand, const TRecipeStep *aStep)
{
    const std::unique_ptr<ICommandDialog> dialog = MakeDialog(aCommand, aStep);
    // The text source as the dialog opened: the preview reads it, and so does the command.
    const auto base = PreviewShown() ? std::make_shared<const TPreviewBase>(PreviewBase())
                                     : std::make_shared<const TPreviewBase>();
    std::unique_ptr<TCommandPreview> preview =
        ShowPreview(*dialog, [base, &dialog = *dialog, &aCommand]() -> TPreviewJob {
            const QString operation = DialogOperation(dialog, aCommand);
            const QStringList arguments = dialog.arguments();
            std::vector<TOperationValue> values;
            CheckedOperation(operation, arguments, values);
            TPreviewBase from = *base;
            if (const std::optional<QString> source = dialog.sourceText())
                from.sourceText = *source;
            return [from = std::move(from), operation, arguments, reads = dialog.readsOnly()] {
                return PreviewOperation(from, operation, arguments, reads, kPreviewRows);
            };
        });
    const bool ok = dialog->ask();
    // A job still at work for the pane stops before the command runs.
    const bool previewed = preview != nullptr;
    preview.reset();
    if (!ok)
        return;
    if (aCommand.recording == rcSelf)
        RecordLastAction(QString::fromLatin1(aCommand.name));
    const QString operation = DialogOperation(*dialog, aCommand);
    const QStringList arguments = dialog->arguments();
    // With a preview the command reads the text source the pane showed; without, as it is now.
    const std::optional<QString> source =
        previewed ? std::optional<QString>(base->sourceText) : std::nullopt;
    const std::optional<QString> given = dialog->sourceText();
    const TApplyResult result = dialog->readsOnly()
                                    ? ReadOperation(operation, arguments, source)
                                    : ApplyOperation(operation, arguments, given ? given : source);
    if (!result.sourceOutWritten)
        return;
    if (dialog->outputToClipboard())
        QApplication::clipboard()->setText(result.sourceOut);
    else
        SetSourceText(result.sourceOut);
}

TApplyResult Tfrmmain::ApplyRecipe(const TRecipe &aRecipe)
{
    const bool readsSource =
        std::any_of(aRecipe.steps.begin(), aRecipe.steps.end(), &ReadsGivenSource);
    const TApplyResult result =
        Transaction(readsSource, std::nullopt, [&](const TApplyOptions &aOptions) {
            return fdocument->ApplyRecipe(aRecipe, aOptions);
        });
    if (result.sourceOutWritten)
        SetSourceText(result.sourceOut);
    return result;
}

QStringList Tfrmmain::ActionHistory() const
{
    QStringList lines;
    for (const TRecipeStep &step : fdocument->Steps())
        lines << DescribeRecipeStep(step);
    return lines;
}
