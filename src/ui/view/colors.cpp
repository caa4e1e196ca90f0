// Conversion of stored colours to Qt colours.
#include "ui/view/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// System colour indices and the palette roles that stand for them.
QPalette::ColorRole systemRole(quint8 aIndex)
{
    switch (aIndex) {
    case 5: // window background
        return QPalette::Base;
    case 7:  // menu text
    case 8:  // window text
    case 9:  // caption text
    case 18: // button text
        return QPalette::WindowText;
    case 13: // highlight
        return QPalette::Highlight;
    case 14: // highlight text
        return QPalette::HighlightedText;
    case 15: // button face
        return QPalette::Button;
    case 16: // button shadow
        return QPalette::Mid;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 23: // tool-tip text
        return QPalette::ToolTipText;
    case 24: // tool-tip background
        return QPalette::ToolTipBase;
    default: // menus, faces and everything else
        return QPalette::Window;
    }
}

} // namespace

QColor ToQColor(TColor aColor)
{
    if ((aColor >> 24) == 0xFF)
        return QGuiApplication::palette().color(systemRole(quint8(aColor & 0xFF)));
    return QColor(int(aColor & 0xFF), int((aColor >> 8) & 0xFF), int((aColor >> 16) & 0xFF));
}
