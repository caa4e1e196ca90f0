// The line view: lines and marks, painting, and marking with the mouse.
#include "view/stringselectlist.h"

#include "view/rulers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Every text row is as high as this sample, which reaches from the highest to the lowest glyphs.
const QString kRowSample = QStringLiteral("IygTW;:~`|!\"[]");

} // namespace

TStringSelectList::TStringSelectList(QWidget *aOwner) : QWidget(aOwner)
{
    QFont viewFont(QStringLiteral("Courier New"));
    // Where the face is missing, fall back to another fixed-pitch font.
    viewFont.setStyleHint(QFont::TypeWriter);
    setFont(viewFont);
    // With no focus policy, clicks never take keyboard focus from the window. The paint fills the
    // whole area itself, so Qt need not clear it first.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStringSelectList::setColIndex(qint32 aValue)
{
    fColIndex = aValue;
    if (fHRuler)
        fHRuler->setOffset(aValue);
}

void TStringSelectList::setRowIndex(qint32 aValue)
{
    fRowIndex = aValue;
    if (fVRuler)
        fVRuler->setOffset(aValue);
}

void TStringSelectList::SetSelected(qint32 aIndex, bool Value)
{
    // The IndexOf test keeps each index at most once, so setting a mark twice or clearing an
    // absent one changes nothing. The bounds and the repaint follow every call.
    const qint32 at = fSelectedRows.IndexOf(aIndex);
    if (Value && at < 0)
        fSelectedRows.Add(aIndex);
    else if (!Value && at >= 0)
        fSelectedRows.RemoveAt(at);
    UpdateSelectionBounds();
    update();
}

void TStringSelectList::SelectAll()
{
    // With one line, both calls below mark 0, and the second finds it already set. An empty
    // document ends with no marks and both bounds at -1.
    fSelectedRows.Clear();
    UpdateSelectionBounds();
    update();
    if (fStrings.isEmpty())
        return;
    SetSelected(0, true);
    SetSelected(fStrings.Count() - 1, true);
}

void TStringSelectList::UnselectRange(qint32 aFirst, qint32 aLast)
{
    // The loop walks backwards so that RemoveAt never shifts an unvisited item into the index just
    // checked.
    for (qint32 i = fSelectedRows.Count() - 1; i >= 0; --i) {
        const qint32 mark = fSelectedRows.GetItems(i);
        if (mark >= aFirst && mark <= aLast)
            fSelectedRows.RemoveAt(i);
    }
    UpdateSelectionBounds();
    update();
}

void TStringSelectList::UpdateSelectionBounds()
{
    fFirstSelection = -1;
    fLastSelection = -1;
    // Marks {7, 2, 5} give FirstSelection 2 and LastSelection 7. With no marks, both stay -1.
    for (qint32 i = 0; i < fSelectedRows.Count(); ++i) {
        const qint32 mark = fSelectedRows.GetItems(i);
        if (i == 0 || mark < fFirstSelection)
            fFirstSelection = mark;
        if (i == 0 || mark > fLastSelection)
            fLastSelection = mark;
    }
}

void TStringSelectList::PurgeSelection()
{
    // An empty document gives last -1, so every mark of 0 or more is dropped.
    const qint32 last = fStrings.Count() - 1;
    for (qint32 i = fSelectedRows.Count() - 1; i >= 0; --i) {
        if (fSelectedRows.GetItems(i) > last)
            fSelectedRows.RemoveAt(i);
    }
    UpdateSelectionBounds();
}

IColorSetRef TStringSelectList::ColorSet() const
{
    return TColorSet::Create(font().family(), fForeColor, fBackColor, fSelectedForeColor,
                             fSelectedBackColor, fBetweenForeColor, fBetweenBackColor);
}

void TStringSelectList::setColorSet(const IColorSetRef &aColorSet)
{
    // Only the family changes; the point size stays. Row height and column width follow the font,
    // so the visible counts are computed again below.
    QFont viewFont = font();
    viewFont.setFamily(aColorSet->FontName());
    setFont(viewFont);
    fForeColor = aColorSet->NormalForeColor();
    fBackColor = aColorSet->NormalBackColor();
    fSelectedForeColor = aColorSet->SelectedForeColor();
    fSelectedBackColor = aColorSet->SelectedBackColor();
    fBetweenForeColor = aColorSet->BetweenForeColor();
    fBetweenBackColor = aColorSet->BetweenBackColor();
    UpdateVisibleCounts();
    update();
}

int TStringSelectList::GetRowHeight() const
{
    // The result is at least 1, so RowAtY and UpdateVisibleCounts never divide by zero.
    return std::max(1, QFontMetrics(font()).size(Qt::TextSingleLine, kRowSample).height());
}

int TStringSelectList::GetColWidth() const
{
    return std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('W')));
}

int TStringSelectList::RowAtY(int aY) const
{
    // This is integer division: with rows 17 pixels high, y 40 is row 2.
    return aY / GetRowHeight();
}

void TStringSelectList::UpdateVisibleCounts()
{
    // Partial columns and rows are not counted: 500 pixels at 8 per column give 62 columns.
    fColsVisible = width() / GetColWidth();
    fRowsVisible = height() / GetRowHeight();
}

void TStringSelectList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateVisibleCounts();
}

void TStringSelectList::ToggleAt(int aY)
{
    // Y is taken as is, so a press above the first row (negative Y) rounds toward row 0.
    const qint32 line = fRowIndex + RowAtY(aY);
    SetSelected(line, !GetSelected(line));
}

void TStringSelectList::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button toggles the line under the press.
    ToggleAt(qRound(event->position().y()));
    event->accept();
}

void TStringSelectList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click has already arrived as a press and toggled again.
    event->accept();
}

void TStringSelectList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = GetRowHeight();
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    PurgeSelection();

    const qint32 count = fStrings.Count();
    if (count == 0)
        return;
    const qint32 top = std::min(fRowIndex, std::max(count - 1, 0));
    const int baseline = QFontMetrics(font()).ascent();
    p.setBackgroundMode(Qt::OpaqueMode);
    // Only the rows that reach into the client area are drawn, however long the document.
    for (qint32 i = 0; i * h < height(); ++i) {
        const qint32 L = top + i;
        const QString &line = fStrings.at(L);
        // Characters left of ColIndex are scrolled off. A 10-character line at ColIndex 4 with 62
        // columns visible draws 6 characters, and a line no longer than ColIndex gives n of 0 or
        // less and draws no text.
        const qint64 n = std::min<qint64>(fColsVisible, qint64(line.size()) - fColIndex);
        TColor fore;
        TColor back;
        const bool marked = GetSelected(L);
        // Marked lines take the selected colours, and unmarked lines between the first and last
        // mark take the between colours. All other lines stay on the white fill, with their text
        // backed by the normal background in opaque mode.
        if (marked || (fFirstSelection <= L && L <= fLastSelection)) {
            fore = marked ? fSelectedForeColor : fBetweenForeColor;
            back = marked ? fSelectedBackColor : fBetweenBackColor;
            p.fillRect(QRect(0, i * h, width() - 1, h), ToQColor(back));
        } else {
            fore = fForeColor;
            back = fBackColor;
        }
        if (n > 0) {
            p.setPen(ToQColor(fore));
            p.setBackground(ToQColor(back));
            p.drawText(0, i * h + baseline, line.mid(fColIndex, n));
        }
        // The loop stops at the last line, so fStrings.at never reads past the end even when the
        // area has room for more rows.
        if (L == count - 1)
            break;
    }
}
