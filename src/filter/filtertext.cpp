// The text form of a selection filter: reading it and writing it.
#include "filter/filtertext.h"

#include "support/error.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The quoted flag keeps a quoted "and" or "lines" as plain text, because isKeyword accepts only
// unquoted words.
struct TWord {
    QString text;
    bool quoted = false;
};

// Only space and tab separate words.
bool isBlank(QChar aChar)
{
    return aChar == QLatin1Char(' ') || aChar == QLatin1Char('\t');
}

// Thrown inside the parser with what is wrong; ParseFilterText turns it into its error text.
struct TFilterFault {
    QString reason;
};

// Inside quotes, a backslash escapes only a quote or a backslash, and any other backslash is kept;
// so "a\"b" gives a"b. A pair of empty quotes gives an empty quoted word.
std::vector<TWord> splitWords(const QString &aText)
{
    std::vector<TWord> words;
    qsizetype i = 0;
    const qsizetype n = aText.size();
    while (true) {
        while (i < n && isBlank(aText.at(i)))
            ++i;
        if (i >= n)
            return words;
        TWord word;
        if (aText.at(i) != QLatin1Char('"')) {
            while (i < n && !isBlank(aText.at(i)))
                word.text += aText.at(i++);
            words.push_back(std::move(word));
            continue;
        }
        word.quoted = true;
        for (++i;; ++i) {
            if (i >= n)
                throw TFilterFault{QStringLiteral("a quote \" is not closed")};
            const QChar c = aText.at(i);
            if (c == QLatin1Char('"'))
                break;
            if (c == QLatin1Char('\\') && i + 1 < n &&
                (aText.at(i + 1) == QLatin1Char('"') || aText.at(i + 1) == QLatin1Char('\\')))
                ++i;
            word.text += aText.at(i);
        }
        // Steps past the closing quote, which must be followed by a blank or the end of the text.
        ++i;
        if (i < n && !isBlank(aText.at(i)))
            throw TFilterFault{QStringLiteral("a blank must follow the closing quote")};
        words.push_back(std::move(word));
    }
}

// Whether aWord is the keyword aKeyword: not quoted, in any case.
bool isKeyword(const TWord &aWord, const char *aKeyword)
{
    return !aWord.quoted && aWord.text.compare(QLatin1String(aKeyword), Qt::CaseInsensitive) == 0;
}

// toInt rejects non-numbers and values out of range. A sign is refused explicitly, so "-1" and
// "+3" both fail.
qint32 lineIndex(const QString &aText)
{
    bool ok = false;
    const qint32 value = aText.toInt(&ok);
    if (!ok || value < 0 || aText.startsWith(QLatin1Char('+')))
        throw TFilterFault{
            QStringLiteral("'%1' is not a line index (a whole number, 0 or more)").arg(aText)};
    return value;
}

// The indexes of a list ("0,4,10:20"), FIRST:LAST taken as every index from FIRST to LAST.
TIntegerList lineList(const QString &aText, qint64 &aTotal)
{
    TIntegerList list;
    if (aText.isEmpty())
        return list;
    // For example, "0,4,10:20" gives 0, 4 and 10 through 20, adding 13 to aTotal. An empty text,
    // such as a quoted "", gives an empty list.
    for (const QString &item : aText.split(QLatin1Char(','))) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        const qint32 first = lineIndex(colon < 0 ? item : item.left(colon));
        const qint32 last = colon < 0 ? first : lineIndex(item.mid(colon + 1));
        if (last < first)
            throw TFilterFault{QStringLiteral("'%1' ends before it begins").arg(item)};
        // aTotal is the parser's running count across every lines list in the filter, checked
        // before the indexes are expanded; 64-bit arithmetic and a 64-bit loop variable avoid
        // overflow near the top of the qint32 range.
        aTotal += qint64(last) - first + 1;
        if (aTotal > kMaxFilterLines)
            throw TFilterFault{
                QStringLiteral("the lists name more than %1 lines").arg(kMaxFilterLines)};
        for (qint64 i = first; i <= last; ++i)
            list.Add(qint32(i));
    }
    return list;
}

// Reads [not] condition {and|or condition}, with one operator throughout the whole text.
class TFilterParser
{
public:
    explicit TFilterParser(const QString &aText) : fWords(splitWords(aText)) {}

    void Parse(TSelectionFilter &aFilter)
    {
        if (fWords.empty())
            throw TFilterFault{QStringLiteral("no condition")};
        bool negate = false;
        if (isKeyword(fWords.front(), "not")) {
            negate = true;
            ++fAt;
        }
        std::vector<TFilterConditionPtr> conditions;
        std::optional<TCriteriaOperator> joiner;
        conditions.push_back(Condition());
        while (fAt < fWords.size()) {
            const TWord &word = fWords[fAt++];
            if (!isKeyword(word, "and") && !isKeyword(word, "or"))
                throw TFilterFault{
                    QStringLiteral("'and' or 'or' expected, not '%1'").arg(word.text)};
            const TCriteriaOperator next = isKeyword(word, "and") ? coAND : coOR;
            if (joiner && *joiner != next)
                throw TFilterFault{QStringLiteral("'and' and 'or' cannot be mixed: a filter "
                                                  "joins all its conditions with one of them")};
            joiner = next;
            conditions.push_back(Condition());
        }
        // aFilter is changed only after the whole text has parsed, so a fault leaves it as it was.
        // The conditions come from std::make_shared, so Share accepts them, and the filter's
        // references keep them alive after this vector goes away.
        aFilter.Clear();
        for (const TFilterConditionPtr &condition : conditions)
            aFilter.Add(condition.get());
        // A single condition has no joiner and is stored as AND.
        aFilter.setCriteriaOperator(joiner.value_or(coAND));
        aFilter.setNegateSelection(negate);
    }

private:
    // Throws at the end of the words, naming what was expected there.
    const TWord &Next(const QString &aWanted)
    {
        if (fAt >= fWords.size())
            throw TFilterFault{aWanted + QStringLiteral(" expected at the end")};
        return fWords[fAt++];
    }

