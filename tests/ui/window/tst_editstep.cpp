// Action History › Edit Step...: the list of steps, a step opened again in its command's dialog,
// and the steps after it run again as one undo step.
#include "engine/operations.h"
#include "ui/dialogs/commanddialog.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/dialogs/previewpane.h"
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/editstep.h"
#include "ui/window/frmsteps.h"
#include "windowtest.h"

#include <QInputDialog>
#include <QListWidget>
#include <QRadioButton>

namespace {

const QStringList kBase = {"b,2", "a,1", "d,4", "c,3"};

// Five steps, the second of them Prefix on lines 1..2.
std::vector<TRecipeStep> fiveSteps(const QString &aPrefix)
{
    return {makeStep("sort"), makeStep("prefix", {aPrefix}, TRange{1, 2}), makeStep("uppercase"),
            makeStep("suffix", {";"}), makeStep("reverse")};
}

QStringList describeAll(const std::vector<TRecipeStep> &aSteps)
{
    QStringList result;
    for (const TRecipeStep &step : aSteps)
        result << DescribeRecipeStep(step);
    return result;
}

// Answers the next dialog opened over aOuter (the list of steps) with aAnswer.
template <typename D> void answerOver(QWidget *aOuter, const std::function<void(D &)> &aAnswer)
{
    answerModal(
        [aAnswer](QWidget *m) {
            auto *dialog = qobject_cast<D *>(m);
            QVERIFY2(dialog, m->metaObject()->className());
            aAnswer(*dialog);
        },
        aOuter);
}

// Keeps the text of the next message box opened over aOuter and closes it.
void readMessageOver(QWidget *aOuter, QString *aText)
{
    answerOver<QMessageBox>(aOuter, [aText](QMessageBox &box) {
        *aText = box.text();
        box.accept();
    });
}

// The whole result a dialog's preview shows once it is up to date, or its message.
QStringList previewedLines(QWidget &aDialog)
{
    auto *pane = aDialog.findChild<TPreviewPane *>();
    if (!pane)
        return {"no preview"};
    TCommandPreview *preview = pane->Preview();
    if (!QTest::qWaitFor([&] { return preview->Current() || !preview->Message().isEmpty(); }))
        return {"no result"};
    return preview->Result() ? QStringList(preview->Result()->lines)
                             : QStringList{preview->Message()};
}

void chooseStep(TfrmSteps &aList, int aIndex)
{
    aList.StepList()->setCurrentRow(aIndex);
    aList.findChild<QPushButton *>("cmdEdit")->click();
}

} // namespace

class TestEditStep : public TWindowTest
{
    Q_OBJECT

    // Opens Edit Step from its menu item and calls aAct with the list: "closed" when the list
    // closed itself then, "open" when it stayed open (it is closed here), "not shown".
    QString editStep(const std::function<void(TfrmSteps &)> &aAct)
    {
        QString state = "not shown";
        answerModal([&](QWidget *m) {
            auto *list = qobject_cast<TfrmSteps *>(m);
            QVERIFY(list);
            aAct(*list);
            state = list->isVisible() ? "open" : "closed";
            list->reject();
        });
        menu(*w, "Action|Actions|Action History|Edit Step...");
        return state;
    }

    // The five steps on kBase through the window: one command each, or one recipe.
    void takeFiveSteps(bool aRecipe)
    {
        w->Document().Load(TStringList(kBase), QString());
        if (aRecipe) {
            TRecipe recipe;
            recipe.steps = fiveSteps("> ");
            w->RunCommand([&] { w->ApplyRecipe(recipe); });
        } else {
            click(*w, "Sort");
            mark(*w, {1, 2});
            answerModal([](QWidget *m) {
                auto *query = qobject_cast<QInputDialog *>(m);
                QVERIFY(query);
                query->setTextValue("> ");
                query->accept();
            });
            click(*w, "Prefix");
            w->UnmarkAll();
            click(*w, "Uppercase");
            w->RunCommand([&] { w->ApplyOperation("suffix", {";"}); });
            click(*w, "Reverse");
        }
        QCOMPARE(w->Document().Steps().size(), 5);
    }

private slots:
    void initTestCase() { useTestSettings(); }

