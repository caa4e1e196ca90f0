// The program's error type.
#include "support/error.h"

StrandloomError::StrandloomError(QString message)
    : fMessage(std::move(message)), fUtf8(fMessage.toUtf8())
{}

StrandloomError ListIndexError(qint64 aIndex)
{
    return StrandloomError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
}
