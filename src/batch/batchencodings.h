// The encoding names that strandloom-batch takes.
#pragma once

#include "support/textencoding.h"

#include <QString>

// The encodings that --encoding and --out-encoding name, case-insensitively. utf-8 gives
// Utf8NoBom. False for an unknown name.
bool ParseBatchEncoding(const QString &aName, TFileEncoding &aEncoding);
// The names for a message: "utf-8, windows-1252, utf-16le, utf-16be".
QString BatchEncodingNames();
