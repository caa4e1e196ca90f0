// The recipe commands of the window: Run Recipe as one undoable step that fails or is cancelled
// without a trace, Save Recipe and what it says about steps it leaves out, and the steps as
// Action History lists them.
#include "document/recipe.h"
#include "windowhelpers.h"

#include <QInputDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// Writes the recipe as UTF-8. A failed write fails the test, but QVERIFY returns only from this
// helper, so the caller carries on.
void writeRecipe(const QString &aName, const QString &aText)
{
    QVERIFY(writeBytes(aName, aText.toUtf8()));
}

// Gives answerModal a handler that insists the dialog is a QInputDialog, types aPrefix into it and
// accepts it. The test calls this before clicking Prefix so that the answer is ready when the
// prompt opens.
void answerPrefix(const QString &aPrefix)
{
    answerModal([aPrefix](QWidget *d) {
        auto *query = qobject_cast<QInputDialog *>(d);
        QVERIFY(query);
        query->setTextValue(aPrefix);
        query->accept();
    });
}

} // namespace

class TestRecipeCommands : public QObject
{
    Q_OBJECT

private slots:
    void runRecipeIsOneUndoStep()
    {
        QTemporaryDir dir;
        const QString recipe = dir.filePath("clean.recipe");
        writeRecipe(recipe, "# tidy up\nsort\nprefix '> '\n\n--range 0:1 uppercase\n"
                            "merge alternate 0 <<'END'\nm1\nm2\nEND\n");
        Tfrmmain w;
        w.show();
        const QStringList start{"pear", "apple", "fig"};
        setDoc(w, start);
        TDocumentTestAccess::PushUndo(w.Document());
        const qint32 pointer = w.UndoPointer();
        chooseFile(recipe);
        menu(w, "&File|Run Recipe...");
        const QStringList expected{"> APPLE", "m1", "> FIG", "m2", "> pear"};
        QCOMPARE(doc(w), expected);
        QCOMPARE(w.UndoPointer(), pointer + 1);
        QVERIFY(w.Modified());
        // Its steps are recorded: Save Recipe writes them again, with the text they read.
        QCOMPARE(w.ActionHistory(),
                 QStringList({"Sort, whole document", "Prefix '> ', whole document",
                              "Uppercase, lines 1\u20132", "Merge alternate 0, whole document"}));
        // Index 3 is the merge, the only step that read text from the recipe itself. hasSource
        // marks it so that Save Recipe can write that text back.
        QVERIFY(w.Document().Steps().at(3).hasSource);
        // Repeat Last Action asks for a recipe again.
        chooseFile(QString());
        menu(w, "Action|Repeat Last Action");
        QCOMPARE(doc(w), expected);
        // A single Undo brings back the starting lines and empties the history, which shows the
        // whole recipe was one step.
        click(w, "Undo");
        QCOMPARE(doc(w), start);
        QVERIFY(w.ActionHistory().isEmpty());
    }

