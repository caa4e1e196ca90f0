// The line view: painting a document's lines and marks, marking with the mouse, and the current
// line that the keys move and mark from.
#include "ui/view/stringselectlist.h"

#include "document/document.h"
#include "ui/view/rulers.h"

#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Every text row is as high as this sample, which reaches from the highest to the lowest glyphs.
const QString kRowSample = QStringLiteral("IygTW;:~`|!\"[]");

// Characters that have no glyph of their own in a line: the C0 and C1 controls and DEL.
bool IsControl(char16_t aCode)
{
    return aCode < 0x20 || (aCode >= 0x7F && aCode <= 0x9F);
}

QColor Blend(const QColor &aFore, const QColor &aBack, qreal aForeShare)
{
    auto mix = [aForeShare](int f, int b) { return qRound(f * aForeShare + b * (1 - aForeShare)); };
    return QColor(mix(aFore.red(), aBack.red()), mix(aFore.green(), aBack.green()),
                  mix(aFore.blue(), aBack.blue()));
}

} // namespace

TStringSelectList::TStringSelectList(QWidget *aOwner) : QWidget(aOwner)
{
    QFont viewFont(QStringLiteral("Courier New"));
    // Where the face is missing, fall back to another fixed-pitch font.
    viewFont.setStyleHint(QFont::TypeWriter);
    setFont(viewFont);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStringSelectList::setColIndex(qint32 aValue)
{
    fColIndex = aValue;
    if (fHRuler)
        fHRuler->setOffset(aValue);
}

void TStringSelectList::setHRuler(THRuler *aRuler)
{
    if (fHRuler && fHRuler != aRuler)
        fHRuler->setColumnWidth(0);
    fHRuler = aRuler;
    if (fHRuler)
        fHRuler->setColumnWidth(GetColWidth());
}

void TStringSelectList::setRowIndex(qint32 aValue)
{
    fRowIndex = aValue;
    if (fVRuler)
        fVRuler->setOffset(aValue);
}

void TStringSelectList::setDocument(TDocument *aDocument)
{
    if (fDocument)
        disconnect(fDocument, nullptr, this, nullptr);
    fDocument = aDocument;
    if (fDocument) {
        connect(fDocument, &TDocument::linesChanged, this, qOverload<>(&QWidget::update));
        connect(fDocument, &TDocument::marksChanged, this, qOverload<>(&QWidget::update));
        connect(fDocument, &QObject::destroyed, this, [this] { fDocument = nullptr; });
    }
    update();
}

void TStringSelectList::setShowWhiteSpace(bool aShow)
{
    fShowWhiteSpace = aShow;
    update();
}

IColorSetRef TStringSelectList::ColorSet() const
{
    return TColorSet::Create(font().family(), fForeColor, fBackColor, fSelectedForeColor,
                             fSelectedBackColor, fBetweenForeColor, fBetweenBackColor);
}

void TStringSelectList::setColorSet(const IColorSetRef &aColorSet)
{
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
    return std::max(1, QFontMetrics(font()).size(Qt::TextSingleLine, kRowSample).height());
}

int TStringSelectList::GetColWidth() const
{
    return std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('W')));
}

int TStringSelectList::RowAtY(int aY) const
{
    return aY / GetRowHeight();
}

void TStringSelectList::UpdateVisibleCounts()
{
    fColsVisible = width() / GetColWidth();
    fRowsVisible = height() / GetRowHeight();
}

void TStringSelectList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateVisibleCounts();
}

void TStringSelectList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new face or size gives new columns: the ruler and the visible counts follow.
    if (event->type() == QEvent::FontChange) {
        // Before its first resize the view has no size of its own: the counts stay 0.
        if (testAttribute(Qt::WA_Resized) || isVisible())
            UpdateVisibleCounts();
        if (fHRuler)
            fHRuler->setColumnWidth(GetColWidth());
    }
}

qint32 TStringSelectList::CurrentLine() const
{
    const qint32 count = fDocument ? fDocument->Count() : 0;
    return std::clamp(fCurrent, 0, std::max(count - 1, 0));
}

