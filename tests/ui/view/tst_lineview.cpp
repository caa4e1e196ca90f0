// Painting of the line view, checked on a grabbed image, and marking with the mouse.
#include "../../documentaccess.h"
#include "ui/view/rulers.h"
#include "ui/view/stringselectlist.h"

#include <QtTest>

namespace {

// Band colours for the marked lines and for the lines between the first and last mark; the tests
// find the bands by comparing grabbed pixels with these, so each must differ from white and from
// the other.
constexpr TColor kSelectedBack = 0xFFC088;
constexpr TColor kBetweenBack = 0xBEFF7D;
constexpr TColor kNormalBack = 0x4080FF; // an orange, to tell it from the white background

// Turns a TColor into the QColor that QImage::pixelColor gives back, so expected colours can be
// compared directly with what was painted.
QColor rgb(TColor c)
{
    return ToQColor(c);
}

} // namespace

// Each test builds its own document and view, paints the view with grab() and reads single pixels,
// always placed through GetColWidth and GetRowHeight, so the checks follow whatever cell size the
// colour set's font gives.
class TestLineView : public QObject
{
    Q_OBJECT

private:
    // A view of 300 x 400 pixels on lines "a b" (a blank in the second cell), with marks.
    static void setUp(TStringSelectList &v, int aLines, std::initializer_list<int> aMarks,
                      TColor aNormalBack = clWhite)
    {
        // These 300 by 400 pixels are the figures resizeAndColourSetRecomputeVisibleCounts divides
        // by the cell size.
        v.resize(300, 400);
        v.show();
        // The order is font, then fore and back for normal, selected and between lines, as
        // colorSetRoundTrip reads them back; every fore colour is black, so no glyph is taken for
        // a band.
        v.setColorSet(TColorSet::Create("Courier New", clBlack, aNormalBack, clBlack, kSelectedBack,
                                        clBlack, kBetweenBack));
        // aLines copies of "a b"; 0 gives an empty document. Marks are set after the lines, and
        // SetMarked takes any index, so a mark past the end stays until a paint.
        setLines(*v.Document(), QStringList(aLines, QStringLiteral("a b")));
        for (int m : aMarks)
            v.Document()->SetMarked(m, true);
    }
    // The pixel in the middle of the blank cell of visible row aRow, and one at the far right.
    static QColor blankCell(const QImage &img, const TStringSelectList &v, int aRow)
    {
        // One and a half column widths is the middle of column 1, the blank in "a b", so no ink
        // and only the line's background; with cells of 8 by 16, row 2 reads (12, 40).
        return img.pixelColor(v.GetColWidth() + v.GetColWidth() / 2,
                              aRow * v.GetRowHeight() + v.GetRowHeight() / 2);
    }
    static QColor farRight(const QImage &img, const TStringSelectList &v, int aRow)
    {
        // Three pixels in from the edge, past any text but still inside the band, which leaves
        // only the last pixel column unpainted.
        return img.pixelColor(img.width() - 3, aRow * v.GetRowHeight() + v.GetRowHeight() / 2);
    }

private slots:
    // Marks on 2 and 7 give selected rows 2 and 7, between rows 3 to 6, and white elsewhere; both
    // sample points are checked, so the band covers the character cells as well as the empty
    // width.
    void marksAndBetweenLinesHaveBands()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 10, {2, 7});
        const QImage img = v.grab().toImage();
        for (int row = 0; row < 10; ++row) {
            // Row 5, for example, is neither mark but lies in 3 to 6, so it expects the between
            // colour.
            const QColor expected = (row == 2 || row == 7) ? rgb(kSelectedBack)
                                    : (row > 2 && row < 7) ? rgb(kBetweenBack)
                                                           : QColor(Qt::white);
            QCOMPARE(farRight(img, v, row), expected);
            QCOMPARE(blankCell(img, v, row), expected);
        }
        // The band stops one pixel short of the right edge.
        QCOMPARE(img.pixelColor(img.width() - 1, 2 * v.GetRowHeight() + 1), QColor(Qt::white));
        // Below the last line the area is white.
        QCOMPARE(img.pixelColor(10, 10 * v.GetRowHeight() + 5), QColor(Qt::white));
    }

    void markAllShowsEndsSelectedAndTheRestBetween()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 10, {});
        // MarkAll marks only the first and the last line, here 0 and 9; the rows in between turn
        // between-coloured because that band is derived from the first and last mark.
        d.MarkAll();
        const QImage img = v.grab().toImage();
        QCOMPARE(farRight(img, v, 0), rgb(kSelectedBack));
        QCOMPARE(farRight(img, v, 9), rgb(kSelectedBack));
        for (int row = 1; row < 9; ++row)
            QCOMPARE(farRight(img, v, row), rgb(kBetweenBack));
    }

    // No marks and a non-white normal background: that colour fills only the character cells, and
    // everything past the text stays white.
    void normalBackColourOnlyBehindCharacters()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 3, {}, kNormalBack);
        const QImage img = v.grab().toImage();
        QCOMPARE(blankCell(img, v, 1), rgb(kNormalBack));
        QCOMPARE(farRight(img, v, 1), QColor(Qt::white));
        // Past the third character, and below the last line, the background is white.
        QCOMPARE(img.pixelColor(3 * v.GetColWidth() + 2, v.GetRowHeight() / 2), QColor(Qt::white));
        QCOMPARE(img.pixelColor(10, 3 * v.GetRowHeight() + 5), QColor(Qt::white));
    }

    // With White Space on, a blank shows a dot in its cell and the blanks and tabs that end a
    // line are tinted; off, both cells are plain.
    void whiteSpaceShowsBlanks()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 0, {});
        // The cells run a, blank, b, tab, blank in columns 0 to 4; the tab is read in the single
        // cell of column 3.
        setLines(d, {QStringLiteral("a b\t ")});
        const int w = v.GetColWidth();
        const int middle = v.GetRowHeight() / 2;
        const auto cell = [&](const QImage &img, int aColumn) {
            return img.pixelColor(aColumn * w + w / 2, middle);
        };
        // The same view is grabbed before and after the switch, so any difference comes from the
        // White Space setting alone.
        const QImage plain = v.grab().toImage();
        v.setShowWhiteSpace(true);
        const QImage shown = v.grab().toImage();
        QCOMPARE(cell(plain, 1), QColor(Qt::white));
        QVERIFY(cell(shown, 1) != QColor(Qt::white)); // the dot of the inner blank
        // y = 1 is the top of the row, away from the dot, which is looked for in the middle of the
        // cell, so this reads the tint alone.
        const QColor tint = shown.pixelColor(4 * w + 1, 1);
        QVERIFY(tint != QColor(Qt::white));             // the trailing blank's cell
        QCOMPARE(shown.pixelColor(3 * w + 1, 1), tint); // and the tab's before it
        QCOMPARE(plain.pixelColor(4 * w + 1, 1), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(1 * w + 1, 1), QColor(Qt::white)); // an inner blank: no tint
    }

    void emptyDocumentIsWhite()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 0, {3});
        const QImage img = v.grab().toImage();
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(150, 200), QColor(Qt::white));
    }

    void shrunkDocumentDropsMarksAtThePaint()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 10, {1, 8});
        // Shrinking to five lines leaves mark 8 past the end; without the drop at paint, rows 2 to
        // 4 would lie between marks 1 and 8.
        setLines(d, QStringList(5, QStringLiteral("a b")));
        const QImage img = v.grab().toImage();
        // Read after the grab: only mark 1 is left, so there is no range left to show between.
        QCOMPARE(d.LastMark(), 1);
        for (int row = 2; row < 5; ++row)
            QCOMPARE(farRight(img, v, row), QColor(Qt::white)); // no longer between
    }

    void shortLineKeepsItsBandPastColIndex()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 3, {1});
        // Column 5 lies past all three characters of every line, yet marked row 1 keeps its band
        // at x = 2 and row 0 stays white.
        v.setColIndex(5);
        const QImage img = v.grab().toImage();
        QCOMPARE(img.pixelColor(2, v.GetRowHeight() + v.GetRowHeight() / 2), rgb(kSelectedBack));
        QCOMPARE(img.pixelColor(2, v.GetRowHeight() / 2), QColor(Qt::white));
    }

    void textIsCutAtColsVisibleAndStartsAtColIndex()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 0, {});
        setLines(d, {QStringLiteral("WWWW WW")});
        // Only two columns are drawn: column 2 holds a W in the text but must show no ink.
        v.setColsVisible(2);
        QImage img = v.grab().toImage();
        // The middle of a cell: a glyph may reach a pixel into its neighbours.
        auto inkIn = [&](int aColumn) {
            // Two pixels are left out at each side of the cell, so a neighbour's overhanging glyph
            // does not count; the whole height of row 0 is scanned.
            for (int x = aColumn * v.GetColWidth() + 2; x < (aColumn + 1) * v.GetColWidth() - 2;
                 ++x)
                for (int y = 0; y < v.GetRowHeight(); ++y)
                    if (img.pixelColor(x, y) != QColor(Qt::white))
                        return true;
            return false;
        };
        QVERIFY(inkIn(0));
        QVERIFY(inkIn(1));
        QVERIFY(!inkIn(2));
        v.setColsVisible(10);
        // Starting at character 3, the columns show the fourth W, the blank, then the first W
        // after it.
        v.setColIndex(3);
        img = v.grab().toImage();
        QVERIFY(inkIn(0));  // the fourth W
        QVERIFY(!inkIn(1)); // the blank
        QVERIFY(inkIn(2));
    }

    void rowIndexBeyondTheEndShowsTheLastLine()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 4, {3});
        // Row 50 is past all four lines: the view shows the last line, 3, on top, so row 0 has the
        // selected band and row 1, below the end, is white.
        v.setRowIndex(50);
        const QImage img = v.grab().toImage();
        QCOMPARE(farRight(img, v, 0), rgb(kSelectedBack));
        QCOMPARE(farRight(img, v, 1), QColor(Qt::white));
    }

    // The current line has a frame in its text colour while the view has the focus; the keys
    // move it.
    void currentLineIsFramedWhileFocused_data()
    {
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("downs");
        QTest::newRow("first line") << QList<int>{} << 0;
        QTest::newRow("three down, on a mark") << QList<int>{3} << 3;
        QTest::newRow("between marks") << QList<int>{1, 6} << 4;
    }
    void currentLineIsFramedWhileFocused()
    {
        QFETCH(QList<int>, marks);
        QFETCH(int, downs);
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 10, {});
        for (int m : marks)
            d.SetMarked(m, true);
        // The frame is drawn only while the view has the focus, and key clicks need an active
        // window to arrive.
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        v.setFocus();
        QVERIFY(v.hasFocus());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(&v, Qt::Key_Down);
        QCOMPARE(v.CurrentLine(), downs);
        const int h = v.GetRowHeight();
        // A frame needs black both one pixel from the right edge, where no band reaches, and on
        // the top pixel row at mid-width, past the text of "a b"; needing both keeps a glyph from
        // passing as a frame.
        auto framed = [&](const QImage &img, int aRow) {
            const QColor edge = img.pixelColor(img.width() - 2, aRow * h + h / 2);
            const QColor top = img.pixelColor(img.width() / 2, aRow * h);
            return edge == QColor(Qt::black) && top == QColor(Qt::black);
        };
        QImage img = v.grab().toImage();
        for (int row = 0; row < 10; ++row)
            QCOMPARE(framed(img, row), row == downs);
        // Without focus the same line is drawn without a frame.
        v.clearFocus();
        img = v.grab().toImage();
        QVERIFY(!framed(img, downs));
    }

    void pressToggles_data()
    {
        QTest::addColumn<int>("rowIndex");
        QTest::addColumn<int>("pixelRow"); // in rows of h: 0 means y = 0, 1 means y = h
        QTest::addColumn<int>("button");
        QTest::newRow("top pixel row") << 0 << 0 << int(Qt::LeftButton);
        QTest::newRow("pixel row h") << 0 << 1 << int(Qt::LeftButton);
        QTest::newRow("scrolled, right button") << 4 << 1 << int(Qt::RightButton);
        QTest::newRow("middle button") << 2 << 0 << int(Qt::MiddleButton);
    }
    void pressToggles()
    {
        QFETCH(int, rowIndex);
        QFETCH(int, pixelRow);
        QFETCH(int, button);
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 10, {});
        v.setRowIndex(rowIndex);
        const QPoint at(7, pixelRow * v.GetRowHeight());
        // Each press toggles: this one marks, and after the release the next press unmarks,
        // leaving no marks.
        QTest::mousePress(&v, Qt::MouseButton(button), {}, at);
        QVERIFY(d.IsMarked(rowIndex + pixelRow));
        QCOMPARE(d.Marks().Count(), 1);
        QTest::mouseRelease(&v, Qt::MouseButton(button), {}, at);
        QTest::mousePress(&v, Qt::MouseButton(button), {}, at);
        QCOMPARE(d.Marks().Count(), 0);
        // The last pixel row of a text row still belongs to it.
        QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(7, (pixelRow + 1) * v.GetRowHeight() - 1));
        QVERIFY(d.IsMarked(rowIndex + pixelRow));
    }

    // A window system delivers a double click as press, release, double click, release: the
    // double click stands for the second press and toggles the mark back.
    void doubleClickLeavesTheMarkAsItWas_data()
    {
        QTest::addColumn<bool>("markedBefore");
        QTest::addColumn<int>("button");
        QTest::newRow("unmarked, left") << false << int(Qt::LeftButton);
        QTest::newRow("marked, left") << true << int(Qt::LeftButton);
        QTest::newRow("unmarked, right") << false << int(Qt::RightButton);
    }
    void doubleClickLeavesTheMarkAsItWas()
    {
        QFETCH(bool, markedBefore);
        QFETCH(int, button);
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 10, markedBefore ? std::initializer_list<int>{1} : std::initializer_list<int>{});
        const auto b = Qt::MouseButton(button);
        const QPoint at(5, v.GetRowHeight() + 2);
        QTest::mousePress(&v, b, {}, at);
        QCOMPARE(d.IsMarked(1), !markedBefore);
        QTest::mouseRelease(&v, b, {}, at);
        // The double click is built and sent by hand, so the sequence is exactly press, release,
        // double click, release.
        QMouseEvent dblClick(QEvent::MouseButtonDblClick, at, v.mapToGlobal(at), b, b, {});
        QApplication::sendEvent(&v, &dblClick);
        QTest::mouseRelease(&v, b, {}, at);
        QCOMPARE(d.IsMarked(1), markedBefore);
        QCOMPARE(d.Marks().Count(), markedBefore ? 1 : 0);
    }

    void pressBelowTheDocumentMarksNothingVisible()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 2, {});
        QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(5, 5 * v.GetRowHeight() + 1));
        QVERIFY(d.IsMarked(5));
        v.grab();
        QCOMPARE(d.Marks().Count(), 0);
    }

    void resizeAndColourSetRecomputeVisibleCounts()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        setUp(v, 1, {});
        // Visible counts are whole cells, rounded down; with 8-pixel columns, 300 gives 37.
        QCOMPARE(v.ColsVisible(), 300 / v.GetColWidth());
        QCOMPARE(v.RowsVisible(), 400 / v.GetRowHeight());
        v.resize(150, 100);
        QCOMPARE(v.ColsVisible(), 150 / v.GetColWidth());
        QCOMPARE(v.RowsVisible(), 100 / v.GetRowHeight());
    }

    void colorSetRoundTrip()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        const IColorSetRef set = TColorSet::Create("Lucida Console", 1, 2, 3, 4, 5, 6);
        v.setColorSet(set);
        const IColorSetRef back = v.ColorSet();
        QCOMPARE(back->FontName(), QString("Lucida Console"));
        QCOMPARE(back->NormalForeColor(), TColor(1));
        QCOMPARE(back->NormalBackColor(), TColor(2));
        QCOMPARE(back->SelectedForeColor(), TColor(3));
        QCOMPARE(back->SelectedBackColor(), TColor(4));
        QCOMPARE(back->BetweenForeColor(), TColor(5));
        QCOMPARE(back->BetweenBackColor(), TColor(6));
        // The set read back holds equal values but is a different object from the one passed in.
        QVERIFY(back.get() != set.get());
    }

    void scrollingMovesAttachedRulers()
    {
        TDocument d;
        TStringSelectList v;
        v.setDocument(&d);
        THRuler h;
        TVRuler r;
        v.setHRuler(&h);
        v.setVRuler(&r);
        // Scrolling passes ColIndex to the column ruler and RowIndex to the line-number ruler.
        v.setColIndex(5);
        v.setRowIndex(7);
        QCOMPARE(h.offset(), 5);
        QCOMPARE(r.Offset(), 7);
        // Detaching the column ruler stops it following ColIndex; the line-number ruler stays
        // attached.
        v.setHRuler(nullptr);
        v.setColIndex(9); // without a ruler nothing else moves
        QCOMPARE(h.offset(), 5);
    }
};

QTEST_MAIN(TestLineView)
#include "tst_lineview.moc"
