// What the window remembers between runs, a settings file that cannot be trusted, Restore
// Defaults, and the recent files.
#include "ui/view/colorset.h"
#include "windowtest.h"

#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>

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
            "[source]\neditor=maybe\n[preview]\nshown=0\n[folders]\nopen=/no/such/folder\n");
        QTest::newRow("out of range")
            << QByteArray("[appearance]\nsize=9999\nbetweenBack=99999999\n");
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
        QCOMPARE(w->width(), 523);
        QSettings settings;
        QCOMPARE(settings.value("appearance/size").toInt(), 10);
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
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
