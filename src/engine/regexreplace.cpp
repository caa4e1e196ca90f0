// Replace (Regular Expression): every match in each line replaced by a text that may take the
// groups of the match.
#include "engine/regex.h"
#include "engine/ttsengine.h"

#include "support/error.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// Replacement references accept ASCII digits only, so other Unicode digits stay ordinary text.
bool isAsciiDigit(QChar aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

// Gives the count as it reads in an error message: "no groups", "1 group", "3 groups".
QString groupCount(qsizetype aCount)
{
    if (aCount == 0)
        return QStringLiteral("no groups");
    return aCount == 1 ? QStringLiteral("1 group") : QStringLiteral("%1 groups").arg(aCount);
}

} // namespace

// Dot matches line breaks, and case is ignored unless aMatchCase is set. The pattern is compiled
// first, so a bad pattern is reported before any error in the replacement.
TRegExReplacement::TRegExReplacement(const QString &aPattern, const QString &aReplacement,
                                     bool aMatchCase)
    : fexpression(CheckedRegularExpression(
          aPattern, QRegularExpression::DotMatchesEverythingOption |
                        (aMatchCase ? QRegularExpression::NoPatternOption
                                    : QRegularExpression::CaseInsensitiveOption)))
{
    const auto lineBreak = std::find_if(aReplacement.begin(), aReplacement.end(),
                                        [](QChar c) { return c == u'\r' || c == u'\n'; });
    if (lineBreak != aReplacement.end())
        throw StrandloomError(
            QStringLiteral("The replacement holds a line break (%1 at character %2), which "
                           "would cut a line in two.")
                .arg(*lineBreak == u'\r' ? QStringLiteral("CR") : QStringLiteral("LF"))
                .arg(lineBreak - aReplacement.begin() + 1));
    const QStringView text(aReplacement);
    const qsizetype n = text.size();
    qsizetype copied = 0; // the text before this is in the pieces
    qsizetype i = 0;
    // A reference from i up to aEnd standing for aGroup, or an escaped character (aGroup
    // empty) that the text up to aEnd - 1 keeps.
    auto take = [&](qsizetype aEnd, QStringView aGroup) {
        // For a reference, the text before its first character is kept. For an escape, the text is
        // kept up to and including its first character, and the second is dropped. Example: "a$$b"
        // with i = 1 and aEnd = 3 keeps "a$", then resumes at "b", giving "a$b".
        AddText(text.mid(copied, (aGroup.isNull() ? aEnd - 1 : i) - copied));
        if (!aGroup.isNull())
            AddReference(aGroup);
        copied = i = aEnd;
    };
    while (i + 1 < n) {
        const QChar c = text[i];
        const QChar next = text[i + 1];
        if (c == u'\\' && next == u'\\') {
            take(i + 2, QStringView());
        } else if (c == u'\\' && isAsciiDigit(next)) {
            // Only one digit is taken, so "\12" is group 1 followed by a literal "2".
            take(i + 2, text.mid(i + 1, 1));
        } else if (c == u'$' && next == u'$') {
            take(i + 2, QStringView());
        } else if (c == u'$' && next == u'&') {
            take(i + 2, u"0");
        } else if (c == u'$' && isAsciiDigit(next)) {
            // Unlike \, $ takes every following digit: "$12" refers to group 12.
            qsizetype end = i + 1;
            while (end < n && isAsciiDigit(text[end]))
                ++end;
            take(end, text.mid(i + 1, end - i - 1));
        } else if (c == u'$' && next == u'{') {
            // The closing brace is searched for from just after "${". In "${name}" at i, close is
            // i + 6 and the reference is "name".
            const qsizetype close = text.indexOf(u'}', i + 2);
            if (close < 0)
                throw StrandloomError(
                    QStringLiteral("The replacement has '${' at character %1 without a closing "
                                   "'}'.")
                        .arg(i + 1));
            if (close == i + 2)
                throw StrandloomError(
                    QStringLiteral("The replacement has '${}' at character %1, which names no "
                                   "group.")
                        .arg(i + 1));
            take(close + 1, text.mid(i + 2, close - i - 2));
        } else {
            ++i;
        }
    }
    AddText(text.mid(copied));
}

