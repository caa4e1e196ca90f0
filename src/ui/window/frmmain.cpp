// The main window: its layout, the refresh of scroll bars and status bar after the document
// changed, the scroll bars, the mouse wheel and closing.
#include "ui/window/frmmain.h"

#include "ui/dialogs/errorreport.h"
#include "ui/view/fonts.h"
#include "ui/view/rulers.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/anchorlayout.h"
#include "ui/window/filedialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// The client area is 523 by 424, including the 19-pixel status bar. The view and the rulers are
// 265 wide, and the horizontal bar starts at y 388.
constexpr int kClientWidth = 523;
constexpr int kClientHeight = 424;
constexpr int kStatusHeight = 19;
constexpr int kViewWidth = 265;
constexpr int kHScrollTop = 388;
constexpr int kScrollBarSize = 16;
// 120 angle-delta units make one wheel notch in Qt's wheel events.
constexpr int kWheelNotch = 120;

const char *const kTitle = "Strandloom";

} // namespace

Tfrmmain::Tfrmmain(QWidget *aParent) : QMainWindow(aParent)
{
    RegisterFontSubstitutes();
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8));
    BuildLayout();

    // The document is the window's; the view shows it and asks it to toggle marks, and the
    // scroll bars and the status bar follow its lines.
    fdocument = new TDocument(this);
    fListBox->setDocument(fdocument);
    // The linesChanged slots run in the order they were connected, so fFilterPassing is reset
    // before RefreshView.
    connect(fdocument, &TDocument::linesChanged, this, [this] { fFilterPassing.reset(); });
    connect(fdocument, &TDocument::linesChanged, this, &Tfrmmain::RefreshView);
    for (auto signal : {&TDocument::linesChanged, &TDocument::marksChanged, &TDocument::fileChanged})
        connect(fdocument, signal, this, &Tfrmmain::ShowDocumentState);
    connect(fdocument, &TDocument::modifiedChanged, this, &Tfrmmain::ShowDocumentState);
    connect(fdocument, &TDocument::undoStepsDropped, this, [this](int aCount) {
        // Shown for 10 seconds. A count of 1 gives the singular text, and a count of 3 gives "the
        // 3 oldest undo steps".
        statusBar()->showMessage(
            aCount == 1 ? QStringLiteral("Undo memory limit reached: the oldest undo step was "
                                         "dropped.")
                        : QStringLiteral("Undo memory limit reached: the %1 oldest undo steps "
                                         "were dropped.")
                              .arg(aCount),
            10000);
    });
    ShowDocumentState();
    // When the keys scroll the view, the scroll bar follows.
    connect(fListBox, &TStringSelectList::scrolled, this,
            [this](qint32 aRow) { Guard(this, [&] { ScrollTo(aRow); }); });
    // The engine's log sink: a message box. No operation writes to it.
    fdocument->Engine().setLogProc([this](const QString &aText) { ShowLogText(aText); });
    fOpenDialog = MakeOpenDialog(this);
    fSaveDialog = MakeSaveDialog(this);
    fRecipeOpenDialog = MakeRecipeDialog(this, false);
    fRecipeSaveDialog = MakeRecipeDialog(this, true);
    BuildButtons();
    BuildMenus();
    PlaceAtDefault();
    // Drag and drop is handled by dragEnterEvent and dropEvent.
    setAcceptDrops(true);
    fFilter.setCriteriaOperator(coOR); // as the filter editor starts
    // An application-wide filter, so wheel events on any child reach WheelTurned. It is removed in
    // the destructor so that none arrive after the window is gone.
    qApp->installEventFilter(this);
    // The keys move through the lines from the start.
    fListBox->setFocus();
}

Tfrmmain::~Tfrmmain()
{
    qApp->removeEventFilter(this);
}

