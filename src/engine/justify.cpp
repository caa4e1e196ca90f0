// Justify, align and align all.
#include "engine/ttsengine.h"

#include "support/error.h"
#include "support/progress.h"
#include "support/texthelpers.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// One line while its occurrences are lined up. Blanks go in only in front of the occurrence
// being aligned, so the places where they go move mostly forward: the text is kept in a gap
// buffer (the part before the gap in order, the part after it reversed), made only when the
// first blanks go in. The occurrences are found lazily, left to right, and only as far as the
// passes ask for them.
class AlignedLine
{
public:
    explicit AlignedLine(const QString *aText) : fText(aText), fLength(aText->size()) {}

    // The 0-based start of the aInstance-th occurrence in the line as it now stands, or -1.
    qsizetype Nth(qint64 aInstance, QStringView aSymbol, bool aMatchCase)
    {
        while (qint64(fFound.size()) < aInstance) {
            const qsizetype at = Next(aSymbol, aMatchCase);
            if (at < 0)
                return -1;
            fFound.push_back(at);
        }
        return fFound[size_t(aInstance - 1)];
    }

    // Puts aCount blanks in front of position aAt. An occurrence that the blanks fall into is
    // broken, and with a blank in the symbol new ones can form around them, so everything
    // from aAt - symbol length + 1 on is searched again.
    void InsertBlanks(qsizetype aAt, qsizetype aCount, qsizetype aSymbolLength)
    {
        if (!fEdited) {
            fEdited = true;
            fBefore.assign(fText->utf16(), fText->utf16() + aAt);
            fAfter.assign(std::make_reverse_iterator(fText->utf16() + fLength),
                          std::make_reverse_iterator(fText->utf16() + aAt));
        }
        while (qsizetype(fBefore.size()) > aAt) {
            fAfter.push_back(fBefore.back());
            fBefore.pop_back();
        }
        while (qsizetype(fBefore.size()) < aAt) {
            fBefore.push_back(fAfter.back());
            fAfter.pop_back();
        }
        fBefore.insert(fBefore.end(), size_t(aCount), u' ');
        fLength += aCount;
        const qsizetype unchanged = aAt - aSymbolLength; // occurrences up to here stay
        while (!fFound.empty() && fFound.back() > unchanged)
            fFound.pop_back();
        fScanned = std::max<qsizetype>(unchanged + 1, 0);
    }

    QString Text() const
    {
        if (!fEdited)
            return *fText;
        QString text(fLength, Qt::Uninitialized);
        char16_t *out =
            std::copy(fBefore.begin(), fBefore.end(), reinterpret_cast<char16_t *>(text.data()));
        std::copy(fAfter.rbegin(), fAfter.rend(), out);
        return text;
    }

    // Lets go of what the line no longer needs once no pass can reach it.
    void Done() { fFound = std::vector<qsizetype>(); }

private:
    char16_t At(qsizetype i) const
    {
        const qsizetype before = qsizetype(fBefore.size());
        return i < before ? fBefore[size_t(i)] : fAfter[fAfter.size() - 1 - size_t(i - before)];
    }

    // The start of the next occurrence at fScanned or later, or -1.
    qsizetype Next(QStringView aSymbol, bool aMatchCase)
    {
        if (!fEdited) {
            const qsizetype at = FindText(*fText, aSymbol, fScanned, aMatchCase);
            fScanned = at < 0 ? fLength : at + 1;
            return at;
        }
        for (; fScanned + aSymbol.size() <= fLength; ++fScanned) {
            qsizetype k = 0;
            while (k < aSymbol.size() &&
                   SameUnit(At(fScanned + k), aSymbol[k].unicode(), aMatchCase))
                ++k;
            if (k == aSymbol.size())
                return fScanned++;
        }
        return -1;
    }

    static bool SameUnit(char16_t a, char16_t b, bool aMatchCase)
    {
        return a == b || (!aMatchCase && UpCaseAscii(a) == UpCaseAscii(b));
    }

    const QString *fText;
    qsizetype fLength;
    bool fEdited = false;
    std::vector<char16_t> fBefore;
    std::vector<char16_t> fAfter;  // reversed: the character after the gap comes last
    std::vector<qsizetype> fFound; // occurrences found so far, ascending
    qsizetype fScanned = 0;        // where the search for the next occurrence goes on
};

// Why the character of code aCode cannot pad a line, or an empty text when it can. A pad is one
// printable character of one UTF-16 unit (lines are padded to a width counted in units): no
// control character or line break, no mark that joins the character before it, no half of a
// surrogate pair.
QString padCodeProblem(qint32 aCode)
{
    if (aCode < 0 || aCode > 0x10FFFF)
        return QStringLiteral("no character has the code %1").arg(aCode);
    const QString code = QStringLiteral("code %1 (U+%2)")
                             .arg(aCode)
                             .arg(QString::number(aCode, 16).toUpper().rightJustified(4, u'0'));
    const char32_t c = char32_t(aCode);
    if (QChar::isSurrogate(c))
        return code + QStringLiteral(" is half of a surrogate pair, not a character");
    if (c > 0xFFFF)
        return code + QStringLiteral(" takes two UTF-16 units, and lines are padded to a width "
                                     "counted in units");
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
        return code + QStringLiteral(" is a control character or a line break");
    if (!QChar::isPrint(c) || QChar::isMark(c))
        return code + QStringLiteral(" is not a printable character of its own");
    return QString();
}

