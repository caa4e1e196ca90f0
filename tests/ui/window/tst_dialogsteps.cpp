// Every command that asks for its arguments in a dialog opens again from a recorded step: OK
// without a change gives the same step back, through the one routine that runs them all.
#include "ui/window/commandtable.h"
#include "windowhelpers.h"

#include <QInputDialog>

namespace {

struct TDialogCase {
    const char *command;
    const char *operation;
    QStringList arguments;
    // The step's text source; null when its row reads none.
    QString source;
    // What OK gives back, when not the arguments themselves: a recipe may name a coded value,
    // and the dialog gives its number.
    QStringList expected = {};
};

QString none()
{
    return QString();
}

const QList<TDialogCase> &cases()
{
    // Values that differ from what each dialog shows fresh, so that a field left out of
    // setArguments or arguments shows.
    static const QList<TDialogCase> list = {
        {"Prefix", "prefix", {"> "}, none()},
        {"Suffix", "suffix", {" <"}, none()},
        {"Fixed Left Shave", "lshave", {"2"}, none()},
        {"Fixed Right Shave", "rshave", {"1"}, none()},
        {"Delete to FOL", "deletefol", {",", "1", "true"}, none()},
        {"Delete to EOL", "deleteeol", {";", "2", "false"}, none()},
        {"Align", "align", {",", "1", "true"}, none()},
        {"Rotate", "rotate", {";", "1", "true"}, none()},
        {"Fixed Tab", "fixedtab", {"3"}, none()},
        {"Justify", "justify", {"2", "46"}, none()},
        {"Align All", "alignall", {",", "true"}, none()},
        {"Number", "number", {"5", "2", "true", "1", "[", "]", "16", "3"}, none()},
        {"Duplicate", "duplicate", {"2"}, none()},
        {"Inflate", "inflate", {"2", "3"}, none()},
        {"Inflate Pattern", "inflatepattern", {"[1][2]", "[2][1]"}, ""},
        {"Parse", "parse", {",", "2"}, none()},
        {"Unparse", "unparse", {"+"}, none()},
        {"Unparse 2", "unparse2", {"+"}, none()},
        {"Unparse Advanced", "unparseex", {"true", "2,1", "<", ">"}, "-\n-\n+\n"},
        {"Merge", "merge", {"1", "1"}, "m1\nm2\n"},
        {"Expand Template", "expandtemplate", {"2"}, "d1\nd2\n"},
        {"Token", "cuttoken", {"2", ",", "true"}, none()},
        {"SubString", "substring", {"3", "1", "2"}, "s1\n"},
        {"SubString", "substring", {"0", "2", "3"}, ""},
        {"Replace", "replace", {"a", "A", "true"}, none()},
        {"Replace (Regular Expression)", "replaceregex", {"(a)|b", "<\\1>", "true"}, none()},
        {"Delete Lines", "deletelines", {"2", "true", "false", "true"}, "b\n"},
        {"Delete Lines", "deletelines", {"4", "false", "true", "false"}, "^a\n"},
        {"Fix Symbols", "batchreplace", {"0", "true", "true"}, "a=A\n"},
        {"Sort Naturally", "sortnatural", {"true", "true"}, none()},
        {"Sort Numerically", "sortnumeric", {"true"}, none()},
        {"Sort by Field", "sortfield", {";", "2", "1", "true", "true"}, none()},
        {"Sort by Field", "sortcolumns", {"2", "4", "2", "false", "true"}, none()},
        {"Sort by Length", "sortlength", {"true"}, none()},
        {"Squeeze Duplicates", "squeeze", {"true"}, none()},
        {"Count Duplicates", "countdupes", {"true"}, none()},
        {"Lines Also in Source", "insource", {"true"}, "a,1;y\n"},
        {"Lines Not in Source", "notinsource", {"true"}, "a,1;y\n"},
        {"Add Lines Only in Source", "addfromsource", {"true"}, "new\n"},
        {"SubString", "substring", {"cut", "1", "2"}, "s1\n", {"3", "1", "2"}},
        {"Number",
         "number",
         {"5", "2", "true", "behind", "[", "]", "hex", "3"},
         none(),
         {"5", "2", "true", "1", "[", "]", "16", "3"}},
    };
    return list;
}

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
