// The catalogue of operations: its rows, the checking of their arguments, coded values by name
// or number, the inflate pattern forms, and the Delete Lines methods.
#include "engine/operations.h"
#include "engine/textentries.h"
#include "support/error.h"

#include <QtTest>

#include <set>

namespace {

// Runs aName with the raw arguments on aLines; throws the checking message as an error.
QStringList runRow(const QString &aName, const QStringList &aRaw, const QStringList &aLines,
                   const QStringList &aSource = {})
{
    // Lookup is by exact name; a missing row is thrown as an error, just like a refusal.
    const TOperation *op = FindOperation(aName);
    if (!op)
        throw StrandloomError(QStringLiteral("no row ") + aName);
    std::vector<TOperationValue> values;
    QString error;
    // The raw strings become typed values; a refusal's message is thrown so that errorOf can
    // compare it.
    if (!ParseOperationArgs(*op, aRaw, values, error))
        throw StrandloomError(error);
    TStringList doc(aLines);
    TTTSEngine engine;
    engine.setStrings(&doc);
    TOperationContext context;
    context.sourceLines = aSource;
    context.sourceText = aSource.join(QLatin1Char('\n'));
    // std::max keeps the range at {0, 0} for an empty document instead of {0, -1}.
    op->run(engine, TRange{0, std::max(doc.Count() - 1, 0)}, TOperationArgs(std::move(values)),
            context);
    return doc.Strings();
}

// Returns the message of a thrown StrandloomError, or an empty string when the call finishes;
// other exceptions pass through.
QString errorOf(const std::function<void()> &aRun)
{
    try {
        aRun();
    } catch (const StrandloomError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestOperations : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreDistinctAndComplete()
    {
        // insert(...).second is false for a name already seen, which marks a duplicate row.
        std::set<QString> names;
        for (const TOperation &op : Operations()) {
            QVERIFY2(names.insert(op.name).second, qPrintable(op.name));
            QCOMPARE(op.name, op.name.toLower());
            QVERIFY2(!op.family.isEmpty(), qPrintable(op.name));
            QVERIFY2(bool(op.run), qPrintable(op.name));
            // The lookup must return the catalogue's own entry, not an equal copy.
            QCOMPARE(FindOperation(op.name), &op);
            // The usage note tells the runner's user what the row says it reads and writes.
            const QString note = QString(op.note).remove(QStringLiteral("--source-out"));
            QCOMPARE(bool(op.sourceUse & osReadsSource), note.contains(QStringLiteral("--source")));
            QCOMPARE(bool(op.sourceUse & osWritesSource),
                     op.note.contains(QStringLiteral("--source-out")));
            for (size_t i = 0; i < op.params.size(); ++i) {
                const TOperationParameter &p = op.params[i];
                // Only the last parameter may take the rest of the arguments.
                QVERIFY(p.kind != TParamKind::PatternLines || i + 1 == op.params.size());
                // A parameter is a Choice exactly when it has named values.
                QCOMPARE(p.kind == TParamKind::Choice, !p.names.empty());
            }
        }
        // Names are stored in lower case and lookup does not fold case, so "Sort" finds nothing.
        QVERIFY(!FindOperation(QStringLiteral("Sort")));
    }

    // Every named value of every coded parameter in the catalogue, by name and by number.
    void choicesByNameOrNumber_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        // One data row for each named value of each parameter of each operation.
        for (const TOperation &op : Operations()) {
            for (size_t i = 0; i < op.params.size(); ++i) {
                for (const TNamedValue &v : op.params[i].names)
                    QTest::addRow("%s %s %s", qPrintable(op.name), op.params[i].name, v.name)
                        << op.name << int(i) << QString::fromLatin1(v.name) << int(v.value);
            }
        }
    }
    void choicesByNameOrNumber()
    {
        QFETCH(QString, operation);
        QFETCH(int, parameter);
        QFETCH(QString, name);
        QFETCH(int, value);
        const TOperation &op = *FindOperation(operation);
        // The other arguments: whatever their kind accepts.
        QStringList raw;
        // Filler values for the other parameters: "true" for a flag, the last name for a choice,
        // and "1" for anything else.
        for (const TOperationParameter &p : op.params)
            raw << (p.kind == TParamKind::Bool     ? QStringLiteral("true")
                    : p.kind == TParamKind::Choice ? QString::fromLatin1(p.names.back().name)
                                                   : QStringLiteral("1"));
        QString error;
        std::vector<TOperationValue> byName, byNumber;
        // The same argument list is parsed once with the name and once with its number; both must
        // give the same qint32.
        raw[parameter] = name;
        QVERIFY2(ParseOperationArgs(op, raw, byName, error), qPrintable(error));
        raw[parameter] = QString::number(value);
        QVERIFY2(ParseOperationArgs(op, raw, byNumber, error), qPrintable(error));
        QCOMPARE(std::get<qint32>(byName.at(size_t(parameter))), value);
        QCOMPARE(std::get<qint32>(byNumber.at(size_t(parameter))), value);
        // A word that is none of the names is refused with all of them.
        raw[parameter] = name + QStringLiteral("x");
        QVERIFY(!ParseOperationArgs(op, raw, byName, error));
        for (const TNamedValue &v : op.params[size_t(parameter)].names)
            QVERIFY2(error.contains(QLatin1String(v.name)), qPrintable(error));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("raw");
        QTest::addColumn<QString>("message");
        // 6 is one past the range 0..5, so the message gives both the range and the names.
        QTest::newRow("number beside the names")
            << "merge" << QStringList{"6", "0"}
            << "merge: TYPE must be one of 0..5 (got 6); by name: alternate 0, iterate 1, "
               "alternateblanks 2, iterateblanks 3, overlay 4, underlay 5";
        // Radix takes only the listed numbers, so 8 is refused even though it lies between 2 and
        // 16.
        QTest::newRow("gaps between the numbers")
            << "number" << QStringList{"1", "1", "false", "front", "", "", "8", "1"}
            << "number: RADIX must be one of 2, 10, 16 (got 8); by name: binary 2, decimal 10, "
               "hex 16";
        QTest::newRow("unknown word")
            << "justify" << QStringList{"middle", "32"}
            << "justify: TYPE must be left, right or centre (or its number, one of 1..3), not "
               "'middle'";
        // "alternate" is a name of merge's TYPE, not of parse's ACTION, so it is refused here.
        QTest::newRow("name of another parameter")
            << "parse" << QStringList{",", "alternate"}
            << "parse: ACTION must be discard, keepontop, movetobottom or ownline (or its "
               "number, one of 0..3), not 'alternate'";
        QTest::newRow("too few") << "merge" << QStringList{"0"}
                                 << "merge takes 2 argument(s), 1 given";
        // Every comma-separated piece must be a decimal integer; "x" fails the whole list.
        QTest::newRow("bad comma list")
            << "inflatepattern" << QStringList{"1,x", "2"}
            << "inflatepattern: SKIPS must be comma-separated decimal integers, not '1,x'";
        // An empty piece between commas counts as a bad piece, as does an empty last piece after a
        // trailing comma.
        QTest::newRow("empty piece in a comma list")
            << "inflatepattern" << QStringList{"1,,2", "1,2"}
            << "inflatepattern: SKIPS must be comma-separated decimal integers, not '1,,2'";
        QTest::newRow("empty last piece in a list of blocks")
            << "unparseex" << QStringList{"false", "1,2,", "<", ">"}
            << "unparseex: BLOCKS must be comma-separated decimal integers, not '1,2,'";
    }
    void refusals()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, raw);
        QFETCH(QString, message);
        std::vector<TOperationValue> values;
        QString error;
        // The refusal must fail and give exactly the expected message.
        QVERIFY(!ParseOperationArgs(*FindOperation(operation), raw, values, error));
        QCOMPARE(error, message);
    }

    // The pattern lines, given as arguments or in the source, and the older comma lists do the
    // same.
    void inflatePatternForms_data()
    {
        QTest::addColumn<QStringList>("raw");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("result");
        // The pair that takes the last line still adds its empty lines.
        const QStringList once{"a", "", "b", "c", "", "", "d", ""};
        // The pairs (skip 1, insert 1) and (skip 2, insert 2) take turns: a plus one empty line, b
        // and c plus two, then d plus one.
        QTest::newRow("lines") << QStringList{"[1][1]", "[2][2]"} << QStringList{} << once;
        QTest::newRow("source") << QStringList{} << QStringList{"[1][1]", "[2][2]"} << once;
        QTest::newRow("comma lists") << QStringList{"1,2", "1,2"} << QStringList{} << once;
        // When arguments are given, the source's [9][9] is not used.
        QTest::newRow("arguments before the source")
            << QStringList{"[1][1]", "[2][2]"} << QStringList{"[9][9]"} << once;
    }
    void inflatePatternForms()
    {
        QFETCH(QStringList, raw);
        QFETCH(QStringList, source);
        QFETCH(QStringList, result);
        QCOMPARE(runRow("inflatepattern", raw, {"a", "b", "c", "d"}, source), result);
    }
    void inflatePatternFaults_data()
    {
        QTest::addColumn<QStringList>("raw");
        QTest::addColumn<QString>("message");
        // A non-digit inside the brackets is refused with a plain parse error.
        QTest::newRow("not digits") << QStringList{"[1][x]"} << "Parse error.";
        // Each skip needs its insert, so lists of two and one numbers are refused.
        QTest::newRow("lists of different lengths")
            << QStringList{"1,2", "1"} << "SKIPS and INSERTS must hold as many numbers each.";
    }
    void inflatePatternFaults()
    {
        QFETCH(QStringList, raw);
        QFETCH(QString, message);
        QCOMPARE(errorOf([&] { runRow("inflatepattern", raw, {"a", "b"}); }), message);
    }

    void unparseAdvancedTakesEntries()
    {
        // [;][2] is two semicolons in turn, then the comma again; "x" is no entry at all.
        QCOMPARE(runRow("unparseadvanced", {"false", "1", "<", ">"}, {"a", "b", "c", "d", "e"},
                        {"[,][1]", "x", "[;][2]"}),
                 QStringList{"<a>,<b>;<c>;<d>,<e>"});
        // The faulty entry's line in the source, counting the lines too short to be entries.
        QCOMPARE(errorOf([] {
                     runRow("unparseadvanced", {"false", "1", "", ""}, {"a"},
                            {"[,][1]", "x", "", "[,[1]", "[;][1]"});
                 }),
                 QStringLiteral("There is a syntax error on line 4 of the delimiters list."));
    }

    // Each method picks its own lines: the fixture's lines start, end or only contain "a".
    void deleteLinesMethods_data()
    {
        // Method is carried as an int, so the same value can go to both the direct call and the
        // runner's argument.
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("criteria");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("result");
        // In each row every matching line is left as an empty line rather than removed, so all
        // four results keep four lines.
        QTest::newRow("starts with")
            << int(dlmStartsWith) << QStringList{"a"} << "x" << QStringList{"", "ba", "xax", "b"};
        QTest::newRow("ends with")
            << int(dlmEndsWith) << QStringList{"a"} << "x" << QStringList{"ab", "", "xax", "b"};
        QTest::newRow("contains") << int(dlmContains) << QStringList{"a"} << "x"
                                  << QStringList{"", "", "", "b"};
        QTest::newRow("interval") << int(dlmInterval) << QStringList{"1"} << "x"
                                  << QStringList{"ab", "", "xax", ""};
        // Only "xax" matches "^x", so only the third line is emptied.
        QTest::newRow("regular expression")
            << int(dlmRegEx) << QStringList{"a"} << "^x" << QStringList{"ab", "ba", "", "b"};
    }
    void deleteLinesMethods()
    {
        QFETCH(int, method);
        QFETCH(QStringList, criteria);
        QFETCH(QString, expression);
        QFETCH(QStringList, result);
        TStringList doc(QStringList{"ab", "ba", "xax", "b"});
        TTTSEngine engine;
        engine.setStrings(&doc);
        DeleteLinesByMethod(engine, TRange{0, 3}, TDeleteLinesMethod(method), false, criteria,
                            expression, true, true);
        QCOMPARE(QStringList(doc), result);
        // The runner's row maps its METHOD the same way; it takes the expression from the
        // source's first line.
        const QStringList source = method == dlmRegEx ? QStringList{expression} : criteria;
        // The method goes in as its number, followed by the three flags as text.
        QCOMPARE(runRow("deletelines", {QString::number(method), "false", "true", "true"},
                        {"ab", "ba", "xax", "b"}, source),
                 result);
    }
};

// QTEST_GUILESS_MAIN creates a core application without a GUI before running the slots.
QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
