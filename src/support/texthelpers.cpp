// Shared text helpers.
#include "support/texthelpers.h"

#include "support/codecs.h"
#include "support/error.h"
#include "support/filereading.h"
#include "support/filewriter.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

// Lengths are compared first, then each code unit after UpCaseAscii, so "Ab" equals "aB", but "É"
// and "é" stay different because only a-z are folded.
bool SameTextAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (UpCaseAscii(a[i].unicode()) != UpCaseAscii(b[i].unicode()))
            return false;
    }
    return true;
}

qint32 StrToInt(const QString &aText)
{
    bool ok = false;
    // A number outside the qint32 range also comes back with ok false, so it throws like any other
    // text that is not a number.
    const qint32 value = aText.toInt(&ok, 10);
    if (!ok)
        throw StrandloomError(QStringLiteral("'%1' is not a valid integer value").arg(aText));
    return value;
}

bool HasAsciiLetters(QStringView aText)
{
    return std::any_of(aText.begin(), aText.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    });
}

bool SameText(QStringView a, QStringView b, bool aMatchCase)
{
    return aMatchCase ? a == b : SameTextAscii(a, b);
}

qsizetype FindText(QStringView aText, QStringView aSymbol, qsizetype aFrom, bool aMatchCase)
{
    // When case matters, or the symbol has no ASCII letter for folding to change, the plain search
    // gives the same answer with less work.
    if (aMatchCase || !HasAsciiLetters(aSymbol))
        return aText.indexOf(aSymbol, aFrom);
    // Each start position where the symbol still fits is tried in turn: with a text of 5 and a
    // symbol of 2, p runs from 0 to 3.
    for (qsizetype p = std::max<qsizetype>(aFrom, 0); p + aSymbol.size() <= aText.size(); ++p) {
        if (SameTextAscii(aText.mid(p, aSymbol.size()), aSymbol))
            return p;
    }
    return -1;
}

QString PieceOf(const QString &aLine, qsizetype aFrom, qsizetype aSize)
{
    if (aSize <= 0)
        return QString();
    // Returning aLine itself shares its data instead of copying it.
    if (aSize == aLine.size())
        return aLine;
    const QChar *text = aLine.constData() + aFrom;
    if (!aLine.data_ptr().isMutable()) // raw data: no header of its own
        return QString::fromRawData(text, aSize);
    return QString(text, aSize);
}

QStringView TrimControls(QStringView aText)
{
    qsizetype first = 0;
    qsizetype end = aText.size();
    // Everything at or below U+0020 counts, so space, tab, CR, LF and NUL are all trimmed: "\t ab
    // \n" becomes "ab".
    while (first < end && aText[first].unicode() <= 0x20)
        ++first;
    while (end > first && aText[end - 1].unicode() <= 0x20)
        --end;
    return aText.mid(first, end - first);
}

bool IsBlank(QStringView aText)
{
    return TrimControls(aText).isEmpty();
}

qsizetype FindLoneSurrogate(QStringView aText)
{
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText[i];
        if (!c.isSurrogate())
            continue;
        // A high surrogate followed by a low one is a valid pair, and both are stepped over. A low
        // surrogate on its own, or a high one at the end or before anything else, is the answer:
        // "a", U+D800, "b" gives 1.
        if (c.isHighSurrogate() && i + 1 < aText.size() && aText[i + 1].isLowSurrogate())
            ++i;
        else
            return i;
    }
    return -1;
}

void SplitByChar(QStringView aText, QChar aSeparator, QStringList &aList)
{
    aList.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        if (aText[i] == aSeparator) {
            // Consecutive separators give empty pieces: "a~~b" yields "a", "" and "b", and a
            // trailing separator gives a trailing empty piece.
            aList.append(aText.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    // The text after the last separator. This is the whole text when there is no separator, and
    // one empty piece for an empty text.
    aList.append(aText.mid(start).toString());
}

bool IsDigits(QStringView aText)
{
    // The emptiness test is needed because all_of is true for an empty range.
    return !aText.isEmpty() && std::all_of(aText.begin(), aText.end(), [](QChar c) {
        return c.unicode() >= u'0' && c.unicode() <= u'9';
    });
}

bool EndsWith(QStringView aText, QStringView aSuffix, bool aIgnoreCase)
{
    // A suffix longer than the text can never match.
    if (aSuffix.size() > aText.size())
        return false;
    const QStringView tail = aText.right(aSuffix.size());
    return aIgnoreCase ? SameTextAscii(tail, aSuffix) : tail == aSuffix;
}

void ReadTextFileLines(const QString &aFileName, QStringList &aList, const TProgressProc &aProgress)
{
    aList.clear();
    if (QFileInfo::exists(aFileName)) {
        const QByteArray bytes = ReadFileBytes(aFileName);
        // Without a mark, as every file the program reads: valid UTF-8 is UTF-8.
        const bool utf8 = IsValidUtf8(bytes);
        // Clamped so that a file larger than the qint32 range still gives the progress callback a
        // valid total.
        const qint32 size =
            qint32(std::min<qint64>(bytes.size(), std::numeric_limits<qint32>::max()));
        qint64 readSoFar = 0;
        qsizetype start = 0;
        while (start < bytes.size()) {
            // A line runs up to its LF, and the last line may end at the end of the file instead.
            // A file ending in LF gets no empty line after it, because start then equals the size:
            // "a\r\nb\n" gives "a" and "b".
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            QByteArray raw = bytes.mid(start, end - start);
            // Every CR is dropped, not only one before the LF, so a CR on its own never breaks a
            // line.
            raw.replace('\r', QByteArray());
            const QString line = utf8 ? DecodeUtf8(raw) : DecodeAnsi(raw);
            aList.append(line);
            // Progress counts decoded characters against a total in bytes, so with multi-byte
            // UTF-8 it stays below the total.
            readSoFar += line.size();
            if (aProgress)
                aProgress(qint32(std::min<qint64>(readSoFar, std::numeric_limits<qint32>::max())),
                          size);
            start = end + 1;
        }
    }
    // Reported even for a missing file, so a listener always sees completion.
    if (aProgress)
        aProgress(100, 100);
}

void WriteTextFile(const QString &aFileName, const QString &aText, TFileEncoding aEncoding)
{
    // One LF is appended to the text before it is encoded.
    SaveBytesToFile(aFileName, EncodeText(aText + QLatin1Char('\n'), aEncoding));
}