void Tfrmmain::PlaceAtDefault()
{
    // The menu bar's height is added, so the client area keeps its 424 pixels.
    resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(284, 234);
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
    // The ruler's height comes from its own defaults. The view and the vertical bar start just
    // below it.
    const int rulerBottom = fHRuler->height();
    fHRuler->setGeometry(0, 0, kViewWidth, rulerBottom);

    fVScroll = new QScrollBar(Qt::Vertical, fClient);
    fVScroll->setObjectName(QStringLiteral("vscroll"));
    // The vertical bar stands right of the view, at x 265, and runs from the ruler down to the
    // horizontal bar.
    fVScroll->setGeometry(kViewWidth, rulerBottom, kScrollBarSize, kHScrollTop - rulerBottom);
    fHScroll = new QScrollBar(Qt::Horizontal, fClient);
    fHScroll->setObjectName(QStringLiteral("hscroll"));
    fHScroll->setGeometry(0, kHScrollTop, kViewWidth, kScrollBarSize);
    for (QScrollBar *bar : {fVScroll, fHScroll}) {
        // 0 to 100 until the first RefreshView sets the real maxima.
        bar->setRange(0, 100);
        bar->setSingleStep(1);
    }
    connect(fVScroll, &QScrollBar::valueChanged, this,
            [this](int aValue) { Guard(this, [&] { VScrollChanged(aValue); }); });
    connect(fHScroll, &QScrollBar::valueChanged, this,
            [this](int aValue) { Guard(this, [&] { HScrollChanged(aValue); }); });

    fListBox->setGeometry(0, rulerBottom, kViewWidth, kHScrollTop - rulerBottom);

    fAnchors = new TAnchorLayout(fClient);
    // Anchors keep each control fastened to the named edges when the window is resized. The view
    // stretches both ways.
    fAnchors->Anchor(fHRuler, akLeft | akTop | akRight);
    fAnchors->Anchor(fListBox, akLeft | akTop | akRight | akBottom);
    fAnchors->Anchor(fVScroll, akTop | akRight | akBottom);
    fAnchors->Anchor(fHScroll, akLeft | akRight | akBottom);

    QStatusBar *bar = statusBar();
    bar->setFixedHeight(kStatusHeight);
    // What the user needs first stands first; the scroll figures follow it.
    fDocumentStatus = new QLabel(bar);
    fDocumentStatus->setObjectName(QStringLiteral("documentStatus"));
    bar->addWidget(fDocumentStatus);
    // The scroll figures take the room that is left, and are cut where it ends: a strip as
    // wide as they need, in a frame that clips it.
    auto *figures = new QWidget(bar);
    figures->setObjectName(QStringLiteral("scrollFigures"));
    // Ignored horizontally, so the frame takes the space that is left and may shrink below its
    // hint.
    figures->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *strip = new QWidget(figures);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The strip keeps its own size hint, and the frame clips whatever overflows.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(strip);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        // Each panel starts 5 wide, and SetStatusText widens it to fit its text.
        panel->setFixedWidth(5);
        panel->setContentsMargins(0, 0, 0, 0);
        row->addWidget(panel);
        fPanels.append(panel);
    }
    // The frame is given the strip's height, since an Ignored policy alone would give it no size.
    figures->setMinimumHeight(strip->sizeHint().height());
    bar->addWidget(figures, 1);
    fFilterPanel = new QLabel(bar);
    fFilterPanel->setObjectName(QStringLiteral("panelFilter"));
    bar->addPermanentWidget(fFilterPanel);
}

void Tfrmmain::SetStatusText(int aPanel, const QString &aText)
{
    // aPanel must be an index into fPanels, which holds 0 to 4.
    QLabel *panel = fPanels.at(aPanel);
    // Width = text width + 5, so each figure fits without eliding.
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(aText) + 5);
    panel->setText(aText);
    // Paint the text now; user input waits until the command is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tfrmmain::RefreshView()
{
    const qsizetype maxLen = fdocument->Lines().LongestLine();
    // Example: 10 lines give a range of 0..9. An empty document gives 0.
    const int vmax = std::max(fdocument->Count() - 1, 0);
    // Example: a longest line of 80 gives 79. Lengths beyond int are capped at INT_MAX.
    const int hmax = int(std::clamp<qsizetype>(maxLen - 1, 0, INT_MAX));
    // Lowering a maximum below the position moves the position, and the view follows it
    // through the scroll handlers.
    fVScroll->setMaximum(vmax);
    fHScroll->setMaximum(hmax);
    // Negative visible counts are taken as 0.
    fVScroll->setPageStep(std::max(fListBox->RowsVisible(), 0));
    fHScroll->setPageStep(std::max(fListBox->ColsVisible(), 0));
    ShowScrollStatus();
    ShowFilterStatus();
    fListBox->update();
}

void Tfrmmain::ShowScrollStatus()
{
    SetStatusText(0, QStringLiteral("vscroll.max: %1").arg(fVScroll->maximum()));
    SetStatusText(1, QStringLiteral("vscroll.pos: %1").arg(fVScroll->value()));
    SetStatusText(2, QStringLiteral("hscroll.max: %1").arg(fHScroll->maximum()));
    SetStatusText(3, QStringLiteral("hscroll.pos: %1").arg(fHScroll->value()));
}

