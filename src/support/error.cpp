// The program's error type, and the messages of files that cannot be read or written.
#include "support/error.h"

#include <cstring>

StrandloomError::StrandloomError(QString message)
    : fMessage(std::move(message)), fUtf8(fMessage.toUtf8())
{}

StrandloomError ListIndexError(qint64 aIndex)
{
    return StrandloomError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
}

QString SystemError(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

QString FileError(const QString &aWhat, const QString &aFileName, const QString &aReason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(aWhat, aFileName, aReason);
}

QString FileError(const QString &aWhat, const QString &aFileName, int aErrno)
{
    return FileError(aWhat, aFileName, SystemError(aErrno));
}
