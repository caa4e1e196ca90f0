// The live preview of the command dialogs: what the pane shows is what OK then gives, for every
// dialog command, on the whole document and on a range; a refused field shows its message and
// disables OK; Options › Preview turns the pane off.
#include "dialogcases.h"
#include "ui/dialogs/previewpane.h"
#include "ui/window/commandtable.h"
#include "windowhelpers.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>

namespace {

// A few hundred lines with fields, repeats and blanks, so that every command has work to do.
QStringList sampleLines()
{
    QStringList lines;
    for (int i = 0; i < 300; ++i) {
        if (i % 37 == 5)
            lines << QString();
        else
            lines << QStringLiteral("%1,%2;%3 line %4")
                         .arg(QChar(u'a' + i % 5))
                         .arg(i % 7)
                         .arg(QChar(u'x' + i % 3))
                         .arg(i % 11);
    }
    return lines;
}

TPreviewPane *paneOf(QWidget *aDialog)
{
    return aDialog->findChild<TPreviewPane *>();
}

QPushButton *okOf(QWidget *aDialog)
{
    // A dialog with its own cmdOk button uses that; others use the Ok button of their button box,
    // and nullptr means there is neither.
    if (auto *ok = aDialog->findChild<QPushButton *>(QStringLiteral("cmdOk")))
        return ok;
    auto *box = aDialog->findChild<QDialogButtonBox *>();
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

// Answers every dialog that opens while it lives (Inflate asks twice): waits until its pane
// shows the fields as they are, keeps what it shows, and presses OK.
class TPreviewAnswers
{
public:
    // Holds the rows of the last pane read, or nothing when no pane gave a result; with two
    // dialogs, the second overwrites the first.
    std::optional<TStringList> shown;
    // Set when a dialog has no pane or its preview ended in a message.
    QString problem;

    TPreviewAnswers()
    {
        // Polls for a visible modal dialog every 10 ms; fBusy stops a tick from entering answer
        // again while the wait inside it processes events.
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (fBusy || !m || !m->isVisible())
                return;
            fBusy = true;
            answer(m);
            fBusy = false;
        });
        fTimer.start(10);
    }

private:
    void answer(QWidget *m)
    {
        TPreviewPane *pane = paneOf(m);
        if (!pane || !pane->Preview()) {
            problem = QStringLiteral("no preview pane");
        } else {
            TCommandPreview *preview = pane->Preview();
            // Waits up to 20 seconds for the preview to settle, either current or with a message.
            QTRY_VERIFY_WITH_TIMEOUT(preview->Current() || !preview->Message().isEmpty(), 20000);
            if (const TPreviewResult *result = preview->Result())
                shown = result->lines;
            else
                problem = preview->Message();
        }
        // Accepts the dialog whatever the preview found, so the command then runs as it would
        // after OK.
        static_cast<QDialog *>(m)->accept();
    }

    QTimer fTimer;
    bool fBusy = false;
};

