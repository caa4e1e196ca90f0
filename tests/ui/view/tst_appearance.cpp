// The Appearances dialog and the colour picker.
#include "../../dialoghelper.h"
#include "ui/view/appearance.h"
#include "ui/view/colorpicker.h"
#include "ui/view/colorswatch.h"
#include "ui/view/fonts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

class TestAppearance : public QObject
{
    Q_OBJECT

private:
    // Replaces the face list with five known names, so the combo's count is predictable.
    static void fillFaces(TfrmAppearance &d)
    {
        d.ClearFontNameList();
        for (const char *face :
             {"Courier New", "Lucida Console", "MS Mincho", "FixedSys", "Terminal"})
            d.AddFontName(face);
    }
    // Two sets are equal here when the font name and all six colours match.
    static bool sameSet(const IColorSetRef &a, const IColorSetRef &b)
    {
        return a->FontName() == b->FontName() && a->NormalForeColor() == b->NormalForeColor() &&
               a->NormalBackColor() == b->NormalBackColor() &&
               a->SelectedForeColor() == b->SelectedForeColor() &&
               a->SelectedBackColor() == b->SelectedBackColor() &&
               a->BetweenForeColor() == b->BetweenForeColor() &&
               a->BetweenBackColor() == b->BetweenBackColor();
    }

private slots:
    void setAndReadBack_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("faces");
        // A listed face is matched without regard to case and adds nothing; an unlisted one is
        // appended, making six.
        QTest::newRow("listed face") << "Lucida Console" << 5;
        QTest::newRow("listed face, other case") << "terminal" << 5;
        QTest::newRow("unlisted face is appended") << "Andale Mono" << 6;
    }
    void setAndReadBack()
    {
        QFETCH(QString, face);
        QFETCH(int, faces);
        TfrmAppearance d;
        fillFaces(d);
        const IColorSetRef set =
            TColorSet::Create(face, 0x010203, 0x040506, 0x070809, 0xFFC088, 0x0A0B0C, 0xBEFF7D);
        d.setColorSet(set);
        auto *combo = d.findChild<QComboBox *>("cboFont");
        QCOMPARE(combo->count(), faces);
        // Compared without case, since the row "terminal" may select the listed "Terminal".
        QCOMPARE(combo->currentText().compare(face, Qt::CaseInsensitive), 0);
        const IColorSetRef back = d.ColorSet();
        QCOMPARE(back->NormalForeColor(), TColor(0x010203));
        QCOMPARE(back->NormalBackColor(), TColor(0x040506));
        QCOMPARE(back->SelectedForeColor(), TColor(0x070809));
        QCOMPARE(back->SelectedBackColor(), TColor(0xFFC088));
        QCOMPARE(back->BetweenForeColor(), TColor(0x0A0B0C));
        QCOMPARE(back->BetweenBackColor(), TColor(0xBEFF7D));
        // The swatch shows the colour that was set.
        QCOMPARE(d.findChild<TColorSwatch *>("shpSelectedBackColor")->Color(), TColor(0xFFC088));
    }

    void closingAnyWayKeepsTheChoices_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Ok") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void closingAnyWayKeepsTheChoices()
    {
        QFETCH(int, how);
        TfrmAppearance d;
        fillFaces(d);
        const IColorSetRef set = DefaultColorSet();
        d.setColorSet(set);
        answerModal([how](QWidget *w) {
            if (how == 0)
                w->findChild<QPushButton *>("cmdOk")->click();
            else if (how == 1)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->close();
        });
        // Every way of closing, Escape and the close box included, ends in Accepted, and the
        // colour set read back is unchanged.
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QVERIFY(sameSet(d.ColorSet(), set));
    }

    void swatchPressOpensThePicker_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<TColor>("expected");
        // Red is the low byte: red 0x40, green 0xFF and blue 0x00 give 0x00FF40.
        QTest::newRow("Ok takes the mixed colour") << true << TColor(0x00FF40);
        QTest::newRow("Cancel keeps the swatch") << false << TColor(0xBEFF7D);
    }
    void swatchPressOpensThePicker()
    {
        QFETCH(bool, accept);
        QFETCH(TColor, expected);
        TfrmAppearance d;
        fillFaces(d);
        d.setColorSet(DefaultColorSet());
        // Shown so the mouse press below reaches the swatch.
        d.show();
        auto *swatch = d.findChild<TColorSwatch *>("shpBetweenBackColor");
        QStringList shown;
        answerModal([&](QWidget *w) {
            // The picker starts on the swatch's colour.
            shown << w->findChild<QLabel *>("lblred")->text()
                  << w->findChild<QLabel *>("lblgreen")->text()
                  << w->findChild<QLabel *>("lblblue")->text();
            w->findChild<QScrollBar *>("scrollred")->setValue(0x40);
            w->findChild<QScrollBar *>("scrollgreen")->setValue(0xFF);
            w->findChild<QScrollBar *>("scrollblue")->setValue(0x00);
            w->findChild<QPushButton *>(accept ? "cmdOk" : "cmdCancel")->click();
        });
        // The right-button press opens the picker modally; the answer runs while it is open and
        // the press returns after it closes.
        QTest::mousePress(swatch, Qt::RightButton);
        // Read low byte first, 0xBEFF7D gives red 0x7D = 125, green 0xFF = 255 and blue 0xBE =
        // 190, so the default between-back colour must be the value the Cancel row expects.
        QCOMPARE(shown, (QStringList{"125", "255", "190"}));
        QCOMPARE(swatch->Color(), expected);
        QCOMPARE(d.ColorSet()->BetweenBackColor(), expected);
    }

    void pickerShowsTheComponents()
    {
        Tfrmcolorpicker p;
        // 0xFFC088 splits into red 0x88 = 136, green 0xC0 = 192 and blue 0xFF = 255.
        p.setColor(0xFFC088);
        QCOMPARE(int(p.red()), 136);
        QCOMPARE(int(p.green()), 192);
        QCOMPARE(int(p.blue()), 255);
        QCOMPARE(p.findChild<QLabel *>("lblred")->text(), QString("136"));
        QCOMPARE(p.findChild<QLabel *>("lblgreen")->text(), QString("192"));
        QCOMPARE(p.findChild<QLabel *>("lblblue")->text(), QString("255"));
        QCOMPARE(p.findChild<QScrollBar *>("scrollgreen")->value(), 192);
        // Each component swatch shows its component alone in its own byte: 136, 192 shifted by 8,
        // and 0xFF in the top byte.
        QCOMPARE(p.findChild<TColorSwatch *>("shpred")->Color(), TColor(136));
        QCOMPARE(p.findChild<TColorSwatch *>("shpgreen")->Color(), TColor(192 << 8));
        QCOMPARE(p.findChild<TColorSwatch *>("shpblue")->Color(), TColor(0xFF0000));
        QCOMPARE(p.findChild<TColorSwatch *>("shpcolor")->Color(), TColor(0xFFC088));
        p.setColor(clMenu); // a system colour loses its high byte
        QCOMPARE(p.Color(), TColor(0x000004));
        // Moving the blue scrollbar replaces only the blue byte: 0x000004 becomes 0x120004.
        p.findChild<QScrollBar *>("scrollblue")->setValue(0x12);
        QCOMPARE(p.Color(), TColor(0x120004));
        // setGreen replaces only the middle byte, giving 0x123404.
        p.setGreen(0x34);
        QCOMPARE(p.Color(), TColor(0x123404));
    }

    void emptyFaceListIsFilledWhenShown()
    {
        TfrmAppearance d;
        // The list is emptied before exec; OK closes the dialog as soon as it is shown.
        d.ClearFontNameList();
        answerModal([](QWidget *w) { w->findChild<QPushButton *>("cmdOk")->click(); });
        d.exec();
        // The fixed-pitch faces installed, and nothing else.
        auto *faces = d.findChild<QComboBox *>("cboFont");
        QStringList offered;
        for (int i = 0; i < faces->count(); ++i)
            offered << faces->itemText(i);
        // The combo offers exactly FixedPitchFamilies, in the same order.
        QCOMPARE(offered, FixedPitchFamilies());
        QVERIFY(!offered.isEmpty());
        for (const QString &face : offered)
            QVERIFY2(QFontDatabase::isFixedPitch(face), qPrintable(face));
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
