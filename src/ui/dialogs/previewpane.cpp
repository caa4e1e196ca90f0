// The live preview of a command dialog.
#include "ui/dialogs/previewpane.h"

#include "support/error.h"
#include "support/progress.h"
#include "ui/dialogs/dialogkit.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

// The pane's size when the dialog gives it its own place.
constexpr int kPaneWidth = 460;
// A dialog with hand-placed controls grows by this much: everything from OK down moves by it, and
// the pane fills it less an 8-pixel gap, so 190 gives a 182-pixel pane.
constexpr int kPaneHeight = 190;
// A line longer than this is cut in the pane.
constexpr int kShownChars = 400;

// The one-character mark after a row's number; Same, and any value the switch does not list, gives
// a blank so the text column stays aligned.
QChar markOf(TPreviewMark aMark)
{
    switch (aMark) {
    case TPreviewMark::Changed:
        return QLatin1Char('~');
    case TPreviewMark::Added:
        return QLatin1Char('+');
    case TPreviewMark::Removed:
        return QLatin1Char('-');
    case TPreviewMark::Same:
        break;
    }
    return QLatin1Char(' ');
}

// The row's highlight; ShowResult asks only for rows not marked Same, so the invalid colour
// returned for Same is never painted.
QColor backgroundOf(TPreviewMark aMark)
{
    switch (aMark) {
    case TPreviewMark::Changed:
        return QColor(0xff, 0xf1, 0xb8);
    case TPreviewMark::Added:
        return QColor(0xd4, 0xf5, 0xd4);
    case TPreviewMark::Removed:
        return QColor(0xfa, 0xd4, 0xd4);
    case TPreviewMark::Same:
        break;
    }
    return QColor();
}

// A line as the pane shows it: control characters as their pictures, a long line cut.
QString shownText(const QString &aText)
{
    QString text = aText.left(kShownChars);
    for (QChar &c : text) {
        // Each control character below space, except tab, becomes its Unicode control picture,
        // U+2400 plus its code: a carriage return, 0x0D, shows as U+240D. A newline therefore
        // cannot split one row over two blocks of the pane.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QChar(0x2400 + c.unicode());
    }
    // The ellipsis marks a cut only when the line really was longer: a 450-character line shows
    // 400 characters and one ellipsis, while a 400-character line shows whole.
    if (aText.size() > kShownChars)
        text += QChar(0x2026);
    return text;
}

// A button named cmdOk comes first, then the Ok button of a button box; null when the dialog has
// neither, and callers then leave OK alone.
QPushButton *okButtonOf(QDialog *aDialog)
{
    if (auto *ok = aDialog->findChild<QPushButton *>(QStringLiteral("cmdOk")))
        return ok;
    if (auto *box = aDialog->findChild<QDialogButtonBox *>())
        return box->button(QDialogButtonBox::Ok);
    return nullptr;
}

// True when aItem of a layout holds aWidget, directly or in a layout or widget of its own.
bool holds(QLayoutItem *aItem, QWidget *aWidget)
{
    // A widget item counts when it is the widget or one of its ancestors, so OK inside a frame or
    // button box matches the item holding that container.
    if (QWidget *widget = aItem->widget())
        return widget == aWidget || widget->isAncestorOf(aWidget);
    if (QLayout *layout = aItem->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (holds(layout->itemAt(i), aWidget))
                return true;
        }
    }
    return false;
}

