// The colour swatch.
#include "ui/view/colorswatch.h"

#include <QMouseEvent>
#include <QPainter>

TColorSwatch::TColorSwatch(QWidget *aParent) : QWidget(aParent) {}

void TColorSwatch::setColor(TColor aColor)
{
    fColor = aColor;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // System colours resolve through the palette; the -1 adjustment keeps the one-pixel frame
    // inside the widget.
    p.fillRect(rect(), ToQColor(fColor));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorSwatch::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so the press stops here.
    event->accept();
    emit pressed();
}
