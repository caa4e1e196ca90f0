// TfrmAppearance: the "Appearances" dialog, where the line view's face and six colours are
// chosen.
#pragma once

#include "ui/view/colorset.h"

#include <QDialog>

class QComboBox;
class QSpinBox;
class TColorSwatch;
class Tfrmcolorpicker;

class TfrmAppearance : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAppearance(QWidget *aParent = nullptr);

    void ClearFontNameList();
    void AddFontName(const QString &afontname);
    // Selects the face, appending it first when the list lacks it (case is ignored).
    void SelectFontName(const QString &aName);

    // The face's size in points.
    int FontSize() const;
    void setFontSize(int aPoints);

    IColorSetRef ColorSet() const;
    void setColorSet(const IColorSetRef &aColorSet);

    Tfrmcolorpicker *ColorPicker() const { return fPicker; }

    // Escape closes with OK as well: the dialog has no cancel.
    void reject() override { accept(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TColorSwatch *AddSwatch(const QString &aName);
    void PickColor(TColorSwatch *aSwatch);

    QComboBox *cboFont;
    QSpinBox *spinFontSize;
    TColorSwatch *shpNormalBackColor;
    TColorSwatch *shpNormalForeColor;
    TColorSwatch *shpSelectedBackColor;
    TColorSwatch *shpSelectedForeColor;
    TColorSwatch *shpBetweenBackColor;
    TColorSwatch *shpBetweenForeColor;
    Tfrmcolorpicker *fPicker;
};
