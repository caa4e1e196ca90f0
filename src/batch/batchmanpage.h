// The manual page of strandloom-batch, in roff with the man macros. It is made from the usage
// text (synopsis, description, options, exit status) and from the catalogue (the OPERATIONS
// section, one entry per row with its parameters, the names of coded values and its note), so
// that it says what the runner's --help says. The build writes it with strandloom-batch-manpage.
#pragma once

#include <QString>

QString BatchManPage();

// Text made safe to stand in a roff line: backslashes and minus signs escaped, and a leading
// dot or quote that would make the line a request protected.
QString RoffText(const QString &aText);
