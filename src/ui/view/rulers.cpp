// Painting of the column ruler and the line-number ruler.
#include "ui/view/rulers.h"

#include <QApplication>
#include <QPainter>

THRuler::THRuler(QWidget *aOwner) : QWidget(aOwner) {}

// Writes the fields directly instead of through the setters, so none of their immediate repaints
// runs. Ticks rise from the bottom edge with captions every tenth column across the top.
void THRuler::SetRuntimeDefaults()
{
    fcaptionalign = caTop;
    fhashalign = haBottom;
    fshowcaptions = true;
    fshowhorizontalline = true;
    fhashinterval = 1;
    fcaptioninterval = 10;
    foffset = 0;
    fstartingnumber = 0;
    fhashcolor = clBlack;
    fhorizontalcolor = clBlack;
    fbackcolor = clMenu;
    fhashsize = 5;
    fautohashsize = true;
    QFont rulerFont(QStringLiteral("courier new"), 8);
    rulerFont.setStyleHint(QFont::TypeWriter);
    setFont(rulerFont);
    // The drawing surface still carries the toolkit's font at this point, not the ruler's.
    const QFontMetrics surface(QApplication::font());
    resize(width(), 2 * surface.size(Qt::TextSingleLine, QStringLiteral("Wjpq!")).height());
    update();
}

// Shared by every setter: the value is written first, then repaint() draws at once rather than
// waiting for the event loop.
template <typename T> void THRuler::store(T &aField, T aValue)
{
    aField = aValue;
    try {
        repaint();
    } catch (...) {
    }
}

void THRuler::setShowCaptions(bool Value)
{
    store(fshowcaptions, Value);
}
void THRuler::setShowHorizontalLine(bool Value)
{
    store(fshowhorizontalline, Value);
}
void THRuler::setOffset(qint32 Value)
{
    store(foffset, Value);
}
void THRuler::setHashInterval(quint32 Value)
{
    store(fhashinterval, Value);
}
void THRuler::setCaptionInterval(quint32 Value)
{
    store(fcaptioninterval, Value);
}
void THRuler::setStartingNumber(quint32 Value)
{
    store(fstartingnumber, Value);
}
void THRuler::setBackColor(TColor Value)
{
    store(fbackcolor, Value);
}
void THRuler::setHashcolor(TColor Value)
{
    store(fhashcolor, Value);
}
void THRuler::setHorizontalcolor(TColor Value)
{
    store(fhorizontalcolor, Value);
}
void THRuler::setHashAlign(THashAlign Value)
{
    store(fhashalign, Value);
}
void THRuler::setShowHashes(bool Value)
{
    store(fshowhashes, Value);
}
void THRuler::setHashSize(quint32 Value)
{
    store(fhashsize, Value);
}
void THRuler::setAutoHashSize(bool Value)
{
    store(fautohashsize, Value);
}
void THRuler::setCaptionalign(TCaptionAlign Value)
{
    store(fcaptionalign, Value);
}
void THRuler::setStaticCaptionOffsets(bool Value)
{
    store(fstaticcaptionoffsets, Value);
}

int THRuler::ColumnWidth() const
{
    // A width given by setColumnWidth wins; 0 or less falls back to the width of W in the ruler's
    // font.
    return fcolumnwidth > 0 ? fcolumnwidth
                            : QFontMetrics(font()).horizontalAdvance(QLatin1Char('W'));
}

void THRuler::setColumnWidth(int aWidth)
{
    if (fcolumnwidth != aWidth) {
        fcolumnwidth = aWidth;
        update();
    }
}

QString THRuler::CaptionAt(qint32 aColumn) const
{
    // An interval of 0 would divide by zero: no numbers are drawn then.
    if (!fshowcaptions || fcaptioninterval == 0)
        return QString();
    // Widened to 64 bits so column + starting number + offset cannot overflow; foffset may be
    // negative.
    const qint64 number = qint64(aColumn) + qint64(fstartingnumber) + foffset;
    const qint64 interval = fcaptioninterval;
    // Static offsets pick columns by index, otherwise by the number itself. Interval 10, offset 3:
    // column 7 shows 10 normally; with static offsets column 0 shows 3 and column 10 shows 13.
    const bool drawn = fstaticcaptionoffsets ? aColumn % interval == 0 : number % interval == 0;
    return drawn ? QString::number(number) : QString();
}

void THRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int L = 0, T = 0, R = width(), B = height();
    const int H = B - T;
    p.fillRect(rect(), ToQColor(fbackcolor));

    int y0;
    bool up = false, down = false;
    // Base line y0 and tick direction: top ticks hang down from row T, bottom ticks rise from B -
    // 1, any other value draws both ways from the middle.
    switch (fhashalign) {
    case haTop:
        y0 = T;
        down = true;
        break;
    case haBottom:
        y0 = B - 1;
        up = true;
        break;
    default:
        y0 = T + H / 2;
        up = down = true;
        break;
    }
    if (fshowhorizontalline) {
        p.setPen(ToQColor(fhorizontalcolor));
        p.drawLine(L, y0, R, y0);
    }

    p.setFont(font());
    const QFontMetrics fm(font());
    const int w = ColumnWidth();
    const int ch = fm.height();
    int yc = H / 2;
    if (fshowcaptions) {
        switch (fcaptionalign) {
        case caTop:
            yc = T;
            break;
        case caBottom:
            yc = B - 1;
            break;
        case caMiddle:
            yc = H / 2;
            break;
        case caAboveHash:
            // Above the hash puts the text's bottom fhashsize + 1 pixels above the base line;
            // below the hash puts its top fhashsize + 1 below.
            yc = y0 - int(fhashsize) - ch - 1;
            break;
        case caBelowhash:
            yc = y0 + int(fhashsize) + 1;
            break;
        }
    }
    // Auto size fills the height left after one caption line: a 30-pixel ruler with a 13-pixel
    // font gets 16-pixel ticks.
    const int len = fautohashsize ? H - ch - 1 : int(fhashsize);
    // A zero column width would divide by zero below.
    if (w <= 0)
        return;
    // Only whole columns are drawn; e.g. 100 pixels at 8 per column gives 12, leaving 4 pixels
    // bare.
    const int n = (R - L) / w;
    const QColor hashColor = ToQColor(fhashcolor);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i < n; ++i) {
        const int x = i * w;
        const int xt = x + w / 2;
        p.setPen(hashColor);
        // A tick covers len pixels, counting the one on the base line.
        if (up && len > 0)
            p.drawLine(xt, y0, xt, y0 - len + 1);
        if (down && len > 0)
            p.drawLine(xt, y0, xt, y0 + len - 1);
        const QString caption = CaptionAt(i);
        if (!caption.isEmpty()) {
            p.setPen(Qt::black);
            // drawText's y is the baseline, so adding the ascent puts the text's top at yc.
            p.drawText(x, yc + fm.ascent(), caption);
        }
    }
}

TVRuler::TVRuler(QWidget *aOwner) : QWidget(aOwner) {}

void TVRuler::setOffset(qint32 Value)
{
    fOffset = Value;
    Redraw();
}

void TVRuler::setBackColor(TColor Value)
{
    fBackColor = Value;
    Redraw();
}

void TVRuler::setTextColor(TColor Value)
{
    fTextColor = Value;
    Redraw();
}

void TVRuler::setRowsVisible(qint32 Value)
{
    fRowsVisible = Value;
    Redraw();
}

void TVRuler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Redraw();
}

void TVRuler::Redraw()
{
    if (width() <= 0 || height() <= 0)
        return;
    const QFontMetrics fm(font());
    const int columnWidth = fm.horizontalAdvance(QLatin1Char('W'));
    if (fRowsVisible > 0) {
        // Wide enough for the largest number shown, plus a column either side.
        const int digits = QString::number(qint64(fOffset) + fRowsVisible - 1).size();
        // Example: offset 95 with 10 rows shows up to 104, three digits, so the ruler is 5 widths
        // of W wide.
        const int wanted = (digits + 2) * columnWidth;
        if (wanted != width()) {
            setFixedWidth(wanted);
            return; // the resize redraws
        }
    }
    // The buffer is reallocated only when the widget's size changes, then refilled on each redraw.
    if (fVideoBuffer.size() != size())
        fVideoBuffer = QImage(size(), QImage::Format_RGB32);
    fVideoBuffer.fill(ToQColor(fBackColor));
    QPainter p(&fVideoBuffer);
    p.setFont(font());
    if (fRowsVisible > 0) {
        // Integer division: rows share the height evenly and any remainder stays blank at the
        // bottom.
        const int rowHeight = height() / fRowsVisible;
        p.setPen(ToQColor(fTextColor));
        for (int row = 0; row < fRowsVisible; ++row) {
            const QString number = QString::number(qint64(fOffset) + row);
            const int x = width() - 1 - fm.horizontalAdvance(number);
            p.drawText(x, row * rowHeight + fm.ascent(), number);
        }
    }
    // Frames the top, right and bottom edges; the left edge stays open.
    p.setPen(Qt::black);
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    // Only schedules paintEvent, which copies the finished buffer to the screen.
    update();
}

void TVRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, fVideoBuffer);
}