void TRegExReplacement::AddText(QStringView aText)
{
    // Adjacent texts merge into one piece, so Replace appends one view per run of literal text.
    if (aText.isEmpty())
        return;
    if (!fpieces.empty() && fpieces.back().group < 0)
        fpieces.back().text.append(aText);
    else
        fpieces.push_back({aText.toString()});
}

void TRegExReplacement::AddReference(QStringView aReference)
{
    const qsizetype groups = fexpression.captureCount();
    if (std::all_of(aReference.begin(), aReference.end(), isAsciiDigit)) {
        bool fits = false;
        const int group = aReference.toInt(&fits);
        // toInt fails on a number too large for int, so the message then repeats the digits as
        // written.
        if (!fits || group > groups)
            throw StrandloomError(
                QStringLiteral("The replacement refers to group %1, but the pattern has %2.")
                    .arg(fits ? QString::number(group) : aReference.toString(),
                         groupCount(groups)));
        fpieces.push_back({QString(), group});
        return;
    }
    // The search starts at 1 because entry 0 is the whole match, whose name is empty.
    const qsizetype named = fexpression.namedCaptureGroups().indexOf(aReference, 1);
    if (named < 0)
        throw StrandloomError(QStringLiteral("The replacement refers to a group named '%1', but "
                                             "the pattern has no group of that name.")
                                  .arg(aReference));
    fpieces.push_back({QString(), int(named)});
}

bool TRegExReplacement::Replace(const QRegularExpression &aExpression, const QString &aLine,
                                std::optional<QString> &aResult) const
{
    // Cleared first, so a caller reusing aResult never sees the previous line's text.
    aResult.reset();
    QRegularExpressionMatchIterator matches = aExpression.globalMatch(aLine);
    QString result;
    qsizetype copied = 0;
    bool matched = false;
    bool emptyAtEnd = false;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        matched = true;
        const qsizetype start = match.capturedStart();
        if (start > copied)
            result.append(QStringView(aLine).mid(copied, start - copied));
        // A group that took no part in the match gives an empty view.
        for (const TPiece &piece : fpieces)
            result.append(piece.group < 0 ? QStringView(piece.text)
                                          : match.capturedView(piece.group));
        // CheckResultSize runs only once this line's result exceeds kMaxResultCharacters, so
        // normal lines skip the call.
        if (result.size() > TTTSEngine::kMaxResultCharacters)
            TTTSEngine::CheckResultSize(0, result.size());
        // copied never moves backwards, so the text after the last match is appended exactly once.
        copied = std::max(copied, match.capturedEnd());
        // This records whether the last match was empty at the line's end. There the iterator ends
        // invalid without the library giving up.
        emptyAtEnd = start == aLine.size();
    }
    // The matches end valid when the last search found nothing; invalid when the library gave
    // up on the line, and after an empty match at its very end, where no search is left.
    if (!matches.isValid() && !emptyAtEnd)
        return false;
    // With no match, aResult stays empty and the caller keeps the line as it is.
    if (!matched)
        return true;
    result.append(QStringView(aLine).mid(copied));
    aResult = std::move(result);
    return true;
}

void TTTSEngine::TTSReplaceRegEx(TRange Range, const QString &aPattern, const QString &aReplacement,
                                 bool aMatchCase)
{
    // The pattern and replacement are checked before the empty-document return, so errors are
    // reported even when there are no lines.
    const TRegExReplacement replacement(aPattern, aReplacement, aMatchCase);
    if (NoLines())
        return;
    const TRegExRun run(replacement.Expression(), RegExBudgetFor(Range), fLineBase + Range.First,
                        QStringLiteral("nothing was replaced"));
    RunFrame(Range, [&](QStringList &lines) {
        QString *data = lines.data(); // detached here, once, before any thread starts
        std::atomic<qint64> characters{0};
        run.ForEachLine(lines, [&](const QRegularExpression &aExpression, qsizetype i) {
            std::optional<QString> result;
            // Returning false makes the run stop and report this line as unsearchable.
            if (!replacement.Replace(aExpression, data[i], result))
                return false;
            const qsizetype size = result ? result->size() : data[i].size();
            // fetch_add returns the total before this line, so adding size gives the running total
            // across all threads. Unchanged lines count their own length.
            CheckResultSize(0, characters.fetch_add(size, std::memory_order_relaxed) + size);
            if (result)
                data[i] = std::move(*result);
            return true;
        });
    });
}
