// The main window: layout, the document state, the common command protocol, the refresh of
// view, scroll bars and status bar, and the mouse wheel.
#include "document/frmmain.h"

#include "document/anchorlayout.h"
#include "document/commandtable.h"
#include "document/frmabout.h"
#include "support/error.h"
#include "view/appearance.h"
#include "view/rulers.h"
#include "view/stringselectlist.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace
{

// Pixel geometry of the client area at its start size. Buttons sit in three columns at these x
// positions and row r at y = 16 × r; each button is 17 high, so neighbouring rows overlap by one
// pixel.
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
// A standard wheel notch reports an angle delta of 120 (eighths of a degree). WheelTurned saves up
// smaller deltas until they reach one notch.
constexpr int kWheelNotch = 120;

const char *const kTitle = "Strandloom";

} // namespace

// The order matters: BuildLayout creates fListBox before flst takes its string list, and it
// creates fClient and fAnchors, which BuildButtons places and anchors the buttons on. The window
// height adds the menu bar to kClientHeight, so the client area and status bar keep their intended
// height. The filter on the whole application sends every wheel event through eventFilter.
Tfrmmain::Tfrmmain(QWidget *aParent) : QMainWindow(aParent)
{
    // Where the window's faces are missing, prefer faces of the same widths to the system's
    // default sans serif, so that the captions fit their buttons.
    for (const char *face : {"Microsoft Sans Serif", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(face),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8));
    BuildLayout();
    setWindowTitle(QStringLiteral("Strandloom v0.08"));
    fengine = new TTTSEngine;
    flst = fListBox->Strings();
    BuildButtons();
    BuildMenus();
    resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(284, 234);
    qApp->installEventFilter(this);
}

// The filter is removed first, so the application no longer routes events to a window being
// destroyed. The engine is held by a raw pointer and deleted here.
Tfrmmain::~Tfrmmain()
{
    qApp->removeEventFilter(this);
    delete fengine;
}

// The ruler's own height sets the top of the list box and of the vertical bar; both run down to
// the horizontal bar. With a 20-pixel ruler, for example, the list box is 265 × 368. The anchors
// let the list box grow both ways on resize, while the bars follow the right and bottom edges.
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
        // A placeholder range; RefreshView sets the real maxima from the lines.
        bar->setRange(0, 100);
        bar->setSingleStep(1);
    }
    connect(fVScroll, &QScrollBar::valueChanged, this, &Tfrmmain::VScrollChanged);
    connect(fHScroll, &QScrollBar::valueChanged, this, &Tfrmmain::HScrollChanged);

    fListBox->setGeometry(0, rulerBottom, kViewWidth, kHScrollTop - rulerBottom);

    fAnchors = new TAnchorLayout(fClient);
    fAnchors->Anchor(fHRuler, akLeft | akTop | akRight);
    fAnchors->Anchor(fListBox, akLeft | akTop | akRight | akBottom);
    fAnchors->Anchor(fVScroll, akTop | akRight | akBottom);
    fAnchors->Anchor(fHScroll, akLeft | akRight | akBottom);

    QStatusBar *bar = statusBar();
    bar->setFixedHeight(kStatusHeight);
    // Five status panels, each 5 pixels wide until SetStatusText sizes it to its text.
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
    for (const TButtonCell &cell : ButtonGrid()) {
        const QString caption = QString::fromLatin1(cell.caption);
        auto *button = new QPushButton(caption, fClient);
        // seen counts each caption, so repeated captions get distinct object names from their
        // occurrence numbers 1, 2, and so on.
        button->setObjectName(ButtonObjectName(caption, ++seen[caption]));
        button->setGeometry(kButtonColumns[cell.column], kButtonRowStep * cell.row, kButtonWidth,
                            kButtonHeight);
        button->setAutoDefault(false);
        if (cell.command) {
            // The member pointer is copied into the lambda, which outlives this loop.
            const TCommandProc command = cell.command;
            connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
        } else {
            // A grid cell without a command still takes its place, shown disabled.
            button->setEnabled(false);
        }
        fAnchors->Anchor(button, akTop | akRight);
        fButtons.append(button);
    }
}

