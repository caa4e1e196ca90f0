// Moving through a document of 1,000,000 lines of about 60 characters: the search of Find over
// the document's lines (a text and a regular expression, with and without Match Case, through
// every line and to a hit on the last one), then in the window Find Next (F3) with its scroll
// and repaint, Go to Line's move to a line far down, and Ctrl+End. Every figure is the best of
// five runs. Run by hand: build/bench/bench_travel.
#include "document/document.h"
#include "document/linefinder.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kLines = 1'000'000;
constexpr int kRounds = 5;

// Numbered lines of words; the last one alone holds "Needle".
QStringList makeLines()
{
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.append(QStringLiteral("%1 the quick brown fox jumps over the lazy dog, once more")
                         .arg(i, 8, 10, QLatin1Char('0')));
    lines.last() = QStringLiteral("the Needle in the hay");
    return lines;
}

double bestMilliseconds(const std::function<void()> &aRun)
{
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        aRun();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void key(QWidget *aTarget, int aKey, Qt::KeyboardModifiers aModifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, aKey, aModifiers);
    QApplication::sendEvent(aTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, aKey, aModifiers);
    QApplication::sendEvent(aTarget, &release);
    QCoreApplication::processEvents(); // the repaint
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // Find's options go to a settings file of its own
    QApplication::setOrganizationName(QStringLiteral("Strandloom"));
    QApplication::setApplicationName(QStringLiteral("Strandloom"));
    QTextStream out(stdout);

    Tfrmmain window;
    window.show();
    window.Document().Load(TStringList(makeLines()), QString());
    const TStringList &lines = window.Document().Lines();

    out << "Find's search over 1,000,000 lines (ms):\n";
    struct TCase {
        const char *name;
        TFindQuery query;
    };
    const TCase cases[] = {
        {"text, any case", {QStringLiteral("needle"), false, false}},
        {"text, match case", {QStringLiteral("Needle"), false, true}},
        {"expression, any case", {QStringLiteral("ne+dle"), true, false}},
        {"expression, match case", {QStringLiteral("Ne+dle"), true, true}},
    };
    for (const TCase &c : cases) {
        TFindQuery absent = c.query;
        absent.text.replace(QStringLiteral("dle"), QStringLiteral("dlx"));
        const double none = bestMilliseconds([&] { FindLine(lines, absent, 0, true); });
        const double last = bestMilliseconds([&] { FindLine(lines, c.query, 0, true); });
        out << QString("  %1  not found %2   on the last line %3\n")
                   .arg(QString::fromLatin1(c.name), -24)
                   .arg(none, 7, 'f', 1)
                   .arg(last, 7, 'f', 1);
    }

    out << "In the window, with the scroll and the repaint (ms):\n";
    TStringSelectList *view = window.ListBox();
    view->setFocus();
    for (const TCase &c : cases) {
        QSettings settings;
        settings.setValue(QStringLiteral("Find/Text"), c.query.text);
        settings.setValue(QStringLiteral("Find/RegularExpression"), c.query.regularExpression);
        settings.setValue(QStringLiteral("Find/MatchCase"), c.query.matchCase);
        const double next = bestMilliseconds([&] {
            view->setCurrentLine(0);
            key(view, Qt::Key_F3);
        });
        if (view->CurrentLine() != kLines - 1)
            out << "  (F3 did not reach the last line)\n";
        out << QString("  F3 to the last line, %1 %2\n")
                   .arg(QString::fromLatin1(c.name), -24)
                   .arg(next, 7, 'f', 1);
    }
    const double goTo = bestMilliseconds([&] {
        view->setCurrentLine(0);
        QCoreApplication::processEvents();
        view->setCurrentLine(876'543);
        QCoreApplication::processEvents();
    });
    out << QString("  Go to Line 876544 (and back to 1)       %1\n").arg(goTo, 7, 'f', 1);
    const double end = bestMilliseconds([&] {
        key(view, Qt::Key_Home, Qt::ControlModifier);
        key(view, Qt::Key_End, Qt::ControlModifier);
    });
    out << QString("  Ctrl+Home, then Ctrl+End                %1\n").arg(end, 7, 'f', 1);
    return 0;
}
