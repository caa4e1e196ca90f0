// TStringBuilder: collects parts and joins them in one allocation. Its self-test runs at
// start-up.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class TStringBuilder
{
public:
    TStringBuilder() = default;
    virtual ~TStringBuilder() = default;

    void Clear() { fStrings.clear(); }
    void Append(const QString &value) { fStrings.append(value); }
    void Append(std::initializer_list<QString> values);
    void Append(const QStringList &values) { fStrings.append(values); }
    // Removes every part equal to value with ASCII letters folded, last to first.
    void Remove(const QString &value);
    // A bad index throws "List index out of bounds (N)".
    void RemoveAt(qint32 index);
    QString Build() const;
    // Writes the built string as one byte per code unit (its low 8 bits), nothing else.
    void BuildToFile(const QString &filename) const;

    static QString Concat(std::initializer_list<QString> values);
    static QString Concat(const QStringList &values);
    static bool UnitTest();

protected:
    QStringList fStrings;
};