void Tfrmmain::BuildMenus()
{
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    QAction *appearance = options->addAction(QStringLiteral("Appearance..."));
    appearance->setObjectName(QStringLiteral("mnuAppearance"));
    connect(appearance, &QAction::triggered, this,
            [this] { RunCommand(&Tfrmmain::AppearanceCommand); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    connect(about, &QAction::triggered, this, [this] { RunCommand(&Tfrmmain::AboutCommand); });
}

// Returns the first button with that caption, so a repeated caption finds only its first button;
// nullptr when none matches.
QPushButton *Tfrmmain::Button(const QString &aCaption) const
{
    for (QPushButton *button : fButtons) {
        if (button->text() == aCaption)
            return button;
    }
    return nullptr;
}

void Tfrmmain::RunCommand(TCommandProc aCommand)
{
    RunCommand([this, aCommand] { (this->*aCommand)(); });
}

// Every command runs here, so a thrown error becomes a message box rather than escaping into the
// event loop. bad_alloc is caught before std::exception, which it derives from. Exceptions of
// other types are not caught here.
void Tfrmmain::RunCommand(const std::function<void()> &aCommand)
{
    QString message;
    try {
        aCommand();
        return;
    } catch (const StrandloomError &e) {
        message = e.message();
    } catch (const std::bad_alloc &) {
        message = QStringLiteral("Out of memory.");
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    }
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kTitle), message, QMessageBox::Ok,
                    this);
    box.exec();
}

void Tfrmmain::UpdateSelectedRange()
{
    // The first and last marks that name a line of the document; marks beyond it are not seen.
    const qint32 count = flst->Count();
    ffirstselected = -1;
    flastselected = -1;
    const TIntegerList &marks = fListBox->SelectedRows();
    for (qint32 i = 0; i < marks.Count(); ++i) {
        const qint32 mark = marks.GetItems(i);
        if (mark < 0 || mark >= count)
            continue;
        if (ffirstselected < 0 || mark < ffirstselected)
            ffirstselected = mark;
        if (mark > flastselected)
            flastselected = mark;
    }
    if (ffirstselected < 0) {
        ffirstselected = 0;
        flastselected = count > 0 ? count - 1 : 0;
        fselectedcount = count;
    } else {
        fselectedcount = flastselected - ffirstselected + 1;
    }
    fselectedrange = TRange{ffirstselected, flastselected};
}

void Tfrmmain::GatherSelectedLines()
{
    // lst stays empty when the range holds no lines.
    lst.clear();
    UpdateSelectedRange();
    if (fselectedcount > 0)
        lst = flst->mid(ffirstselected, fselectedcount);
}

// Replaces the range with lst, whatever its length, and leaves lst empty. With a count of 0
// nothing is removed, and lst goes in at ffirstselected, which is 0.
void Tfrmmain::PutBackSelectedLines()
{
    QStringList &document = *flst;
    if (fselectedcount > 0)
        document.remove(ffirstselected, fselectedcount);
    // One move of the tail, however many lines go back in.
    document.insert(ffirstselected, lst.size(), QString());
    // The placeholders inserted above are overwritten in place by the moved lines.
    std::move(lst.begin(), lst.end(), document.begin() + ffirstselected);
    lst.clear();
}

void Tfrmmain::DocumentChanged()
{
    fmodified = true;
    SetStatusText(0, QStringLiteral("*"));
    RefreshView();
}

void Tfrmmain::ClearModified()
{
    fmodified = false;
    SetStatusText(0, QString());
    RefreshView();
}

