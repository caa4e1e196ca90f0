// The generic input dialogs: defaults, properties, and the number field's bounds rule.
#include "../../dialoghelper.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/dialogs/numberedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Finds the number field's inner line edit by its object name "edit", searching all descendants,
// and gives nullptr when the dialog has none; in the delimiter dialog this is the instance field.
QLineEdit *numberField(QWidget *aDialog)
{
    return aDialog->findChild<QLineEdit *>("edit");
}

} // namespace

// Checks each input dialog's defaults and property rules on the object itself, and drives the open
// dialog through answerModal, which must be queued before exec() because exec() blocks until the
// dialog closes.
class TestInputDialogs : public QObject
{
    Q_OBJECT

private slots:
    // A fresh string dialog has a fixed size, an empty title and value, and a shown, unchecked
    // match-case box; Enter in the value field accepts and stores the typed text.
    void stringDialogDefaults()
    {
        TfrmInputString d;
        QCOMPARE(d.size(), QSize(170, 114));
        QCOMPARE(d.tagTitle(), QString());
        QCOMPARE(d.tagPrompt(), QString("Enter Value:"));
        QCOMPARE(d.tagValue(), QString());
        QVERIFY(!d.tagMatchCase());
        QVERIFY(d.tagShowMatchCase());
        // The answers that check or move the focus pass true as the third argument, unlike those
        // that only close the dialog.
        answerModal(
            [](QWidget *w) {
                QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit *>("txtValue"));
                QTest::keyClicks(QApplication::focusWidget(), "typed");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            },
            nullptr, true);
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.tagValue(), QString("typed"));
    }

    // Hiding the match-case box leaves its checked state as set, so the value can still be read
    // while the box is hidden.
    void hiddenMatchCaseKeepsItsState()
    {
        TfrmInputString d;
        d.setTagMatchCase(true);
        d.setTagShowMatchCase(false);
        QVERIFY(!d.tagShowMatchCase());
        QVERIFY(d.tagMatchCase());
    }

    // The column codes how the dialog is dismissed: 0 clicks Cancel, 1 presses Escape, 2 closes
    // the window.
    void cancelAndCloseBoxReject_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelAndCloseBoxReject()
    {
        QFETCH(int, how);
        TfrmInputNumber d;
        answerModal([how](QWidget *w) {
            if (how == 0)
                w->findChild<QPushButton *>("cmdCancel")->click();
            else if (how == 1)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->close();
        });
        // All three ways must end in Rejected, so none of them stores a value.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
    }

    // Bounds also apply to values set from code: with 1..100, 250 becomes 100 and -4 becomes 1;
    // equal bounds 0..0 leave -7000 untouched.
    void numberWrittenIsBounded_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("shown");
        QTest::newRow("above the upper bound") << 1 << 100 << 250 << 100;
        QTest::newRow("below the lower bound") << 1 << 100 << -4 << 1;
        QTest::newRow("inside") << 1 << 100 << 42 << 42;
        QTest::newRow("equal bounds restrict nothing") << 0 << 0 << -7000 << -7000;
    }
    void numberWrittenIsBounded()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, written);
        QFETCH(int, shown);
        TfrmInputNumber d;
        d.setTagMinValue(min);
        d.setTagMaxValue(max);
        d.setTagValue(written);
        QCOMPARE(d.tagValue(), shown);
        // The field's text must follow the bounded value, not the value as written.
        QCOMPARE(numberField(&d)->text(), QString::number(shown));
    }

    // Leaving the field applies the bounds; Enter in the field keeps a value below the lower
    // bound as typed, and brings one beyond the upper bound (or beyond 32 bits) down to it.
    void typedNumber_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("mouseOk");
        QTest::addColumn<int>("result");
        QTest::newRow("unbounded, Enter") << 0 << 0 << "5000" << false << 5000;
        QTest::newRow("unbounded, mouse") << 0 << 0 << "5000" << true << 5000;
        // With Enter the value 0 survives below the lower bound 1, while a mouse click on OK moves
        // the focus out of the field first, so the same 0 becomes 1.
        QTest::newRow("bounded, Enter keeps 0") << 1 << 1000000000 << "0" << false << 0;
        QTest::newRow("bounded, Enter brings a large one down")
            << 1 << 1000000000 << "1000000001" << false << 1000000000;
        QTest::newRow("bounded, mouse brings 0 to 1") << 1 << 1000000000 << "0" << true << 1;
        // An empty field, or one holding only "-", reads as the lower bound, here 3.
        QTest::newRow("empty reads the lower bound") << 3 << 9 << "" << true << 3;
        QTest::newRow("lone sign reads the lower bound") << 3 << 9 << "-" << false << 3;
        // The field refuses the letter as it is typed, so "1a2" leaves "12" and the result is 12.
        QTest::newRow("letters are not accepted") << 0 << 0 << "1a2" << false << 12;
    }
    void typedNumber()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, typed);
        QFETCH(bool, mouseOk);
        QFETCH(int, result);
        TfrmInputNumber d;
        d.setTagMinValue(min);
        d.setTagMaxValue(max);
        d.setTagValue(min);
        answerModal(
            [&](QWidget *w) {
                QLineEdit *field = numberField(w);
                // The focus starts in the number field; clearing it removes the text put there by
                // setTagValue(min) before typing.
                QCOMPARE(QApplication::focusWidget(), field);
                field->clear();
                QTest::keyClicks(field, typed);
                if (mouseOk)
                    QTest::mouseClick(w->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
                else
                    QTest::keyClick(field, Qt::Key_Return);
            },
            nullptr, true);
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.tagValue(), result);
    }

    // Up and Down step by one and stop at the bounds: from 2, two Ups give 3, then three Downs
    // give 2, 1 and 1.
    void arrowsStepWithinTheBounds()
    {
        TfrmInputNumber d;
        d.setTagMinValue(1);
        d.setTagMaxValue(3);
        d.setTagValue(2);
        answerModal([](QWidget *w) {
            QLineEdit *field = numberField(w);
            QTest::keyClick(field, Qt::Key_Up);
            QTest::keyClick(field, Qt::Key_Up);
            QCOMPARE(field->text(), QString("3"));
            QTest::keyClick(field, Qt::Key_Down);
            QTest::keyClick(field, Qt::Key_Down);
            QTest::keyClick(field, Qt::Key_Down);
            QCOMPARE(field->text(), QString("1"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        d.exec();
        QCOMPARE(d.tagValue(), 1);
    }

    // The delimiter dialog pairs a symbol with an instance number bounded to 1..1000000000, and
    // its value text is selected on opening.
    void delimiterDialog()
    {
        TfrmInputDelimiter d;
        QCOMPARE(d.size(), QSize(165, 167));
        QCOMPARE(d.tagTitle(), QString("Align Symbols"));
        QCOMPARE(d.tagPrompt(), QString("Symbol"));
        QCOMPARE(d.tagInstance(), 1);
        d.setTagValue("old");
        answerModal(
            [](QWidget *w) {
                // The text is selected when the dialog opens, so typing replaces it.
                QTest::keyClicks(QApplication::focusWidget(), ";");
                // Tab moves from the symbol to the instance field, which must then hold the focus.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QLineEdit *instance = numberField(w);
                QCOMPARE(QApplication::focusWidget(), instance);
                instance->clear();
                QTest::keyClicks(instance, "0");
                QTest::mouseClick(w->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
            },
            nullptr, true);
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.tagValue(), QString(";"));
        QCOMPARE(d.tagInstance(), 1); // left the field for OK: brought into 1..1000000000
        // The upper bound holds for values set from code too: 2000000000 becomes 1000000000.
        d.setTagInstance(2000000000);
        QCOMPARE(d.tagInstance(), 1000000000);
    }

    // Setting the item text turns each break, whether \n, \r, \n\r or \r\n, into \r\n, so
    // "a\nb\rc\n\rd\r\n" gives four items, and the trailing break adds no empty item.
    void listDialog()
    {
        TfrmInputList d;
        QCOMPARE(d.tagTitle(), QString("Enter Data"));
        QCOMPARE(d.tagCaption(), QString("Enter Data:"));
        QCOMPARE(d.tagItems(), QStringList());
        d.setTagItemText("a\nb\rc\n\rd\r\n");
        QCOMPARE(d.tagItemText(), QString("a\r\nb\r\nc\r\nd\r\n"));
        QCOMPARE(d.tagItems(), (QStringList{"a", "b", "c", "d"}));
        // Items are joined with \r\n and no break after the last, and an empty item in the middle
        // is kept as an empty line.
        d.setTagItems({"x", "", "y"});
        QCOMPARE(d.tagItemText(), QString("x\r\n\r\ny"));
        answerModal(
            [](QWidget *w) {
                auto *memo = w->findChild<QPlainTextEdit *>("memoItems");
                QCOMPARE(QApplication::focusWidget(), memo);
                memo->clear();
                QTest::keyClicks(memo, "1");
                QTest::keyClick(memo, Qt::Key_Return); // a new line, not OK
                QTest::keyClicks(memo, "2");
                QTest::keyClick(memo, Qt::Key_Return);
                // Return in the list only adds lines, so the dialog must still be open and is
                // accepted through the OK button.
                QVERIFY(w->isVisible());
                w->findChild<QPushButton *>("cmdOk")->click();
            },
            nullptr, true);
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.tagItems(), (QStringList{"1", "2"}));
        // The last Return left a trailing break in the text, which the item list drops.
        QCOMPARE(d.tagItemText(), QString("1\r\n2\r\n"));
    }
};

// The test class is declared in this .cpp file, so its moc output is included here for Q_OBJECT to
// link.
QTEST_MAIN(TestInputDialogs)
#include "tst_inputdialogs.moc"
