// The locale collation behind the default line comparison.
#include "support/collation.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QLocale collationLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English);
    return system;
}

} // namespace

const QCollator &DefaultCollator()
{
    static const QCollator collator = [] {
        QCollator c(collationLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int DefaultCompare(const QString &a, const QString &b)
{
    return DefaultCollator().compare(a, b);
}

void SortByDefaultCompare(QStringList &aLines)
{
    const qsizetype n = aLines.size();
    if (n < 2)
        return;
    // One sort key per line, compared bytewise: far cheaper than collating at every comparison.
    const QCollator &collator = DefaultCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    for (const QString &line : std::as_const(aLines))
        keys.push_back(collator.sortKey(line));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(n);
    for (qsizetype i : order)
        sorted.append(aLines.at(i));
    aLines = std::move(sorted);
}
