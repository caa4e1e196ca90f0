// Text that the runner echoes to a terminal, made safe to show.
#pragma once

#include <QString>

// Shows the control characters of a text that is echoed to a terminal (C0, DEL and C1) as
// \t, \n, \r, \e or \xNN, a byte of a file name that is not UTF-8 (DecodeFileName) as \xNN,
// and a backslash as itself.
QString EscapeControls(QStringView aText);
