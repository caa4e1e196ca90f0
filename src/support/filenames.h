// File names as the system has them: bytes, which need not be UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

// A file name as bytes and back, losing none: a name that is not UTF-8 (one made under another
// locale) keeps each byte that is not part of a UTF-8 sequence as the lone surrogate
// U+DC80..U+DCFF, which no decoded UTF-8 text holds. A name without them encodes as
// QFile::encodeName does. Every name that reaches the system goes through EncodeFileName.
QString DecodeFileName(QByteArrayView aBytes);
QByteArray EncodeFileName(QStringView aName);
// The folder part of a path: "." for a bare name, "/" for a name at the root.
QByteArray FolderOf(const QByteArray &aPath);
// A name under /dev or /proc (/dev/stdout, /proc/self/fd/1): written to as it is, never
// replaced, even when it leads to a regular file.
bool IsSystemFileName(const QByteArray &aPath);

// What tells two names of one file apart from two files: the device and inode of the file
// when it is there, else where it would be made (through symbolic links that lead nowhere yet,
// in the folder with its links resolved).
QByteArray FileIdentity(const QString &aName);
