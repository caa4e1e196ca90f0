// The column ruler: defaults, where captions stand, tick lengths; and the line-number ruler.
#include "ui/view/rulers.h"

#include <QtTest>

// Each pixel test sets a white background, so any pixel that is not white is counted as ink.
class TestRulers : public QObject
{
    Q_OBJECT

private:
    static bool inkIn(const QImage &img, const QRect &aArea, const QColor &aBackground)
    {
        // right() and bottom() are inclusive, so the scan covers exactly the rectangle's pixels.
        for (int x = aArea.left(); x <= aArea.right(); ++x)
            for (int y = aArea.top(); y <= aArea.bottom(); ++y)
                if (img.pixel(x, y) != aBackground.rgb())
                    return true;
        return false;
    }

private slots:
    // A fresh ruler has every interval at zero; both CaptionAt and the grab must cope with that.
    void newRulerIsZeroed()
    {
        THRuler r;
        QVERIFY(!r.ShowCaptions());
        QCOMPARE(r.CaptionInterval(), 0u);
        QCOMPARE(r.CaptionAt(0), QString()); // interval 0 draws nothing instead of dividing by 0
        r.grab();
    }

    void runtimeDefaults()
    {
        THRuler r;
        r.SetRuntimeDefaults();
        QCOMPARE(r.Captionalign(), caTop);
        QCOMPARE(r.HashAlign(), haBottom);
        QVERIFY(r.ShowCaptions());
        QVERIFY(r.ShowHorizontalLine());
        QCOMPARE(r.HashInterval(), 1u);
        QCOMPARE(r.CaptionInterval(), 10u);
        QCOMPARE(r.offset(), 0);
        QCOMPARE(r.StartingNumber(), 0u);
        QCOMPARE(r.BackColor(), clMenu);
        QCOMPARE(r.HashSize(), 5u);
        QVERIFY(r.AutoHashSize());
        QVERIFY(!r.ShowHashes());
        QCOMPARE(r.font().pointSize(), 8);
        const QFontMetrics toolkit(QApplication::font());
        // The height is twice the line height of the application font, not of the ruler's own
        // 8-point font.
        QCOMPARE(r.height(), 2 * toolkit.size(Qt::TextSingleLine, "Wjpq!").height());
    }

    void captions_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("staticOffsets");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        // With starting number 1 and captions every 10, the caption at index i is i + 1 + offset
        // when that is a multiple of 10: index 9 gives 10, and with offset 3, index 6 gives 10.
        QTest::newRow("first caption at index 9") << 0 << false << 9 << "10";
        QTest::newRow("nothing at index 8") << 0 << false << 8 << "";
        QTest::newRow("nothing at index 0") << 0 << false << 0 << "";
        QTest::newRow("second caption") << 0 << false << 19 << "20";
        QTest::newRow("offset 3 moves it to index 6") << 3 << false << 6 << "10";
        // With static offsets, captions stay at indexes 0, 10 and so on and only their numbers
        // move: 0 + 1 + 3 gives 4, and 10 + 1 + 3 gives 14.
        QTest::newRow("static offsets: index 0") << 3 << true << 0 << "4";
        QTest::newRow("static offsets: index 10") << 3 << true << 10 << "14";
        QTest::newRow("static offsets: index 6") << 3 << true << 6 << "";
    }
    void captions()
    {
        QFETCH(int, offset);
        QFETCH(bool, staticOffsets);
        QFETCH(int, column);
        QFETCH(QString, caption);
        THRuler r;
        r.SetRuntimeDefaults();
        r.setStartingNumber(1);
        r.setOffset(offset);
        r.setStaticCaptionOffsets(staticOffsets);
        QCOMPARE(r.CaptionAt(column), caption);
    }

    // The caption "10" is painted in the caption row of column 9 and nowhere left of it.
    void captionsArePaintedAtTheirColumn()
    {
        THRuler r;
        r.SetRuntimeDefaults();
        r.setStartingNumber(1);
        r.setBackColor(clWhite);
        r.resize(r.ColumnWidth() * 30, r.height());
        const QImage img = r.grab().toImage();
        const int w = r.ColumnWidth();
        // Two pixels short of the font height keeps the scan within the caption row, above the
        // ticks.
        const int captionBottom = QFontMetrics(r.font()).height() - 2;
        // Two columns, for the two digits of "10", from column 9; the clean area ends two pixels
        // before column 9's left edge.
        QVERIFY(inkIn(img, QRect(9 * w, 0, 2 * w, captionBottom), Qt::white));
        QVERIFY(!inkIn(img, QRect(0, 0, 9 * w - 1, captionBottom), Qt::white));
        r.setOffset(3);
        const QImage shifted = r.grab().toImage();
        QVERIFY(inkIn(shifted, QRect(6 * w, 0, 2 * w, captionBottom), Qt::white));
        QVERIFY(!inkIn(shifted, QRect(0, 0, 6 * w - 1, captionBottom), Qt::white));
    }

    void fixedTicksAreHashSizeLong()
    {
        THRuler r;
        r.SetRuntimeDefaults();
        r.setShowCaptions(false);
        r.setShowHorizontalLine(false);
        r.setBackColor(clWhite);
        // With automatic sizing off and the caption and horizontal line hidden, the only black
        // pixels in a column's middle are the tick.
        r.setAutoHashSize(false);
        r.setHashSize(5);
        r.resize(r.ColumnWidth() * 4, 40);
        const QImage img = r.grab().toImage();
        const int xt = r.ColumnWidth() / 2;
        int tick = 0;
        for (int y = 0; y < 40; ++y)
            tick += img.pixel(xt, y) == qRgb(0, 0, 0) ? 1 : 0;
        // Five black pixels ending at y = 39 are rows 35 to 39: the tick stands on the bottom, and
        // y = 34 is background.
        QCOMPARE(tick, 5);
        QCOMPARE(img.pixel(xt, 39), qRgb(0, 0, 0));
        QCOMPARE(img.pixel(xt, 34), qRgb(255, 255, 255));
    }

    void narrowRulerDrawsOnlyBackgroundAndLine()
    {
        THRuler r;
        r.SetRuntimeDefaults();
        r.setStartingNumber(1);
        r.setBackColor(clWhite);
        // One pixel short of a column: no caption and no tick fit, so the first 29 rows are blank
        // and the bottom row carries the line.
        r.resize(r.ColumnWidth() - 1, 30);
        const QImage img = r.grab().toImage();
        QVERIFY(!inkIn(img, QRect(0, 0, img.width(), 29), Qt::white));
        QCOMPARE(img.pixel(0, 29), qRgb(0, 0, 0));
    }

    void lineNumberRulerShowsItsRows()
    {
        TVRuler r;
        r.resize(40, 100);
        r.setBackColor(clWhite);
        r.setOffset(98);
        r.grab(); // no rows to show yet: only background and frame, no division by zero
        // Setting the row count sizes the ruler to the widest number it shows plus two characters.
        r.setRowsVisible(3);
        QCOMPARE(r.width(), 5 * r.fontMetrics().horizontalAdvance('W')); // "100" plus two
        const QImage img = r.grab().toImage();
        QVERIFY(inkIn(img, QRect(1, 1, r.width() - 3, 30), Qt::white));
    }
};

QTEST_MAIN(TestRulers)
#include "tst_rulers.moc"
