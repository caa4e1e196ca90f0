// Times the line-order operations through the engine on 100k and 1M lines of about 60
// characters, so that the growth from one size to the next can be read off.
#include "engine/ttsengine.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

// Builds aLines lines of about 60 characters, with every 50th line (0, 50, 100, …) replaced by
// three blanks.
TStringList makeDocument(int aLines)
{
    static const QString words[] = {"alpha", "Bravo", "charlie", "Delta",  "echo", "foxtrot",
                                    "Golf",  "hotel", "India",   "juliet", "kilo", "\u00e9cole"};
    // The fixed seed gives the same document on every run, so timings from different runs can be
    // compared.
    QRandomGenerator rng(42);
    TStringList doc;
    doc.reserve(aLines);
    for (int i = 0; i < aLines; ++i) {
        QString line;
        // Words are added until the line reaches 60 characters, so a line can end a word or two
        // past 60.
        while (line.size() < 60) {
            line += words[rng.bounded(12)];
            line += rng.bounded(10) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        }
        doc.append(i % 50 == 0 ? QStringLiteral("   ") : line);
    }
    return doc;
}

// Returns the best of three rounds in milliseconds; each round copies the document before the
// timer starts, so every round starts from the same lines and the copy is not timed.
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
    // 4M lines shows where the cost per line settles once the data no longer fits the caches.
    const int sizes[] = {100'000, 1'000'000, 4'000'000};
    out << "operation        100k (ms)     1M (ms)     4M (ms)   1M/100k   4M/1M   ns/line at 4M\n";
    std::vector<TStringList> documents;
    for (int size : sizes)
        documents.push_back(makeDocument(size));
    for (const auto &[name, op] : ops) {
        double ms[3];
        for (int i = 0; i < 3; ++i)
            ms[i] = timeIt(documents[size_t(i)], op);
        out << QString("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QString(name), -10)
                   .arg(ms[0], 13, 'f', 1)
                   .arg(ms[1], 11, 'f', 1)
                   .arg(ms[2], 11, 'f', 1)
                   .arg(ms[1] / std::max(ms[0], 0.01), 9, 'f', 1)
                   .arg(ms[2] / std::max(ms[1], 0.01), 7, 'f', 1)
                   .arg(ms[2] * 1e6 / sizes[2], 15, 'f', 1);
        out.flush();
    }
    return 0;
}
