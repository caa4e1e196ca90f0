// Runs of a character, and indentation by blanks.
#include "../engineops.h"

class TestSpacing : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // Each wrapper fixes the character to a blank; the factories below capture a count by
        // value, giving one operation per row.
        const EngineOp single = [](TTTSEngine &e, TRange r) { e.TTSSingleChar(r, ' '); };
        const EngineOp dbl = [](TTTSEngine &e, TRange r) { e.TTSDoubleChar(r, ' '); };
        const EngineOp half = [](TTTSEngine &e, TRange r) { e.TTSHalfChar(r, ' '); };
        const EngineOp none = [](TTTSEngine &e, TRange r) { e.TTSNoChar(r, ' '); };
        const EngineOp doubleTab = [](TTTSEngine &e, TRange r) { e.TTSDoubleTab(r); };
        const EngineOp halfTab = [](TTTSEngine &e, TRange r) { e.TTSHalfTab(r); };
        auto fixedTab = [](int n) {
            return EngineOp([n](TTTSEngine &e, TRange r) { e.TTSFixedTab(r, n); });
        };
        auto indent = [](int n) {
            return EngineOp([n](TTTSEngine &e, TRange r) { e.TTSIndent(r, n); });
        };
        auto fixedIndent = [](int n) {
            return EngineOp([n](TTTSEngine &e, TRange r) { e.TTSFixedIndent(r, n); });
        };
        auto undent = [](int n) {
            return EngineOp([n](TTTSEngine &e, TRange r) { e.TTSUndent(r, n); });
        };
        // A run of the character shrinks to one, at the ends of a line too, and a line of only
        // blanks becomes one blank.
        QTest::newRow("single") << single << QStringList{"a   b", " a b ", "  "}
                                << QStringList{"a b", " a b ", " "};
        QTest::newRow("single other char")
            << EngineOp([](TTTSEngine &e, TRange r) { e.TTSSingleChar(r, '-'); })
            << QStringList{"a---b  c"} << QStringList{"a-b  c"};
        // Every run doubles in length: one blank becomes two and two become four.
        QTest::newRow("double") << dbl << QStringList{"a b", "a  b"}
                                << QStringList{"a  b", "a    b"};
        // The line has forty runs: the first 39 are single blanks that become two, and the last is
        // two blanks that become four.
        QTest::newRow("more runs than a line usually has")
            << dbl << QStringList{QString("x ").repeated(40) + " "}
            << QStringList{QString("x  ").repeated(39) + "x    "};
        // Runs are halved, rounding up: 5 blanks give 3, 2 give 1, 1 stays 1 and 3 give 2.
        QTest::newRow("half") << half << QStringList{"a     b", "a  b", "a b", "   "}
                              << QStringList{"a   b", "a b", "a b", "  "};
        QTest::newRow("no space") << none << QStringList{" a b ", "   "} << QStringList{"ab", ""};
        // Leading blanks go from n to 2n+2, so 0 give 2, 2 give 6 and 4 give 10. A tab is not
        // counted, so two blanks go in front of it. Lines holding only blanks, or nothing, are
        // left alone.
        QTest::newRow("double tab")
            << doubleTab << QStringList{"x", "  x", "    x", "\tx", "   ", ""}
            << QStringList{"  x", "      x", "          x", "  \tx", "   ", ""};
        // Leading blanks are halved, rounding up: 1 to 1, 2 to 1, 3 to 2 and 4 to 2. A line of
        // only blanks is kept.
        QTest::newRow("half tab") << halfTab << QStringList{"x", " x", "  x", "   x", "    x", "  "}
                                  << QStringList{"x", " x", " x", "  x", "  x", "  "};
        // Leading blanks are set to four, but an empty line gets four and a line of two blanks
        // gets four more, six in all.
        QTest::newRow("fixed tab 4")
            << fixedTab(4) << QStringList{"x", "  x", "        x", "", "  "}
            << QStringList{"    x", "    x", "    x", "    ", "      "};
        // Zero strips the indentation but leaves a one-blank line as it is.
        QTest::newRow("fixed tab 0")
            << fixedTab(0) << QStringList{"  x", " "} << QStringList{"x", " "};
        // A negative count acts like zero.
        QTest::newRow("fixed tab negative")
            << fixedTab(-3) << QStringList{"  x"} << QStringList{"x"};
        // One blank goes in front of every line, empty or blank ones included; a negative count
        // changes nothing.
        QTest::newRow("indent") << indent(1) << QStringList{"", "x", " "}
                                << QStringList{" ", " x", "  "};
        QTest::newRow("indent negative") << indent(-1) << QStringList{"x"} << QStringList{"x"};
        // Unlike the fixed tab, a line of only blanks, or an empty one, ends up with exactly the
        // two blanks.
        QTest::newRow("fixed indent") << fixedIndent(2) << QStringList{"     x", "x", "   ", ""}
                                      << QStringList{"  x", "  x", "  ", "  "};
        // Only a leading blank is removed, never a tab, so ' \tx' loses just its blank.
        QTest::newRow("undent") << undent(1) << QStringList{" \tx", "\tx", "  x", ""}
                                << QStringList{"\tx", "\tx", " x", ""};
        // Removing more blanks than a line has stops at none, so a blank-only line becomes empty.
        QTest::newRow("undent more than there is")
            << undent(5) << QStringList{"  x", "   "} << QStringList{"x", ""};
        QTest::newRow("undent 0") << undent(0) << QStringList{"  x"} << QStringList{"  x"};
    }
    void rules() { checkEngineRow(); }
};

QTEST_APPLESS_MAIN(TestSpacing)
#include "tst_spacing.moc"
