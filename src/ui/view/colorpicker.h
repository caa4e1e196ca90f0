// Tfrmcolorpicker: mixes a colour from red, green and blue scroll bars.
#pragma once

#include "ui/view/colors.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QScrollBar;
class TColorSwatch;

class Tfrmcolorpicker : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmcolorpicker(QWidget *aParent = nullptr);

    quint8 red() const { return fred; }
    void setRed(quint8 aValue);
    quint8 green() const { return fgreen; }
    void setGreen(quint8 aValue);
    quint8 blue() const { return fblue; }
    void setBlue(quint8 aValue);
    TColor Color() const { return fcolor; }
    // Splits the colour into its components (a system colour's high byte is dropped).
    void setColor(TColor aValue);

    // r = bits 0-7, g = bits 8-15, b = bits 16-23.
    static void ToRGB(TColor aColor, quint8 &r, quint8 &g, quint8 &b);

private:
    void UpdateDisplay();
    // The caption, value label, scroll bar and swatch of one component, as row aRow of aGrid.
    QScrollBar *AddComponent(QGridLayout *aGrid, const QString &aCaption, const QString &aName,
                             int aRow, QLabel *&aValue, TColorSwatch *&aSwatch);

    TColor fcolor = 0;
    quint8 fred = 0;
    quint8 fblue = 0;
    quint8 fgreen = 0;

    TColorSwatch *shpcolor;
    QLabel *fRedValue;
    QLabel *fGreenValue;
    QLabel *fBlueValue;
    QScrollBar *scrollred;
    QScrollBar *scrollgreen;
    QScrollBar *scrollblue;
    TColorSwatch *shpred;
    TColorSwatch *shpgreen;
    TColorSwatch *shpblue;
};
