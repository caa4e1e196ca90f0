// Deleting lines by texts, regular expression and intervals.
#include "../engineops.h"
#include "engine/regex.h"

using namespace Qt::StringLiterals;

class TestDeleteLines : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // Builds a match deletion: with aKeep (keep) set a picked line is cleared to an empty line
        // rather than removed, as the "clear" and "remove" rows show, and mc set to false folds
        // case.
        auto byMatch = [](TLocationFlag f, QStringList m, bool invert, bool keep, bool mc = true) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDeleteLinesByMatch(r, invert, f, m, keep, mc); });
        };
        auto byRegex = [](QString re, bool invert = false, bool keep = false) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDeleteLinesByRegEx(r, invert, re, keep); });
        };
        // The lambda is mutable because the interval list goes to the engine as a captured copy
        // that it may change: it trims the entries where they lie, as intervalsAreTrimmedInPlace
        // checks. By default picked lines are cleared, not removed.
        auto byInterval = [](QStringList iv, bool invert = false, bool keep = true) {
            return EngineOp([=](TTTSEngine &e, TRange r) mutable { e.TTSDeleteLinesByInterval(r, invert, iv, keep); });
        };
        const QStringList hash{"#a", "b", "#c"};
        QTest::newRow("starts with, clear") << byMatch(lfStartsWith, {"#"}, false, true) << hash << QStringList{"", "b", ""};
        QTest::newRow("starts with, remove") << byMatch(lfStartsWith, {"#"}, false, false) << hash << lines("b");
        QTest::newRow("starts with, remove, negate") << byMatch(lfStartsWith, {"#"}, true, false) << hash << lines("#a|#c");
        QTest::newRow("case folded") << byMatch(lfStartsWith, {"ab"}, false, false, false) << lines("ABC|abc|x") << lines("x");
        QTest::newRow("case kept") << byMatch(lfStartsWith, {"ab"}, false, false, true) << lines("ABC|abc|x") << lines("ABC|x");
        // Any empty text matches every line, so one empty text among others picks all lines; with
        // no texts nothing matches, and negating that picks all.
        QTest::newRow("empty text picks all") << byMatch(lfContains, {"zz", "", "yy"}, false, false) << lines("a|b") << QStringList{};
        QTest::newRow("no texts pick none") << byMatch(lfContains, {}, false, false) << lines("a|b") << lines("a|b");
        QTest::newRow("no texts, negated, picks all") << byMatch(lfContains, {}, true, false) << lines("a|b") << QStringList{};
        // A text longer than the line cannot end it: "yz" stays, "axyz" goes.
        QTest::newRow("ends with longer than line") << byMatch(lfEndsWith, {"xyz"}, false, false) << lines("yz|axyz") << lines("yz");
        QTest::newRow("contains folded") << byMatch(lfContains, {"X"}, false, false, false) << lines("axb|c") << lines("c");
        // "123" is digits only and goes; "12a" and the empty line do not match and stay.
        QTest::newRow("regex digits") << byRegex("^\\d+$") << lines("123|12a|") << lines("12a|");
        // Expressions match case unless the pattern itself folds it with (?i).
        QTest::newRow("regex case sensitive") << byRegex("a") << lines("cat|A|b") << lines("A|b");
        QTest::newRow("regex inline modifier") << byRegex("(?i)a") << lines("cat|A|b") << lines("b");
        // Negated with clearing: "y" does not contain x, so it becomes empty while "x" stays.
        QTest::newRow("regex negated, clear") << byRegex("x", true, true) << lines("x|y") << QStringList{"x", ""};
        const QStringList ten = lines("1|2|3|4|5|6|7|8|9|10");
        QTest::newRow("interval 3") << byInterval({"3"}) << ten << lines("1|2|3||5|6|7||9|10");
        QTest::newRow("interval 0") << byInterval({"0"}, false, false) << ten << QStringList{};
        QTest::newRow("intervals 1 and 2") << byInterval({"1", "2"}, false, false) << ten << lines("1|3|4|6|8|9");
        QTest::newRow("interval with blanks") << byInterval({" 2 "}, false, false) << lines("a|b|c|d") << lines("a|b|d");
        // Negated, only the picked lines survive: 4 and 8.
        QTest::newRow("interval negated") << byInterval({"3"}, true, false) << ten << lines("4|8");
        // Both counts are the largest 32-bit value; the first already runs past the two lines, so
        // nothing is picked.
        QTest::newRow("huge intervals end the walk") << byInterval({"2147483647", "2147483647"}, false, false)
                                                     << lines("a|b") << lines("a|b");
    }
    void rules() { checkEngineRow(); }

    // Each row gives an operation and a piece of the message it must raise; errors() checks that
    // the message contains it.
    void errors_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QString>("message");
        auto byInterval = [](QStringList iv) {
            return EngineOp([=](TTTSEngine &e, TRange r) mutable { e.TTSDeleteLinesByInterval(r, false, iv, false); });
        };
        auto byRegex = [](QString re) {
            return EngineOp([=](TTTSEngine &e, TRange r) { e.TTSDeleteLinesByRegEx(r, false, re, false); });
        };
        QTest::newRow("2.5") << byInterval({"1", "2.5"}) << "'2.5' is not a valid integer.";
        QTest::newRow("-1") << byInterval({"-1"}) << "'-1' is not a valid integer.";
        // Spaces are trimmed before the number is read, so the message quotes an empty text.
        QTest::newRow("spaces only") << byInterval({"   "}) << "'' is not a valid integer.";
        // One past the largest 32-bit value is refused with its own wording.
        QTest::newRow("beyond 32 bits") << byInterval({"2147483648"}) << "'2147483648' is not a valid integer value";
        QTest::newRow("empty list") << byInterval({}) << "The interval list is empty.";
        QTest::newRow("regex does not compile") << byRegex("(a") << "missing closing parenthesis";
        QTest::newRow("empty regex") << byRegex("") << "There is no regular expression to search with.";
        QTest::newRow("catastrophic backtracking") << byRegex("(a+)+$") << "match limit exceeded";
    }
    void errors()
    {
        QFETCH(EngineOp, op);
        QFETCH(QString, message);
        // The long run of a's ending in b is where "(a+)+$" backtracks without end; every row must
        // also leave the text as it was.
        TStringList doc{"a", QString(5000, 'a') + "b", "c"};
        const QStringList before = doc.Strings();
        TTTSEngine engine;
        engine.setStrings(&doc);
        // errorOf runs the call and gives the message it raised; the check below requires that
        // nothing changed.
        const QString error = errorOf([&] { op(engine, TRange{0, 2}); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(QStringList(doc), before);
    }

    // A line that is not valid UTF-16 cannot be searched: the message names that line and the
    // surrogate, not a match limit, and nothing is deleted.
    void regexOnALineThatIsNotText_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("first"); // the range's first line; it runs to the last
        QTest::addColumn<QString>("message");
        const QChar high(0xD800), low(0xDC01);
        QTest::newRow("high surrogate alone")
            << QStringList{"a", QString(high) + "b", "c"} << 0
            << "Line 2 is not valid text: it holds half of a surrogate pair on its own (U+D800 at "
               "column 1), which a regular expression cannot search; nothing was deleted.";
        QTest::newRow("low surrogate alone, range from line 2")
            << QStringList{"a", "b", "xy" + QString(low)} << 1
            << "Line 3 is not valid text: it holds half of a surrogate pair on its own (U+DC01 at "
               "column 3), which a regular expression cannot search; nothing was deleted.";
    }
    void regexOnALineThatIsNotText()
    {
        QFETCH(QStringList, input);
        QFETCH(int, first);
        QFETCH(QString, message);
        // Both plain and negated searches must refuse the line with the same message and leave the
        // text unchanged.
        for (bool invert : {false, true}) {
            TStringList doc(input);
            TTTSEngine engine;
            engine.setStrings(&doc);
            QCOMPARE(errorOf([&] {
                         engine.TTSDeleteLinesByRegEx({first, qint32(input.size()) - 1}, invert,
                                                      "b", false);
                     }),
                     message);
            QCOMPARE(QStringList(doc), input);
        }
    }

    // Lines stored as UTF-8 are searched as they are stored; what is deleted is what the
    // expression finds in their UTF-16 text, for patterns that read characters, code units,
    // case and graphemes.
    void regexFindsWhatTheTextHolds_data()
    {
        QTest::addColumn<QString>("pattern");
        for (const char16_t *pattern :
             {u"\u00e9", u"^.$", u"^\\C\\C$", u"^\\C$", u"(?i)\u00c9", u"\\x{1F600}",
              u"(?<=\u00e9)x", u"^\\X$", u"\\w{3}", u"(*UCP)^\\w+$", u"[^a-z]", u"^$",
              u"(?i)^\u03c3\u03b1\u03c2$"})
            QTest::newRow(QString::fromUtf16(pattern).toUtf8().constData())
                << QString::fromUtf16(pattern);
    }
    void regexFindsWhatTheTextHolds()
    {
        QFETCH(QString, pattern);
        const QStringList input{
            "a",   u"\u00e9"_s, u"\U0001F600"_s, u"\u00e9x"_s,      u"\u00c9clair"_s,
            "abc", "",          u"e\u0301"_s,    u"x\U0001F600y"_s, u"\u03a3\u0391\u03a3"_s};
        // The Qt expression, with dot matching every character, decides which lines should stay;
        // the engine's deletions must give the same list.
        const QRegularExpression expression(pattern,
                                            QRegularExpression::DotMatchesEverythingOption);
        QVERIFY(expression.isValid());
        QStringList kept;
        for (const QString &line : input) {
            if (!expression.match(line).hasMatch())
                kept << line;
        }
        // A pattern that matches every line or none would prove nothing.
        QVERIFY(kept.size() < input.size() && !kept.isEmpty()); // the row tells lines apart
        TStringList doc(input);
        // The search over the stored bytes itself: it takes every line, and finds what the
        // expression finds; a pattern that reads code units has no UTF-8 form.
        const auto bytes = CompileForUtf8(pattern, expression.patternOptions());
        // CompileForUtf8 gives no byte search exactly when the pattern uses \C, since a code unit
        // has no meaning on UTF-8 bytes.
        QCOMPARE(bool(bytes), !pattern.contains(u"\\C"));
        if (bytes) {
            TByteSearch search(bytes.get());
            // Find gives 1 for a line that matches and 0 otherwise, line by line against the
            // UTF-16 result.
            for (qsizetype i = 0; i < doc.size(); ++i)
                QCOMPARE(search.Find(doc.Line(i)),
                         expression.match(input.at(i)).hasMatch() ? 1 : 0);
        }
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSDeleteLinesByRegEx({0, qint32(input.size()) - 1}, false, pattern, false);
        QCOMPARE(QStringList(doc), kept);
    }

    // A range inside the document, with lines that are not ASCII: each line is judged by its
    // own text, and the lines around the range stay.
    void rangeInsideTheDocument_data()
    {
        QTest::addColumn<EngineOp>("op");
        QTest::addColumn<QStringList>("expected");
        const QString smile = u"\U0001F600"_s;
        QTest::newRow("regex, delete") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSDeleteLinesByRegEx(r, false, "^#", false);
        }) << QStringList{"#top", u"h\u00e9llo #"_s, "abc", "end"};
        // Negated and clearing: only "abc" holds neither the emoji nor the accented letter, so
        // only it is emptied.
        QTest::newRow("regex, negated, clear") << EngineOp([=](TTTSEngine &e, TRange r) {
            e.TTSDeleteLinesByRegEx(r, true, smile + u"|\u00e9"_s, true);
        }) << QStringList{"#top", u"h\u00e9llo #"_s, "#" + smile + "x", "", u"#\u00e9"_s, "end"};
        QTest::newRow("texts, folded") << EngineOp([](TTTSEngine &e, TRange r) {
            e.TTSDeleteLinesByMatch(r, false, lfContains, {u"H\u00e9"_s}, false, false);
        }) << QStringList{"#top", "#" + smile + "x", "abc", u"#\u00e9"_s, "end"};
        QTest::newRow("interval, clear") << EngineOp([](TTTSEngine &e, TRange r) {
            QStringList iv{"1"};
            e.TTSDeleteLinesByInterval(r, false, iv, true);
        }) << QStringList{"#top", u"h\u00e9llo #"_s, "", "abc", "", "end"};
    }
    void rangeInsideTheDocument()
    {
        QFETCH(EngineOp, op);
        QFETCH(QStringList, expected);
        const QString smile = u"\U0001F600"_s;
        TStringList doc{"#top", u"h\u00e9llo #"_s, "#" + smile + "x", "abc", u"#\u00e9"_s, "end"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        op(engine, TRange{1, 4});
        QCOMPARE(QStringList(doc), expected);
    }

    // With the trimmed intervals 2 and 1 on three lines, a and b are kept and c is deleted.
    void intervalsAreTrimmedInPlace()
    {
        TStringList doc{"a", "b", "c"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        QStringList intervals{" 2 ", "\t1"};
        engine.TTSDeleteLinesByInterval({0, 2}, false, intervals, false);
        QCOMPARE(intervals, (QStringList{"2", "1"}));
        QCOMPARE(QStringList(doc), (QStringList{"a", "b"}));
    }
};

QTEST_APPLESS_MAIN(TestDeleteLines)
#include "tst_deletelines.moc"
