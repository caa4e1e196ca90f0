// Line-local operations: the catalogue's flag against what it promises. A row marked line-local
// gives the same bytes on a text cut at any line break, its parts done one by one and joined;
// a row not marked shows a text where it does not (rows whose other output is what makes them
// so are the exception).
#include "../engineops.h"
#include "../linelocalcases.h"
#include "support/linereader.h"

namespace {

// A short text of lines made of a few pieces, LF after each but maybe the last; aBreaks gets
// where each line after the first begins.
QByteArray randomText(QRandomGenerator &aRandom, std::vector<qsizetype> &aBreaks)
{
    static const char *const pieces[] = {"a",  "B", "\xc3\xa9", "  ",  ",",
                                         "\t", "1", "xy",       "a,b", " "};
    QByteArray text;
    aBreaks.clear();
    const int lines = int(aRandom.bounded(12));
    for (int l = 0; l < lines; ++l) {
        if (l > 0)
            aBreaks.push_back(text.size());
        for (int p = int(aRandom.bounded(5)); p > 0; --p)
            text += pieces[aRandom.bounded(int(std::size(pieces)))];
        if (l + 1 < lines || aRandom.bounded(10) >= 3)
            text += '\n';
    }
    return text;
}

// The bytes aOperation gives on aText read as the runner reads a document, aLineBase lines of
// a larger text coming before it (added to by the lines read); for a failure, its message.
QByteArray runOn(const TOperation &aOperation, const TOperationArgs &aArgs,
                 const QStringList &aSource, const QByteArray &aText, qint64 &aLineBase)
{
    TStringList lines;
    StoreTextLines(aText, 0, TFileEncoding::Utf8NoBom, TLineCut::Source, lines);
    TTTSEngine engine;
    engine.setStrings(&lines);
    engine.setLineBase(aLineBase);
    aLineBase += lines.size();
    TOperationContext context;
    context.sourceLines = aSource;
    context.sourceText = aSource.join(QLatin1Char('\n'));
    try {
        aOperation.run(engine, TRange{0, std::max(lines.Count() - 1, 0)}, aArgs, context);
    } catch (const StrandloomError &e) {
        return "failed: " + e.message().toUtf8();
    }
    QByteArray bytes;
    AppendEncodedLines(lines, 0, lines.size(), TFileEncoding::Utf8NoBom, nullptr, bytes);
    return bytes;
}

} // namespace

class TestLineLocal : public QObject
{
    Q_OBJECT

private slots:
    void everyRowHasACase()
    {
        const QStringList missing = RowsWithoutCase(LineLocalCases());
        QVERIFY2(missing.isEmpty(), qPrintable("no case for: " + missing.join(", ")));
    }

    void flagMatchesCutting_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < LineLocalCases().size(); ++i)
            QTest::addRow("%s %s", LineLocalCases()[i].operation,
                          qPrintable(LineLocalCases()[i].arguments.join(QLatin1Char(' '))))
                << int(i);
    }

    // The texts cut at one to three of their line breaks: a row that streams gives the joined
    // parts' bytes every time (each part told how many lines came before it); any other row
    // differs on some text.
    void flagMatchesCutting()
    {
        QFETCH(int, index);
        const TLocalCase &c = LineLocalCases()[size_t(index)];
        const TOperation *op = FindOperation(QString::fromLatin1(c.operation));
        QVERIFY(op);
        std::vector<TOperationValue> values;
        QString error;
        QVERIFY2(ParseOperationArgs(*op, c.arguments, values, error), qPrintable(error));
        const TOperationArgs args(std::move(values));
        const bool local = Streams(*op, args);
        QRandomGenerator random(quint32(index) * 7919u + 1);
        std::vector<qsizetype> breaks;
        QByteArray differing;
        for (int trial = 0; trial < 400 && differing.isEmpty(); ++trial) {
            const QByteArray text = randomText(random, breaks);
            if (breaks.empty())
                continue;
            std::vector<qsizetype> cuts;
            for (int k = 1 + int(random.bounded(3)); k > 0; --k)
                cuts.push_back(breaks[size_t(random.bounded(int(breaks.size())))]);
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            QByteArray joined;
            qsizetype from = 0;
            qint64 base = 0;
            for (const qsizetype cut : cuts) {
                joined += runOn(*op, args, c.source, text.mid(from, cut - from), base);
                from = cut;
            }
            joined += runOn(*op, args, c.source, text.mid(from), base);
            qint64 wholeBase = 0;
            if (joined != runOn(*op, args, c.source, text, wholeBase))
                differing = text;
        }
        if (local)
            QVERIFY2(differing.isEmpty(),
                     qPrintable(QStringLiteral("marked to stream, yet cutting changes: ") +
                                QString::fromUtf8(differing.toPercentEncoding(" ,"))));
        else if (!(op->sourceUse & osWritesSource))
            QVERIFY2(!differing.isEmpty(), "not marked to stream, yet no cut changed a thing");
    }
};

QTEST_GUILESS_MAIN(TestLineLocal)
#include "tst_linelocal.moc"
