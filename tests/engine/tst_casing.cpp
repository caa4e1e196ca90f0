// Upper, lower, toggle and mixed case: ASCII letters only.
#include "../engineops.h"

class TestCasing : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        const EngineOp upper = [](TTTSEngine &e, TRange r) { e.TTSUpperCase(r); };
        const EngineOp lower = [](TTTSEngine &e, TRange r) { e.TTSLowerCase(r); };
        const EngineOp toggle = [](TTTSEngine &e, TRange r) { e.TTSToggleCase(r); };
        const EngineOp mixed = [](TTTSEngine &e, TRange r) { e.TTSMixedCase(r); };
        QTest::newRow("upper leaves non-ASCII")
            << upper << QStringList{"stra\u00dfe caf\u00e9 1a", ""}
            << QStringList{"STRA\u00dfE CAF\u00e9 1A", ""};
        QTest::newRow("lower") << lower << QStringList{"\u00c9COLE ABC-xyz"}
                               << QStringList{"\u00c9cole abc-xyz"};
        QTest::newRow("toggle") << toggle << QStringList{"Hello World!", ""}
                                << QStringList{"hELLO wORLD!", ""};
        QTest::newRow("mixed keeps double blanks")
            << mixed << QStringList{"THE quick  bROWN fox"} << QStringList{"The Quick  Brown Fox"};
        QTest::newRow("mixed: punctuation starts no word")
            << mixed << QStringList{"o'NEIL-SMITH"} << QStringList{"O'neil-smith"};
        QTest::newRow("mixed: leading blank")
            << mixed << QStringList{" abc DEF"} << QStringList{" Abc Def"};
        QTest::newRow("mixed: tab starts no word")
            << mixed << QStringList{"alpha\tbeta"} << QStringList{"Alpha\tbeta"};
        QTest::newRow("mixed: non-ASCII first letter")
            << mixed << QStringList{"\u00e9t\u00c9 AB"} << QStringList{"\u00e9t\u00c9 Ab"};
        QTest::newRow("mixed: empty") << mixed << QStringList{"", " "} << QStringList{"", " "};
    }
    void rules() { checkEngineRow(); }
};

QTEST_APPLESS_MAIN(TestCasing)
#include "tst_casing.moc"
