// The usage text of strandloom-batch: the options, then every operation of the catalogue with
// its arguments and the names of its coded values.
#pragma once

#include <QString>

QString BatchUsage();
