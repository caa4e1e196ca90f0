// Faces the program asks for by name, and the installed faces of the same widths that stand
// in for them where they are missing.
#pragma once

// Registers the stand-ins once for the whole application.
void RegisterFontSubstitutes();
