// The Filter menu and the filter and condition dialogs.
#include "ui/filter/frmfilter.h"
#include "windowhelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QStringList listed(QWidget *aFilterDialog)
{
    QStringList items;
    auto *list = aFilterDialog->findChild<QListWidget *>("lstConditions");
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class TestFilterDialogs : public QObject
{
    Q_OBJECT

private slots:
    void newConditions_data()
    {
        QTest::addColumn<bool>("match");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("listedText");
        QTest::addColumn<QString>("error");
        QTest::newRow("match") << true << "abc" << true
                               << "MATCH: Location=Beginning, MatchCase, Text=abc"
                               << "";
        QTest::newRow("interval") << false << "3\n7" << true << "INTERVAL: Pattern=3,7"
                                  << "";
        QTest::newRow("empty interval") << false << "" << true << "INTERVAL: Pattern="
                                        << "";
        QTest::newRow("bad interval line") << false << "3\nx\n7" << true << "INTERVAL: Pattern=3"
                                           << "'x' is not a valid integer value";
        QTest::newRow("cancel") << false << "3" << false << ""
                                << "";
    }
    void newConditions()
    {
        QFETCH(bool, match);
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, listedText);
        QFETCH(QString, error);
        TfrmFilter filter;
        filter.show();
        QString shownError;
        answerModal(
            [&](QWidget *d) {
                QCOMPARE(d->windowTitle(), QString("frmCondition"));
                if (match) {
                    d->findChild<QRadioButton *>("radioMatch")->setChecked(true);
                    QVERIFY(d->findChild<QLineEdit *>("txtMatch")->isVisible());
                    d->findChild<QLineEdit *>("txtMatch")->setText(input);
                    d->findChild<QRadioButton *>("radioBeginning")->setChecked(true);
                    d->findChild<QCheckBox *>("chkMatchCase")->setChecked(true);
                } else {
                    QVERIFY(d->findChild<QPlainTextEdit *>("memoIntervals")->isVisible());
                    d->findChild<QPlainTextEdit *>("memoIntervals")->setPlainText(input);
                }
                if (!error.isEmpty())
                    answerModal(
                        [&](QWidget *m) {
                            shownError = static_cast<QMessageBox *>(m)->text();
                            static_cast<QMessageBox *>(m)->accept();
                        },
                        d);
                d->findChild<QPushButton *>(ok ? "cmdOk" : "cmdCancel")->click();
            },
            &filter);
        filter.findChild<QPushButton *>("cmdNew")->click();
        QCOMPARE(listed(&filter), ok ? QStringList{listedText} : QStringList{});
        QCOMPARE(shownError, error);
    }

    void conditionDialogShowsAGivenCondition()
    {
        TfrmCondition d;
        auto text = std::make_shared<TTextMatchFilterCondition>();
        text->setText("q");
        text->setLocation(tmlEnd);
        d.setTagCondition(text);
        QVERIFY(d.findChild<QRadioButton *>("radioMatch")->isChecked());
        QVERIFY(d.findChild<QRadioButton *>("radioEnd")->isChecked());
        QCOMPARE(d.findChild<QLineEdit *>("txtMatch")->text(), QString("q"));
        auto interval = std::make_shared<TIntervalFilterCondition>();
        interval->Intervals().Add(IntegerArray{4, 2});
        std::weak_ptr<TFilterCondition> shown = text;
        text.reset();
        d.setTagCondition(interval); // lets go of the text condition
        QVERIFY(shown.expired());
        QCOMPARE(d.findChild<QPlainTextEdit *>("memoIntervals")->toPlainText(), QString("4\n2"));
    }

    void filterMenu()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        QAction *active = w.FindMenuItem("Filter|Active");
        QVERIFY(active->isCheckable());
        active->trigger();
        QVERIFY(w.FilterActive());
        QVERIFY(active->isChecked());
        active->trigger();
        QVERIFY(!w.FilterActive());
        QVERIFY(w.FindMenuItem("Source|Obtain from Clipboard")->isChecked()); // not in its group

        // Each opening starts with an empty list.
        for (int round = 0; round < 2; ++round) {
            QStringList seen{"unset"};
            answerModal([&](QWidget *f) {
                seen = listed(f);
                answerModal(
                    [](QWidget *c) {
                        c->findChild<QPlainTextEdit *>("memoIntervals")->setPlainText("1");
                        c->findChild<QPushButton *>("cmdOk")->click();
                    },
                    f);
                f->findChild<QPushButton *>("cmdNew")->click();
                f->findChild<QPushButton *>("cmdOk")->click();
            });
            menu(w, "Filter|Edit Filter...");
            QCOMPARE(seen, QStringList{});
        }
        QCOMPARE(doc(w), QStringList{"a"});
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(w.LastAction() == nullptr);
    }
};

QTEST_MAIN(TestFilterDialogs)
#include "tst_filterdialogs.moc"
