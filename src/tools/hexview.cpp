// The hex view.
#include "tools/hexview.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a read-only grid with no headers and no scroll bars of its own, selecting one cell at a
// time; the view's separate scroll bar moves through the rows.
QTableWidget *makeGrid(QWidget *aParent, const QString &aName)
{
    auto *grid = new QTableWidget(aParent);
    grid->setObjectName(aName);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setShowGrid(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

void setCell(QTableWidget *aGrid, int aRow, int aColumn, const QString &aText, bool aFixed)
{
    // Cells are reused across refreshes. A cell is created only the first time its place is
    // filled, and the grid takes ownership of it.
    QTableWidgetItem *item = aGrid->item(aRow, aColumn);
    if (!item) {
        item = new QTableWidgetItem;
        aGrid->setItem(aRow, aColumn, item);
    }
    item->setText(aText);
    // The offset column gets only ItemIsEnabled, so it cannot be selected, and the button colour
    // sets it apart.
    if (aFixed) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(aGrid->palette().button());
    }
}

} // namespace

TfraHexView::TfraHexView(QWidget *aParent) : QWidget(aParent)
{
    ffont = QFont(QStringLiteral("Lucida console"), 8);
    ffont.setStyleHint(QFont::TypeWriter);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("vsplit1"));
    splitter->setHandleWidth(5);
    gridbinary = makeGrid(splitter, QStringLiteral("gridbinary"));
    gridascii = makeGrid(splitter, QStringLiteral("gridascii"));
    splitter->addWidget(gridbinary);
    splitter->addWidget(gridascii);
    // Extra width goes to the value grid, while the text grid keeps its size.
    splitter->setStretchFactor(0, 1);
    scroll = new QScrollBar(Qt::Vertical, this);
    scroll->setObjectName(QStringLiteral("scroll"));
    // One step, whether by arrow or by page, moves one row.
    scroll->setSingleStep(1);
    scroll->setPageStep(1);
    // Moving the scroll bar makes its value the first shown row and redraws.
    connect(scroll, &QScrollBar::valueChanged, this, &TfraHexView::setRowIndex);
    for (QTableWidget *grid : {gridbinary, gridascii}) {
        // A cell chosen in either grid becomes the cursor of both. fSyncing skips the changes the
        // view makes itself while filling or syncing, which would otherwise loop back here. A row
        // or column of -1 comes when the current cell is cleared.
        connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
            if (fSyncing || row < 0 || column < 0)
                return;
            fcurx = column;
            fcury = row;
            SyncCursor();
        });
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(scroll);
    setRowWidth(8);
    fviewstyle = gvsDecimal;
    Refresh();
}

void TfraHexView::UpdateRowCount()
{
    // Only full rows count: 20 bytes at 8 per row give 2. The scroll maximum is that count, so the
    // top row can reach 2 and show bytes 16 to 19 followed by blank cells.
    frowcount = frowwidth > 0 ? qint32(fdata.size() / frowwidth) : 0;
    scroll->setMaximum(frowcount);
}

void TfraHexView::setData(const QByteArray &aData)
{
    fdata = aData;
    // A new buffer starts again at its first row.
    frowindex = 0;
    UpdateRowCount();
    // Moving the bar to 0 fires setRowIndex only if the value changes; the Refresh below covers
    // the case where it was already 0.
    scroll->setValue(0);
    Refresh();
}

void TfraHexView::setRowWidth(qint32 aValue)
{
    frowwidth = aValue;
    // Each grid gets one column more than the row width, because column 0 holds the offset. A
    // negative width still leaves that column.
    for (QTableWidget *grid : {gridbinary, gridascii})
        grid->setColumnCount(std::max(aValue, 0) + 1);
    UpdateRowCount();
    Refresh();
}

void TfraHexView::setViewStyle(TGridViewStyle aValue)
{
    fviewstyle = aValue;
    Refresh();
}

void TfraHexView::setRowIndex(qint32 aValue)
{
    frowindex = aValue;
    Refresh();
}

void TfraHexView::setCurx(qint32 aValue)
{
    fcurx = aValue;
    Refresh();
}