// The panel is resized to its text width plus 5 pixels on each call.
void Tfrmmain::SetStatusText(int aPanel, const QString &aText)
{
    QLabel *panel = fPanels.at(aPanel);
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(aText) + 5);
    panel->setText(aText);
    // Paint the text now; user input waits until the command is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The vertical maximum is the last line index and the horizontal maximum is the longest line
// length minus 1, clamped to the int range. For 3 lines whose longest has 12 characters, that
// gives 2 and 11. An empty document gives 0 for both.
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
    // A negative visible count is treated as 0.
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

// Redo entries go first, so the new snapshot becomes the newest entry and the pointer names it.
void Tfrmmain::PushUndo()
{
    TruncateRedo();
    // Lines are shared with the document, so a snapshot costs a pointer per line at most.
    fundohistory.append(*flst);
    fundopointer = qint32(fundohistory.size()) - 1;
}

void Tfrmmain::TruncateRedo()
{
    while (fundohistory.size() > fundopointer + 1)
        fundohistory.removeLast();
}

void Tfrmmain::ClearUndoHistory()
{
    fundohistory.clear();
    // -1 means no snapshot.
    fundopointer = -1;
}

void Tfrmmain::UnmarkAll()
{
    // For an empty document this passes the range 0..-1.
    fListBox->UnselectRange(0, flst->Count() - 1);
    fListBox->update();
}

// Points the engine at the document each time and hands the operation the range of the marks. A
// snapshot is pushed only when the operation returns normally. The cleanup and DocumentChanged run
// on success and on failure alike, and the error is then rethrown for RunCommand to show.
void Tfrmmain::RunEngineOperation(const std::function<void(TTTSEngine &, TRange)> &aOperation,
                                  const std::function<void()> &aCleanup)
{
    auto finish = [&] {
        if (aCleanup)
            aCleanup();
        DocumentChanged();
    };
    try {
        UpdateSelectedRange();
        fengine->setStrings(flst);
        aOperation(*fengine, fselectedrange);
        PushUndo();
    } catch (...) {
        finish();
        throw;
    }
    finish();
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

// Only wheel events for widgets inside this window are taken over, so other top-level windows keep
// their own wheel handling.
bool Tfrmmain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        WheelTurned(static_cast<QWheelEvent *>(event));
        return true; // no other control scrolls
    }
    return QMainWindow::eventFilter(watched, event);
}

// Deltas are summed in 64 bits and carried over between events. A sum of 200 gives one notch and
// keeps 80. A sum of −250 gives −2 notches, since division truncates toward zero, and keeps −10. A
// positive count (wheel turned away from the user) moves up by n rows. With Ctrl held, each notch
// moves a full page of visible rows. The row is clamped between 0 and the last line.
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
    // RefreshView comes first so the maximum fits the document. Setting the bar value then calls
    // VScrollChanged only if the value actually changes.
    RefreshView();
    fVScroll->setValue(fListBox->RowIndex());
}

void Tfrmmain::AboutCommand()
{
    Tfrmabout about(this);
    about.setTagTitle(QStringLiteral("Strandloom (64 bit)"));
    about.setTagAuthor(QStringLiteral("The Strandloom developers"));
    about.ClearNotes();
    about.AddNote(QStringLiteral("Strandloom Version : 0.08"));
    about.AddNote(QStringLiteral("TTSEngine Version : 0.01"));
    about.exec();
}

void Tfrmmain::AppearanceCommand()
{
    TfrmAppearance dialog(this);
    dialog.ClearFontNameList();
    // The font faces the dialog offers, in this order.
    for (const char *face : {"Courier New", "Lucida Console", "MS Mincho", "FixedSys", "Terminal"})
        dialog.AddFontName(QString::fromLatin1(face));
    dialog.setColorSet(fListBox->ColorSet());
    dialog.exec();
    // There is no cancel: however the dialog was closed, its choices apply.
    fListBox->setColorSet(dialog.ColorSet());
}
