// Faces the program asks for by name, and the installed faces of the same widths that stand
// in for them where they are missing.
#pragma once

#include <QStringList>

// Registers the stand-ins once for the whole application.
void RegisterFontSubstitutes();

// The fixed-pitch faces installed, in alphabetical order: what Appearance offers.
QStringList FixedPitchFamilies();