void TfraHexView::setCury(qint32 aValue)
{
    fcury = aValue;
    Refresh();
}

void TfraHexView::setFont(const QFont &aFont)
{
    ffont = aFont;
    Refresh();
}

void TfraHexView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The number of rows made depends on the viewport's height, so every resize rebuilds them.
    Refresh();
}

void TfraHexView::Refresh()
{
    LayoutGrids();
    FillGrids();
}

void TfraHexView::LayoutGrids()
{
    const QFontMetrics chars(ffont);
    // The toolkit's cells keep a margin on each side of their text; widths include it.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 5;
    const int cw = chars.horizontalAdvance(QLatin1Char('W'));
    const int ch = chars.height();
    // The offset column fits eight hex digits, or is 20 pixels when there is no row width.
    const int offsetWidth =
        frowwidth <= 0 ? 20 : chars.horizontalAdvance(QStringLiteral("FFFFFFFF")) + margin;
    // Indexed by the style's value. The sample lengths of three, eight and two characters match
    // FormatByte's decimal, binary and hexadecimal text, so this order has to follow the enum's.
    static const char *const samples[] = {"WWw", "WWWWWWWW", "WW"};
    const int sw = chars.horizontalAdvance(QString::fromLatin1(samples[fviewstyle]));
    // A text-grid cell holds one character, measured by the wide 'W'. Both grids get the same row
    // height, so their rows line up.
    const struct {
        QTableWidget *grid;
        int width;
        int height;
    } grids[] = {{gridascii, cw + margin, ch + 5}, {gridbinary, sw + margin, ch + 5}};
    for (const auto &g : grids) {
        g.grid->setFont(ffont);
        // Only the rows that fit are made: the cost does not depend on the size of the data.
        const int rows = std::max(1, g.grid->viewport()->height() / (g.height + 1));
        g.grid->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            g.grid->setRowHeight(r, g.height);
        for (int c = 1; c < g.grid->columnCount(); ++c)
            g.grid->setColumnWidth(c, g.width);
        // Set after the loop so that column 0 ends with the offset width, not the cell width.
        g.grid->setColumnWidth(0, offsetWidth);
    }
}

QString TfraHexView::FormatByte(quint8 aByte, TGridViewStyle aStyle)
{
    // The byte 10 becomes "00001010", "0A" or "010". Any style not listed falls through to
    // decimal.
    switch (aStyle) {
    case gvsBinary:
        return QString::number(aByte, 2).rightJustified(8, u'0');
    case gvsHexadecimal:
        return QString::number(aByte, 16).toUpper().rightJustified(2, u'0');
    case gvsDecimal:
        break;
    }
    return QString::number(aByte).rightJustified(3, u'0');
}

void TfraHexView::FillGrid(QTableWidget *aGrid, bool aValues)
{
    for (int r = 0; r < aGrid->rowCount(); ++r) {
        // 64-bit so that row times frowwidth cannot overflow; the offset below is cut to 32 bits
        // for its eight digits.
        const qint64 row = qint64(r) + frowindex;
        // The address of the row's first byte in hex: top row 3 at 8 per row reads "00000018".
        setCell(aGrid, r, 0,
                QString::number(quint32(row * frowwidth), 16).toUpper().rightJustified(8, u'0'),
                true);
        for (int j = 0; j < frowwidth; ++j) {
            const qint64 p = row * frowwidth + j;
            // Places past the data, in the last partial row or in rows beyond it, show a space.
            QString text = QStringLiteral(" ");
            if (p < fdata.size()) {
                const quint8 b = quint8(fdata.at(p));
                // The text grid shows each byte as the character with the same code, so 0x41
                // becomes 'A', and bytes below 0x20 become the control characters of the same
                // code.
                text = aValues ? FormatByte(b, fviewstyle) : QString(QChar(char16_t(b)));
            }
            setCell(aGrid, r, j + 1, text, false);
        }
    }
}

void TfraHexView::FillGrids()
{
    // Filling cells can move the current cell. With fSyncing set the handler ignores this, and
    // SyncCursor afterwards puts the cursor back.
    fSyncing = true;
    FillGrid(gridbinary, true);
    FillGrid(gridascii, false);
    fSyncing = false;
    SyncCursor();
}

