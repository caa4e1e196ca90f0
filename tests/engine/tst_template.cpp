// Expand template.
#include "../engineops.h"

class TestTemplate : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // The data is read in records of step values, and <:#N> takes the Nth value counted from
        // the start of a record.
        const QStringList data{"a", "1", "b", "2"};
        auto expand = [](QStringList d, int step) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSExpandTemplate(r, d, step); });
        };
        const QStringList put{"put <:#0> = <:#1>;"};
        QTest::newRow("step 2") << expand(data, 2) << put << lines("put a = 1;|put b = 2;");
        // With step 1, a record starts at every value. The last record starts at '2' and has no
        // value after it, so <:#1> stays as written.
        QTest::newRow("step 1") << expand(data, 1) << put
                                << lines("put a = 1;|put 1 = b;|put b = 2;|put 2 = <:#1>;");
        QTest::newRow("step 4") << expand(data, 4) << put << lines("put a = 1;");
        // Step 3 gives records starting at 'a' and at '2'. A record that runs past the data is
        // still written, with its missing placeholders left in place.
        QTest::newRow("step 3: the incomplete last record is written")
            << expand(data, 3) << put << lines("put a = 1;|put 2 = <:#1>;");
        QTest::newRow("step beyond the data: one record")
            << expand(data, 9) << put << lines("put a = 1;");
        // Each record writes every template line in order.
        QTest::newRow("two template lines") << expand(data, 2) << lines("<:#0>|-<:#1>-")
                                            << lines("a|-1-|b|-2-");
        QTest::newRow("adjacent placeholders") << expand(data, 4) << lines("<:#0><:#1>") << lines("a1");
        QTest::newRow("no placeholder") << expand(data, 2) << lines("x") << lines("x|x");
        // Text that is not '<:#', then a number, then '>' is left as it is.
        QTest::newRow("not placeholders") << expand(data, 4) << lines("<:x> <:#> <:#0") << lines("<:x> <:#> <:#0");
        // Substituted values are not scanned for placeholders again.
        QTest::newRow("data is not expanded again") << expand({"<:#0>"}, 1) << lines("[<:#0>]") << lines("[<:#0>]");
        // Empty data writes no record, so the template lines are removed.
        QTest::newRow("empty data removes the range") << expand({}, 1) << lines("x|y") << QStringList{};
    }
    void rules() { checkEngineRow(); }

    void badSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << 0 << "SkipValue is 0";
        QTest::newRow("negative") << -2 << "The number of lines to increment must be 1 or more, not -2.";
    }
    void badSteps()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        TStringList doc{"<:#0>"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        // A step below 1 is refused and the document is kept.
        QCOMPARE(errorOf([&] { engine.TTSExpandTemplate({0, 0}, {"a"}, step); }), message);
        QCOMPARE(QStringList(doc), QStringList{"<:#0>"});
        // The same engine works again after the error.
        QCOMPARE(errorOf([&] { engine.TTSExpandTemplate({0, 0}, {"a"}, 1); }), QString("<no error>"));
        // An index too large for an int is refused with its own message.
        TStringList big{"<:#99999999999>"};
        engine.setStrings(&big);
        QCOMPARE(errorOf([&] { engine.TTSExpandTemplate({0, 0}, {"a"}, 1); }),
                 QString("'99999999999' is not a valid integer value"));
    }
};

QTEST_APPLESS_MAIN(TestTemplate)
#include "tst_template.moc"