    // The second of five steps changed in its dialog: the text is what the five give with it
    // changed, Action History lists them so, and one Undo gives the text before.
    void editAStepOfFive_data()
    {
        QTest::addColumn<bool>("recipe");
        QTest::newRow("five commands") << false;
        QTest::newRow("a recipe of five") << true;
    }
    void editAStepOfFive()
    {
        QFETCH(bool, recipe);
        takeFiveSteps(recipe);
        QCOMPARE(doc(*w), applyAlone(kBase, fiveSteps("> ")));
        const QStringList before = doc(*w);
        const qsizetype size = w->UndoHistory().size();

        QString shown;
        QStringList previewed;
        QCOMPARE(editStep([&](TfrmSteps &list) {
                     QCOMPARE(list.StepList()->count(), 5);
                     QCOMPARE(list.StepList()->currentRow(), 4);
                     answerOver<QInputDialog>(&list, [&](QInputDialog &query) {
                         shown = query.textValue();
                         query.setTextValue("# ");
                         previewed = previewedLines(query);
                         query.accept();
                     });
                     chooseStep(list, 1);
                 }),
                 QString("closed"));
        QCOMPARE(shown, QString("> "));
        QCOMPARE(doc(*w), applyAlone(kBase, fiveSteps("# ")));
        // The pane showed the text after all five, as OK then made it.
        QCOMPARE(previewed, doc(*w));
        QCOMPARE(w->ActionHistory(), describeAll(fiveSteps("# ")));
        QCOMPARE(w->UndoHistory().size(), size + 1);
        QVERIFY(w->Modified());

        click(*w, "Undo");
        QCOMPARE(doc(*w), before);
        QCOMPARE(w->ActionHistory(), describeAll(fiveSteps("> ")));
        click(*w, "Redo");
        QCOMPARE(doc(*w), applyAlone(kBase, fiveSteps("# ")));
    }

    // A change that a later step cannot take changes nothing; the message names that step and
    // the list stays open.
    void laterStepFails()
    {
        w->Document().Load(TStringList({"a", "b", "c"}), QString());
        w->RunCommand([&] { w->ApplyOperation("duplicate", {"2"}); });
        mark(*w, {4, 5});
        w->RunCommand([&] { w->ApplyOperation("prefix", {"x"}); });
        w->UnmarkAll();
        const QStringList text = doc(*w);
        const qsizetype size = w->UndoHistory().size();
        const qint32 pointer = w->UndoPointer();
        TDocumentTestAccess::MarkSaved(w->Document());

        QString message;
        QStringList previewed;
        bool okEnabled = true;
        QCOMPARE(editStep([&](TfrmSteps &list) {
                     answerOver<TfrmInputNumber>(&list, [&](TfrmInputNumber &number) {
                         readMessageOver(&list, &message);
                         number.setTagValue(1);
                         // OK taken at once, before the pane has its answer: the message
                         // comes from the edit itself.
                         number.findChild<QPushButton *>("cmdOk")->click();
                     });
                     chooseStep(list, 0);
                     // Again, now waiting for the pane: it names the step, and OK is disabled.
                     answerOver<TfrmInputNumber>(&list, [&](TfrmInputNumber &number) {
                         number.setTagValue(1);
                         previewed = previewedLines(number);
                         okEnabled = number.findChild<QPushButton *>("cmdOk")->isEnabled();
                         number.reject();
                     });
                     chooseStep(list, 0);
                 }),
                 QString("open"));
        const QString failure(
            "Step 2 (Prefix x, lines 5\u20136) fails: List index out of bounds (4)");
        QCOMPARE(message, failure);
        QCOMPARE(previewed, QStringList{failure});
        QVERIFY(!okEnabled);
        QCOMPARE(doc(*w), text);
        QCOMPARE(w->UndoHistory().size(), size);
        QCOMPARE(w->UndoPointer(), pointer);
        QVERIFY(!w->Modified());
    }

