// The Appearances dialog.
#include "ui/view/appearance.h"

#include "ui/view/colorpicker.h"
#include "ui/view/colorswatch.h"
#include "ui/view/fonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmAppearance::TfrmAppearance(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("Appearances"));
    // CustomizeWindowHint shows only the hints listed, so the title bar has a title and a close
    // button and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Builds the font row, the three-by-two swatch grid and the Ok button, then one colour picker
    // shared by all swatches; the size starts at 10 and the swatches at their own default until
    // setFontSize and setColorSet are called.
    auto *fontGroup = new QGroupBox(QStringLiteral("Font"), this);
    fontGroup->setObjectName(QStringLiteral("grpFont"));
    cboFont = new QComboBox(fontGroup);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setEditable(false);
    cboFont->setMinimumWidth(150);
    auto *faceLabel = new QLabel(QStringLiteral("Face"), fontGroup);
    faceLabel->setBuddy(cboFont);
    spinFontSize = new QSpinBox(fontGroup);
    spinFontSize->setObjectName(QStringLiteral("spinFontSize"));
    // Values outside 6 to 72, including those passed to setFontSize, are clamped by the spin box
    // to the nearer end.
    spinFontSize->setRange(6, 72);
    spinFontSize->setValue(10);
    auto *sizeLabel = new QLabel(QStringLiteral("Size"), fontGroup);
    sizeLabel->setBuddy(spinFontSize);
    auto *fontRow = new QHBoxLayout(fontGroup);
    fontRow->addWidget(faceLabel);
    fontRow->addWidget(cboFont, 1);
    fontRow->addWidget(sizeLabel);
    fontRow->addWidget(spinFontSize);

    auto *colourGroup = new QGroupBox(QStringLiteral("Highlighting"), this);
    colourGroup->setObjectName(QStringLiteral("grpHighlighting"));
    auto *grid = new QGridLayout(colourGroup);
    grid->addWidget(new QLabel(QStringLiteral("BackGround"), colourGroup), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("ForeGround"), colourGroup), 0, 2, Qt::AlignCenter);
    const QString rows[] = {QStringLiteral("Unselected Line"), QStringLiteral("Selected Line"),
                            QStringLiteral("Between Line")};
    // Each swatch is created with the dialog as parent and its press already wired to PickColor;
    // it is moved into the group box below before it is laid out.
    shpNormalBackColor = AddSwatch(QStringLiteral("shpNormalBackColor"));
    shpNormalForeColor = AddSwatch(QStringLiteral("shpNormalForeColor"));
    shpSelectedBackColor = AddSwatch(QStringLiteral("shpSelectedBackColor"));
    shpSelectedForeColor = AddSwatch(QStringLiteral("shpSelectedForeColor"));
    shpBetweenBackColor = AddSwatch(QStringLiteral("shpBetweenBackColor"));
    shpBetweenForeColor = AddSwatch(QStringLiteral("shpBetweenForeColor"));
    // Rows follow the captions in rows[]; column 0 holds background and column 1 foreground,
    // placed one row and one column on so they sit under the headers in grid columns 1 and 2.
    TColorSwatch *const swatches[3][2] = {{shpNormalBackColor, shpNormalForeColor},
                                          {shpSelectedBackColor, shpSelectedForeColor},
                                          {shpBetweenBackColor, shpBetweenForeColor}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rows[r], colourGroup), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            swatches[r][c]->setParent(colourGroup);
            grid->addWidget(swatches[r][c], r + 1, c + 1, Qt::AlignCenter);
        }
    }

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fontGroup);
    layout->addWidget(colourGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // One picker, owned by this dialog, serves all six swatches and is also reachable through
    // ColorPicker().
    fPicker = new Tfrmcolorpicker(this);
    fPicker->setObjectName(QStringLiteral("frmcolorpicker"));
}

TColorSwatch *TfrmAppearance::AddSwatch(const QString &aName)
{
    auto *swatch = new TColorSwatch(this);
    swatch->setObjectName(aName);
    swatch->setFixedSize(25, 25);
    swatch->setCursor(Qt::PointingHandCursor);
    // The captured swatch tells the shared slot which one was pressed; with this as context the
    // connection ends when the dialog is destroyed.
    connect(swatch, &TColorSwatch::pressed, this, [this, swatch] { PickColor(swatch); });
    return swatch;
}

void TfrmAppearance::PickColor(TColorSwatch *aSwatch)
{
    // The picker is seeded with the swatch's colour; only an accepted picker writes back, so
    // Cancel leaves the swatch unchanged.
    fPicker->setColor(aSwatch->Color());
    if (fPicker->exec() == QDialog::Accepted)
        aSwatch->setColor(fPicker->Color());
}

void TfrmAppearance::ClearFontNameList()
{
    cboFont->clear();
}

void TfrmAppearance::AddFontName(const QString &afontname)
{
    cboFont->addItem(afontname);
}

void TfrmAppearance::SelectFontName(const QString &aName)
{
    // Linear search, case ignored; the first match wins. Asking for "courier new" when the list
    // holds "Courier New" selects that entry, so currentText() and ColorSet() report the list's
    // spelling.
    int index = -1;
    for (int i = 0; i < cboFont->count(); ++i) {
        if (cboFont->itemText(i).compare(aName, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    // Unknown faces are appended at the end so that a face not in the list still shows as
    // selected.
    if (index < 0) {
        cboFont->addItem(aName);
        index = cboFont->count() - 1;
    }
    cboFont->setCurrentIndex(index);
}

IColorSetRef TfrmAppearance::ColorSet() const
{
    // A new set is built from the widgets on each call, so later edits in the dialog do not reach
    // a set already returned.
    return TColorSet::Create(cboFont->currentText(), shpNormalForeColor->Color(),
                             shpNormalBackColor->Color(), shpSelectedForeColor->Color(),
                             shpSelectedBackColor->Color(), shpBetweenForeColor->Color(),
                             shpBetweenBackColor->Color());
}

void TfrmAppearance::setColorSet(const IColorSetRef &aColorSet)
{
    // If the face list is still empty here, SelectFontName leaves it holding just this face and
    // showEvent then adds no installed faces.
    SelectFontName(aColorSet->FontName());
    shpNormalForeColor->setColor(aColorSet->NormalForeColor());
    shpNormalBackColor->setColor(aColorSet->NormalBackColor());
    shpSelectedForeColor->setColor(aColorSet->SelectedForeColor());
    shpSelectedBackColor->setColor(aColorSet->SelectedBackColor());
    shpBetweenForeColor->setColor(aColorSet->BetweenForeColor());
    shpBetweenBackColor->setColor(aColorSet->BetweenBackColor());
}

void TfrmAppearance::showEvent(QShowEvent *event)
{
    // Shown without a face to choose from: offer the fixed-pitch faces installed.
    if (cboFont->count() == 0)
        cboFont->addItems(FixedPitchFamilies());
    QDialog::showEvent(event);
}

int TfrmAppearance::FontSize() const
{
    return spinFontSize->value();
}

void TfrmAppearance::setFontSize(int aPoints)
{
    spinFontSize->setValue(aPoints);
}