void TStringSelectList::setCurrentLine(qint32 aLine)
{
    MoveTo(aLine, 0, false);
}

void TStringSelectList::MoveTo(qint64 aLine, qint64 aScroll, bool aMark)
{
    const qint32 count = fDocument ? fDocument->Count() : 0;
    if (count == 0)
        return;
    const qint32 from = CurrentLine();
    fCurrent = qint32(std::clamp<qint64>(aLine, 0, count - 1));
    // A page keeps the last page full, unless the view already shows less.
    const qint64 rows = std::max(fRowsVisible, 1);
    const qint64 lowest = std::max<qint64>(count - rows, std::min(fRowIndex, count - 1));
    qint64 top = std::clamp<qint64>(fRowIndex + aScroll, 0, std::max<qint64>(lowest, 0));
    if (fCurrent < top)
        top = fCurrent;
    else if (fCurrent >= top + rows)
        top = fCurrent - rows + 1;
    if (top != fRowIndex) {
        setRowIndex(qint32(top));
        emit scrolled(fRowIndex);
    }
    if (aMark) {
        const qint32 newest = fDocument->NewestMark();
        fDocument->MarkRange(newest >= 0 && newest < count ? newest : from, fCurrent);
    }
    update();
}

void TStringSelectList::PressAt(int aY, Qt::KeyboardModifiers aModifiers)
{
    if (!fDocument)
        return;
    // Y is taken as is, so a press above the first row (negative Y) rounds toward row 0.
    const qint32 line = fRowIndex + RowAtY(aY);
    if (aModifiers & Qt::ShiftModifier) {
        // Also from below the last line: up to the last line.
        const qint32 count = fDocument->Count();
        if (count == 0)
            return;
        const qint32 newest = fDocument->NewestMark();
        const qint32 from = newest >= 0 && newest < count ? newest : CurrentLine();
        fCurrent = std::clamp(line, 0, count - 1);
        fDocument->MarkRange(from, fCurrent);
    } else {
        fCurrent = line;
        fDocument->SetMarked(line, !fDocument->IsMarked(line));
    }
    update();
}

void TStringSelectList::mousePressEvent(QMouseEvent *event)
{
    PressAt(qRound(event->position().y()), event->modifiers());
    event->accept();
}

void TStringSelectList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The window system sends the second press of a double click as this event alone (press,
    // release, double click, release), so it toggles like any press.
    PressAt(qRound(event->position().y()), event->modifiers());
    event->accept();
}

