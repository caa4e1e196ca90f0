// TColorSwatch: a small square filled with one colour and framed in black; reports presses.
#pragma once

#include "ui/view/colors.h"

#include <QWidget>

class TColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget *aParent = nullptr);

    TColor Color() const { return fColor; }
    void setColor(TColor aColor);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TColor fColor = clWhite;
};
