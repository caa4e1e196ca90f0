// Helpers shared by the tests.
#pragma once

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "support/error.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Pseudo-random numbers that are the same on every run and machine, for test texts.
class TFixedRandom
{
public:
    explicit TFixedRandom(quint32 aSeed) : fState(aSeed) {}
    // A number from 0 to aBound - 1.
    quint32 below(quint32 aBound)
    {
        fState = fState * 1103515245u + 12345u;
        return (fState >> 16) % aBound;
    }

private:
    quint32 fState;
};

// Starts the batch runner at aPath on a process. The tests run in the C locale, where the
// window collates as English does; the runner, which follows the environment, is told the same
// (LC_ALL), unless aEnvironment (NAME=VALUE entries on top of ours) says otherwise.
inline void startRunner(QProcess &aProcess, const QString &aPath, const QStringList &aArgs,
                        const QStringList &aEnvironment = QStringList())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    for (const QString &entry : aEnvironment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    aProcess.setProcessEnvironment(environment);
    aProcess.start(aPath, aArgs);
}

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

// Lets this process write no file past aBytes, as on a full disk: a write beyond fails with
// EFBIG instead of raising SIGXFSZ. The old soft limit goes to *aOld when given.
inline bool limitFileSize(rlim_t aBytes, rlimit *aOld = nullptr)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    if (aOld)
        *aOld = limit;
    limit.rlim_cur = aBytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Writes one line of aSize letters "abc...zab..." with no line break; 100,000 letters repeat.
inline bool writeLongLine(const QString &aName, qsizetype aSize)
{
    QFile f(aName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    for (int i = 0; i < 100'000; ++i)
        block += char('a' + i % 26);
    for (qsizetype written = 0; written < aSize; written += block.size())
        if (f.write(block.constData(), std::min(block.size(), aSize - written)) < 0)
            return false;
    return true;
}

inline QByteArray readBytes(const QString &aName)
{
    QFile f(aName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Runs as another user (the effective user id only) while alive, so that permissions bind
// as they do for an ordinary user; root can switch back. ok() is false when not root.
class EffectiveUser
{
public:
    explicit EffectiveUser(uid_t aUid) { fOk = geteuid() == 0 && ::seteuid(aUid) == 0; }
    ~EffectiveUser()
    {
        if (fOk)
            (void)::seteuid(0);
    }
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;
    bool ok() const { return fOk; }

private:
    bool fOk = false;
};
