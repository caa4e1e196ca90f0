// The one error type of the program: every failure is thrown as a StrandloomError carrying the
// text that the user is shown. Also the one wording of a file that cannot be opened, read or
// written.
#pragma once

#include <QString>
#include <exception>

class StrandloomError : public std::exception
{
public:
    explicit StrandloomError(QString message);

    const QString &message() const { return fMessage; }
    const char *what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QByteArray fUtf8;
};

// "List index out of bounds (N)": the error of every list read or written at a bad index.
StrandloomError ListIndexError(qint64 aIndex);

// The system's reason for an errno value ("No space left on device").
QString SystemError(int aErrno);
// The message of a file that cannot be opened, read or written: aWhat ("Cannot read file"), the
// file's name in quotes, then the reason.
QString FileError(const QString &aWhat, const QString &aFileName, const QString &aReason);
QString FileError(const QString &aWhat, const QString &aFileName, int aErrno);
