// Keeping a preview pane up to date: a job for older fields is abandoned, a slow one says so,
// a refused field disables OK, and the pane finds its place in either kind of dialog.
#include "support/error.h"
#include "support/progress.h"
#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/dialogs/inputquery.h"
#include "ui/dialogs/previewpane.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>

namespace {

// A dialog with one field. Its preview's job echoes the field; "slow" works until it is
// abandoned or released, "bad" is refused.
struct TEchoDialog {
    // The dialog owns the field and the layout through Qt parenting, so both are destroyed with
    // it.
    QDialog dialog;
    QLineEdit *field;
    // Held through shared pointers so each job captures its own reference and can still count
    // after the reader has returned; they are atomic because the test polls them while a job runs.
    std::shared_ptr<std::atomic<int>> slowStarted = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> abandoned = std::make_shared<std::atomic<int>>(0);
    // Set by the test to let a "slow" job leave its loop and finish normally.
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);

    TEchoDialog()
    {
        field = new QLineEdit(&dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addLayout(AddOkCancel(&dialog));
    }

    // The reader reads the field when it is called, not when the job runs: the text is captured by
    // value, so later edits never change a job already handed out.
    TPreviewReader reader()
    {
        // Captures this, so the reader must not outlive the TEchoDialog it came from.
        return [this]() -> TPreviewJob {
            const QString text = field->text();
            if (text == QLatin1String("bad"))
                throw StrandloomError(QStringLiteral("The field says bad."));
            // The job captures copies of the shared pointers rather than this, so it touches only
            // the counters and never the widgets.
            return [text, started = slowStarted, abandoned = abandoned, release = release] {
                if (text == QLatin1String("slow")) {
                    ++*started;
                    try {
                        // The loop ends only when release is set or when CheckProgress throws
                        // TCancelledError.
                        while (!*release)
                            CheckProgress(0, 1);
                    } catch (const TCancelledError &) {
                        // Counts the abandonment, then rethrows so the preview still sees the job
                        // as cancelled rather than finished.
                        ++*abandoned;
                        throw;
                    }
                }
                TPreviewResult result;
                // The result is one line holding exactly the field text.
                result.lines = TStringList(QStringList{text});
                return result;
            };
        };
    }
    // Returns null if no push button in the dialog has the object name "cmdOk".
    QPushButton *ok() { return dialog.findChild<QPushButton *>(QStringLiteral("cmdOk")); }
};

// An empty list stands for no result at all.
QStringList shownLines(const TCommandPreview &aPreview)
{
    return aPreview.Result() ? QStringList(aPreview.Result()->lines) : QStringList();
}

} // namespace

class TestPreviewPane : public QObject
{
    Q_OBJECT

private slots:
    // Release is never set here, so the slow job can end only by being abandoned once "quick"
    // replaces it.
    void olderJobIsAbandoned()
    {
        TEchoDialog d;
        TCommandPreview preview({&d.dialog}, d.reader());
        // Waits for the preview of the empty field to finish before editing, so the counters start
        // from a settled preview.
        QTRY_VERIFY(preview.Current());
        d.field->setText(QStringLiteral("slow"));
        QTRY_COMPARE(d.slowStarted->load(), 1);
        d.field->setText(QStringLiteral("quick"));
        QTRY_VERIFY(preview.Current());
        QCOMPARE(shownLines(preview), QStringList{"quick"});
        QTRY_COMPARE(d.abandoned->load(), 1);
    }

    void slowJobSaysComputing()
    {
        TEchoDialog d;
        TCommandPreview preview({&d.dialog}, d.reader());
        QTRY_VERIFY(preview.Current());
        d.field->setText(QStringLiteral("slow"));
        TPreviewPane *pane = preview.Panes().value(0);
        QVERIFY(pane);
        // The pane shows "Computing..." within five seconds while the slow job is held in its
        // loop.
        QTRY_COMPARE_WITH_TIMEOUT(pane->Summary(), QStringLiteral("Computing..."), 5000);
        QVERIFY(!preview.Current());
        *d.release = true;
        QTRY_VERIFY(preview.Current());
        QCOMPARE(shownLines(preview), QStringList{"slow"});
        // A result with only its lines set summarises as zero changes.
        QCOMPARE(pane->Summary(), QStringLiteral("0 lines changed, 0 removed, 0 added"));
    }

