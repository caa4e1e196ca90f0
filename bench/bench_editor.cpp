// The editor window on a buffer of about 60 MB (1,000,000 lines of 60 characters): the time to
// give it its text, and the time of one keystroke with the line count it updates.
// Run by hand: build/bench/bench_editor.
#include "ui/window/frmedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString text;
    text.reserve(62'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        QString line = QStringLiteral("line %1 ").arg(i, 7, 10, QLatin1Char('0'));
        line += QString(60 - line.size(), QLatin1Char('a' + i % 26));
        text += line;
        text += QLatin1String("\r\n");
    }
    std::printf("buffer: %.1f MB of text, 1,000,000 lines\n", text.size() / 1e6);

    Tfrmedit editor;
    QElapsedTimer timer;
    timer.start();
    editor.setTagText(text);
    editor.show();
    QCoreApplication::processEvents();
    std::printf("window shown and usable: %.0f ms\n", timer.nsecsElapsed() / 1e6);
    // The text is laid out on another thread meanwhile; the longest wait between two rounds of
    // events is how long the window would not answer.
    QElapsedTimer round;
    qint64 longest = 0;
    while (editor.Loading()) {
        round.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        longest = std::max(longest, round.nsecsElapsed());
    }
    std::printf("text in place: %.0f ms (longest time without answering events: %.0f ms)\n",
                timer.nsecsElapsed() / 1e6, longest / 1e6);

    QPlainTextEdit *memo = editor.Memo();
    memo->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    std::vector<double> keystrokes;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        QTest::keyClick(memo, i % 2 ? Qt::Key_Return : Qt::Key_X);
        QCoreApplication::processEvents();
        keystrokes.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    std::printf("one keystroke (median of 5): %.1f ms\n", keystrokes[2]);
    std::printf("%s\n", qPrintable(editor.findChild<QLabel *>("panel0")->text()));
    return 0;
}
