// The command buttons and the keyboard: Return and Enter press the focused button as the space
// bar does, and no other; the "Unused" button is enabled and runs nothing.
#include "windowhelpers.h"

#include <QScrollBar>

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

    void unusedButtonRunsNothing()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"b", "a"});
        for (const char *name : {"cmdunused"}) {
            auto *button = w.findChild<QPushButton *>(name);
            QVERIFY2(button, name);
            QVERIFY(button->isEnabled());
            QCOMPARE(button->text(), QString("Unused"));
            QTest::mouseClick(button, Qt::LeftButton);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        }
        QCOMPARE(doc(w), lines("b|a"));
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(w.LastAction() == nullptr);
        QVERIFY(!w.Modified());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(TestCommandButtons)
#include "tst_commandbuttons.moc"