// How many times aSymbol occurs in aLine, overlapping occurrences included.
qint64 countInstances(QStringView aLine, QStringView aSymbol, bool aMatchCase)
{
    qint64 count = 0;
    for (qsizetype p = FindText(aLine, aSymbol, 0, aMatchCase); p >= 0;
         p = FindText(aLine, aSymbol, p + 1, aMatchCase))
        ++count;
    return count;
}

// Lines up occurrences aFirst, aFirst + 1, ... aLast (1-based) pass by pass: each pass puts
// blanks in front of that occurrence so that it starts in one column in every line that has
// it, with the positions found afresh on the lines as the passes before left them. A pass
// visits only the lines that had an occurrence in the pass before (a line never gains one
// from the blanks unless it got blanks), so the cost follows the occurrences, not passes
// times lines.
void align(QStringList &aLines, const QString &aSymbol, bool aMatchCase, qint64 aFirst,
           qint64 aLast)
{
    // An empty symbol stands at every position, so lining it up moves nothing.
    if (aSymbol.isEmpty() || aFirst < 1 || aFirst > aLast)
        return;
    // Detached here, once, so that the lines stay where the pointers to them point.
    QString *data = aLines.data();
    std::vector<AlignedLine> lines;
    lines.reserve(size_t(aLines.size()));
    qint64 characters = 0;
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        lines.emplace_back(&data[i]);
        characters += data[i].size();
    }
    std::vector<qsizetype> active(size_t(aLines.size()));
    for (size_t i = 0; i < active.size(); ++i)
        active[i] = qsizetype(i);
    std::vector<std::pair<qsizetype, qsizetype>> hits; // line, start of its occurrence
    qint64 work = 0;
    for (qint64 pass = aFirst; pass <= aLast && !active.empty(); ++pass) {
        hits.clear();
        qsizetype column = -1;
        for (qsizetype i : active) {
            const qsizetype at = lines[size_t(i)].Nth(pass, aSymbol, aMatchCase);
            if (at < 0) {
                lines[size_t(i)].Done();
                continue;
            }
            hits.emplace_back(i, at);
            column = std::max(column, at);
        }
        active.clear();
        for (const auto &[i, at] : hits) {
            active.push_back(i);
            if (at == column)
                continue;
            characters += column - at;
            TTTSEngine::CheckResultSize(0, characters);
            lines[size_t(i)].InsertBlanks(at, column - at, aSymbol.size());
        }
        work += qint64(hits.size()) + 1;
        if (work >= 4096) {
            CheckProgress(pass - aFirst, aLast - aFirst + 1);
            work = 0;
        }
    }
    for (qsizetype i = 0; i < aLines.size(); ++i)
        data[i] = lines[size_t(i)].Text();
}

} // namespace

void TTTSEngine::TTSJustify(TRange Range, qint32 aJustifyType, qint32 aPadChar)
{
    if (const QString problem = padCodeProblem(aPadChar); !problem.isEmpty())
        throw StrandloomError(QStringLiteral("Justify pads with one printable character: ") +
                              problem + QLatin1Char('.'));
    const QChar pad{char16_t(aPadChar)};
    RunFrame(Range, [&](QStringList &lines) {
        if (aJustifyType < 1 || aJustifyType > 3)
            return;
        qsizetype width = 0;
        for (const QString &line : std::as_const(lines))
            width = std::max(width, line.size());
        CheckResultSize(0, qint64(width) * lines.size());
        for (QString &line : lines) {
            const qsizetype d = width - line.size();
            if (d == 0)
                continue;
            const qsizetype left = aJustifyType == 1 ? 0 : aJustifyType == 2 ? d : d / 2;
            QString padded(left, pad);
            padded.append(line);
            padded.resize(width, pad);
            line = std::move(padded);
        }
    });
}

void TTTSEngine::TTSAlign(TRange Range, const QString &aSymbol, qint32 aInstance, bool aMatchCase)
{
    RunFrame(Range,
             [&](QStringList &lines) { align(lines, aSymbol, aMatchCase, aInstance, aInstance); });
}

void TTTSEngine::TTSAlignAll(TRange Range, const QString &aSymbol, bool aMatchCase)
{
    RunFrame(Range, [&](QStringList &lines) {
        if (aSymbol.isEmpty())
            return;
        qint64 most = 0;
        for (const QString &line : std::as_const(lines))
            most = std::max(most, countInstances(line, aSymbol, aMatchCase));
        align(lines, aSymbol, aMatchCase, 1, most);
    });
}
