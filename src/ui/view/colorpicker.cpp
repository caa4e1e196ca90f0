// The colour picker dialog.
#include "ui/view/colorpicker.h"

#include "ui/view/colorswatch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// Builds one row per component, each bar feeding its setter, plus the large mixed-colour swatch
// and Ok/Cancel; every setter ends in UpdateDisplay, which repaints labels and swatches from fred,
// fgreen and fblue.
Tfrmcolorpicker::Tfrmcolorpicker(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("Color Picker"));
    // Without WindowCloseButtonHint the title bar has no close button; Escape still rejects
    // through QDialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(2, 160);
    scrollred =
        AddComponent(grid, QStringLiteral("Red"), QStringLiteral("red"), 0, fRedValue, shpred);
    scrollgreen = AddComponent(grid, QStringLiteral("Green"), QStringLiteral("green"), 1,
                               fGreenValue, shpgreen);
    scrollblue =
        AddComponent(grid, QStringLiteral("Blue"), QStringLiteral("blue"), 2, fBlueValue, shpblue);
    // The bars run from 0 to 255, so the cast to quint8 loses nothing.
    connect(scrollred, &QScrollBar::valueChanged, this, [this](int v) { setRed(quint8(v)); });
    connect(scrollgreen, &QScrollBar::valueChanged, this, [this](int v) { setGreen(quint8(v)); });
    connect(scrollblue, &QScrollBar::valueChanged, this, [this](int v) { setBlue(quint8(v)); });

    shpcolor = new TColorSwatch(this);
    shpcolor->setObjectName(QStringLiteral("shpcolor"));
    shpcolor->setFixedSize(64, 64);

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(shpcolor, 0, Qt::AlignTop);
    top->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Must come after shpcolor and all three rows exist, because UpdateDisplay writes to each of
    // them; it shows the starting black, 0 0 0.
    UpdateDisplay();
}

QScrollBar *Tfrmcolorpicker::AddComponent(QGridLayout *aGrid, const QString &aCaption,
                                          const QString &aName, int aRow, QLabel *&aValue,
                                          TColorSwatch *&aSwatch)
{
    auto *caption = new QLabel(aCaption, this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aValue = new QLabel(this);
    aValue->setObjectName(QStringLiteral("lbl") + aName);
    QFont bold = aValue->font();
    bold.setBold(true);
    aValue->setFont(bold);
    // Four digits' width keeps the label from changing size as values go from one to three digits.
    aValue->setMinimumWidth(aValue->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto *bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(QStringLiteral("scroll") + aName);
    bar->setRange(0, 255);
    bar->setSingleStep(1);
    // Clicking the track moves 16 steps; the arrows move 1.
    bar->setPageStep(16);
    aSwatch = new TColorSwatch(this);
    aSwatch->setObjectName(QStringLiteral("shp") + aName);
    aSwatch->setFixedSize(17, 17);
    aGrid->addWidget(caption, aRow, 0);
    aGrid->addWidget(aValue, aRow, 1);
    aGrid->addWidget(bar, aRow, 2);
    aGrid->addWidget(aSwatch, aRow, 3);
    return bar;
}

void Tfrmcolorpicker::setRed(quint8 aValue)
{
    fred = aValue;
    UpdateDisplay();
}

void Tfrmcolorpicker::setGreen(quint8 aValue)
{
    fgreen = aValue;
    UpdateDisplay();
}

void Tfrmcolorpicker::setBlue(quint8 aValue)
{
    fblue = aValue;
    UpdateDisplay();
}

void Tfrmcolorpicker::setColor(TColor aValue)
{
    ToRGB(aValue, fred, fgreen, fblue);
    // setValue emits valueChanged only when the bar's value changes, which calls setRed, setGreen
    // or setBlue with the value already stored; the UpdateDisplay below covers the case where no
    // bar moved.
    scrollred->setValue(fred);
    scrollblue->setValue(fblue);
    scrollgreen->setValue(fgreen);
    UpdateDisplay();
}

void Tfrmcolorpicker::ToRGB(TColor aColor, quint8 &r, quint8 &g, quint8 &b)
{
    // Example: 0x00332211 gives r = 0x11 = 17, g = 0x22 = 34, b = 0x33 = 51; bits 24 to 31 are
    // ignored.
    r = quint8(aColor & 0xFF);
    g = quint8((aColor >> 8) & 0xFF);
    b = quint8((aColor >> 16) & 0xFF);
}

void Tfrmcolorpicker::UpdateDisplay()
{
    // fcolor is written only here, so Color() reflects the last components set.
    fcolor = ToTColor(fred, fgreen, fblue);
    fRedValue->setText(QString::number(fred));
    fGreenValue->setText(QString::number(fgreen));
    fBlueValue->setText(QString::number(fblue));
    // Each small swatch shows its component alone, e.g. red 200 as ToTColor(200, 0, 0) = 200.
    shpred->setColor(ToTColor(fred, 0, 0));
    shpgreen->setColor(ToTColor(0, fgreen, 0));
    shpblue->setColor(ToTColor(0, 0, fblue));
    shpcolor->setColor(fcolor);
}