    // A recipe that cannot be read, or whose step fails, changes nothing, and the message names
    // the line or the step.
    void failingRecipeChangesNothing_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown operation") << "sort\nsortt\n" << "line 2";
        QTest::newRow("bad argument") << "sort\n\nmerge 9 0\n" << "line 3";
        QTest::newRow("unclosed quote") << "prefix 'a\n" << "line 1";
        // The parse succeeds, but the range 5:9 lies past the three-line document. The message
        // gives the step number, the operation and its recipe line, not the file name.
        QTest::newRow("step fails") << "sort\n--range 5:9 reverse\n" << "Step 2 (reverse, line 2)";
    }

    void failingRecipeChangesNothing()
    {
        QFETCH(QString, recipe);
        QFETCH(QString, named);
        QTemporaryDir dir;
        writeRecipe(dir.filePath("r.recipe"), recipe);
        Tfrmmain w;
        w.show();
        const QStringList start{"b", "a", "c"};
        setDoc(w, start);
        TDocumentTestAccess::MarkSaved(w.Document());
        const qint32 pointer = w.UndoPointer();
        QString error;
        chooseFile(dir.filePath("r.recipe"));
        // catchError keeps the error box's text in error instead of leaving the box open.
        catchError(&error);
        menu(w, "&File|Run Recipe...");
        QVERIFY2(error.contains(named), qPrintable(error));
        // Parse errors name the recipe file. A failing step's message starts with "Step" instead.
        QVERIFY2(error.contains("r.recipe") || error.startsWith("Step"), qPrintable(error));
        QCOMPARE(doc(w), start);
        QCOMPARE(w.UndoPointer(), pointer);
        QVERIFY(!w.Modified());
    }

    void cancelLeavesTheDocument()
    {
        QTemporaryDir dir;
        writeRecipe(dir.filePath("r.recipe"), "uppercase\nsort\nreverse\n");
        Tfrmmain w;
        w.show();
        // With no delay and no interval, the progress dialog appears and updates from the start,
        // so the cancel below is reached quickly.
        w.setProgressDelay(0);
        w.setProgressInterval(0);
        QStringList start;
        for (int i = 0; i < 50000; ++i)
            start << QStringLiteral("line %1").arg((i * 7919) % 50000);
        setDoc(w, start);
        TDocumentTestAccess::MarkSaved(w.Document());
        const qint32 pointer = w.UndoPointer();
        int updates = 0;
        const auto connection =
            connect(&w, &Tfrmmain::progressUpdated, [&updates](QProgressDialog *d) {
                // Well into the second step.
                if (++updates == 8)
                    d->findChild<QPushButton *>("cmdCancel")->click();
            });
        chooseFile(dir.filePath("r.recipe"));
        menu(w, "&File|Run Recipe...");
        // Disconnected before the checks so that later progress signals cannot reach the lambda
        // and its reference to updates.
        disconnect(connection);
        // Proves that the cancel button was actually clicked, so the unchanged document is due to
        // the cancel.
        QVERIFY(updates >= 8);
        QCOMPARE(doc(w), start);
        QCOMPARE(w.UndoPointer(), pointer);
        QVERIFY(!w.Modified());
        // A cancelled run reports "Cancelled." in the status bar and leaves no undo step.
        QCOMPARE(w.statusBar()->currentMessage(), QString("Cancelled."));
    }

    void actionHistoryListsTheSteps()
    {
        Tfrmmain w;
        w.show();
        QStringList start;
        for (int i = 0; i < 12; ++i)
            start << QStringLiteral("%1").arg(12 - i);
        setDoc(w, start);
        answerPrefix("> ");
        click(w, "Prefix");
        mark(w, {2, 8});
        click(w, "Sort");
        w.UnmarkAll();
        mark(w, {4});
        click(w, "Reverse");
        const QStringList expected{"Prefix '> ', whole document", "Sort, lines 3\u20139",
                                   "Reverse, line 5"};
        QCOMPARE(w.ActionHistory(), expected);
        // Both Action History menus show them when they open, after their own commands.
        QAction *undo = w.FindMenuItem("Action|Actions|Action History|Undo");
        QVERIFY(undo);
        // The Action History submenu is reached as the parent of its own Undo item.
        QMenu *shownHistory = qobject_cast<QMenu *>(undo->parent());
        QMenu *templateHistory = nullptr;
        // The template copy is found by scanning the template's top-level entries for a submenu
        // titled "Action History".
        for (QAction *group : w.ActionsTemplate()->actions()) {
            if (group->menu() && group->text() == "Action History")
                templateHistory = group->menu();
        }
        for (QMenu *history : {shownHistory, templateHistory}) {
            QVERIFY(history);
            emit history->aboutToShow();
            emit history->aboutToShow(); // listed once, however often it opens
            QStringList shown;
            for (QAction *a : history->actions()) {
                // The historyStep property tells the listed steps apart from the menu's own
                // commands. Separators are skipped.
                if (a->property("historyStep").toBool() && !a->isSeparator())
                    shown << a->text();
            }
            QCOMPARE(shown, QStringList({"1. " + expected[0], "2. " + expected[1],
                                         "3. " + expected[2]}));
            QCOMPARE(history->actions().first()->text(), QString("Undo"));
        }
        // Undo removes the last step from the history, leaving the first two entries.
        click(w, "Undo");
        QCOMPARE(w.ActionHistory(), expected.mid(0, 2));
    }

    // Shuffle draws a seed each time and records it, so its step replays to the same order.
    void shuffleRecordsItsSeed()
    {
        Tfrmmain w;
        w.show();
        QStringList start;
        for (int i = 0; i < 60; ++i)
            start << QString::number(i);
        setDoc(w, start);
        menu(w, "Action|Actions|Sort and Compare|Shuffle");
        const QStringList first = doc(w);
        menu(w, "Action|Actions|Sort and Compare|Shuffle");
        const QList<TRecipeStep> steps = w.Document().Steps();
        QCOMPARE(steps.size(), 2);
        // Each Shuffle draws its own seed, so the two recorded argument lists differ.
        QVERIFY(steps[0].arguments != steps[1].arguments);
        QVERIFY(first != start && doc(w) != first);
        // A fresh document given the same start and the recorded arguments must reach each
        // shuffled order exactly, which shows the seed alone fixes the result.
        TDocument replay;
        setLines(replay, start);
        replay.Apply(steps[0].operation, steps[0].arguments);
        QCOMPARE(QStringList(replay.Lines()), first);
        replay.Apply(steps[1].operation, steps[1].arguments);
        QCOMPARE(QStringList(replay.Lines()), doc(w));
        // Sorting numerically restores 0 to 59, so Shuffle only reorders lines and never drops or
        // repeats one.
        QStringList sorted = doc(w);
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(sorted, start);
    }

    void saveRecipeSaysWhatItLeavesOut()
    {
        QTemporaryDir dir;
        Tfrmmain w;
        w.show();
        setDoc(w, {"b", "a"});
        QString message;
        readMessage(&message);
        menu(w, "&File|Save Recipe...");
        // With no recorded steps, Save Recipe says so and writes nothing.
        QVERIFY2(message.startsWith("There are no steps to save"), qPrintable(message));

        click(w, "Sort");
        // Paste is the one command here that is not kept in the saved recipe. Sort, run before it,
        // is left out with it, and Reverse after it is the only step saved.
        setClipboard("x\r\n");
        click(w, "Paste");
        click(w, "Reverse");
        // The name is typed without an extension.
        chooseFile(dir.filePath("left"));
        readMessage(&message);
        menu(w, "&File|Save Recipe...");
        QVERIFY2(message.contains("left out"), qPrintable(message));
        // A name typed without an extension gets ".recipe".
        const TRecipe saved = ReadRecipeFile(dir.filePath("left.recipe"));
        QCOMPARE(saved.steps.size(), size_t(1));
        QCOMPARE(saved.steps[0].operation, QString("reverse"));
        // Besides the message box, the saved file itself carries a comment saying earlier steps
        // are left out.
        QVERIFY(readBytes(dir.filePath("left.recipe")).contains("# Earlier steps are left out"));
    }
};

// QTEST_MAIN supplies main, which runs each private slot as a test.
QTEST_MAIN(TestRecipeCommands)
#include "tst_recipecommands.moc"
