// The hex view.
#include "ui/tools/hexview.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// Both grids share these settings; the header is hidden because every column is a byte.
QTableWidget *makeGrid(QWidget *aParent, const QString &aName)
{
    auto *grid = new QTableWidget(aParent);
    grid->setObjectName(aName);
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(1); // the widths LayoutGrids gives
    // The offset column is the row header, so that it stays in place while the byte columns
    // scroll sideways; the grid's own column 0 holds the same text and stays hidden.
    QHeaderView *offsets = grid->verticalHeader();
    offsets->setSectionResizeMode(QHeaderView::Fixed);
    offsets->setMinimumSectionSize(1);
    offsets->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicking an offset selects nothing, because only single cells are selectable.
    offsets->setSectionsClickable(false);
    offsets->setHighlightSections(false);
    grid->setShowGrid(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    // Vertical movement goes through the frame's own scroll bar, which changes the top data row;
    // the grid never scrolls up or down by itself.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

// Reuses the cell's item when one exists, so repeated refreshes allocate items only for new cells;
// a fixed cell can be enabled but not selected, and it takes the button background.
void setCell(QTableWidget *aGrid, int aRow, int aColumn, const QString &aText, bool aFixed)
{
    QTableWidgetItem *item = aGrid->item(aRow, aColumn);
    if (!item) {
        item = new QTableWidgetItem;
        aGrid->setItem(aRow, aColumn, item);
    }
    item->setText(aText);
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
    splitter->setChildrenCollapsible(false);
    // The value grid is widget 0, so extra width from the stretch factor goes to it.
    gridbinary = makeGrid(splitter, QStringLiteral("gridbinary"));
    gridascii = makeGrid(splitter, QStringLiteral("gridascii"));
    splitter->addWidget(gridbinary);
    splitter->addWidget(gridascii);
    splitter->setStretchFactor(0, 1);
    scroll = new QScrollBar(Qt::Vertical, this);
    scroll->setObjectName(QStringLiteral("scroll"));
    // One step, single or page, moves one data row: the scroll bar's value is the index of the top
    // row.
    scroll->setSingleStep(1);
    scroll->setPageStep(1);
    connect(scroll, &QScrollBar::valueChanged, this, &TfraHexView::setRowIndex);
    for (QTableWidget *grid : {gridbinary, gridascii}) {
        // A cell chosen in either grid becomes the shared cursor and is mirrored to the other
        // grid; changes the code makes itself (fSyncing) and cleared cells (-1) are ignored.
        connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
            if (fSyncing || row < 0 || column < 0)
                return;
            fcurx = column;
            fcury = row;
            SyncCursor();
        });
        // The grid receives the key presses; its viewport receives resizes and wheel turns.
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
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
    // Integer division: 20 bytes at width 8 give 2, so the top row runs 0..2 and row 2 holds the 4
    // leftover bytes; empty data gives 0.
    frowcount = frowwidth > 0 ? qint32(fdata.size() / frowwidth) : 0;
    scroll->setMaximum(frowcount);
}

void TfraHexView::setData(const QByteArray &aData)
{
    fdata = aData;
    frowindex = 0;
    // The new maximum is set before the value; setValue refreshes through setRowIndex only when
    // the value changes, and the Refresh below covers the case where it was already 0.
    UpdateRowCount();
    scroll->setValue(0);
    Refresh();
}

void TfraHexView::setRowWidth(qint32 aValue)
{
    frowwidth = aValue;
    // One extra column is the hidden column 0, which holds the offset; a negative width leaves
    // only that column.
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

// Grid coordinates: column 1 is the row's first byte. Refresh ends in SyncCursor, which places the
// cursor.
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
    Refresh();
}

bool TfraHexView::eventFilter(QObject *watched, QEvent *event)
{
    for (QTableWidget *grid : {gridbinary, gridascii}) {
        // A key MoveByKey does not handle goes on to the grid, which moves the cursor inside the
        // rows it holds.
        if (watched == grid && event->type() == QEvent::KeyPress) {
            if (MoveByKey(grid, static_cast<QKeyEvent *>(event)))
                return true;
        } else if (watched == grid->viewport()) {
            if (event->type() == QEvent::Resize) {
                // A scroll bar coming or going changes the rows that fit.
                Refresh();
            } else if (event->type() == QEvent::Wheel) {
                const auto *wheel = static_cast<QWheelEvent *>(event);
                // A sideways turn scrolls the columns, as the grid does by itself.
                if (std::abs(wheel->angleDelta().y()) >= std::abs(wheel->angleDelta().x())) {
                    MoveByWheel(wheel);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfraHexView::MoveTo(qint64 aRowIndex, qint64 aRow, int aColumn)
{
    // The range is 0..frowcount; for example -1 from the top row becomes 0.
    const qint32 index = qint32(std::clamp<qint64>(aRowIndex, 0, frowcount));
    fcury = qint32(aRow);
    fcurx = aColumn;
    // A changed index refreshes through the scroll bar, and FillGrids then calls SyncCursor after
    // the new rows are filled.
    if (index != frowindex)
        scroll->setValue(index); // moves the view through setRowIndex
    else
        SyncCursor();
}

bool TfraHexView::MoveByKey(const QTableWidget *aGrid, const QKeyEvent *aKey)
{
    const int rows = aGrid->rowCount();
    const int row = std::max(aGrid->currentRow(), 0);
    // The column is at least 1, so the hidden offset column never becomes the cursor column.
    const int column = std::max(aGrid->currentColumn(), 1);
    switch (aKey->key()) {
    case Qt::Key_Up:
        // Up inside the grid is left to the grid; on the top row it scrolls one data row, and the
        // cursor stays on the top row.
        if (row > 0)
            return false;
        MoveTo(qint64(frowindex) - 1, 0, column);
        return true;
    case Qt::Key_Down:
        // Down is handled only on the bottom grid row.
        if (row < rows - 1)
            return false;
        MoveTo(qint64(frowindex) + 1, row, column);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page at a time; at either end of the data the cursor goes the rest of the way.
        const qint64 wanted = qint64(frowindex) + (aKey->key() == Qt::Key_PageUp ? -rows : rows);
        const qint64 index = std::clamp<qint64>(wanted, 0, frowcount);
        // With 10 rows, top row 3 and cursor row 5, PageUp wants -7, gets index 0, and the cursor
        // row is 5 - 7 - 0 = -2, clamped to 0; with top row 15 and frowcount 20, PageDown wants
        // 25, gets 20, and row 10 is clamped to 9.
        MoveTo(index, std::clamp<qint64>(row + wanted - index, 0, rows - 1), column);
        return true;
    }
    case Qt::Key_Home:
        MoveTo(0, 0, 1);
        return true;
    case Qt::Key_End: {
        // The last byte, in the lowest grid row that can show it.
        const qint64 last = std::max<qint64>(fdata.size() - 1, 0);
        const qint64 lastRow = frowwidth > 0 ? last / frowwidth : 0;
        const qint64 index = std::clamp<qint64>(lastRow - (rows - 1), 0, frowcount);
        // For 1000 bytes at width 8 with 10 rows: last is 999, lastRow is 124, index is 115, the
        // cursor row is 9 and the column is 999 % 8 + 1 = 8; for 20 bytes: index 0, row 2, column
        // 4.
        MoveTo(index, lastRow - index, frowwidth > 0 ? int(last % frowwidth) + 1 : 1);
        return true;
    }
    default:
        return false;
    }
}

void TfraHexView::MoveByWheel(const QWheelEvent *aWheel)
{
    // A notch is 120 units of angle. The division truncates toward zero, so the remainder keeps
    // its sign: 60 and then 60 make 1 notch with 0 left, and -200 makes -1 notch with -80 left.
    fwheelrest += aWheel->angleDelta().y();
    const int notches = fwheelrest / 120;
    fwheelrest -= notches * 120;
    if (notches != 0)
        MoveTo(qint64(frowindex) - qint64(notches) * QApplication::wheelScrollLines(), fcury,
               fcurx);
}

void TfraHexView::Refresh()
{
    // Laying out may show or hide a grid's scroll bar and so resize its viewport, which asks
    // for another refresh: that one runs after this one, a bounded number of times.
    if (fRefreshing) {
        // A nested request is only flagged; the loop below acts on it.
        fRefreshAgain = true;
        return;
    }
    fRefreshing = true;
    // A round runs again only when the previous one asked for it; three rounds at most, so a
    // viewport flipping between two sizes cannot loop.
    for (int round = 0; round < 3; ++round) {
        fRefreshAgain = false;
        LayoutGrids();
        FillGrids();
        if (!fRefreshAgain)
            break;
    }
    fRefreshing = false;
}

void TfraHexView::LayoutGrids()
{
    const QFontMetrics chars(ffont);
    // The toolkit's cells keep a margin on each side of their text; widths include it.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 5;
    const int cw = chars.horizontalAdvance(QLatin1Char('W'));
    const int ch = chars.height();
    const int offsetWidth =
        frowwidth <= 0 ? 20 : chars.horizontalAdvance(QStringLiteral("FFFFFFFF")) + margin;
    // Indexed by TGridViewStyle, so the order must follow the enum: decimal shows three digits,
    // binary eight and hexadecimal two, measured with wide letters.
    static const char *const samples[] = {"WWw", "WWWWWWWW", "WW"};
    const int sw = chars.horizontalAdvance(QString::fromLatin1(samples[fviewstyle]));
    const struct {
        QTableWidget *grid;
        int width;
        int height;
    } grids[] = {{gridascii, cw + margin, ch + 5}, {gridbinary, sw + margin, ch + 5}};
    for (const auto &g : grids) {
        g.grid->setFont(ffont);
        g.grid->verticalHeader()->setFont(ffont);
        g.grid->verticalHeader()->setFixedWidth(offsetWidth);
        // Only the rows that fit are made: the cost does not depend on the size of the data.
        const int rows = std::max(1, g.grid->viewport()->height() / (g.height + 1));
        if (g.grid->rowCount() != rows)
            g.grid->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            g.grid->setRowHeight(r, g.height);
        for (int c = 1; c < g.grid->columnCount(); ++c)
            g.grid->setColumnWidth(c, g.width);
        g.grid->setColumnWidth(0, offsetWidth);
        g.grid->setColumnHidden(0, true);
        // A splitter never squeezes a grid below its offsets and one byte column.
        g.grid->setMinimumWidth(offsetWidth + g.grid->columnWidth(1) + 2 * g.grid->frameWidth());
    }
}

QString TfraHexView::FormatByte(quint8 aByte, TGridViewStyle aStyle)
{
    switch (aStyle) {
    case gvsBinary:
        // Byte 10 gives "00001010" in binary, "0A" in hexadecimal and "010" in decimal.
        return QString::number(aByte, 2).rightJustified(8, u'0');
    case gvsHexadecimal:
        return QString::number(aByte, 16).toUpper().rightJustified(2, u'0');
    case gvsDecimal:
        break;
    }
    // Decimal breaks out of the switch, so any other value also gets three zero-padded decimal
    // digits.
    return QString::number(aByte).rightJustified(3, u'0');
}

void TfraHexView::FillGrid(QTableWidget *aGrid, bool aValues)
{
    QStringList offsets;
    for (int r = 0; r < aGrid->rowCount(); ++r) {
        // The data row is the grid row plus the index of the top row.
        const qint64 row = qint64(r) + frowindex;
        offsets.append(
            QString::number(quint32(row * frowwidth), 16).toUpper().rightJustified(8, u'0'));
        setCell(aGrid, r, 0, offsets.last(), true);
        for (int j = 0; j < frowwidth; ++j) {
            const qint64 p = row * frowwidth + j;
            // A cell past the end of the data shows a space, so a partial last row and any rows
            // below the data are blank but still carry offsets.
            QString text = QStringLiteral(" ");
            if (p < fdata.size()) {
                const quint8 b = quint8(fdata.at(p));
                // The character grid shows the byte as the code point of the same number (U+0000
                // to U+00FF).
                text = aValues ? FormatByte(b, fviewstyle) : QString(QChar(char16_t(b)));
            }
            setCell(aGrid, r, j + 1, text, false);
        }
    }
    // The visible offsets are the header labels; column 0 holds the same text but stays hidden.
    aGrid->setVerticalHeaderLabels(offsets);
}

void TfraHexView::FillGrids()
{
    // The guard keeps the current-cell handler from overwriting fcurx and fcury while cells are
    // rewritten.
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
        // A cursor outside a grid, for example after the rows or the width shrink, is not applied
        // there, and fcury and fcurx keep their values.
        if (fcury < grid->rowCount() && fcurx < grid->columnCount())
            grid->setCurrentCell(fcury, fcurx);
    }
    fSyncing = false;
}

Tfrmbinaryview::Tfrmbinaryview(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("Hex View"));
    resize(640, 420);
    auto *tools = new QToolBar(this);
    fViewMenu = new QMenu(this);
    fViewMenu->setObjectName(QStringLiteral("mnuSelectView"));
    fHexView = new TfraHexView(this);
    fHexView->setObjectName(QStringLiteral("fraHexView"));

    QMenu *radix = fViewMenu->addMenu(QStringLiteral("Radix"));
    // Each action group makes its menu's choices exclusive, so one check mark stays shown.
    auto *radixGroup = new QActionGroup(this);
    const std::pair<const char *, TGridViewStyle> styles[] = {
        {"Binary", gvsBinary}, {"Decimal", gvsDecimal}, {"Hexadecimal", gvsHexadecimal}};
    for (const auto &[caption, style] : styles) {
        QAction *a = radix->addAction(QString::fromLatin1(caption));
        a->setCheckable(true);
        a->setActionGroup(radixGroup);
        // The frame starts decimal, and so does the check mark.
        a->setChecked(style == gvsDecimal);
        const TGridViewStyle s = style;
        connect(a, &QAction::triggered, this, [this, s] { fHexView->setViewStyle(s); });
    }
    QMenu *rowSize = fViewMenu->addMenu(QStringLiteral("Row Size"));
    auto *sizeGroup = new QActionGroup(this);
    // Width 8 starts checked, matching the frame's starting width.
    for (int width : {4, 8, 16, 32}) {
        QAction *a = rowSize->addAction(QString::number(width));
        a->setCheckable(true);
        a->setActionGroup(sizeGroup);
        a->setChecked(width == 8);
        connect(a, &QAction::triggered, this, [this, width] { fHexView->setRowWidth(width); });
    }

    auto *select = new QToolButton(tools);
    select->setObjectName(QStringLiteral("tbSelectView"));
    select->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    select->setToolTip(QStringLiteral("Select View"));
    select->setMenu(fViewMenu);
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
    // Close accepts the dialog; the frame's data is not touched.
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
    // "Rows" is frowcount, the bytes divided by the width: 20 bytes at width 8 show "Rows: 2",
    // although a third row holds bytes.
    return {QStringLiteral("Data Size : ") + QString::number(fHexView->Data().size()),
            QStringLiteral("Rows: ") + QString::number(fHexView->RowCount())};
}

void Tfrmbinaryview::ShowSummary()
{
    // A modal dialog on the stack, which owns the list and the button and is destroyed when exec
    // returns.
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