// Puts the pane under the fields, above OK and Cancel, and makes room for it.
void attachPane(QDialog *aDialog, TPreviewPane *aPane)
{
    // Read before anything below touches the size limits, which the fixed branch resets.
    const bool fixed = aDialog->minimumSize() == aDialog->maximumSize();
    // A dialog that lays itself out on first need (the input query) has its layout from here on.
    aDialog->sizeHint();
    QPushButton *ok = okButtonOf(aDialog);
    if (auto *box = qobject_cast<QBoxLayout *>(aDialog->layout())) {
        // Just before the item that holds OK; the last item when none does.
        int at = std::max(box->count() - 1, 0);
        // Without OK the loop does not run and the pane goes just before the last item, or at 0 in
        // an empty layout. With items fields and button row, OK in the row gives 1, so the pane
        // lands between them.
        for (int i = 0; ok && i < box->count(); ++i) {
            if (holds(box->itemAt(i), ok)) {
                at = i;
                break;
            }
        }
        box->insertWidget(at, aPane, 1);
        // Never narrower than kPaneWidth: a 320-pixel dialog becomes 460 wide, a 600-pixel one
        // stays 600.
        const int width = std::max(aDialog->width(), kPaneWidth);
        if (fixed) {
            // The old limits are lifted first; a dialog whose minimum equals its maximum cannot
            // otherwise change size.
            aDialog->setMinimumSize(0, 0);
            aDialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            FixSizeAtWidth(aDialog, width);
        } else {
            // A resizable dialog keeps any larger size it has, else grows to the new width and to
            // the height the layout asks for with the pane in it.
            aDialog->resize(width, std::max(aDialog->height(), box->totalSizeHint().height()));
        }
        return;
    }
    // A dialog with its controls placed by hand: everything from OK down moves under the pane.
    const int top = ok ? ok->geometry().top() : aDialog->height();
    const int width = std::max(aDialog->width(), kPaneWidth);
    for (QWidget *child : aDialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only direct children at or below OK move; the pane and child windows are skipped.
        if (child != aPane && !child->isWindow() && child->geometry().top() >= top)
            child->move(child->x(), child->y() + kPaneHeight);
    }
    // An 8-pixel inset at each side and a gap below: at width 460 the pane is 444 by 182 at x 8.
    aPane->setGeometry(8, top, width - 16, kPaneHeight - 8);
    const QSize size(width, aDialog->height() + kPaneHeight);
    if (fixed)
        aDialog->setFixedSize(size);
    else
        aDialog->resize(size);
}

} // namespace

// ---- the pane ----

TPreviewPane::TPreviewPane(QWidget *aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("PreviewPane"));
    fLines = new QPlainTextEdit(this);
    fLines->setObjectName(QStringLiteral("txtPreview"));
    fLines->setReadOnly(true);
    fLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    fLines->setFocusPolicy(Qt::NoFocus);
    fLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fLines->setMinimumHeight(120);
    fSummary = new QLabel(this);
    fSummary->setObjectName(QStringLiteral("lblPreviewSummary"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *caption = new QLabel(QStringLiteral("Preview:"), this);
    layout->addWidget(caption);
    layout->addWidget(fLines, 1);
    layout->addWidget(fSummary);
}

void TPreviewPane::ShowResult(const TPreviewResult &aResult)
{
    fSummary->setText(DescribeLineChanges(aResult.changes));
    fLines->setEnabled(true);
    // With no rows, no line is highlighted and sourceOutWritten picks between the two messages.
    if (aResult.rows.isEmpty()) {
        fLines->setExtraSelections({});
        fLines->setPlainText(aResult.out.sourceOutWritten
                                 ? QStringLiteral("No line changes; the result is sent out.")
                                 : QStringLiteral("No line changes."));
        return;
    }
    qint32 last = 0;
    for (const TPreviewRow &row : aResult.rows)
        last = std::max(last, row.line + 1);
    const int digits = int(QString::number(last).size());
    QStringList text;
    text.reserve(aResult.rows.size());
    for (const TPreviewRow &row : aResult.rows)
        text << QStringLiteral("%1 %2 %3")
                    .arg(row.line + 1, digits)
                    .arg(markOf(row.mark))
                    .arg(shownText(row.text));
    // One row per block, in order, which the walk below relies on to pair each row with its block.
    fLines->setPlainText(text.join(QLatin1Char('\n')));
    QList<QTextEdit::ExtraSelection> marks;
    QTextBlock block = fLines->document()->firstBlock();
    for (const TPreviewRow &row : aResult.rows) {
        if (row.mark != TPreviewMark::Same) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.format.setBackground(backgroundOf(row.mark));
            // The background covers the whole width of the line, not just its text.
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            marks << mark;
        }
        block = block.next();
    }
    fLines->setExtraSelections(marks);
}

