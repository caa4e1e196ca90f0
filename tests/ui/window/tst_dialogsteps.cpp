// Every command that asks for its arguments in a dialog opens again from a recorded step: OK
// without a change gives the same step back, through the one routine that runs them all.
#include "dialogcases.h"
#include "ui/window/commandtable.h"
#include "windowhelpers.h"

#include <QInputDialog>

namespace {

// Presses OK on every dialog that opens, changing nothing.
void okToAll()
{
    answerModal([](QWidget *m) {
        okToAll(); // the next one, if another opens (Inflate asks twice)
        if (auto *ok = m->findChild<QPushButton *>("cmdOk"))
            ok->click();
        else
            static_cast<QDialog *>(m)->accept();
    });
}

} // namespace

class TestDialogSteps : public QObject
{
    Q_OBJECT

private slots:
    void reopenGivesTheSameStep_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::addRow("%s %s", cases().at(i).command, cases().at(i).operation) << i;
    }
    void reopenGivesTheSameStep()
    {
        QFETCH(int, index);
        const TDialogCase &c = cases().at(index);
        const TCommandRow *row = FindCommand(c.command);
        QVERIFY(row && row->dialog);

        Tfrmmain w;
        w.show();
        // Opened text, so that a step that only reads it is recorded too.
        w.Document().Load(TStringList({"b,2;x", "a,1;y", "c,3;z", "a,1;y"}), QString());
        // A dialog without a text source of its own reads the clipboard, as the step did.
        setClipboard(c.source);
        TRecipeStep step;
        step.operation = QString::fromLatin1(c.operation);
        step.arguments = c.arguments;
        step.hasSource = !c.source.isNull();
        step.sourceText = c.source;

        okToAll();
        QString error;
        catchError(&error);
        w.RunCommand([&] { w.RunDialogCommand(*row, &step); });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<TRecipeStep> steps = w.Document().Steps();
        QVERIFY(!steps.isEmpty());
        const TRecipeStep &recorded = steps.last();
        QCOMPARE(recorded.operation, step.operation);
        QCOMPARE(recorded.arguments, c.expected.isEmpty() ? step.arguments : c.expected);
        QCOMPARE(recorded.hasSource, step.hasSource);
        QCOMPARE(recorded.sourceText, step.sourceText);
    }

    // A new dialog command needs its case above.
    void everyDialogCommandHasACase()
    {
        for (const TCommandRow &row : CommandTable()) {
            if (!row.dialog)
                continue;
            const bool covered = std::any_of(cases().begin(), cases().end(), [&](const auto &c) {
                return QLatin1String(c.command) == QLatin1String(row.name);
            });
            QVERIFY2(covered, row.name);
        }
    }
};

QTEST_MAIN(TestDialogSteps)
#include "tst_dialogsteps.moc"
