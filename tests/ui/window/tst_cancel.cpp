// Long commands in the window: their progress dialog's Cancel leaves the document, the marks,
// the undo history, the last action and the modified flag exactly as they were; and an
// exception in a dialog's handler ends in a message, with the window still working.
#include "windowtest.h"

#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QStatusBar>

namespace {

QStringList manyLines(int aCount)
{
    QStringList lines;
    for (int i = 0; i < aCount; ++i)
        lines << QStringLiteral("Line %1 of many").arg((i * 7919) % aCount);
    return lines;
}

// Answers whatever the command asks before its work starts.
void answerPrompt(const QString &aCommand)
{
    if (aCommand == QLatin1String("Prefix")) {
        answerModal([](QWidget *d) {
            auto *query = qobject_cast<QInputDialog *>(d);
            QVERIFY(query);
            query->setTextValue("x");
            query->accept();
        });
    } else if (aCommand == QLatin1String("Number") || aCommand == QLatin1String("Parse")) {
        answerDialog({}); // its defaults
    }
}

// Counts the updates of the progress dialog and presses its Cancel at update aAt (never when
// aAt is 0).
class ProgressWatch
{
public:
    ProgressWatch(Tfrmmain &aWindow, int aAt)
    {
        fConnection = QObject::connect(
            &aWindow, &Tfrmmain::progressUpdated, [this, aAt](QProgressDialog *aDialog) {
                fModal = fModal && aDialog->isModal() && aDialog->isVisible();
                if (++fUpdates == aAt)
                    aDialog->findChild<QPushButton *>("cmdCancel")->click();
            });
    }
    ~ProgressWatch() { QObject::disconnect(fConnection); }
    int Updates() const { return fUpdates; }
    bool Modal() const { return fModal; }

private:
    QMetaObject::Connection fConnection;
    int fUpdates = 0;
    bool fModal = true;
};

} // namespace

class TestCancel : public TWindowTest
{
    Q_OBJECT

private slots:
    void init()
    {
        TWindowTest::init();
        // The dialog shows at the first checkpoint and follows every one: no timing involved.
        w->setProgressDelay(0);
        w->setProgressInterval(0);
    }

    // Cancel at the first and at the last checkpoint of each command. The last one proves that
    // no checkpoint comes after the document was written.
    void cancelLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("atLast");
        const char *commands[] = {"Prefix", "Uppercase", "Sort", "Number", "No Dupes", "Parse"};
        for (const char *command : commands) {
            for (bool atLast : {false, true}) {
                QTest::addRow("%s, %s checkpoint", command, atLast ? "last" : "first")
                    << QString::fromLatin1(command) << 10000 << atLast;
            }
        }
        // Slices on several threads: the workers stop too.
        QTest::newRow("Uppercase, parallel") << "Uppercase" << 50000 << false;
        QTest::newRow("Sort, parallel, last") << "Sort" << 50000 << true;
    }
    void cancelLeavesEverythingAsItWas()
    {
        QFETCH(QString, command);
        QFETCH(int, lines);
        QFETCH(bool, atLast);
        setDoc(*w, manyLines(lines));
        TDocumentTestAccess::PushUndo(w->Document());
        click(*w, "Swap"); // the last action
        TDocumentTestAccess::MarkSaved(w->Document());

        const auto markSome = [&] { mark(*w, {2, 5, lines - 3}); };
        int last = 1;
        if (atLast) {
            markSome();
            // A full run counts the checkpoints; Undo takes it back and leaves a redo entry,
            // which the cancelled command must not drop either.
            ProgressWatch count(*w, 0);
            answerPrompt(command);
            click(*w, command);
            last = count.Updates();
            QVERIFY(last > 1);
            click(*w, "Undo");
            TDocumentTestAccess::MarkSaved(w->Document());
            click(*w, "Swap");
            click(*w, "Undo");
            TDocumentTestAccess::MarkSaved(w->Document());
            QVERIFY(w->UndoPointer() < w->UndoHistory().size() - 1);
        }
        markSome();

        const QStringList document = doc(*w);
        const QList<int> marksBefore = marks(*w);
        const QList<QStringList> history = snapshots(w->Document());
        const qint32 pointer = w->UndoPointer();
        const TCommandRow *lastAction = w->LastAction();
        QVERIFY(lastAction);

        QString error;
        catchError(&error);
        ProgressWatch cancel(*w, last);
        answerPrompt(command);
        click(*w, command);

        QCOMPARE(cancel.Updates(), last);
        QVERIFY(cancel.Modal());
        QCOMPARE(error, QString());
        QVERIFY(doc(*w) == document);
        QCOMPARE(marks(*w), marksBefore);
        QVERIFY(snapshots(w->Document()) == history);
        QCOMPARE(w->UndoPointer(), pointer);
        QVERIFY(w->LastAction() == lastAction);
        QVERIFY(!w->Modified());
        QCOMPARE(w->statusBar()->currentMessage(), QString("Cancelled."));
        // Nothing changed: the scroll figures are as they were.
        QCOMPARE(w->StatusPanel(0)->text(), QString("vscroll.max: %1").arg(lines - 1));
        QVERIFY(QApplication::activeModalWidget() == nullptr); // the progress dialog is gone

        // Repeat Last Action runs what was recorded before the cancelled command: Swap.
        w->UnmarkAll();
        menu(*w, "Action|Repeat Last Action");
        QCOMPARE(doc(*w).first(), document.last());
        QCOMPARE(doc(*w).last(), document.first());
        QVERIFY(w->Modified());
    }

    // A progress dialog that is never cancelled changes nothing in the outcome.
    void uncancelledProgressRunsToTheEnd()
    {
        setDoc(*w, manyLines(10000));
        ProgressWatch watch(*w, 0);
        click(*w, "Uppercase");
        QVERIFY(watch.Updates() > 1);
        QCOMPARE(doc(*w).first(), QString("LINE 0 OF MANY"));
        QCOMPARE(w->UndoHistory().size(), 1);
        QVERIFY(w->LastAction() != nullptr);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A delimiter list too large to hold, in the Advanced Unparse dialog's OK: it is refused
    // with a message before any of it is built, the dialog stays open, and after Cancel the
    // window works as before.
    void tooManyDelimitersInUnparseAdvancedOk()
    {
        setDoc(*w, {"a", "b", "c"});
        // OK checks the pattern (with the preview, the pane says so at once: tst_preview).
        w->setPreviewShown(false);
        const QStringList pattern{"[,][2000000000]", "[;][2147483647]"};
        QString message;
        bool stillOpen = false;
        answerModal([&](QWidget *d) {
            d->findChild<QPlainTextEdit *>("memounparsemultidelimiterpattern")
                ->setPlainText(pattern.join('\n'));
            answerModal(
                [&](QWidget *m) {
                    auto *box = qobject_cast<QMessageBox *>(m);
                    QVERIFY(box);
                    message = box->text();
                    box->accept();
                },
                d);
            d->findChild<QPushButton *>("cmdOk")->click();
            stillOpen = d->isVisible();
            d->findChild<QPushButton *>("cmdCancel")->click();
        });
        click(*w, "UnParseX");
        QCOMPARE(message,
                 QString("The result would have 4147483647 lines; a document holds at most "
                         "100000000."));
        QVERIFY(stillOpen);
        QCOMPARE(doc(*w), (QStringList{"a", "b", "c"}));
        QVERIFY(w->UndoHistory().isEmpty());
        click(*w, "Reverse");
        QCOMPARE(doc(*w), (QStringList{"c", "b", "a"}));
    }
};

QTEST_MAIN(TestCancel)
#include "tst_cancel.moc"