// Types aBad into the dialog's text field (the first, or the one named aField), expects aMessage in
// the pane and OK disabled, then aGood and OK enabled again.
void checkRefusal(QWidget *m, const QString &aField, const QString &aBad, const QString &aGood,
                  const QString &aMessage, bool *aChecked)
{
    TPreviewPane *pane = paneOf(m);
    QVERIFY(pane);
    // An empty aField matches the first line edit; the memo must not be the pane's own lines
    // widget, which the name lookup could otherwise return.
    auto setField = [&](const QString &aText) {
        if (auto *edit = m->findChild<QLineEdit *>(aField))
            edit->setText(aText);
        else if (auto *memo = m->findChild<QPlainTextEdit *>(aField); memo && memo != pane->Lines())
            memo->setPlainText(aText);
    };
    setField(aBad);
    QTRY_VERIFY2(pane->Text().contains(aMessage), qPrintable(pane->Text()));
    QVERIFY(!pane->Preview()->Current());
    QVERIFY(!okOf(m)->isEnabled());
    // aChecked is set only after the good text makes the preview current and enables OK, so a
    // check that returns early leaves it false.
    setField(aGood);
    QTRY_VERIFY(pane->Preview()->Current());
    QVERIFY(okOf(m)->isEnabled());
    *aChecked = true;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs with the test mode of QStandardPaths on, so settings go to test locations.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    void okGivesWhatThePaneShows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("range");
        // Every case runs twice: on the whole document and on a marked range.
        for (int i = 0; i < cases().size(); ++i) {
            for (const bool range : {false, true})
                QTest::addRow("%s %s%s", cases().at(i).command, cases().at(i).operation,
                              range ? " on a range" : "")
                    << i << range;
        }
    }
    void okGivesWhatThePaneShows()
    {
        QFETCH(int, index);
        QFETCH(bool, range);
        const TDialogCase &c = cases().at(index);
        const TCommandRow *row = FindCommand(c.command);
        // Every case must name a command that opens a dialog.
        QVERIFY(row && row->dialog);

        Tfrmmain w;
        w.show();
        w.Document().Load(TStringList(sampleLines()), QString());
        // MarkRange(40, 200) confines the command to part of the 300 sample lines.
        if (range)
            w.Document().MarkRange(40, 200);
        // Cases without source text get a default two-line clipboard; cases with source text also
        // carry it in the step.
        setClipboard(c.source.isNull() ? QStringLiteral("a,1;y line 1\nsrc\n") : c.source);
        TRecipeStep step;
        step.operation = QString::fromLatin1(c.operation);
        step.arguments = c.arguments;
        step.hasSource = !c.source.isNull();
        step.sourceText = c.source;

        TPreviewAnswers seen;
        QString error;
        catchError(&error);
        // The step hands the case's operation and arguments to the dialog, which TPreviewAnswers
        // accepts once its pane has settled.
        w.RunCommand([&] { w.RunDialogCommand(*row, &step); });
        QVERIFY2(seen.problem.isEmpty(), qPrintable(seen.problem));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(seen.shown.has_value());
        // The document after OK must equal the rows the pane showed last.
        QCOMPARE(QStringList(w.Document().Lines()), QStringList(*seen.shown));
    }

    // The pane's own rows: the counts, the changed lines marked, the lines before the first
    // change, and what a range leaves alone.
    void paneShowsTheChangedLines()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"a", "b", "c", "d", "e", "f"});
        mark(w, {2, 3});
        // The handler types the prefix, waits for the preview and checks the pane before
        // accepting.
        answerModal([](QWidget *m) {
            auto *field = m->findChild<QLineEdit *>();
            QVERIFY(field);
            field->setText(QStringLiteral("> "));
            TPreviewPane *pane = paneOf(m);
            QVERIFY(pane);
            QTRY_VERIFY(pane->Preview()->Current());
            // Only the marked pair takes the prefix, so two lines change and none are removed or
            // added.
            QCOMPARE(pane->Summary(), QStringLiteral("2 lines changed, 0 removed, 0 added"));
            // Each row shows its line number, and a changed line shows a "~" before its new text;
            // the lines outside the marked 3 and 4 show unchanged.
            QCOMPARE(pane->Text(), QStringLiteral("1   a\n2   b\n3 ~ > c\n4 ~ > d\n5   e\n6   f"));
            static_cast<QDialog *>(m)->accept();
        });
        click(w, QStringLiteral("Prefix"));
        QCOMPARE(doc(w), QStringList({"a", "b", "> c", "> d", "e", "f"}));
    }

    // A field the command refuses: its message instead of the lines, and OK disabled until
    // the field is right again.
    void refusedFieldDisablesOk_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("message");
        // An empty field name means the first line edit of the dialog.
        QTest::newRow("shave count") << "Fixed Left Shave"
                                     << ""
                                     << "x1"
                                     << "2"
                                     << "Enter a whole number of bytes.";
        QTest::newRow("inflate pattern") << "Inflate Pattern"
                                         << "memoItems"
                                         << "[1][x]"
                                         << "[1][2]"
                                         << "Parse error.";
        QTest::newRow("delete lines, a bad expression") << "Delete Lines"
                                                        << "txtRegEx"
                                                        << "("
                                                        << "b"
                                                        << "missing closing parenthesis";
        QTest::newRow("delete lines, no expression")
            << "Delete Lines"
            << "txtRegEx"
            << ""
            << "b"
            << "There is no regular expression to search with.";
        QTest::newRow("unparse advanced, a delimiter line that does not parse")
            << "Unparse Advanced"
            << "memounparsemultidelimiterpattern"
            << "[,]"
            << "[,][1]"
            << "There is a syntax error on line 1 of the delimiters list.";
        // 2,000,000,000 plus 2,147,483,647 delimiters gives 4,147,483,647 lines, more than an int
        // count can hold.
        QTest::newRow("unparse advanced, a result beyond what a document holds")
            << "Unparse Advanced"
            << "memounparsemultidelimiterpattern"
            << "[,][2000000000]\n[;][2147483647]"
            << "[,][1]"
            << "The result would have 4147483647 lines";
        QTest::newRow("unparse advanced, a block line that is no number")
            << "Unparse Advanced"
            << "memounparseblockpattern"
            << "x"
            << "2"
            << "'x' is not a valid integer value";
        QTest::newRow("replace by expression, no pattern")
            << "Replace (Regular Expression)"
            << "txtPattern"
            << ""
            << "c"
            << "There is no regular expression to search with.";
        QTest::newRow("replace by expression, a pattern that does not compile")
            << "Replace (Regular Expression)"
            << "txtPattern"
            << "c["
            << "c"
            << "missing terminating ] for character class";
        QTest::newRow("justify, a pad character beyond U+FFFF") << "Justify"
                                                                << "txtPadChar"
                                                                << "\U0001F600"
                                                                << "-"
                                                                << "takes two UTF-16 units";
    }
    void refusedFieldDisablesOk()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, bad);
        QFETCH(QString, good);
        QFETCH(QString, message);
        Tfrmmain w;
        w.show();
        setDoc(w, {"abc", "def"});
        bool checked = false;
        answerModal([&](QWidget *m) {
            checkRefusal(m, field, bad, good, message, &checked);
            // Rejecting the dialog leaves the document as it was.
            static_cast<QDialog *>(m)->reject();
        });
        QVERIFY(FindCommand(command));
        w.RunCommand(FindCommand(command));
        // checked stays false if any check inside the handler failed early.
        QVERIFY(checked);
    }

    // Options › Preview off: the dialogs open without a pane.
    void previewCanBeTurnedOff()
    {
        Tfrmmain w;
        w.show();
        setDoc(w, {"a"});
        QVERIFY(w.PreviewShown());
        // The menu item toggles the option, which starts on.
        menu(w, QStringLiteral("Options|Preview"));
        QVERIFY(!w.PreviewShown());
        bool seen = false;
        answerModal([&](QWidget *m) {
            seen = true;
            QVERIFY(!paneOf(m));
            static_cast<QDialog *>(m)->accept();
        });
        click(w, QStringLiteral("Prefix"));
        QVERIFY(seen);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
