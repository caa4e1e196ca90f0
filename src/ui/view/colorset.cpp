// TColorSet and the default set.
#include "ui/view/colorset.h"

// Members are initialised in their declaration order, not the order listed here; each takes only
// its own parameter, so the order has no effect.
TColorSet::TColorSet(const QString &aFontName, TColor aNormalForeColor, TColor aNormalBackColor,
                     TColor aSelectedForeColor, TColor aSelectedBackColor, TColor aBetweenForeColor,
                     TColor aBetweenBackColor)
    : fFontName(aFontName), fNormalForeColor(aNormalForeColor),
      fBetweenBackColor(aBetweenBackColor), fBetweenForeColor(aBetweenForeColor),
      fSelectedBackColor(aSelectedBackColor), fNormalBackColor(aNormalBackColor),
      fSelectedForeColor(aSelectedForeColor)
{}

IColorSetRef TColorSet::Create(const QString &aFontName, TColor aNormalForeColor,
                               TColor aNormalBackColor, TColor aSelectedForeColor,
                               TColor aSelectedBackColor, TColor aBetweenForeColor,
                               TColor aBetweenBackColor)
{
    // Each call allocates a separate set.
    return std::make_shared<TColorSet>(aFontName, aNormalForeColor, aNormalBackColor,
                                       aSelectedForeColor, aSelectedBackColor, aBetweenForeColor,
                                       aBetweenBackColor);
}

IColorSetRef DefaultColorSet()
{
    // A fresh set on each call: black text throughout, on white for unselected lines and on the
    // two given colours for selected and between lines.
    return TColorSet::Create(QStringLiteral("Courier New"), clBlack, clWhite, clBlack, 0xFFC088,
                             clBlack, 0xBEFF7D);
}
