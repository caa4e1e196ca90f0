// Helpers shared by the tests.
#pragma once

#include "support/error.h"

#include <QFile>
#include <QString>
#include <QStringList>

// The message of the StrandloomError that f throws, or "<no error>".
template <typename F> QString errorOf(F f)
{
    try {
        f();
    } catch (const StrandloomError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Lines written compactly in a test table: "a|b|c" (the empty text is no lines).
inline QStringList lines(const QString &aPacked)
{
    return aPacked.isEmpty() ? QStringList() : aPacked.split(QLatin1Char('|'));
}

// Writes aBytes as the whole content of a file.
inline bool writeBytes(const QString &aName, const QByteArray &aBytes)
{
    QFile f(aName);
    return f.open(QIODevice::WriteOnly) && f.write(aBytes) == aBytes.size();
}

inline QByteArray readBytes(const QString &aName)
{
    QFile f(aName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
