// TStringBuilder and its self-test.
#include "support/stringbuilder.h"

#include "support/error.h"
#include "support/filewriter.h"
#include "support/texthelpers.h"

// The values are appended in the order given, so Concat({"a", "b"}) builds "ab".
void TStringBuilder::Append(std::initializer_list<QString> values)
{
    for (const QString &value : values)
        fStrings.append(value);
}

// Walks from the last part to the first, so removeAt never shifts a part the loop has yet to test.
void TStringBuilder::Remove(const QString &value)
{
    for (qsizetype i = fStrings.size() - 1; i >= 0; --i) {
        if (SameTextAscii(fStrings.at(i), value))
            fStrings.removeAt(i);
    }
}

void TStringBuilder::RemoveAt(qint32 index)
{
    if (index < 0 || index >= fStrings.size())
        throw ListIndexError(index);
    fStrings.removeAt(index);
}

// Two passes: the sizes are summed first so that the result is allocated once, uninitialized, and
// then each part is copied at its offset. For example, the parts "ab" and "c" give a total of 3,
// and "c" lands at offset 2.
QString TStringBuilder::Build() const
{
    qsizetype total = 0;
    for (const QString &part : fStrings)
        total += part.size();
    QString result(total, Qt::Uninitialized);
    QChar *out = result.data();
    for (const QString &part : fStrings) {
        std::copy(part.cbegin(), part.cend(), out);
        out += part.size();
    }
    return result;
}

void TStringBuilder::BuildToFile(const QString &filename) const
{
    const QString text = Build();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // For example, the unit U+0141 is written as the byte 0x41.
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text[i].unicode() & 0xFF);
    SaveBytesToFile(filename, bytes);
}

QString TStringBuilder::Concat(std::initializer_list<QString> values)
{
    TStringBuilder builder;
    builder.Append(values);
    return builder.Build();
}

QString TStringBuilder::Concat(const QStringList &values)
{
    TStringBuilder builder;
    builder.Append(values);
    return builder.Build();
}

// Clearing a fresh builder checks that clearing an empty list is harmless. The expected text is 0
// to 55 written out in a row ("012…5455"), compared with ASCII letters folded.
bool TStringBuilder::UnitTest()
{
    TStringBuilder builder;
    builder.Clear();
    QString expected;
    for (int i = 0; i <= 55; ++i) {
        const QString number = QString::number(i);
        expected += number;
        builder.Append(number);
    }
    return SameTextAscii(builder.Build(), expected);
}
