// The command dialogs as the keyboard meets them: the field that has the focus when a dialog
// opens, where Tab goes, numbers too large for a field confirmed with Enter or Tab, and the
// border and width of a few dialogs.
#include "../window/windowhelpers.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/commanddialogs/frmdeletelines.h"
#include "ui/commanddialogs/frmfixsymbols.h"
#include "ui/commanddialogs/frmjustify.h"
#include "ui/commanddialogs/frmmerge.h"
#include "ui/commanddialogs/frmnumber.h"
#include "ui/commanddialogs/frmparse.h"
#include "ui/commanddialogs/frmreplace.h"
#include "ui/commanddialogs/frmsubstring.h"
#include "ui/commanddialogs/frmtoken.h"

#include <QRadioButton>

namespace {

// Opens aDialog modally, hands it to aAnswer once it is shown and active (the answers move the
// focus between fields), and returns its result.
int run(QDialog &aDialog, const std::function<void(QWidget *)> &aAnswer)
{
    answerModal(aAnswer, nullptr, true);
    return aDialog.exec();
}

QLineEdit *editOf(QWidget *aDialog, const char *aField)
{
    QWidget *field = aDialog->findChild<QWidget *>(QString::fromLatin1(aField));
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit;
    return field ? field->findChild<QLineEdit *>("edit") : nullptr;
}

// The focused widget, once the dialog that has just been shown has given the focus out.
QWidget *focused()
{
    return QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000)
               ? QApplication::focusWidget()
               : nullptr;
}

// A fresh dialog of each kind, by name.
std::unique_ptr<QDialog> makeDialog(const QString &aName)
{
    if (aName == "Token")
        return std::make_unique<TfrmToken>();
    if (aName == "Merge")
        return std::make_unique<TfrmMerge>();
    if (aName == "Justify")
        return std::make_unique<TfrmJustify>();
    if (aName == "SubString")
        return std::make_unique<Tfrmsubstring>();
    if (aName == "Delete Lines")
        return std::make_unique<TfrmDeleteLines>();
    if (aName == "Number")
        return std::make_unique<TfrmNumber>();
    if (aName == "Replace")
        return std::make_unique<TfrmReplace>();
    if (aName == "Replace (Regular Expression)")
        return std::make_unique<TfrmReplaceRegEx>();
    if (aName == "Parse")
        return std::make_unique<Tfrmparse>();
    return nullptr;
}

} // namespace

