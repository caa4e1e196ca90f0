// Parsing inflate-pattern lines.
#include "document/patternline.h"

#include "support/error.h"
#include "support/texthelpers.h"

namespace {

// The bracketed text at the start of aText, and what follows its "]".
QString bracketed(QStringView aText, QStringView &aRest)
{
    // The first "]" and the first "[" are looked up across the whole text, so "[3][2]" gives close
    // 2 and open 0, x "3" and the rest "[2]"; with no "]", the rest is the whole text.
    const qsizetype close = aText.indexOf(u']');
    const qsizetype open = aText.indexOf(u'[');
    aRest = close < 0 ? aText : aText.mid(close + 1);
    if (close < 0 || (open >= 0 && close < open))
        return QString();
    const qsizetype start = open < 0 ? 0 : open + 1;
    return aText.mid(start, close - start).toString();
}

} // namespace

TPatternLine ParsePatternLine(const QString &aLine)
{
    QStringView rest;
    const QString x = bracketed(aLine, rest);
    QStringView unused;
    // y is read from what follows x's "]", and anything after y's "]" is ignored.
    const QString y = bracketed(rest, unused);
    if (!IsDigits(x) || !IsDigits(y))
        throw StrandloomError(QStringLiteral("Parse error."));
    return {StrToInt(x), StrToInt(y)};
}