void TfraHexView::SyncCursor()
{
    fSyncing = true;
    for (QTableWidget *grid : {gridbinary, gridascii}) {
        // A cursor outside a grid, such as after a resize left fewer rows, is left unset in that
        // grid rather than moved.
        if (fcury < grid->rowCount() && fcurx < grid->columnCount())
            grid->setCurrentCell(fcury, fcurx);
    }
    fSyncing = false;
}

Tfrmbinaryview::Tfrmbinaryview(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("frmbinaryview"));
    resize(640, 420);
    auto *tools = new QToolBar(this);
    fViewMenu = new QMenu(this);
    fViewMenu->setObjectName(QStringLiteral("mnuSelectView"));
    fHexView = new TfraHexView(this);
    fHexView->setObjectName(QStringLiteral("fraHexView"));

    QMenu *radix = fViewMenu->addMenu(QStringLiteral("Radix"));
    auto *radixGroup = new QActionGroup(this);
    const std::pair<const char *, TGridViewStyle> styles[] = {
        {"Binary", gvsBinary}, {"Decimal", gvsDecimal}, {"Hexadecimal", gvsHexadecimal}};
    for (const auto &[caption, style] : styles) {
        QAction *a = radix->addAction(QString::fromLatin1(caption));
        a->setCheckable(true);
        a->setActionGroup(radixGroup);
        // The frame starts decimal, and so does the check mark.
        a->setChecked(style == gvsDecimal);
        // Copied to a plain variable so that the lambda captures the style by value.
        const TGridViewStyle s = style;
        connect(a, &QAction::triggered, this, [this, s] { fHexView->setViewStyle(s); });
    }
    QMenu *rowSize = fViewMenu->addMenu(QStringLiteral("Row Size"));
    auto *sizeGroup = new QActionGroup(this);
    for (int width : {4, 8, 16, 32}) {
        QAction *a = rowSize->addAction(QString::number(width));
        a->setCheckable(true);
        a->setActionGroup(sizeGroup);
        // Checked at 8 to match the width the view is built with.
        a->setChecked(width == 8);
        connect(a, &QAction::triggered, this, [this, width] { fHexView->setRowWidth(width); });
    }

    auto *select = new QToolButton(tools);
    select->setObjectName(QStringLiteral("tbSelectView"));
    select->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    select->setToolTip(QStringLiteral("Select View"));
    select->setMenu(fViewMenu);
    // Clicking the button opens the menu at once; the button has no action of its own.
    select->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(select);
    QAction *summary = tools->addAction(style()->standardIcon(QStyle::SP_MessageBoxInformation),
                                        QStringLiteral("Summary"));
    summary->setToolTip(QStringLiteral("Summary"));
    summary->setObjectName(QStringLiteral("tbSummary"));
    QAction *close = tools->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                      QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("tbClose"));
    connect(summary, &QAction::triggered, this, &Tfrmbinaryview::ShowSummary);
    // Close ends the dialog as accepted.
    connect(close, &QAction::triggered, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(fHexView, 1);
}

void Tfrmbinaryview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Laid out again for the final size.
    fHexView->setRowWidth(4);
    fHexView->setRowWidth(8);
}

QStringList Tfrmbinaryview::SummaryLines() const
{
    return {QStringLiteral("Data Size : ") + QString::number(fHexView->Data().size()),
            QStringLiteral("Rows: ") + QString::number(fHexView->RowCount())};
}

void Tfrmbinaryview::ShowSummary()
{
    // A modal dialog on the stack. The list and the button are its children and go with it when
    // exec returns.
    QDialog info(this);
    info.setWindowTitle(QStringLiteral("Information"));
    auto *list = new QListWidget(&info);
    list->setObjectName(QStringLiteral("lstInformation"));
    list->addItems(SummaryLines());
    auto *ok = new QPushButton(QStringLiteral("&Ok"), &info);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    ok->setFixedHeight(25);
    connect(ok, &QPushButton::clicked, &info, &QDialog::accept);
    auto *layout = new QVBoxLayout(&info);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list, 1);
    layout->addWidget(ok);
    info.resize(260, 160);
    info.exec();
}
