// The desktop program on a document of 1,000,000 lines (about 60 MB): File|Open through its
// dialog, one wheel step, Sort, Undo and Redo, each with the repaint it causes; a paint of the
// line view at 10 and at 1,000,000 lines; and the heap cost of an undo snapshot whose lines did
// not change; then every command without a dialog and the sorts and comparisons, and the memory
// after five undo steps. Run by hand: build/bench/bench_desktop [part of a command's name], or
// build/bench/bench_desktop --write FILE, then --memory open|sort-undo|order|case FILE for the
// memory of one scenario alone. BENCH_REPEAT=N runs each chosen command N more times (and
// undoes it) before the timed run, so that a profile is mostly that command.
#include "../tests/ui/window/windowhelpers.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWheelEvent>

#include <malloc.h>

#include <map>

namespace {

// 1,000,000 lines drawn from 200,000 distinct ones of mixed case, commas and blanks.
bool writeDocument(const QString &aName)
{
    static const char *const words[] = {"Alpha",   "bravo", "CHARLIE", "delta", "Echo",
                                        "foxtrot", "golf",  "Hotel",   "x",     "y"};
    static const char *const gaps[] = {" ", ", ", "  ", ","};
    quint32 seed = 11;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<QByteArray> distinct;
    for (int i = 0; i < 200'000; ++i) {
        QByteArray line = i % 7 == 0 ? "  " : "";
        const int count = 7 + int(next(4));
        for (int w = 0; w < count; ++w)
            line += QByteArray(words[next(10)]) + gaps[next(4)];
        line = line.trimmed() + " " + QByteArray::number(i) + (i % 5 == 0 ? "  " : "");
        distinct.push_back(line);
    }
    QFile f(aName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray all;
    for (int i = 0; i < 1'000'000; ++i)
        all += distinct[next(200'000)] + "\r\n";
    return f.write(all) == all.size();
}

double ms(const QElapsedTimer &aTimer)
{
    return aTimer.nsecsElapsed() / 1e6;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The process's resident memory now ("VmRSS") or at its peak ("VmHWM"), in bytes.
qint64 residentBytes(const char *aField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(aField))
            return line.mid(qstrlen(aField) + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// "resident X MB (Yx the file), peak Z MB (Wx); private X MB (Yx), mapped from files X MB; the
// document X MB (Yx)" for a file of aFileSize bytes: the resident size holds the pages of the
// shared libraries that this process touched, which other processes share; the private part
// ("RssAnon") is what the program allocated itself; the document's part is what the resident
// size grew by from aBefore, the window's before anything was opened.
QString memoryReport(qint64 aFileSize, qint64 aBefore)
{
    const qint64 resident = residentBytes("VmRSS:");
    const qint64 peak = residentBytes("VmHWM:");
    const qint64 own = residentBytes("RssAnon:");
    const qint64 mapped = residentBytes("RssFile:");
    return QString("resident %1 MB (%2x the file), peak %3 MB (%4x); private %5 MB (%6x), "
                   "mapped from files %7 MB; the document %8 MB (%9x)")
        .arg(resident / 1e6, 0, 'f', 1)
        .arg(double(resident) / aFileSize, 0, 'f', 2)
        .arg(peak / 1e6, 0, 'f', 1)
        .arg(double(peak) / aFileSize, 0, 'f', 2)
        .arg(own / 1e6, 0, 'f', 1)
        .arg(double(own) / aFileSize, 0, 'f', 2)
        .arg(mapped / 1e6, 0, 'f', 1)
        .arg((resident - aBefore) / 1e6, 0, 'f', 1)
        .arg(double(resident - aBefore) / aFileSize, 0, 'f', 2);
}

double paintMicroseconds(Tfrmmain &aWindow)
{
    QImage image(aWindow.ListBox()->size(), QImage::Format_ARGB32_Premultiplied);
    const int rounds = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        aWindow.ListBox()->render(&image);
    return timer.nsecsElapsed() / 1e3 / rounds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // A memory scenario reads a document written by an earlier run (--write FILE), so that
    // making it costs this process nothing.
    const bool memory = argc > 3 && QByteArray(argv[1]) == "--memory";
    if (argc > 2 && QByteArray(argv[1]) == "--write")
        return writeDocument(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const QString name = memory ? QString::fromLocal8Bit(argv[3]) : dir.filePath("1M.txt");
    if (!memory && !writeDocument(name)) {
        out << "cannot write " << name << "\n";
        return 1;
    }
    out << QString("document: %1 bytes\n").arg(QFileInfo(name).size());

    Tfrmmain w;
    w.resize(1000, 700);
    w.show();
    QCoreApplication::processEvents();

    // --memory SCENARIO: only the peak memory of Open and then the commands the scenario names,
    // each run in a process of its own so that nothing else counts.
    if (memory) {
        const QByteArray scenario = argv[2];
        const std::map<QByteArray, std::vector<const char *>> scenarios = {
            {"open", {}},
            {"sort-undo", {"Sort", "Undo", "Sort", "Undo", "Sort", "Undo", "Sort", "Undo", "Sort",
                           "Undo"}},
            {"order", {"Sort", "Reverse", "Swap", "Sort", "Reverse"}},
            {"case", {"Upper Case", "Lower Case", "Upper Case", "Lower Case", "Upper Case"}},
            {"double", {"Double Space"}},
        };
        const auto found = scenarios.find(scenario);
        if (found == scenarios.end()) {
            out << "scenarios: open, sort-undo, order, case\n";
            return 2;
        }
        const qint64 before = residentBytes("VmRSS:");
        chooseFile(name);
        w.RunCommand(FindCommand("Open"));
        for (const char *command : found->second)
            w.RunCommand(FindCommand(command));
        out << QString("%1: %2 snapshots, %3\n")
                   .arg(QString::fromLatin1(scenario))
                   .arg(w.UndoHistory().size())
                   .arg(memoryReport(QFileInfo(name).size(), before));
        return 0;
    }
    setDoc(w, {"a", "few", "lines", "of", "text", "here", "and", "some", "more", "done"});
    w.RefreshView();
    out << QString("paint, 10 lines:        %1 us\n").arg(paintMicroseconds(w), 8, 'f', 1);

    // File|Open: the dialog is answered by a timer that looks every 10 ms, included here.
    QElapsedTimer timer;
    const qint64 beforeOpen = residentBytes("VmRSS:");
    chooseFile(name);
    timer.start();
    w.RunCommand(FindCommand("Open"));
    QCoreApplication::processEvents();
    out << QString("Open (with the dialog): %1 ms, %2 lines\n")
               .arg(ms(timer), 8, 'f', 1)
               .arg(w.Document().Lines().size());
    w.ListBox()->setRowIndex(500'000);
    w.RefreshView();
    out << QString("paint, 1,000,000 lines: %1 us\n").arg(paintMicroseconds(w), 8, 'f', 1);

    // One notch of the wheel down, and the repaint.
    timer.start();
    QWheelEvent wheel(QPointF(50, 50), w.ListBox()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.ListBox(), &wheel);
    w.ListBox()->repaint();
    out << QString("one wheel step:         %1 ms (row %2)\n")
               .arg(ms(timer), 8, 'f', 1)
               .arg(w.ListBox()->RowIndex());

    for (const char *label : {"Sort", "Undo", "Redo"}) {
        timer.start();
        w.RunCommand(FindCommand(label));
        w.ListBox()->repaint();
        QCoreApplication::processEvents();
        out << QString("%1 %2 ms\n").arg(QString(label) + ":", -23).arg(ms(timer), 8, 'f', 1);
    }
    out.flush();

    // An undo snapshot of unchanged lines: the window's history shares the document's lines,
    // so a command that changes two lines adds one new line array and nothing per line else.
    w.Document().SetMarked(10, true);
    w.Document().SetMarked(999'000, true);
    const size_t before = heapInUse();
    w.RunCommand(FindCommand("Swap"));
    const size_t after = heapInUse();
    const double perLine = double(after - before) / double(w.Document().Lines().size());
    out << QString("snapshot after Swap of 2 lines: %1 bytes a line (%2 MB for %3 lines; "
                   "history holds %4 snapshots)\n")
               .arg(perLine, 0, 'f', 1)
               .arg((after - before) / 1e6, 0, 'f', 1)
               .arg(w.Document().Lines().size())
               .arg(w.UndoHistory().size());
    out.flush();

    // Every command without a dialog, and the sorts and comparisons with their options, each
    // with its refresh and repaint; Undo after each keeps the document as opened.
    w.UnmarkAll();
    setClipboard(QString());
    const qint64 fileSize = QFileInfo(name).size();
    // An argument runs only the commands whose names contain it (for a profile).
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto timed = [&](const QString &aLabel, const std::function<void()> &aRun) {
        if (!aLabel.contains(only))
            return;
        for (int r = qEnvironmentVariableIntValue("BENCH_REPEAT"); r > 0; --r) {
            aRun();
            w.ListBox()->repaint();
            QCoreApplication::processEvents();
            w.RunCommand(FindCommand("Undo"));
        }
        timer.start();
        aRun();
        w.ListBox()->repaint();
        QCoreApplication::processEvents();
        out << QString("%1 %2 ms\n").arg(aLabel + ":", -34).arg(ms(timer), 8, 'f', 1);
        out.flush();
        w.RunCommand(FindCommand("Undo"));
    };
    for (const TCommandRow &row : CommandTable()) {
        if (!row.handler && row.call.operation && !row.dialog)
            timed(QString::fromLatin1(row.name), [&] { w.Execute(row); });
    }
    // The text source for the comparisons: every tenth line.
    QStringList source;
    for (qsizetype i = 0; i < w.Document().Lines().size(); i += 10)
        source << w.Document().Lines().at(i);
    const QString sourceText = TStringList(source).Text();
    const std::vector<std::pair<const char *, QStringList>> sorts = {
        {"sortnatural", {"false", "false"}},
        {"sortnumeric", {"false"}},
        {"sortfield", {",", "2", "text", "false", "false"}},
        {"sortcolumns", {"3", "10", "text", "false", "false"}},
        {"sortlength", {"false"}},
        {"shuffle", {"1"}},
        {"squeeze", {"false"}},
        {"countdupes", {"false"}},
        {"insource", {"false"}},
        {"notinsource", {"false"}},
        {"addfromsource", {"false"}},
    };
    for (const auto &[operation, arguments] : sorts)
        timed(QString::fromLatin1(operation), [&, op = operation, args = arguments] {
            w.RunCommand([&] { w.ApplyOperation(QString::fromLatin1(op), args, sourceText); });
        });
    // Sort once the lines lie all over memory: after a shuffle, kept as an undo step.
    if (QStringLiteral("Sort after Shuffle").contains(only)) {
        w.RunCommand([&] { w.ApplyOperation(QStringLiteral("shuffle"), {"1"}, QString()); });
        timed(QStringLiteral("Sort after Shuffle"), [&] { w.RunCommand(FindCommand("Sort")); });
        w.RunCommand(FindCommand("Undo"));
    }

    // Memory: five commands in a row, each kept as an undo step.
    for (const char *label : {"Sort", "Reverse", "Upper Case", "Trim", "Swap"})
        w.RunCommand(FindCommand(label));
    out << QString("after Open and 5 undo steps (%1 snapshots): %2\n")
               .arg(w.UndoHistory().size())
               .arg(memoryReport(fileSize, beforeOpen));
    return 0;
}
