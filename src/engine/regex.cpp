// Checking a pattern, and running an expression over the lines of a range under one budget.
#include "engine/regex.h"

#include "support/error.h"
#include "support/progress.h"
#include "support/texthelpers.h"

QRegularExpression CheckedRegularExpression(const QString &aPattern,
                                            QRegularExpression::PatternOptions aOptions)
{
    if (aPattern.isEmpty())
        throw StrandloomError(QStringLiteral("There is no regular expression to search with."));
    QRegularExpression expression(aPattern, aOptions);
    if (!expression.isValid())
        throw StrandloomError(
            QStringLiteral("The regular expression is not valid: %1 (at character %2).")
                .arg(expression.errorString())
                .arg(expression.patternErrorOffset() + 1));
    return expression;
}

TRegExRun::TRegExRun(const QRegularExpression &aExpression, qint64 aBudget, qint64 aFirstLine,
                     const QString &aOutcome)
    : fpattern(aExpression.pattern()), foptions(aExpression.patternOptions()), fbudget(aBudget),
      ffirstLine(aFirstLine), foutcome(aOutcome)
{
    fclock.start();
}

void TRegExRun::Unsearchable(const QString &aLine, qsizetype aIndex) const
{
    const qsizetype lone = FindLoneSurrogate(aLine);
    if (lone >= 0)
        throw StrandloomError(QStringLiteral("Line %1 is not valid text: it holds half of a "
                                             "surrogate pair on its own (U+%2 at column %3), "
                                             "which a regular expression cannot search; %4.")
                                  .arg(ffirstLine + aIndex + 1)
                                  .arg(QString::number(aLine.at(lone).unicode(), 16).toUpper())
                                  .arg(lone + 1)
                                  .arg(foutcome));
    throw StrandloomError(QStringLiteral("The regular expression reached the matching limit on "
                                         "line %1 (match limit exceeded); %2.")
                              .arg(ffirstLine + aIndex + 1)
                              .arg(foutcome));
}

TRegExRun::TSliceClock::TSliceClock(const TRegExRun &aRun, qsizetype aBegin, qsizetype aEnd)
    : frun(aRun), fbegin(aBegin), fend(aEnd), flastClock(aRun.fclock.elapsed()),
      flastProgress(flastClock)
{}

void TRegExRun::TSliceClock::Check(qsizetype aIndex)
{
    constexpr qsizetype kStride = 32;
    if (++fsinceClock < fstride)
        return;
    const qint64 now = frun.fclock.elapsed();
    if (now > frun.fbudget)
        throw StrandloomError(QStringLiteral("The regular expression takes too long on this text "
                                             "(stopped at line %1); %2.")
                                  .arg(frun.ffirstLine + aIndex + 1)
                                  .arg(frun.foutcome));
    if (now - flastProgress >= 20 || (aIndex - fbegin) % kProgressLines < fstride) {
        CheckProgress(aIndex - fbegin, fend - fbegin);
        flastProgress = now;
    }
    fstride = now - flastClock >= 1 ? 1 : kStride;
    flastClock = now;
    fsinceClock = 0;
}