    // A step without a dialog cannot change: the message says so and the list stays open;
    // Cancel in a step's dialog changes nothing either. A double click opens the dialog too.
    void nothingChanges_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("message");
        QTest::newRow("no settings") << 0 << false
                                     << "Step 1 (Uppercase, whole document) has no settings to "
                                        "change.";
        QTest::newRow("cancelled") << 1 << false << "";
        QTest::newRow("cancelled after a double click") << 1 << true << "";
    }
    void nothingChanges()
    {
        QFETCH(int, index);
        QFETCH(bool, doubleClick);
        QFETCH(QString, message);
        w->Document().Load(TStringList({"a,b", "c,d"}), QString());
        w->RunCommand([&] { w->ApplyOperation("uppercase", {}); });
        w->RunCommand([&] { w->ApplyOperation("cuttoken", {"1", ",", "false"}); });
        const QStringList text = doc(*w);
        const QList<QStringList> history = snapshots(w->Document());
        const QStringList steps = w->ActionHistory();

        QString shown;
        QString opened;
        QCOMPARE(editStep([&](TfrmSteps &list) {
                     if (!message.isEmpty()) {
                         readMessageOver(&list, &shown);
                     } else {
                         answerOver<QDialog>(&list, [&](QDialog &dialog) {
                             opened = dialog.metaObject()->className();
                             // The step's action is the one chosen.
                             QVERIFY(dialog.findChild<QRadioButton *>("radioCut")->isChecked());
                             dialog.findChild<QPushButton *>("cmdCancel")->click();
                         });
                     }
                     if (doubleClick) {
                         QListWidget *steps = list.StepList();
                         const QRect place = steps->visualItemRect(steps->item(index));
                         // As the system sends it: a click, then the second press as a double
                         // click.
                         QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, place.center());
                         QTest::mouseDClick(steps->viewport(), Qt::LeftButton, {}, place.center());
                         QTest::mouseRelease(steps->viewport(), Qt::LeftButton, {}, place.center());
                     } else {
                         chooseStep(list, index);
                     }
                 }),
                 QString("open"));
        QCOMPARE(shown, message);
        if (message.isEmpty())
            QCOMPARE(opened, QString("TfrmToken"));
        QCOMPARE(doc(*w), text);
        QCOMPARE(snapshots(w->Document()), history);
        QCOMPARE(w->ActionHistory(), steps);
    }

    // A step whose dialog chooses another row than its command's (Token's actions) opens in
    // that dialog and is changed to the row the dialog then gives.
    void changeTheRowAStepRuns()
    {
        w->Document().Load(TStringList({"a,b", "c,d"}), QString());
        w->RunCommand([&] { w->ApplyOperation("cuttoken", {"1", ",", "false"}); });
        QCOMPARE(editStep([&](TfrmSteps &list) {
                     answerOver<QDialog>(&list, [](QDialog &dialog) {
                         dialog.findChild<QRadioButton *>("radioIsolate")->setChecked(true);
                         dialog.findChild<QPushButton *>("cmdOk")->click();
                     });
                     chooseStep(list, 0);
                 }),
                 QString("closed"));
        QCOMPARE(doc(*w), (QStringList{"b", "d"}));
        QCOMPARE(w->Document().Steps().at(0).operation, QString("isolatetoken"));
        QCOMPARE(w->Document().Steps().at(0).arguments, (QStringList{"1", ",", "false"}));
    }

    void noSteps()
    {
        QString message;
        readMessage(&message);
        menu(*w, "Action|Actions|Action History|Edit Step...");
        QCOMPARE(message, QString("There are no steps to change: no command has changed the text "
                                  "since it was opened or brought in."));
    }

    // Every row that a command's dialog can give finds a dialog that opens it and gives it
    // back: the row of the command, or one that the dialog chooses (ICommandDialog::operations).
    void everyRowADialogGivesFindsItsDialog()
    {
        int found = 0;
        for (const TCommandRow &row : CommandTable()) {
            if (!row.dialog)
                continue;
            // One dialog serves: it can give a row just set only when it takes that row.
            const std::unique_ptr<ICommandDialog> dialog = w->MakeDialog(row);
            for (const TOperation &operation : Operations()) {
                dialog->setOperation(operation.name);
                if (DialogOperation(*dialog, row) != operation.name)
                    continue;
                const TCommandRow *opens = StepDialogCommand(*w, operation.name);
                QVERIFY2(opens, qPrintable(operation.name));
                const std::unique_ptr<ICommandDialog> again = w->MakeDialog(*opens);
                again->setOperation(operation.name);
                QCOMPARE(DialogOperation(*again, *opens), operation.name);
                ++found;
            }
        }
        // Token's five actions and Sort by Field's two keys among them.
        for (const char *chosen : {"isolatetoken", "deletetoken", "sortcolumns"})
            QVERIFY2(StepDialogCommand(*w, chosen), chosen);
        QVERIFY(found > 30);
        QVERIFY(!StepDialogCommand(*w, "uppercase"));
    }
};

QTEST_MAIN(TestEditStep)
#include "tst_editstep.moc"