void TPreviewPane::ShowMessage(const QString &aMessage)
{
    fLines->setExtraSelections({});
    fLines->setPlainText(aMessage);
    fLines->setEnabled(true);
    fSummary->setText(QString());
}

void TPreviewPane::ShowComputing()
{
    fSummary->setText(QStringLiteral("Computing..."));
    // The old rows stay visible, greyed, until a result or a message replaces them.
    fLines->setEnabled(false);
}

QString TPreviewPane::Summary() const
{
    return fSummary->text();
}

QString TPreviewPane::Text() const
{
    return fLines->toPlainText();
}

// ---- keeping it up to date ----

struct TCommandPreview::TJob {
    // Set on the user-interface thread when newer fields come or the preview goes; the worker's
    // progress callback reads it.
    std::atomic<bool> abandoned{false};
    // Set by the worker as its last step, so Reap can join a done thread without waiting.
    std::atomic<bool> done{false};
};

TCommandPreview::TCommandPreview(const QList<QDialog *> &aDialogs, TPreviewReader aReader,
                                 QObject *aParent)
    : QObject(aParent), fReader(std::move(aReader)), fSettle(new QTimer(this)),
      fComputing(new QTimer(this))
{
    // Single-shot and restarted at every change, so a burst of changes starts one job, kSettleMs
    // after the last.
    fSettle->setSingleShot(true);
    fSettle->setInterval(kSettleMs);
    connect(fSettle, &QTimer::timeout, this, &TCommandPreview::Start);
    fComputing->setSingleShot(true);
    fComputing->setInterval(kComputingMs);
    // Fires kComputingMs after the last change; if the current result is already shown, nothing is
    // said.
    connect(fComputing, &QTimer::timeout, this, [this] {
        if (!Current())
            for (TPreviewPane *pane : fPanes)
                pane->ShowComputing();
    });
    for (QDialog *dialog : aDialogs) {
        // Every field the user can change, before the pane adds its own.
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            connect(edit, &QLineEdit::textChanged, this, &TCommandPreview::Refresh);
        for (QPlainTextEdit *edit : dialog->findChildren<QPlainTextEdit *>())
            connect(edit, &QPlainTextEdit::textChanged, this, &TCommandPreview::Refresh);
        // Only checkable buttons count, so OK, Cancel and other push buttons start no preview;
        // switching a radio group toggles two buttons and so refreshes twice, which the settle
        // pause folds into one job.
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isCheckable())
                connect(button, &QAbstractButton::toggled, this, &TCommandPreview::Refresh);
        }
        for (QComboBox *box : dialog->findChildren<QComboBox *>())
            connect(box, &QComboBox::currentIndexChanged, this, &TCommandPreview::Refresh);
        for (QSpinBox *box : dialog->findChildren<QSpinBox *>())
            connect(box, &QSpinBox::valueChanged, this, &TCommandPreview::Refresh);
        auto *pane = new TPreviewPane(dialog);
        pane->setPreview(this);
        attachPane(dialog, pane);
        // A dialog may set its buttons up again as it shows: OK follows the fields then too.
        dialog->installEventFilter(this);
        fDialogs << dialog;
        fPanes << pane;
    }
    // The first read skips the pause: the settle timer that Refresh started is stopped and the job
    // starts at once; a refused first read leaves nothing to start.
    Refresh();
    fSettle->stop();
    Start();
}

TCommandPreview::~TCommandPreview()
{
    // Joins every thread, so destruction waits until each running job has returned.
    Reap(true);
}

