// What the window remembers between runs, a settings file that cannot be trusted, Restore
// Defaults, the recent files, and the undo memory limit.
#include "ui/dialogs/numberedit.h"
#include "ui/view/colorset.h"
#include "windowtest.h"

#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// The limit a window starts with: the document's default, in whole megabytes.
int defaultLimitMB()
{
    return int(DefaultUndoBudget() / kMegabyte);
}

// Answers Options › Undo Memory Limit... with aTyped (OK, or Cancel when aOk is false), and
// keeps the value it showed in *aShown.
void chooseUndoLimit(Tfrmmain &w, const QString &aTyped, bool aOk = true, QString *aShown = nullptr)
{
    answerDialog(
        [=](QWidget *d) {
            QLineEdit *field = d->findChild<TNumberEdit *>("spinValue")->Editor();
            if (aShown)
                *aShown = field->text();
            field->setText(aTyped);
        },
        aOk);
    menu(w, "Options|Undo Memory Limit...");
}

} // namespace

class TestSettings : public TWindowTest
{
    Q_OBJECT

    static void writeSettingsFile(const QByteArray &aBytes)
    {
        const QString name = QSettings().fileName();
        QDir().mkpath(QFileInfo(name).absolutePath());
        QVERIFY(writeBytes(name, aBytes));
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void init()
    {
        QSettings().clear();
        TWindowTest::init();
        w->setRemembersSettings(true);
    }

    void rememberedBetweenRuns()
    {
        w->ListBox()->setColorSet(
            TColorSet::Create("DejaVu Sans Mono", 0x112233, 0xFFFFF0, 0x000001, 0x00FF00, 2, 3));
        w->setViewFontSize(14);
        menu(*w, "Source|Obtain from Editor");
        menu(*w, "Options|Preview");
        chooseUndoLimit(*w, "256");
        w->OpenDialog()->setDirectory(dir.path());
        w->resize(700, 520);
        const QString a = dir.filePath("a.txt");
        const QString b = dir.filePath("b.txt");
        QVERIFY(writeBytes(a, "a\n") && writeBytes(b, "b\n"));
        open(a);
        open(b);
        w->close();

        Tfrmmain next;
        next.RestoreSettings();
        const IColorSetRef colors = next.ListBox()->ColorSet();
        QCOMPARE(colors->FontName(), QString("DejaVu Sans Mono"));
        QCOMPARE(colors->NormalForeColor(), TColor(0x112233));
        QCOMPARE(colors->SelectedBackColor(), TColor(0x00FF00));
        QCOMPARE(colors->BetweenBackColor(), TColor(3));
        QCOMPARE(next.ListBox()->font().pointSize(), 14);
        QVERIFY(next.SourceIsEditor());
        QVERIFY(!next.PreviewShown());
        QCOMPARE(next.UndoBudgetMB(), 256);
        QCOMPARE(next.Document().UndoBudget(), 256 * kMegabyte);
        QCOMPARE(QDir(next.OpenDialog()->directory()), QDir(dir.path()));
        QCOMPARE(next.size(), QSize(700, 520));
        QCOMPARE(next.RecentFiles(), (QStringList{b, a}));
    }

    // A damaged file, or one with values of another kind, leaves the defaults.
    void untrustedSettingsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[[[\x01=\n=\x02", 14);
        QTest::newRow("values of another kind") << QByteArray(
            "[appearance]\nsize=huge\nnormalFore=blue\nfont=\nselectedBack=-5\n"
            "[window]\ngeometry=not a geometry\n[recent]\nfiles=42\n"
            "[source]\neditor=maybe\n[preview]\nshown=0\n[folders]\nopen=/no/such/folder\n"
            "[undo]\nbudgetMB=lots\n");
        QTest::newRow("out of range")
            << QByteArray("[appearance]\nsize=9999\nbetweenBack=99999999\n[undo]\nbudgetMB=15\n");
        QTest::newRow("undo memory limit beyond 32 bits")
            << QByteArray("[undo]\nbudgetMB=99999999999\n");
        QTest::newRow("negative undo memory limit") << QByteArray("[undo]\nbudgetMB=-64\n");
    }
    void untrustedSettingsAreIgnored()
    {
        QFETCH(QByteArray, file);
        w.reset();
        writeSettingsFile(file);
        Tfrmmain fresh;
        fresh.setRemembersSettings(true);
        fresh.RestoreSettings();
        const IColorSetRef colors = fresh.ListBox()->ColorSet();
        const IColorSetRef defaults = DefaultColorSet();
        QCOMPARE(colors->FontName(), defaults->FontName());
        QCOMPARE(colors->NormalForeColor(), defaults->NormalForeColor());
        QCOMPARE(colors->SelectedBackColor(), defaults->SelectedBackColor());
        QCOMPARE(colors->BetweenBackColor(), defaults->BetweenBackColor());
        QCOMPARE(fresh.ListBox()->font().pointSize(), 10);
        QVERIFY(!fresh.SourceIsEditor());
        QVERIFY(fresh.PreviewShown());
        QCOMPARE(fresh.UndoBudgetMB(), defaultLimitMB());
        QVERIFY(fresh.RecentFiles().size() <= 1); // "42" is a name like any other
        fresh.show();
        QVERIFY(fresh.isVisible());
    }

    void restoreDefaults()
    {
        w->ListBox()->setColorSet(TColorSet::Create("Mono", 1, 2, 3, 4, 5, 6));
        w->setViewFontSize(20);
        menu(*w, "Source|Obtain from Editor");
        menu(*w, "Options|Preview");
        w->setUndoBudgetMB(64);
        w->resize(800, 600);
        answerModal([](QWidget *m) {
            auto *box = qobject_cast<QMessageBox *>(m);
            QVERIFY(box);
            box->button(QMessageBox::RestoreDefaults)->click();
        });
        menu(*w, "Options|Restore Defaults...");
        QCOMPARE(w->ListBox()->ColorSet()->FontName(), DefaultColorSet()->FontName());
        QCOMPARE(w->ListBox()->ColorSet()->NormalBackColor(), DefaultColorSet()->NormalBackColor());
        QCOMPARE(w->ListBox()->font().pointSize(), 10);
        QVERIFY(!w->SourceIsEditor());
        QVERIFY(w->PreviewShown());
        QCOMPARE(w->UndoBudgetMB(), defaultLimitMB());
        QCOMPARE(w->width(), 523);
        QSettings settings;
        QCOMPARE(settings.value("appearance/size").toInt(), 10);
        // The default follows the machine: nothing is kept for it.
        QVERIFY(!settings.contains("undo/budgetMB"));
    }

    // Ten recent files at most, the latest first; one that is gone leaves the list with a
    // message; the menu lists them and opens the one chosen.
    void recentFiles()
    {
        QStringList names;
        for (int i = 0; i < 11; ++i) {
            names << dir.filePath(QStringLiteral("f%1.txt").arg(i));
            QVERIFY(writeBytes(names.last(), QByteArray::number(i) + "\n"));
            open(names.last());
        }
        QCOMPARE(w->RecentFiles().size(), 10);
        QCOMPARE(w->RecentFiles().first(), names.last());
        QVERIFY(!w->RecentFiles().contains(names.first()));

        auto *recent = w->findChild<QMenu *>("recentMenu");
        QVERIFY(recent);
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 10);
        recent->actions().at(3)->trigger(); // f7.txt
        QCOMPARE(doc(*w), QStringList{"7"});
        QCOMPARE(w->RecentFiles().first(), names.at(7));

        QVERIFY(QFile::remove(names.at(9)));
        QString message;
        readMessage(&message);
        w->OpenRecent(names.at(9));
        QVERIFY2(message.contains("f9.txt") && message.contains("no longer there"),
                 qPrintable(message));
        QVERIFY(!w->RecentFiles().contains(names.at(9)));
        QCOMPARE(doc(*w), QStringList{"7"});
        QVERIFY(!QSettings().value("recent/files").toStringList().contains(names.at(9)));
    }

    // Options › Undo Memory Limit... on a history of four snapshots, each past 16 MB: a lower
    // limit drops at once the oldest snapshots it leaves no room for, and a command past it
    // drops them as it adds its own; the status bar says how many each time. `room` is the
    // limit typed, in snapshots (none: `typed` as it stands).
    void undoMemoryLimit_data()
    {
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("limit"); // MB, when not the room typed; -1 the default
        QTest::addColumn<QString>("afterPrompt");
        QTest::addColumn<QString>("afterCommand");
        const QString one = "Undo memory limit reached: the oldest undo step was dropped.";
        const QString some = "Undo memory limit reached: the %1 oldest undo steps were dropped.";
        const QString none;
        QTest::newRow("room for all") << 100.0 << "" << true << 0 << none << none;
        QTest::newRow("room for three and a half") << 3.5 << "" << true << 0 << none << one;
        QTest::newRow("room for two and a half") << 2.5 << "" << true << 0 << one << one;
        QTest::newRow("room for one and a half") << 1.5 << "" << true << 0 << some.arg(2) << one;
        QTest::newRow("below the least limit") << 0.0 << "4" << true << 16 << some.arg(3) << one;
        QTest::newRow("cancelled") << 0.0 << "4" << false << -1 << none << none;
    }
    void undoMemoryLimit()
    {
        QFETCH(double, room);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(int, limit);
        QFETCH(QString, afterPrompt);
        QFETCH(QString, afterCommand);
        QStringList text;
        for (int i = 0; i < 250000; ++i)
            text << QStringLiteral("line %1 ").arg(i).leftJustified(60, 'x');
        setDoc(*w, text);
        for (const char *command : {"Uppercase", "Lowercase", "Uppercase", "Lowercase"})
            click(*w, command);
        QCOMPARE(w->UndoHistory().size(), 4);
        const qint64 snapshot = SnapshotBytes(w->Document().Lines());
        QVERIFY(snapshot > 16 * kMegabyte);
        if (typed.isEmpty()) {
            limit = int(qint64(room * double(snapshot)) / kMegabyte);
            typed = QString::number(limit);
        }

        QString shown;
        chooseUndoLimit(*w, typed, ok, &shown);
        QCOMPARE(shown, QString::number(defaultLimitMB()));
        QCOMPARE(w->UndoBudgetMB(), limit < 0 ? defaultLimitMB() : limit);
        // Kept when chosen, unless it is the default.
        QCOMPARE(QSettings().value("undo/budgetMB", -1).toInt(),
                 limit == defaultLimitMB() ? -1 : limit);
        QCOMPARE(w->statusBar()->currentMessage(), afterPrompt);
        w->statusBar()->clearMessage();
        click(*w, "Uppercase");
        QCOMPARE(w->statusBar()->currentMessage(), afterCommand);
        QVERIFY(w->Document().UndoBytes() <= w->Document().UndoBudget());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