    TFilterConditionPtr Condition()
    {
        const QString wanted = QStringLiteral("contains, begins, ends or lines");
        const TWord *word = &Next(QStringLiteral("a condition (%1)").arg(wanted));
        const bool matchCase = isKeyword(*word, "case");
        if (matchCase)
            word = &Next(QStringLiteral("contains, begins or ends after 'case'"));
        // "case" applies only to text conditions, so "case lines" falls through to the error with
        // the narrower list of expected words.
        if (!matchCase && isKeyword(*word, "lines")) {
            auto condition = std::make_shared<TIntervalFilterCondition>();
            condition->Intervals() =
                lineList(Next(QStringLiteral("a list after 'lines'")).text, fLines);
            return condition;
        }
        static const struct {
            const char *keyword;
            TTextMatchLocation location;
        } locations[] = {{"contains", tmlAnywhere}, {"begins", tmlBeginning}, {"ends", tmlEnd}};
        for (const auto &place : locations) {
            if (!isKeyword(*word, place.keyword))
                continue;
            auto condition = std::make_shared<TTextMatchFilterCondition>();
            condition->setLocation(place.location);
            condition->setMatchCase(matchCase);
            condition->setText(
                Next(QStringLiteral("a text after '%1'").arg(QLatin1String(place.keyword))).text);
            return condition;
        }
        throw TFilterFault{
            QStringLiteral("%1 expected, not '%2'")
                .arg(matchCase ? QStringLiteral("contains, begins or ends") : wanted, word->text)};
    }

    std::vector<TWord> fWords;
    size_t fAt = 0;
    qint64 fLines = 0;
};

QString quotedText(const QString &aText)
{
    // A text is written bare only when it is not empty, does not start with a quote and contains
    // no blank. Otherwise it is quoted and escaped, so the text a "b becomes "a \"b".
    if (!aText.isEmpty() && !aText.startsWith(QLatin1Char('"')) &&
        std::none_of(aText.begin(), aText.end(), isBlank))
        return aText;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : aText) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The list as the text form writes it: runs of three or more ascending indexes as FIRST:LAST.
QString listText(const TIntegerList &aList)
{
    QStringList items;
    const qint32 n = aList.Count();
    for (qint32 i = 0; i < n;) {
        const qint32 first = aList.GetItems(i);
        qint32 j = i + 1;
        while (j < n && qint64(aList.GetItems(j)) == qint64(aList.GetItems(j - 1)) + 1)
            ++j;
        // A negative entry names no line; only it is skipped, and the run is measured again from
        // the next entry.
        if (first < 0) {
            ++i; // names no line
            continue;
        }
        const qint32 last = aList.GetItems(j - 1);
        // For example, [1,2,3,7,8] gives "1:3,7,8"; a run of two is written as two separate
        // numbers.
        if (j - i >= 3) {
            items << QStringLiteral("%1:%2").arg(first).arg(last);
        } else {
            for (qint32 k = i; k < j; ++k)
                items << QString::number(aList.GetItems(k));
        }
        i = j;
    }
    // An empty list is written as "", which lineList reads back as an empty list.
    return items.isEmpty() ? QStringLiteral("\"\"") : items.join(QLatin1Char(','));
}

} // namespace

bool ParseFilterText(const QString &aText, TSelectionFilter &aFilter, QString &aError)
{
    try {
        TFilterParser(aText).Parse(aFilter);
        return true;
    } catch (const TFilterFault &fault) {
        // Only parse faults are caught here, giving, for example, "bad filter 'lines': a list
        // after 'lines' expected at the end".
        aError = QStringLiteral("bad filter '%1': %2").arg(aText, fault.reason);
        return false;
    }
}

QString FormatFilterText(const TSelectionFilter &aFilter)
{
    // The text form needs at least one condition, so a filter without conditions cannot be written
    // in a form that ParseFilterText would read back.
    if (aFilter.Count() == 0)
        throw StrandloomError(QStringLiteral("A filter without conditions has no text form."));
    static const char *const locations[] = {"contains", "begins", "ends"};
    QStringList words;
    if (aFilter.NegateSelection())
        words << QStringLiteral("not");
    for (qint32 i = 0; i < aFilter.Count(); ++i) {
        if (i > 0)
            words << (aFilter.CriteriaOperator() == coAND ? QStringLiteral("and")
                                                          : QStringLiteral("or"));
        const TFilterCondition *condition = aFilter.Condition(i);
        if (const auto *text = dynamic_cast<const TTextMatchFilterCondition *>(condition)) {
            if (text->MatchCase())
                words << QStringLiteral("case");
            words << QLatin1String(locations[text->Location()]) << quotedText(text->Text());
        } else if (const auto *lines = dynamic_cast<const TIntervalFilterCondition *>(condition)) {
            words << QStringLiteral("lines") << listText(lines->Intervals());
        } else {
            throw StrandloomError(QStringLiteral("A filter condition of this kind has no text "
                                                 "form."));
        }
    }
    return words.join(QLatin1Char(' '));
}
