// Batch replace by a key list.
#include "../engineops.h"

#include <QRandomGenerator>

class TestSymbols : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        addEngineColumns();
        // A non-zero value in place of the 0 is refused, as xmlIsRefused shows; mc and ww go to
        // the match-case and whole-word parameters.
        auto batch = [](QStringList table, bool mc, bool ww) {
            return EngineOp(
                [=](TTTSEngine &e, TRange r) { e.TTSBatchReplace(r, table, 0, mc, ww); });
        };
        // With whole words, the 'cat' inside 'catalog' is kept; without them, it is replaced too.
        QTest::newRow("whole word") << batch({"cat=dog"}, true, true) << lines("cat catalog cat")
                                    << lines("dog catalog dog");
        QTest::newRow("not whole word") << batch({"cat=dog"}, true, false)
                                        << lines("cat catalog cat") << lines("dog dogalog dog");
        QTest::newRow("every occurrence")
            << batch({"xx=Y"}, true, false) << lines("xx.xx.xx.xx") << lines("Y.Y.Y.Y");
        QTest::newRow("case folded")
            << batch({"cat=dog"}, false, false) << lines("CAT Cat cat") << lines("dog dog dog");
        QTest::newRow("case kept")
            << batch({"cat=dog"}, true, false) << lines("CAT Cat cat") << lines("CAT Cat dog");
        // A replacement is not searched again, so 'ab' becomes 'abab' once.
        QTest::newRow("replacement holds the key")
            << batch({"ab=abab"}, true, false) << lines("ab") << lines("abab");
        // Entries apply one after another to the output of the ones before, so their order decides
        // whether 'a1' ends as 'c1' or 'b1'.
        QTest::newRow("entries in order")
            << batch({"a1=b1", "b1=c1"}, true, false) << lines("a1") << lines("c1");
        QTest::newRow("later entry on earlier result")
            << batch({"b1=c1", "a1=b1"}, true, false) << lines("a1") << lines("b1");
        // A one-character key such as 'x' replaces nothing, and '=y' has an empty key, so 'x=' is
        // unchanged.
        QTest::newRow("one-character key")
            << batch({"x=y", "=y"}, true, false) << lines("x=") << lines("x=");
        // An entry without '=' has an empty replacement and so deletes its key.
        QTest::newRow("no equals deletes")
            << batch({"tmp"}, true, true) << lines("tmp tmpx tmp") << lines(" tmpx ");
        // Only the first two fields of an entry count: the key and the replacement.
        QTest::newRow("extra fields ignored")
            << batch({"ab=cd=ef"}, true, false) << lines("ab") << lines("cd");
        // An '=' inside quotes does not split the entry, and the quotes stay part of the key, so
        // only the quoted text is replaced.
        QTest::newRow("quotes belong to the key")
            << batch({"\"a=b\"=x"}, true, false) << lines("\"a=b\" a=b") << lines("x a=b");
        // With whole words, the non-ASCII letter before 'cat' is not taken as part of the word.
        QTest::newRow("ASCII word boundary")
            << batch({"cat=dog"}, true, true) << lines("\u00e9cat") << lines("\u00e9dog");
        // The 'aa' inside 'baa' fails the whole-word test and is skipped, yet the search goes on
        // and replaces the later 'aa'.
        QTest::newRow("skipped occurrence, overlapping retry")
            << batch({"aa=X"}, true, true) << lines("baa aa") << lines("baa X");
        // Empty table lines are passed over.
        QTest::newRow("empty lines are no entries")
            << batch({"", "ab=c"}, true, false) << lines("ab") << lines("c");
    }
    void rules() { checkEngineRow(); }

    void xmlIsRefused()
    {
        TStringList doc{"a"};
        TTTSEngine engine;
        engine.setStrings(&doc);
        QCOMPARE(errorOf([&] {
                     // A non-zero third argument is refused with this message, and the document is
                     // left untouched.
                     engine.TTSBatchReplace({0, 0}, {"a=b"}, 1, true, false);
                 }),
                 QString("OpenXMl not provided."));
        QCOMPARE(QStringList(doc), QStringList{"a"});
    }

    // Batch replace against the rule taken literally, entry after entry on every line, with
    // keys of many lengths (one of them too short to replace anything), keys that are parts of
    // others and replacements that bring in other keys. Enough lines to be cut into slices.
    void matchesEntryByEntry_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::newRow("exact") << true << false;
        QTest::newRow("folded") << false << false;
        QTest::newRow("exact, whole words") << true << true;
        QTest::newRow("folded, whole words") << false << true;
    }
    void matchesEntryByEntry()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        // A fixed seed makes the table and the lines the same on every run, so a failure can be
        // repeated.
        QRandomGenerator random(777);
        // Blank and '.' give word boundaries, and the upper and lower case letters give the case
        // option something to change.
        const QString letters = "abAB .1";
        auto text = [&](int aLength) {
            QString t;
            for (int k = 0; k < aLength; ++k)
                t += letters[int(random.bounded(letters.size()))];
            return t;
        };
        QStringList keys;
        QStringList table;
        // Two keys are made for each length from 1 to 36, 72 in all.
        for (int length = 1; length <= 36; ++length) {
            for (int k = 0; k < 2; ++k) {
                // Every other key grows out of an earlier one, so keys share prefixes and
                // suffixes.
                QString key = text(length);
                if (k == 1 && !keys.isEmpty())
                    key = (keys[int(random.bounded(keys.size()))] + key).left(length);
                keys.append(key);
                // About one replacement in three is an existing key, possibly the key itself, so
                // replacements bring in text that other entries match. The rest are 0 to 3 random
                // characters.
                const QString replacement = random.bounded(3) == 0
                                                ? keys[int(random.bounded(keys.size()))]
                                                : text(int(random.bounded(4)));
                table.append(key + "=" + replacement);
            }
        }
        QStringList input;
        for (int i = 0; i < 21'000; ++i) {
            QString line;
            // Each line joins 0 to 5 pieces, and each piece is either random text of up to 4
            // characters or a key.
            for (int piece = int(random.bounded(6)); piece > 0; --piece)
                line += random.bounded(2) ? text(int(random.bounded(5)))
                                          : keys[int(random.bounded(keys.size()))];
            input.append(line);
        }
        // The oracle takes flag bits: 1 for match case and 2 for whole words, so 'folded, whole
        // words' gives 2.
        const quint8 flags = quint8((matchCase ? 1 : 0) + (wholeWord ? 2 : 0));
        QStringList expected = input;
        QStringList fields;
        for (QString &line : expected) {
            for (const QString &entry : std::as_const(table)) {
                // value() gives an empty string for a missing field, so an entry without '=' gets
                // an empty replacement.
                TTTSEngine::SplitOutsideQuotes(entry, u'=', fields);
                line =
                    TTTSEngine::ReplaceWithOptions(line, fields.value(0), fields.value(1), flags);
            }
        }
        QVERIFY(expected != input); // the table does replace things
        TStringList doc(input);
        TTTSEngine engine;
        engine.setStrings(&doc);
        engine.TTSBatchReplace({0, qint32(doc.size() - 1)}, table, 0, matchCase, wholeWord);
        // On a mismatch, the message names the line index, its input, the result and the expected
        // text.
        for (qsizetype i = 0; i < input.size(); ++i)
            QVERIFY2(doc.at(i) == expected.at(i),
                     qPrintable(QString("line %1 '%2': '%3', not '%4'")
                                    .arg(i)
                                    .arg(input.at(i), doc.at(i), expected.at(i))));
    }

    void splitOutsideQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        // Empty text gives no fields at all, while 'a=' gives an empty second field.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("plain") << "a=b" << QStringList{"a", "b"};
        QTest::newRow("trailing") << "a=" << QStringList{"a", ""};
        QTest::newRow("quoted") << "\"a=b\"=c" << QStringList{"\"a=b\"", "c"};
    }
    void splitOutsideQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        // The preset entry shows that the list is cleared before the split fills it.
        QStringList result{"stale"};
        TTTSEngine::SplitOutsideQuotes(text, '=', result);
        QCOMPARE(result, fields);
    }
};

QTEST_APPLESS_MAIN(TestSymbols)
#include "tst_symbols.moc"
