// The text form of TStringList.
#include "support/stringlist.h"

#include "support/error.h"

QStringList SplitLines(QStringView aText)
{
    const qsizetype nul = aText.indexOf(QChar(0));
    if (nul >= 0)
        aText = aText.left(nul);
    return SplitFileLines(aText);
}

QStringList SplitFileLines(QStringView aText)
{
    QStringList lines;
    const QChar *data = aText.data();
    const qsizetype length = aText.size();
    qsizetype start = 0;
    if (!aText.contains(u'\r')) {
        // LF only (the common case): jump from break to break with the fast search.
        for (qsizetype at = aText.indexOf(u'\n'); at >= 0; at = aText.indexOf(u'\n', start)) {
            lines.append(QString(data + start, at - start));
            start = at + 1;
        }
    } else {
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = data[i].unicode();
            if (c > u'\r' || (c != u'\r' && c != u'\n'))
                continue;
            lines.append(QString(data + start, i - start));
            if (c == u'\r' && i + 1 < length && data[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < length)
        lines.append(QString(data + start, length - start));
    return lines;
}

QStringList SplitSourceLines(QStringView aText)
{
    const qsizetype firstLf = aText.indexOf(u'\n');
    const char16_t lineEnd = firstLf < 0 ? u'\r' : u'\n';
    const bool crlf = firstLf > 0 && aText.at(firstLf - 1) == u'\r';
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = aText.indexOf(lineEnd); at >= 0; at = aText.indexOf(lineEnd, start)) {
        const qsizetype end = crlf && at > start && aText.at(at - 1) == u'\r' ? at - 1 : at;
        lines.append(aText.sliced(start, end - start).toString());
        start = at + 1;
    }
    if (start < aText.size())
        lines.append(aText.sliced(start).toString());
    return lines;
}

QString ConvertLineBreaks(QStringView aText, QStringView aLineBreak)
{
    QString result;
    result.reserve(aText.size());
    const QChar *data = aText.data();
    const qsizetype length = aText.size();
    qsizetype start = 0; // the text since the last break, copied in one piece
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'\r' || (c != u'\r' && c != u'\n'))
            continue;
        result.append(data + start, i - start);
        // A CR LF or LF CR pair is one break.
        if (i + 1 < length && data[i + 1] != c && (data[i + 1] == u'\r' || data[i + 1] == u'\n'))
            ++i;
        result += aLineBreak;
        start = i + 1;
    }
    result.append(data + start, length - start);
    return result;
}

const QString &TStringList::Get(qint32 aIndex) const
{
    if (aIndex < 0 || aIndex >= size())
        throw ListIndexError(aIndex);
    return at(aIndex);
}

QString TStringList::Text() const
{
    qsizetype total = 0;
    for (const QString &line : *this)
        total += line.size() + 1;
    QString text;
    text.reserve(total);
    for (const QString &line : *this) {
        text += line;
        text += QLatin1Char('\n');
    }
    return text;
}

void TStringList::setText(QStringView aText)
{
    QStringList::operator=(SplitLines(aText));
}
