// The command buttons and the keyboard: Return and Enter press the focused button as the space
// bar does, and no other; the Open Recent button shows the recent files.
#include "windowhelpers.h"

#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

class TestCommandButtons : public QObject
{
    Q_OBJECT

private slots:
    void keyPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void keyPressesTheFocusedButton()
    {
        QFETCH(int, key);
        Tfrmmain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        setDoc(w, {"b", "c", "a"});
        w.Button("Sort")->setFocus();
        QTest::keyClick(w.Button("Sort"), Qt::Key(key));
        QCOMPARE(doc(w), lines("a|b|c"));
        // The focus moves on: Return now presses the newly focused button only.
        w.Button("Reverse")->setFocus();
        QTest::keyClick(w.Button("Reverse"), Qt::Key(key));
        QCOMPARE(doc(w), lines("c|b|a"));
    }

    void returnWithoutAFocusedButtonPressesNone()
    {
        Tfrmmain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        setDoc(w, {"b", "a"});
        w.Button("Sort")->setFocus(); // once focused, Sort must not stay the window's default
        w.VScroll()->setFocus();
        QTest::keyClick(w.VScroll(), Qt::Key_Return);
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(doc(w), lines("b|a"));
        QVERIFY(w.UndoHistory().isEmpty());
    }

    // The Open Recent button, where an unused button stood, lists the recent files under
    // itself; the one chosen opens.
    void openRecentButtonListsTheRecentFiles()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.txt");
        const QString second = dir.filePath("second.txt");
        QVERIFY(writeBytes(first, "1\n") && writeBytes(second, "2\n"));
        Tfrmmain w;
        w.show();
        for (const QString &name : {first, second}) {
            chooseFile(name);
            click(w, "Open");
        }
        QStringList listed;
        QTimer::singleShot(50, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QCOMPARE(popup->objectName(), QString("recentPopup"));
            for (QAction *item : popup->actions())
                listed << item->data().toString();
            popup->actions().at(1)->trigger();
            popup->close();
        });
        click(w, "Open Recent");
        QCOMPARE(listed, (QStringList{second, first}));
        QCOMPARE(doc(w), QStringList{"1"});
        QVERIFY(w.LastAction() == nullptr);
    }
};

QTEST_MAIN(TestCommandButtons)
#include "tst_commandbuttons.moc"
