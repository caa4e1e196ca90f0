// Times the line-order operations through the engine on 100k and 1M lines of about 60
// characters, so that the growth from one size to the next can be read off.
#include "engine/ttsengine.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <functional>

namespace {

TStringList makeDocument(int aLines)
{
    static const QString words[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "foxtrot",
                                    "Golf", "hotel", "India", "juliet", "kilo", "\u00e9cole"};
    QRandomGenerator rng(42);
    TStringList doc;
    doc.reserve(aLines);
    for (int i = 0; i < aLines; ++i) {
        QString line;
        while (line.size() < 60) {
            line += words[rng.bounded(12)];
            line += rng.bounded(10) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        }
        doc.append(i % 50 == 0 ? QStringLiteral("   ") : line);
    }
    return doc;
}

double timeIt(const TStringList &aDocument, const std::function<void(TTTSEngine &, TRange)> &aOp)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        TStringList doc = aDocument;
        TTTSEngine engine;
        engine.setStrings(&doc);
        QElapsedTimer timer;
        timer.start();
        aOp(engine, TRange{0, doc.Count() - 1});
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    const std::pair<const char *, std::function<void(TTTSEngine &, TRange)>> ops[] = {
        {"sort", [](TTTSEngine &e, TRange r) { e.TTSSort(r); }},
        {"reverse", [](TTTSEngine &e, TRange r) { e.TTSReverse(r); }},
        {"swap", [](TTTSEngine &e, TRange r) { e.TTSSwap(r); }},
        {"compact", [](TTTSEngine &e, TRange r) { e.TTSCompact(r); }},
        {"delete", [](TTTSEngine &e, TRange r) { e.TTSDelete(r); }},
    };
    out << "operation      100k lines (ms)   1M lines (ms)   ratio\n";
    const TStringList small = makeDocument(100'000);
    const TStringList large = makeDocument(1'000'000);
    for (const auto &[name, op] : ops) {
        const double a = timeIt(small, op);
        const double b = timeIt(large, op);
        out << QString("%1 %2 %3 %4\n")
                   .arg(QString(name), -10)
                   .arg(a, 17, 'f', 1)
                   .arg(b, 15, 'f', 1)
                   .arg(b / a, 7, 'f', 1);
    }
    return 0;
}
