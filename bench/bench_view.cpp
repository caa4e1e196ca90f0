// Times a paint of the line view on 10 and on 1,000,000 lines (only the visible rows may cost
// anything), and a command with its refresh in the main window on 1,000,000 lines.
#include "document/document.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

QStringList makeLines(int aCount)
{
    QStringList lines;
    lines.reserve(aCount);
    for (int i = 0; i < aCount; ++i)
        lines.append(QStringLiteral("%1 the quick brown fox jumps over the lazy dog, once more")
                         .arg(i, 8, 10, QLatin1Char('0')));
    return lines;
}

double paintMicroseconds(int aLines)
{
    TDocument document;
    document.Load(TStringList(makeLines(aLines)), QString());
    document.SetMarked(2, true);
    document.SetMarked(aLines - 3, true);
    TStringSelectList view;
    view.setDocument(&document);
    view.setColorSet(DefaultColorSet());
    view.resize(600, 800);
    view.show();
    view.setRowIndex(aLines / 2);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    const int rounds = 300;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        view.render(&image);
    return timer.nsecsElapsed() / 1e3 / rounds;
}

double commandMilliseconds(const char *aCommand, bool aMarkTwo)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        Tfrmmain window;
        window.show();
        // As after Open: the text in the history once.
        window.Document().Load(TStringList(makeLines(1'000'000)), QString());
        if (aMarkTwo) {
            window.Document().SetMarked(10, true);
            window.Document().SetMarked(999'000, true);
        }
        QElapsedTimer timer;
        timer.start();
        window.RunCommand(FindCommand(aCommand));
        QCoreApplication::processEvents(); // the repaint
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // 10 lines fill a few rows of the view; from 100 lines on every row is filled, so from there
    // the cost must stay flat however long the document grows.
    for (int lines : {10, 100, 10'000, 1'000'000})
        out << QString("paint, %1 lines: %2 us\n")
                   .arg(lines, 9)
                   .arg(paintMicroseconds(lines), 8, 'f', 1);
    out.flush();
    out << "command + refresh on 1,000,000 lines (ms, best of 3):\n";
    for (const char *name : {"Reverse", "Swap", "Compact", "Delete", "Sort"}) {
        const char *command = name;
        out << QString("  %1 whole document %2   two marks %3\n")
                   .arg(QString(name), -8)
                   .arg(commandMilliseconds(command, false), 8, 'f', 1)
                   .arg(commandMilliseconds(command, true), 8, 'f', 1);
        out.flush();
    }
    return 0;
}