class TestDialogFields : public QObject
{
    Q_OBJECT

private slots:
    void focusStartsInTheFirstField_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("Token") << "Token"
                               << "txtDelimiter";
        QTest::newRow("Merge") << "Merge"
                               << "spinskiplines";
        QTest::newRow("Justify") << "Justify"
                                 << "txtPadChar";
        QTest::newRow("SubString") << "SubString"
                                   << "spinstartpos";
        QTest::newRow("Delete Lines") << "Delete Lines"
                                      << "txtRegEx";
        QTest::newRow("Number") << "Number"
                                << "spinStartingNumber";
        QTest::newRow("Replace") << "Replace"
                                 << "txtSearchFor";
        QTest::newRow("Replace (Regular Expression)") << "Replace (Regular Expression)"
                                                      << "txtPattern";
        QTest::newRow("Parse") << "Parse"
                               << "txtdelimiter";
    }
    void focusStartsInTheFirstField()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        std::unique_ptr<QDialog> d = makeDialog(dialog);
        QWidget *focusedAtOpen = nullptr;
        QString typed;
        run(*d, [&](QWidget *w) {
            focusedAtOpen = focused();
            if (!focusedAtOpen) {
                w->close();
                return;
            }
            // Typing goes into the field at once.
            QTest::keyClicks(focusedAtOpen, "7");
            typed = editOf(w, qPrintable(field))->text();
            w->close();
        });
        QVERIFY(focusedAtOpen);
        QCOMPARE(focusedAtOpen, editOf(d.get(), qPrintable(field)));
        QVERIFY2(typed.endsWith("7"), qPrintable(typed));
    }

    // Tab walks the dialog in the order of its layout and stops at a group of radio buttons
    // only once, at the checked one.
    void tabSkipsUncheckedRadioButtons_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("path"); // object names, from the starting focus on
        QTest::newRow("Number") << "Number"
                                << QStringList{
                                       "spinStartingNumber", "spinIncrementBy", "spinMinimumDigits",
                                       "radioDecimal",       "txtPrefix",       "txtSuffix",
                                       "radioLeft",          "radioIncrement",  "cmdOk"};
        QTest::newRow("Token") << "Token"
                               << QStringList{"txtDelimiter", "spinTokenInstance", "chkMatchCase",
                                              "cmdOk",        "cmdCancel",         "radioInsert"};
        QTest::newRow("Merge") << "Merge"
                               << QStringList{"spinskiplines", "cmdOk", "cmdCancel",
                                              "radioMergeType0", "spinskiplines"};
    }
    void tabSkipsUncheckedRadioButtons()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, path);
        std::unique_ptr<QDialog> d = makeDialog(dialog);
        QStringList walked;
        run(*d, [&](QWidget *w) {
            for (int i = 0; i < path.size(); ++i) {
                QWidget *f = focused();
                // A number field's edit stands for the field.
                if (f && f->objectName() == "edit")
                    f = f->parentWidget();
                walked << (f ? f->objectName() : QString("<none>"));
                QTest::keyClick(focused(), Qt::Key_Tab);
            }
            w->close();
        });
        QCOMPARE(walked, path);
    }

    // Whatever confirms a typed number too large for the field, Enter in the field, Tab out of
    // it or a click on OK, it is brought into the field's bounds; one beyond 32 bits stands at
    // the nearer end.
    void overLargeNumbers_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown"); // the field's text once confirmed
        QTest::newRow("Duplicate's bounds")
            << 1 << 1000000000 << "999999999999" << 1000000000 << "1000000000";
        QTest::newRow("Expand Template's bounds")
            << 1 << 2147483647 << "3000000000" << 2147483647 << "2147483647";
        QTest::newRow("below the lower bound") << 1 << 1000000000 << "-3000000000" << 1 << "1";
        QTest::newRow("unbounded, too large")
            << 0 << 0 << "99999999999" << 2147483647 << "2147483647";
        QTest::newRow("unbounded, too small")
            << 0 << 0 << "-99999999999" << -2147483647 - 1 << "-2147483648";
        QTest::newRow("beyond 64 bits")
            << 0 << 0 << "123456789012345678901234567890" << 2147483647 << "2147483647";
        QTest::newRow("inside the bounds stays as typed") << 1 << 100 << "+042" << 42 << "+042";
    }
    void overLargeNumbers()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, shown);
        for (const char *how : {"Enter", "Tab", "OK"}) {
            TfrmInputNumber d;
            d.setTagMinValue(min);
            d.setTagMaxValue(max);
            d.setTagValue(min);
            QString text;
            run(d, [&](QWidget *w) {
                QLineEdit *field = editOf(w, "edit");
                field->clear();
                QTest::keyClicks(field, typed);
                if (qstrcmp(how, "Enter") == 0) {
                    QTest::keyClick(field, Qt::Key_Return);
                    text = field->text();
                    return;
                }
                if (qstrcmp(how, "Tab") == 0)
                    QTest::keyClick(field, Qt::Key_Tab);
                else
                    QTest::mouseClick(w->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
                text = field->text();
                if (w->isVisible())
                    w->findChild<QPushButton *>("cmdOk")->click();
            });
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY2(d.tagValue() == result, how);
            QVERIFY2(text == shown, qPrintable(QString(how) + ": " + text));
        }
    }

    void mergeSkipBeyond32Bits()
    {
        TfrmMerge d;
        run(d, [](QWidget *w) {
            QLineEdit *field = editOf(w, "spinskiplines");
            field->clear();
            QTest::keyClicks(field, "99999999999");
            QTest::keyClick(field, Qt::Key_Return);
        });
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.tagSkipLines(), 2147483647);
    }

    void tokenNumberFollowsTheFieldsBounds()
    {
        TfrmToken d;
        run(d, [](QWidget *w) {
            QLineEdit *field = editOf(w, "spinTokenInstance");
            field->clear();
            QTest::keyClicks(field, "5000000000");
            QTest::keyClick(field, Qt::Key_Return);
        });
        QCOMPARE(d.TokenNumber(), 1000000000);
    }

    // Through the real window: the copies asked for exceed what a document holds, so the
    // command reports it, instead of running with 1 copy; a count below 1, which would delete
    // the lines, is refused too.
    void duplicateOutsideItsBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("over-large count") << "999999999999"
                                          << "1000000000";
        QTest::newRow("no copies") << "0"
                                   << "The number of copies must be 1 or more, not 0.";
        QTest::newRow("negative count") << "-5"
                                        << "The number of copies must be 1 or more, not -5.";
    }
    void duplicateOutsideItsBounds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        QString error;
        answerModal([&](QWidget *d) {
            QLineEdit *field = editOf(d, "edit");
            field->clear();
            QTest::keyClicks(field, typed);
            // The message box that follows, not this dialog.
            answerModal(
                [&](QWidget *m) {
                    if (auto *box = qobject_cast<QMessageBox *>(m)) {
                        error = box->text();
                        box->accept();
                    }
                },
                d);
            QTest::keyClick(field, Qt::Key_Return);
        });
        click(w, "Duplicate");
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(doc(w), QStringList{"a"});
    }

    void expandTemplateWithAnOverLargeStep()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"<:#0>"});
        setClipboard("a\r\nb\r\nc\r\n");
        answerModal([](QWidget *d) {
            QLineEdit *field = editOf(d, "edit");
            field->clear();
            QTest::keyClicks(field, "3000000000");
            QTest::keyClick(field, Qt::Key_Return);
        });
        click(w, "Exp Template");
        // One record: the step is the largest there is, not 1 (which gives a, b, c).
        QCOMPARE(doc(w), QStringList{"a"});
    }

    void mergeHasNoCloseBox()
    {
        TfrmMerge merge;
        Tfrmfixsymbols fix;
        QCOMPARE(merge.windowFlags(), fix.windowFlags());
        QVERIFY(!(merge.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(merge.windowFlags() & Qt::WindowSystemMenuHint));
    }

    void replaceAndJustifyOpenAtTheirWidths_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("width");
        QTest::newRow("Replace") << "Replace" << 260;
        QTest::newRow("Replace (Regular Expression)") << "Replace (Regular Expression)" << 320;
        QTest::newRow("Justify") << "Justify" << 400;
    }
    void replaceAndJustifyOpenAtTheirWidths()
    {
        QFETCH(QString, dialog);
        QFETCH(int, width);
        std::unique_ptr<QDialog> d = makeDialog(dialog);
        QSize shown;
        bool fits = true;
        run(*d, [&](QWidget *w) {
            shown = w->size();
            // Every control lies inside the dialog.
            for (QWidget *child : w->findChildren<QWidget *>())
                if (child->isVisible() &&
                    !w->rect().contains(QRect(child->mapTo(w, QPoint(0, 0)), child->size())))
                    fits = false;
            w->close();
        });
        QCOMPARE(shown.width(), width);
        QCOMPARE(d->minimumSize(), d->maximumSize()); // fixed size
        QVERIFY(fits);
    }
};

QTEST_MAIN(TestDialogFields)
#include "tst_dialogfields.moc"
