// Table-driven engine tests: each row runs one operation on a whole small document.
#pragma once

#include "engine/operations.h"
#include "engine/ttsengine.h"
#include "testhelpers.h"

#include <QtTest>

#include <functional>

using EngineOp = std::function<void(TTTSEngine &, TRange)>;
Q_DECLARE_METATYPE(EngineOp)

inline void addEngineColumns()
{
    QTest::addColumn<EngineOp>("op");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");
}

// Runs the row's operation on the whole input and compares the document with the expected
// lines.
inline void checkEngineRow()
{
    QFETCH(EngineOp, op);
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    TStringList doc(input);
    TTTSEngine engine;
    engine.setStrings(&doc);
    op(engine, TRange{0, std::max(doc.Count() - 1, 0)});
    QCOMPARE(QStringList(doc), expected);
}

// The catalogue's rows that no case of aCases names (by its `operation`), for a table that
// must cover them all.
template <typename Cases> QStringList RowsWithoutCase(const Cases &aCases)
{
    QStringList missing;
    for (const TOperation &op : Operations()) {
        if (std::none_of(aCases.begin(), aCases.end(), [&op](const auto &aCase) {
                return op.name == QLatin1String(aCase.operation);
            }))
            missing << op.name;
    }
    return missing;
}
