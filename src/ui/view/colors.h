// Colours as the program stores them: 0x00BBGGRR with red in the low byte. A value with 0xFF
// in the high byte names a system colour by its index in the low byte.
#pragma once

#include <QColor>
#include <QtGlobal>

using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMenu = 0xFF000004; // the system colour of menu backgrounds

constexpr TColor ToTColor(quint8 r, quint8 g, quint8 b)
{
    return TColor(b) * 65536 + TColor(g) * 256 + r;
}

// A plain colour as a QColor; a system colour through the application's palette.
QColor ToQColor(TColor aColor);