void TCommandPreview::Refresh()
{
    // Every change gets a new number; results carrying an older one are dropped in Finish.
    ++fGeneration;
    for (auto &job : fJobs)
        job.first->abandoned = true;
    // The fields are checked at once, so that OK follows every keystroke; only the work waits.
    try {
        fPending = fReader();
    } catch (const StrandloomError &e) {
        // A refused field: nothing is left to run, the refusal counts as shown for this
        // generation, and ShowError disables OK.
        fPending = nullptr;
        fSettle->stop();
        fShown = fGeneration;
        ShowError(e.message());
        return;
    }
    // Accepted: the message of a refusal no longer holds, though the pane shows it until the
    // result comes.
    fFailed = false;
    fMessage.clear();
    SetOkEnabled(true);
    fComputing->start();
    fSettle->start();
}

void TCommandPreview::Start()
{
    Reap(false);
    if (!fPending)
        return;
    // Copied now and carried with the result, so Finish can tell a stale one.
    const quint64 generation = fGeneration;
    TPreviewJob job = std::move(fPending);
    fPending = nullptr;
    auto state = std::make_shared<TJob>();
    std::thread worker([this, state, generation, job = std::move(job)] {
        std::shared_ptr<TPreviewResult> result;
        QString error;
        try {
            // While the job runs, its progress callback answers false once the job is abandoned.
            TProgressScope scope([&state](qint64, qint64) { return !state->abandoned.load(); });
            result = std::make_shared<TPreviewResult>(job());
        } catch (const TCancelledError &) {
            state->done = true;
            return;
        } catch (const StrandloomError &e) {
            // Each failure becomes message text; the result stays null, which Finish treats as a
            // failure.
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("The preview failed.");
        }
        // Queued to this object: dropped if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, generation, result, error] { Finish(generation, result, error); },
            Qt::QueuedConnection);
        // Set after the call is queued, so a thread marked done has nothing left to do but return.
        state->done = true;
    });
    fJobs.emplace_back(state, std::move(worker));
}

void TCommandPreview::Finish(quint64 aGeneration, std::shared_ptr<TPreviewResult> aResult,
                             QString aError)
{
    Reap(false);
    if (aGeneration != fGeneration)
        return; // the fields changed since
    // From here the pane shows this generation, so Current() turns true unless it is a failure.
    fShown = aGeneration;
    fComputing->stop();
    if (!aResult) {
        ShowError(aError);
        return;
    }
    fFailed = false;
    fMessage.clear();
    fResult = std::move(aResult);
    for (TPreviewPane *pane : fPanes)
        pane->ShowResult(*fResult);
    SetOkEnabled(true);
}

void TCommandPreview::ShowError(const QString &aMessage)
{
    fComputing->stop();
    fFailed = true;
    fResult.reset();
    fMessage = aMessage;
    for (TPreviewPane *pane : fPanes)
        pane->ShowMessage(aMessage);
    SetOkEnabled(false);
}

bool TCommandPreview::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // Reapplies the last state SetOkEnabled was given, not a fresh check of the fields.
    if (aEvent->type() == QEvent::Show)
        SetOkEnabled(fOkEnabled);
    return QObject::eventFilter(aWatched, aEvent);
}

void TCommandPreview::SetOkEnabled(bool aEnabled)
{
    fOkEnabled = aEnabled;
    for (const QPointer<QDialog> &dialog : fDialogs) {
        if (!dialog)
            continue;
        if (QPushButton *ok = okButtonOf(dialog))
            ok->setEnabled(aEnabled);
    }
}

void TCommandPreview::Reap(bool aAll)
{
    for (auto it = fJobs.begin(); it != fJobs.end();) {
        // With aAll every job is told to stop and then joined, blocking until it returns;
        // otherwise only jobs marked done are joined and the rest stay.
        if (aAll)
            it->first->abandoned = true;
        if (aAll || it->first->done) {
            it->second.join();
            it = fJobs.erase(it);
        } else {
            ++it;
        }
    }
}