void TStringSelectList::keyPressEvent(QKeyEvent *event)
{
    const qint32 count = fDocument ? fDocument->Count() : 0;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const qint64 current = CurrentLine();
    const qint64 page = std::max(fRowsVisible, 1);
    const qint64 top = std::min(fRowIndex, std::max(count - 1, 0));
    switch (event->key()) {
    case Qt::Key_Up:
        MoveTo(current - 1, 0, shift);
        break;
    case Qt::Key_Down:
        MoveTo(current + 1, 0, shift);
        break;
    case Qt::Key_PageUp:
        MoveTo(current - page, -page, shift);
        break;
    case Qt::Key_PageDown:
        MoveTo(current + page, page, shift);
        break;
    case Qt::Key_Home:
        // The first line shown; with Ctrl the first line.
        MoveTo(ctrl ? 0 : top, 0, shift);
        break;
    case Qt::Key_End:
        MoveTo(ctrl ? count - 1 : top + page - 1, 0, shift);
        break;
    case Qt::Key_Space:
        if (count > 0)
            fDocument->SetMarked(qint32(current), !fDocument->IsMarked(qint32(current)));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TStringSelectList::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update(); // the frame of the current line
}

void TStringSelectList::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

const QRawFont &TStringSelectList::RawFont() const
{
    if (!fRawFontValid || fRawFontSource != font()) {
        fRawFontSource = font();
        fRawFont = QRawFont::fromFont(font());
        fRawFontValid = true;
    }
    return fRawFont;
}

void TStringSelectList::DrawSqueezed(QPainter &p, const QString &aText, const QRect &aCells,
                                     const QRect &aClip, int aBaseline) const
{
    // A character the face lacks comes from a fallback face and may be wider than its cells:
    // it is narrowed to fit them, so that it never covers a neighbour.
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(aText);
    p.save();
    p.setClipRect(aClip, Qt::IntersectClip);
    p.translate(aCells.left(), 0);
    if (advance > aCells.width())
        p.scale(aCells.width() / advance, 1);
    p.drawText(QPointF(0, aBaseline), aText);
    p.restore();
}

void TStringSelectList::DrawCells(QPainter &p, const TCellGrid &aGrid, const QString &aLine,
                                  qsizetype aFirst, int aCount, int aTop, const QColor &aFore,
                                  const QColor &aBack) const
{
    const int w = aGrid.width;
    const int h = aGrid.height;
    const int baseline = aTop + aGrid.ascent;
    const QRawFont &raw = *aGrid.raw;

    // Controls and surrogates have no glyph of their own in the face: they are looked up as
    // blanks and drawn below.
    QVarLengthArray<QChar, 512> chars(aCount);
    for (int i = 0; i < aCount; ++i) {
        const QChar c = aLine.at(aFirst + i);
        chars[i] = (IsControl(c.unicode()) || c.isSurrogate()) ? QChar(u' ') : c;
    }
    QVarLengthArray<quint32, 512> glyphs(aCount);
    int found = aCount;
    if (!raw.isValid() ||
        !raw.glyphIndexesForChars(chars.constData(), aCount, glyphs.data(), &found) ||
        found != aCount)
        std::fill(glyphs.begin(), glyphs.end(), 0);

    QVarLengthArray<quint32, 512> runGlyphs;
    QVarLengthArray<QPointF, 512> runPositions;
    QVarLengthArray<int, 16> tabs;
    QVarLengthArray<int, 16> controls;
    QVarLengthArray<int, 16> blanks;
    if (fShowWhiteSpace) {
        // The blanks and tabs after the last other character are tinted.
        qsizetype trailing = aLine.size();
        while (trailing > 0 && (aLine.at(trailing - 1) == u' ' || aLine.at(trailing - 1) == u'\t'))
            --trailing;
        const int from = int(std::clamp<qsizetype>(trailing - aFirst, 0, aCount));
        if (from < aCount)
            p.fillRect(QRect(from * w, aTop, (aCount - from) * w, h),
                       Blend(QColor(255, 160, 64), aBack, 0.35));
    }
    p.setPen(aFore);
    for (int i = 0; i < aCount; ++i) {
        const qsizetype at = aFirst + i;
        const QChar c = aLine.at(at);
        const int x = i * w;
        if (c == u'\t') {
            tabs.append(x);
        } else if (c.isHighSurrogate() && at + 1 < aLine.size() &&
                   aLine.at(at + 1).isLowSurrogate()) {
            // A pair is two code units and so two columns; it may be cut by the right edge.
            const int cells = std::min(2, aCount - i);
            DrawSqueezed(p, aLine.mid(at, 2), QRect(x, aTop, 2 * w, h),
                         QRect(x, aTop, cells * w, h), baseline);
            ++i;
        } else if (c.isLowSurrogate() && i == 0 && at > 0 && aLine.at(at - 1).isHighSurrogate()) {
            // The second half of a pair whose first column is scrolled off to the left.
            DrawSqueezed(p, aLine.mid(at - 1, 2), QRect(-w, aTop, 2 * w, h), QRect(0, aTop, w, h),
                         baseline);
        } else if (IsControl(c.unicode()) || c.isSurrogate()) {
            controls.append(x);
        } else if (glyphs[i] == 0) {
            DrawSqueezed(p, QString(c), QRect(x, aTop, w, h), QRect(x, aTop, w, h), baseline);
        } else if (c != u' ') {
            runGlyphs.append(glyphs[i]);
            runPositions.append(QPointF(x, baseline));
        } else if (fShowWhiteSpace) {
            blanks.append(x);
        }
    }
    if (!runGlyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setRawData(runGlyphs.constData(), runPositions.constData(), int(runGlyphs.size()));
        p.drawGlyphRun(QPointF(0, 0), run);
    }

    // A tab is a faint arrow, any other control a box in the text colour.
    const int middle = aTop + h / 2;
    if (!tabs.isEmpty()) {
        p.setPen(Blend(aFore, aBack, 0.3));
        const int head = std::max(1, w / 4);
        for (int x : tabs) {
            const int tip = x + w - 2;
            p.drawLine(x + 1, middle, tip, middle);
            p.drawLine(tip - head, middle - head, tip, middle);
            p.drawLine(tip - head, middle + head, tip, middle);
        }
    }
    if (!blanks.isEmpty()) {
        // A blank is a faint dot in the middle of its cell.
        const int size = std::max(2, w / 4);
        const QColor dot = Blend(aFore, aBack, 0.45);
        for (int x : blanks)
            p.fillRect(x + (w - size) / 2, middle - size / 2, size, size, dot);
    }
    if (!controls.isEmpty()) {
        p.setPen(aFore);
        const int boxTop = aTop + h / 4;
        const int boxHeight = std::max(1, h - 2 * (h / 4) - 1);
        for (int x : controls)
            p.drawRect(x + 1, boxTop, std::max(1, w - 3), boxHeight);
    }
}

void TStringSelectList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TCellGrid grid{&RawFont(), GetColWidth(), GetRowHeight(), QFontMetrics(font()).ascent()};
    const int h = grid.height;
    const int w = grid.width;
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    if (!fDocument)
        return;
    // Marks beyond the last line go before they are drawn.
    fDocument->PurgeMarks();
    const TStringList &lines = fDocument->Lines();
    const qint32 firstMark = fDocument->FirstMark();
    const qint32 lastMark = fDocument->LastMark();

    const qint32 count = lines.Count();
    if (count == 0)
        return;
    const qint32 top = std::min(fRowIndex, std::max(count - 1, 0));
    // The marks among the rows drawn, in one pass over the marks however many there are.
    const qint32 rows = std::min<qint64>(height() / h + 1, qint64(count) - top);
    QVarLengthArray<bool, 128> rowMarked(rows);
    std::fill(rowMarked.begin(), rowMarked.end(), false);
    const TIntegerList &marks = fDocument->Marks();
    for (qint32 m = 0; m < marks.Count(); ++m) {
        const qint64 row = qint64(marks.GetItems(m)) - top;
        if (row >= 0 && row < rows)
            rowMarked[row] = true;
    }
    // Only the rows that reach into the client area are drawn, however long the document.
    for (qint32 i = 0; i < rows && i * h < height(); ++i) {
        const qint32 L = top + i;
        const QString &line = lines.at(L);
        const qint64 n = std::min<qint64>(fColsVisible, qint64(line.size()) - fColIndex);
        TColor fore;
        TColor back;
        const bool marked = rowMarked[i];
        if (marked || (firstMark <= L && L <= lastMark)) {
            fore = marked ? fSelectedForeColor : fBetweenForeColor;
            back = marked ? fSelectedBackColor : fBetweenBackColor;
            p.fillRect(QRect(0, i * h, width() - 1, h), ToQColor(back));
        } else {
            fore = fForeColor;
            back = fBackColor;
            // Text is opaque: its cells, and only they, take the back colour.
            if (n > 0)
                p.fillRect(QRect(0, i * h, int(n) * w, h), ToQColor(back));
        }
        if (n > 0)
            DrawCells(p, grid, line, fColIndex, int(n), i * h, ToQColor(fore), ToQColor(back));
        // The current line is framed while the keys go to the view (or will, once its window
        // is active again).
        if (L == CurrentLine() && window()->focusWidget() == this) {
            p.setPen(ToQColor(fore));
            p.drawRect(0, i * h, width() - 2, h - 1);
        }
    }
}
