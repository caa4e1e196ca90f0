// Duplicates by the locale collation, and replace.
#include "engine/ttsengine.h"

#include "support/collation.h"

#include <vector>

namespace {

// How many lines of each class there are.
std::vector<qsizetype> classSizes(const std::vector<qsizetype> &aClasses)
{
    // The existing comment in TTSNoDupes says a class is named after its first line, so every
    // class number is an index below aClasses.size(). Example: classes {0,1,0,0} give sizes
    // {3,1,0,0}.
    std::vector<qsizetype> sizes(aClasses.size(), 0);
    for (qsizetype c : aClasses)
        ++sizes[size_t(c)];
    return sizes;
}

// One-to-one upper-casing of every code unit, so that positions stay.
QString upperUnits(QStringView aText)
{
    // Index i of the result comes from index i of the text, which lets TTSReplace map a find in
    // the upper-cased copy back to the same place in the original line.
    QString result(aText.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < aText.size(); ++i)
        result[i] = aText[i].toUpper();
    return result;
}

} // namespace

void TTTSEngine::TTSNoDupes(TRange Range, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        const std::vector<qsizetype> classes =
            EqualityClasses(*fstrings, aFirst, aCount, aMatchCase);
        // A class is named after its first line: that line stays, the later ones go.
        return KeepFlags(aCount, [&](qsizetype i) { return classes[size_t(i)] == i; });
    });
}

// Only lines whose class has exactly one member stay.
void TTTSEngine::TTSKeepUnique(TRange Range, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        const std::vector<qsizetype> classes =
            EqualityClasses(*fstrings, aFirst, aCount, aMatchCase);
        const std::vector<qsizetype> sizes = classSizes(classes);
        return KeepFlags(aCount,
                         [&](qsizetype i) { return sizes[size_t(classes[size_t(i)])] == 1; });
    });
}

void TTTSEngine::TTSKeepAllMultiples(TRange Range, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        const std::vector<qsizetype> classes =
            EqualityClasses(*fstrings, aFirst, aCount, aMatchCase);
        const std::vector<qsizetype> sizes = classSizes(classes);
        // Every member of a class with two or more lines stays, including its first.
        return KeepFlags(aCount,
                         [&](qsizetype i) { return sizes[size_t(classes[size_t(i)])] > 1; });
    });
}

void TTTSEngine::TTSKeepMultiples(TRange Range, bool aMatchCase)
{
    FilterRange(Range, [&](qsizetype aFirst, qsizetype aCount) {
        const std::vector<qsizetype> classes =
            EqualityClasses(*fstrings, aFirst, aCount, aMatchCase);
        // The last line of each repeated class goes, and every line that occurs once.
        std::vector<qsizetype> last(classes.size(), -1);
        for (qsizetype i = 0; i < qsizetype(classes.size()); ++i)
            last[size_t(classes[size_t(i)])] = i;
        const std::vector<qsizetype> sizes = classSizes(classes);
        return KeepFlags(aCount, [&](qsizetype i) {
            const qsizetype c = classes[size_t(i)];
            return sizes[size_t(c)] > 1 && last[size_t(c)] != i;
        });
    });
}

void TTTSEngine::TTSReplace(TRange Range, const QString &aSearchFor, const QString &aReplaceWith,
                            bool aMatchCase)
{
    // Without aMatchCase, both the search text and each line are compared as upper-cased copies.
    // The search text is converted once, outside the per-line rule.
    const QString search = aMatchCase ? aSearchFor : upperUnits(aSearchFor);
    ForEachLine(Range, [&](const QString &line) {
        // With an empty search, copied would never move and the loop would find the same place
        // forever.
        if (aSearchFor.isEmpty() || line.isEmpty())
            return line;
        const QString haystack = aMatchCase ? line : upperUnits(line);
        qsizetype at = haystack.indexOf(search);
        if (at < 0)
            return line;
        QString result;
        result.reserve(line.size());
        qsizetype copied = 0;
        while (at >= 0) {
            result.append(QStringView(line).mid(copied, at - copied));
            result.append(aReplaceWith);
            // The search goes on after the whole match, so overlapping finds are replaced once.
            // Example: "ab" in "Abcab" without case gives the replacement, then "c", then the
            // replacement.
            copied = at + search.size();
            at = haystack.indexOf(search, copied);
        }
        result.append(QStringView(line).mid(copied));
        return result;
    });
}
