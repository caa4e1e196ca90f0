// The live preview on 100,000 and 1,000,000 lines: for a few commands, the time from the last
// keystroke in the dialog's field to the pane showing its result (the pause before the job
// starts included), and the longest time the dialog did not answer events meanwhile.
// Run by hand: build/bench/bench_preview.
#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/previewpane.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QStringList sampleLines(int aCount)
{
    QStringList lines;
    lines.reserve(aCount);
    for (int i = 0; i < aCount; ++i)
        lines << QStringLiteral("%1,field %2;Mixed Case text %3 end")
                     .arg(i * 7919 % 100003, 6, 10, QLatin1Char('0'))
                     .arg(i % 97)
                     .arg(QChar(u'a' + i % 26));
    return lines;
}

void waitFor(const TCommandPreview &aPreview)
{
    while (!aPreview.Current()) {
        if (!aPreview.Message().isEmpty()) {
            std::printf("refused: %s\n", qPrintable(aPreview.Message()));
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

struct TBenchCase {
    const char *operation;
    // The arguments around the field's text.
    std::function<QStringList(const QString &)> arguments;
    const char *typed;
    // What the field holds before: the typed text replaces it.
    const char *before;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<TBenchCase> cases = {
        {"prefix", [](const QString &t) { return QStringList{t}; }, "> ", "# "},
        {"replace",
         [](const QString &t) {
             return QStringList{"field", t, "true"};
         },
         "F"},
        {"deletelines",
         [](const QString &) {
             return QStringList{"4", "true", "false", "false"};
         },
         "x"},
        {"sortfield",
         [](const QString &t) {
             return QStringList{t, "2", "1", "true", "false"};
         },
         ";", ","},
    };
    for (const int count : {100'000, 1'000'000}) {
        TPreviewBase base;
        base.lines = TStringList(sampleLines(count));
        base.sourceText = QStringLiteral("Mixed\n");
        std::printf("%d lines\n", count);
        for (const TBenchCase &c : cases) {
            QDialog dialog;
            auto *field = new QLineEdit(&dialog);
            auto *layout = new QVBoxLayout(&dialog);
            layout->addWidget(field);
            layout->addLayout(AddOkCancel(&dialog));
            TCommandPreview preview({&dialog}, [&] {
                const QStringList arguments = c.arguments(field->text());
                return TPreviewJob([&base, op = QString::fromLatin1(c.operation), arguments] {
                    return PreviewOperation(base, op, arguments, false, kPreviewRows);
                });
            });
            field->setText(QString::fromLatin1(c.before));
            dialog.show();
            waitFor(preview);
            std::vector<double> latencies;
            qint64 longest = 0;
            QElapsedTimer timer;
            QElapsedTimer round;
            const QString typed = QString::fromLatin1(c.typed);
            for (int i = 0; i < 5; ++i) {
                // Type the text over what the field holds, one key at a time; time the last.
                field->setText(QString::fromLatin1(c.before));
                waitFor(preview);
                field->selectAll();
                for (const QChar key : typed) {
                    timer.start();
                    QTest::keyClicks(field, QString(key));
                }
                while (!preview.Current()) {
                    round.start();
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                    longest = std::max(longest, round.nsecsElapsed());
                }
                latencies.push_back(timer.nsecsElapsed() / 1e6);
            }
            std::sort(latencies.begin(), latencies.end());
            std::printf("  %-12s last key to result: median %6.0f ms, worst %6.0f ms; "
                        "longest time without answering events %4.0f ms; %s\n",
                        c.operation, latencies[2], latencies.back(), longest / 1e6,
                        qPrintable(DescribeLineChanges(preview.Result()->changes)));
        }
    }
    return 0;
}