    void refusedFieldDisablesOk()
    {
        TEchoDialog d;
        TCommandPreview preview({&d.dialog}, d.reader());
        QTRY_VERIFY(preview.Current());
        QVERIFY(d.ok()->isEnabled());
        d.field->setText(QStringLiteral("bad"));
        // The message thrown by the reader becomes the preview's message, and the preview is not
        // current.
        QTRY_COMPARE(preview.Message(), QStringLiteral("The field says bad."));
        QVERIFY(!preview.Current());
        QVERIFY(!d.ok()->isEnabled());
        // The first pane shows the same message as its text.
        QCOMPARE(preview.Panes().value(0)->Text(), QStringLiteral("The field says bad."));
        // A value the reader accepts makes the preview current and enables OK again.
        d.field->setText(QStringLiteral("good"));
        QTRY_VERIFY(preview.Current());
        QVERIFY(d.ok()->isEnabled());
    }

    // A dialog gone while its job still runs: the job is abandoned and waited for.
    void closingAbandonsTheJob()
    {
        // The dialog is declared outside the block so it outlives the preview, whose destructor
        // runs at the closing brace.
        TEchoDialog d;
        {
            TCommandPreview preview({&d.dialog}, d.reader());
            d.field->setText(QStringLiteral("slow"));
            QTRY_COMPARE(d.slowStarted->load(), 1);
        }
        // No QTRY here: the abandonment must already be counted when the preview's destructor
        // returns, so destruction cancels the job and waits for it.
        QCOMPARE(d.abandoned->load(), 1);
    }

    // The pane goes under the fields and above OK, in a dialog laid out with layouts and in one
    // whose controls are placed by hand.
    void paneSitsAboveOk_data()
    {
        // Kind 0 is the echo dialog built with a layout, 1 is TfrmInputNumber, 2 is
        // TfrmInputQuery.
        QTest::addColumn<int>("kind");
        QTest::newRow("layout") << 0;
        QTest::newRow("placed by hand") << 1;
        QTest::newRow("input query") << 2;
    }
    void paneSitsAboveOk()
    {
        QFETCH(int, kind);
        // Only kind 1 is checked for growing in height.
        const bool byHand = kind == 1;
        TEchoDialog echo;
        // All three dialogs are built for every row; only the one chosen by kind gets a preview.
        TfrmInputNumber number;
        TfrmInputQuery query(nullptr, QStringLiteral("Strandloom"), QStringLiteral("Prefix: "));
        QDialog &dialog = kind == 0 ? echo.dialog
                          : byHand  ? static_cast<QDialog &>(number)
                                    : static_cast<QDialog &>(query);
        // Height is taken before the preview is attached, so growth can be compared against it.
        const int height = dialog.height();
        TCommandPreview preview({&dialog},
                                [] { return TPreviewJob([] { return TPreviewResult(); }); });
        dialog.show();
        // Waits until the window is exposed so the geometry read below is final.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TPreviewPane *pane = preview.Panes().value(0);
        QPushButton *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"));
        // Falls back to the Ok button of a QDialogButtonBox when no button is named "cmdOk".
        if (!ok)
            ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(pane && ok);
        QVERIFY(pane->isVisible());
        if (byHand)
            QVERIFY(dialog.height() > height);
        const QRect paneRect(pane->mapTo(&dialog, QPoint(0, 0)), pane->size());
        const QRect okRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size());
        // No other visible direct child of the dialog may overlap the pane; the class name
        // identifies the offender on failure.
        for (QWidget *child : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect childRect(child->mapTo(&dialog, QPoint(0, 0)), child->size());
            QVERIFY2(child == pane || !child->isVisible() || !childRect.intersects(paneRect),
                     child->metaObject()->className());
        }
        QVERIFY2(paneRect.bottom() < okRect.top(),
                 qPrintable(QStringLiteral("%1 %2").arg(paneRect.bottom()).arg(okRect.top())));
        QVERIFY(dialog.rect().contains(paneRect));
        QVERIFY(dialog.rect().contains(okRect));
        // Every visible line edit must end above the pane, unless it sits inside the pane.
        for (QLineEdit *field : dialog.findChildren<QLineEdit *>()) {
            const QRect fieldRect(field->mapTo(&dialog, QPoint(0, 0)), field->size());
            QVERIFY(!field->isVisible() || fieldRect.bottom() < paneRect.top() ||
                    pane->isAncestorOf(field));
        }
    }
};

QTEST_MAIN(TestPreviewPane)
#include "tst_previewpane.moc"