void Tfrmmain::ShowDocumentState()
{
    // Example title: "name* - Strandloom" while the document is modified.
    setWindowTitle(QStringLiteral("%1%2 - Strandloom")
                       .arg(DocumentTitle(), fdocument->Modified() ? QStringLiteral("*") : QString()));
    // The English locale groups digits, so 12345 shows as "12,345".
    const QLocale numbers(QLocale::English);
    const qint32 count = fdocument->Count();
    QString marked = QStringLiteral("nothing marked");
    if (const std::optional<TRange> range = fdocument->MarkedRange()) {
        marked = range->First == range->Last
                     ? QStringLiteral("line %1 marked").arg(numbers.toString(range->First + 1))
                     : QStringLiteral("lines %1\u2013%2 marked")
                           .arg(numbers.toString(range->First + 1),
                                numbers.toString(range->Last + 1));
    }
    const QStringList parts{count == 1 ? QStringLiteral("1 line")
                                       : QStringLiteral("%1 lines").arg(numbers.toString(count)),
                            marked, EncodingCaption(fdocument->Encoding()),
                            LineEndCaption(fdocument->LineEnd())};
    // The parts are joined by three spaces, and three more trail at the end.
    const QString text = parts.join(QStringLiteral("   ")) + QStringLiteral("   ");
    fDocumentStatus->setText(text);
    // All of it shows; in a narrow window the scroll figures after it are cut instead.
    fDocumentStatus->setFixedWidth(fDocumentStatus->fontMetrics().horizontalAdvance(text) + 4);
}

void Tfrmmain::ShowLogText(const QString &aText)
{
    // The box is modal, with no icon, and uses the program title.
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kTitle), aText, QMessageBox::Ok, this);
    box.exec();
}

void Tfrmmain::VScrollChanged(int aValue)
{
    // The view follows the scroll bar, and the status figures are updated after it.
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
    // Only wheel events for widgets whose top-level window is this one are taken. Other windows
    // scroll normally.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        Guard(this, [&] { WheelTurned(static_cast<QWheelEvent *>(event)); });
        return true; // no other control scrolls
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tfrmmain::closeEvent(QCloseEvent *event)
{
    // close stays false unless MayDiscardChanges ran and returned true, so the window stays open
    // otherwise.
    bool close = false;
    Guard(this, [&] { close = MayDiscardChanges(); });
    if (close) {
        // Settings are stored only when the window really closes.
        StoreSettings();
        event->accept();
    } else
        event->ignore();
}

void Tfrmmain::WheelTurned(QWheelEvent *aEvent)
{
    aEvent->accept();
    // The sum is 64-bit, so adding the delta cannot overflow.
    const qint64 sum = qint64(fcumulativewheeldelta) + aEvent->angleDelta().y();
    // A partial notch is kept for later. For example, deltas of 40 and 40 leave 80, and a third 40
    // makes one notch.
    if (std::abs(sum) < kWheelNotch) {
        fcumulativewheeldelta = qint32(sum);
        return;
    }
    // Division truncates toward zero, so the remainder keeps its sign. For example, a sum of −250
    // gives −2 notches and keeps −10.
    const qint64 notches = sum / kWheelNotch;
    fcumulativewheeldelta = qint32(sum - notches * kWheelNotch);
    // A notch scrolls the lines the system asks for, with Ctrl a page.
    qint64 n = std::abs(notches);
    n *= (aEvent->modifiers() & Qt::ControlModifier) ? fListBox->RowsVisible()
                                                     : QApplication::wheelScrollLines();
    // A forward turn (positive notches) moves toward lower rows. For example, 1 notch with 3 lines
    // per notch scrolls up 3 rows.
    ScrollTo(fListBox->RowIndex() + (notches > 0 ? -n : n));
}

void Tfrmmain::ScrollTo(qint64 aRow)
{
    // Clamps the row to 0..Count−1. An empty document gives row 0.
    fListBox->setRowIndex(qint32(std::clamp<qint64>(aRow, 0, std::max(fdocument->Count() - 1, 0))));
    // RefreshView sets the bar's maximum before setValue, so the value is not cut by an old
    // maximum.
    RefreshView();
    fVScroll->setValue(fListBox->RowIndex());
}
