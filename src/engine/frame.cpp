// The engine frame (LoadRange/StoreRange) and the helpers that several operations share.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/texthelpers.h"

#include <algorithm>

void TTTSEngine::LoadRange(TRange Range)
{
    flst.clear();
    if (Range.First > Range.Last)
        return;
    const qint32 count = fstrings->Count();
    // The first line that is missing when the lines are read from First upwards.
    if (Range.First < 0)
        throw ListIndexError(Range.First);
    if (Range.Last >= count)
        throw ListIndexError(std::max(Range.First, count));
    if (fInPlace && Range.First == 0 && Range.Last == count - 1) {
        flst = std::move(*fstrings);
        *fstrings = TStringList();
        fTaken = true;
        return;
    }
    flst = fstrings->mid(Range.First, qsizetype(Range.Last) - Range.First + 1);
}

void TTTSEngine::StoreRange(TRange Range)
{
    if (fTaken) {
        fTaken = false;
        *fstrings = std::move(flst);
        flst = TStringList();
        return;
    }
    if (NoLines())
        return;
    TStringList &strings = *fstrings;
    const qint32 count = strings.Count();
    qsizetype removed = 0;
    if (Range.First <= Range.Last) {
        if (Range.First < 0)
            throw ListIndexError(Range.First);
        if (Range.Last >= count)
            throw ListIndexError(Range.Last);
        removed = qsizetype(Range.Last) - Range.First + 1;
    } else if (Range.First < 0 || Range.First > count) {
        throw ListIndexError(Range.First);
    }

    // The whole document: hand the work list over instead of copying it line by line.
    QStringList &target = strings;
    QStringList &work = flst;
    if (Range.First == 0 && removed == count) {
        target = std::move(work);
        work = QStringList();
        return;
    }

    // One splice: move the common part over, then open or close the gap in a single move.
    const qsizetype added = work.size();
    const qsizetype common = std::min(removed, added);
    for (qsizetype i = 0; i < common; ++i)
        target[Range.First + i] = std::move(work[i]);
    if (added > removed) {
        target.insert(Range.First + common, added - common, QString());
        for (qsizetype i = common; i < added; ++i)
            target[Range.First + i] = std::move(work[i]);
    } else if (removed > added) {
        target.remove(Range.First + common, removed - common);
    }
    // Released, not just emptied: clear() would keep a pointer's worth of capacity per line
    // alive in the engine after every command.
    work = QStringList();
}

void TTTSEngine::Rewrite(QString &aLine, QString aNew) const
{
    // Only a text of its own (not the old line, nor a piece it lends), over an old text that
    // is lent (raw data) and given up by its owner.
    if (fInPlace && aNew.data_ptr().d_ptr() && !aLine.data_ptr().d_ptr() &&
        aNew.size() <= aLine.size() && fInPlace(aLine, aNew)) {
        QChar *text = const_cast<QChar *>(aLine.constData());
        std::copy_n(aNew.constData(), aNew.size(), text);
        aLine = QString::fromRawData(text, aNew.size());
        return;
    }
    aLine = std::move(aNew);
}

qint32 TTTSEngine::FindInstance(QStringView aText, QStringView aSymbol, qint32 aInstance,
                                bool aMatchCase)
{
    if (aInstance < 1)
        return 0;
    // An empty symbol stands at every position from 1 to length + 1.
    if (aSymbol.isEmpty())
        return aInstance <= aText.size() + 1 ? aInstance : 0;
    qint32 found = 0;
    for (qsizetype p = FindText(aText, aSymbol, 0, aMatchCase); p >= 0;
         p = FindText(aText, aSymbol, p + 1, aMatchCase)) {
        if (++found == aInstance)
            return qint32(p + 1);
    }
    return 0;
}

QString TTTSEngine::StripLeadingChar(const QString &aText, QChar aChar)
{
    qsizetype i = 0;
    while (i < aText.size() && aText[i] == aChar)
        ++i;
    return aText.mid(i);
}

QString TTTSEngine::StripTrailingChar(const QString &aText, QChar aChar)
{
    qsizetype n = aText.size();
    while (n > 0 && aText[n - 1] == aChar)
        --n;
    return aText.left(n);
}

void TTTSEngine::CheckResultSize(qint64 aLines, qint64 aCharacters)
{
    if (aLines > kMaxResultLines)
        throw StrandloomError(
            QStringLiteral("The result would have %1 lines; a document holds at most %2.")
                .arg(aLines)
                .arg(kMaxResultLines));
    if (aCharacters > kMaxResultCharacters)
        throw StrandloomError(
            QStringLiteral("The result would have %1 characters; a document holds at most %2.")
                .arg(aCharacters)
                .arg(kMaxResultCharacters));
}

void TTTSEngine::CheckEveryLineGrows(TRange Range, qint64 aCharacters) const
{
    CheckResultSize(0, SumOverRange(Range, [aCharacters](const QString &line, qint64) {
                        return line.size() + aCharacters;
                    }));
}
