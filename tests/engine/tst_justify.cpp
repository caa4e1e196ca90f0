// Justify, align and align all.
#include "../engineops.h"

class TestJustify : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        auto justify = [](int type, int pad) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSJustify(r, type, pad); });
        };
        auto align = [](QString s, int n, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSAlign(r, s, n, mc); });
        };
        auto alignAll = [](QString s, bool mc) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSAlignAll(r, s, mc); });
        };
        const QStringList abc{"ab", "abcd", "a"};
        QTest::newRow("left") << justify(1, '.') << abc << lines("ab..|abcd|a...");
        QTest::newRow("right") << justify(2, '.') << abc << lines("..ab|abcd|...a");
        QTest::newRow("centre") << justify(3, '.') << abc << lines(".ab.|abcd|.a..");
        QTest::newRow("pad code above 255 uses its low byte") << justify(1, 0x12E) << abc
                                                               << lines("ab..|abcd|a...");
        QTest::newRow("empty pad is U+0000") << justify(1, 0) << QStringList{"a", "abc"}
                                             << QStringList{QString("a") + QChar(0) + QChar(0), "abc"};
        QTest::newRow("unknown type") << justify(4, '.') << abc << abc;
        QTest::newRow("align =") << align("=", 1, true) << lines("a=1|bb=2|ccc=3|none")
                                 << lines("a  =1|bb =2|ccc=3|none");
        QTest::newRow("align second comma") << align(",", 2, true) << lines("x,y,z|xx,yy,zz")
                                            << lines("x,y  ,z|xx,yy,zz");
        QTest::newRow("align folded") << align("and", 1, false) << lines("x AND|xyz and")
                                      << lines("x   AND|xyz and");
        QTest::newRow("align case kept") << align("and", 1, true) << lines("x AND|xyz and") << lines("x AND|xyz and");
        QTest::newRow("align empty symbol") << align("", 1, true) << lines("a|bbb") << lines("a|bbb");
        QTest::newRow("align all") << alignAll(",", true) << lines("a,b,c|aaa,bb,c") << lines("a  ,b ,c|aaa,bb,c");
        QTest::newRow("align all, symbol with a blank") << alignAll(" =", true) << lines("a =1|bbb =2 =3|c")
                                                         << lines("a   =1|bbb =2 =3|c");
        QTest::newRow("align all empty symbol") << alignAll("", true) << lines("a|bbb") << lines("a|bbb");
    }
    void rules() { checkEngineRow(); }
};

QTEST_APPLESS_MAIN(TestJustify)
#include "tst_justify.moc"
