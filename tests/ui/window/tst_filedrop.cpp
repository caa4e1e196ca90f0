// Files dropped on the main window: the first local file opens as Open opens it, after the
// question about unsaved changes; anything else is refused.
#include "windowtest.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

class TestFileDrop : public TWindowTest
{
    Q_OBJECT

private slots:
    // Items: "A" and "B" are files in the test's folder, "MISSING" one that is not there,
    // "TEXT" plain text without any address; anything else is an address as it stands.
    void drop_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("actions"); // what the source of the drag offers
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer"); // to "Save changes to Untitled?"; NoButton: not asked
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");

        const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
        const QStringList fileA{"a1", "a2"};
        const QStringList before{"old"};
        const QStringList unsaved{"old", "typed"};
        const QString none;
        QTest::newRow("a file") << QStringList{"A"} << copyOrMove << false
                                << int(QMessageBox::NoButton) << true << fileA << none;
        QTest::newRow("several files: the first")
            << QStringList{"B", "A"} << copyOrMove << false << int(QMessageBox::NoButton) << true
            << QStringList{"b"} << none;
        QTest::newRow("unsaved changes discarded")
            << QStringList{"A"} << copyOrMove << true << int(QMessageBox::Discard) << true << fileA
            << none;
        QTest::newRow("unsaved changes kept")
            << QStringList{"A"} << copyOrMove << true << int(QMessageBox::Cancel) << true << unsaved
            << none;
        QTest::newRow("a missing file")
            << QStringList{"MISSING"} << copyOrMove << false << int(QMessageBox::NoButton) << true
            << before << "Cannot open file \"MISSING\". No such file or directory";
        QTest::newRow("a web address")
            << QStringList{"https://example.org/a.txt"} << copyOrMove << false
            << int(QMessageBox::NoButton) << false << before << none;
        QTest::newRow("a web address before a file")
            << QStringList{"https://example.org/a.txt", "A"} << copyOrMove << false
            << int(QMessageBox::NoButton) << false << before << none;
        QTest::newRow("text") << QStringList{"TEXT"} << copyOrMove << false
                              << int(QMessageBox::NoButton) << false << before << none;
        QTest::newRow("a file offered only to move")
            << QStringList{"A"} << int(Qt::MoveAction) << false << int(QMessageBox::NoButton)
            << false << before << none;
    }
    void drop()
    {
        QFETCH(QStringList, items);
        QFETCH(int, actions);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, taken);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);

        const QString a = dir.filePath("a.txt");
        const QString missing = dir.filePath("missing.txt");
        QVERIFY(writeBytes(a, "a1\na2\n"));
        QVERIFY(writeBytes(dir.filePath("b.txt"), "b\n"));
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &item : items) {
            if (item == "TEXT")
                data.setText("dropped text");
            else if (item == "A" || item == "B" || item == "MISSING")
                urls.append(QUrl::fromLocalFile(
                    item == "MISSING" ? missing : dir.filePath(item.toLower() + ".txt")));
            else
                urls.append(QUrl(item));
        }
        if (!urls.isEmpty())
            data.setUrls(urls);
        message.replace("MISSING", missing);

        setDoc(*w, {"old"});
        if (modified) {
            setClipboard("typed");
            click(*w, "Paste");
            QVERIFY(w->Modified());
        }
        const QString fileBefore = w->FileName();

        const QPoint at = w->rect().center();
        const Qt::DropActions offered(actions);
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(!taken);
        QApplication::sendEvent(w.get(), &enter);
        QCOMPARE(enter.isAccepted(), taken);

        QString asked, shown;
        if (answer != QMessageBox::NoButton)
            answerSaveChanges(QMessageBox::StandardButton(answer), &asked);
        if (!message.isEmpty())
            catchError(&shown);
        QDropEvent dropped(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setAccepted(!taken);
        // Straight to the window: Qt brings a drop only to the widget that took the drag, and
        // the window refuses one on its own too.
        static_cast<QObject *>(w.get())->event(&dropped);
        QCOMPARE(dropped.isAccepted(), taken);
        if (taken) // a move would let the source delete the file
            QCOMPARE(dropped.dropAction(), Qt::CopyAction);
        // The file opens once the drop is over.
        QCoreApplication::processEvents();

        QCOMPARE(doc(*w), lines);
        QCOMPARE(asked, answer == QMessageBox::NoButton ? QString() : "Save changes to Untitled?");
        QCOMPARE(shown, message);
        QString opened = fileBefore;
        if (lines == QStringList{"a1", "a2"})
            opened = a;
        else if (lines == QStringList{"b"})
            opened = dir.filePath("b.txt");
        QCOMPARE(w->FileName(), opened);
    }
};

QTEST_MAIN(TestFileDrop)
#include "tst_filedrop.moc"
