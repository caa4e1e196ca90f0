// The line view and its column ruler share one grid: every character (tabs, controls and the
// halves of a surrogate pair included) takes one column, and the character of column k stands
// under the ruler's tick k, with every face that Appearance offers.
#include "../../documentaccess.h"
#include "ui/view/rulers.h"
#include "ui/view/stringselectlist.h"

#include <QtTest>

namespace {

// The faces of the Appearance dialog's list.
const char *const kFaces[] = {"Courier New", "Lucida Console", "MS Mincho", "FixedSys", "Terminal"};

QString digits(int aLength)
{
    QString line;
    for (int i = 1; i <= aLength; ++i)
        line += QChar(u'0' + i % 10);
    return line;
}

// The ruler over the view as the main window places them, at one font size for the view.
struct Window {
    QWidget host;
    THRuler ruler{&host};
    TStringSelectList view{&host};
    TDocument document;

    Window(const QString &aFace, int aPointSize, int aWidth, const QStringList &aLines)
    {
        ruler.SetRuntimeDefaults();
        ruler.setStartingNumber(1);
        QFont viewFont = view.font();
        viewFont.setPointSize(aPointSize);
        view.setFont(viewFont);
        view.setColorSet(
            TColorSet::Create(aFace, clBlack, clWhite, clBlack, 0xFFC088, clBlack, 0xBEFF7D));
        view.setHRuler(&ruler);
        ruler.setGeometry(0, 0, aWidth, ruler.height());
        view.setGeometry(0, ruler.height(), aWidth, 10 * view.GetRowHeight());
        host.resize(aWidth, ruler.height() + view.height());
        view.setDocument(&document);
        setLines(document, aLines);
        host.show();
    }
    QImage image() { return host.grab().toImage(); }
    int rowTop(int aRow) const { return view.y() + aRow * view.GetRowHeight(); }
};

bool dark(QRgb aPixel)
{
    return qGray(aPixel) < 160;
}

// The x positions of the ruler's ticks, left to right: the dark pixels just above its base
// line, below the captions.
QList<int> ticks(const QImage &aImage, const THRuler &aRuler)
{
    QList<int> xs;
    const int y = aRuler.height() - 3;
    for (int x = 0; x < aRuler.width(); ++x)
        if (dark(aImage.pixel(x, y)))
            xs.append(x);
    return xs;
}

// The pixels of one text row between two x positions (right edge excluded).
QImage cells(const QImage &aImage, const Window &aWindow, int aRow, int aLeft, int aRight)
{
    return aImage.copy(aLeft, aWindow.rowTop(aRow), aRight - aLeft, aWindow.view.GetRowHeight());
}

// The smallest and largest x with ink in a text row between two x positions, or (-1, -1).
QPair<int, int> inkSpan(const QImage &aImage, const Window &aWindow, int aRow, int aLeft,
                        int aRight)
{
    QPair<int, int> span(-1, -1);
    for (int x = std::max(aLeft, 0); x < std::min(aRight, aImage.width()); ++x)
        for (int y = aWindow.rowTop(aRow); y < aWindow.rowTop(aRow + 1); ++y)
            if (aImage.pixel(x, y) != QColor(Qt::white).rgb()) {
                if (span.first < 0)
                    span.first = x;
                span.second = x;
            }
    return span;
}

} // namespace

class TestColumnGrid : public QObject
{
    Q_OBJECT

private slots:
    void characterStandsUnderItsTick_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pointSize");
        for (const char *face : kFaces)
            QTest::newRow(face) << QString::fromLatin1(face) << 8;
        // Other sizes, where the face's advance lies above a whole number of pixels.
        QTest::newRow("Courier New, 9 points") << QStringLiteral("Courier New") << 9;
        QTest::newRow("Terminal, 12 points") << QStringLiteral("Terminal") << 12;
    }
    void characterStandsUnderItsTick()
    {
        QFETCH(QString, face);
        QFETCH(int, pointSize);
        // Row 0: the digits 1 to 90; row 1: only the zeros of columns 10, 20, ... 90.
        QString zeros(90, u' ');
        for (int column = 10; column <= 90; column += 10)
            zeros[column - 1] = u'0';
        Window window(face, pointSize, 1400, {digits(90), zeros});
        const int w = window.view.GetColWidth();
        QCOMPARE(window.ruler.ColumnWidth(), w);
        QCOMPARE(window.view.ColsVisible(), 1400 / w);

        const QImage image = window.image();
        const QList<int> tick = ticks(image, window.ruler);
        QCOMPARE(tick.size(), window.view.ColsVisible());
        for (int column = 10; column <= 90; column += 10) {
            const int t = tick.at(column - 1);
            // The lone zero of this column sits inside its cell, centred on the tick.
            const auto [left, right] = inkSpan(image, window, 1, t - w, t + w + 1);
            QVERIFY2(left >= 0, qPrintable(QStringLiteral("no zero at column %1").arg(column)));
            QVERIFY2(left >= t - w / 2 - 1 && right <= t + w / 2 + 1,
                     qPrintable(QStringLiteral("column %1: ink %2..%3, tick %4")
                                    .arg(column)
                                    .arg(left)
                                    .arg(right)
                                    .arg(t)));
            // In the digit line the same zero stands on the same pixels: the text does not
            // drift off the grid however far it runs.
            QCOMPARE(cells(image, window, 0, t - w / 2 + 1, t + w / 2),
                     cells(image, window, 1, t - w / 2 + 1, t + w / 2));
        }
        // Nothing is drawn past the ninetieth cell.
        QCOMPARE(inkSpan(image, window, 0, 90 * w + 1, image.width()).first, -1);
    }

    void changingTheFaceMovesTheRulersTicks()
    {
        Window window("Courier New", 8, 600, {});
        const int before = window.ruler.ColumnWidth();
        QFont bigger = window.view.font();
        bigger.setPointSize(20);
        window.view.setFont(bigger);
        QVERIFY(window.view.GetColWidth() > before);
        QCOMPARE(window.ruler.ColumnWidth(), window.view.GetColWidth());
        window.view.setHRuler(nullptr);
        QCOMPARE(window.ruler.ColumnWidth(),
                 QFontMetrics(window.ruler.font()).horizontalAdvance(u'W'));
    }

    void textIsCutAtTheLastWholeColumn()
    {
        // Forty columns and a part of one more.
        Window probe("Courier New", 8, 100, {});
        const int w = probe.view.GetColWidth();
        Window window("Courier New", 8, 40 * w + w - 1, {QString(60, u'W')});
        QCOMPARE(window.view.ColsVisible(), 40);
        const QImage image = window.image();
        QVERIFY(inkSpan(image, window, 0, 39 * w, 40 * w).first >= 0);
        QCOMPARE(inkSpan(image, window, 0, 40 * w + 1, image.width()).first, -1);
    }

    // Each row of a line and the same line with every special character replaced by a blank:
    // the other characters must stand on the same pixels, and the special ones look as given.
    void specialCharactersTakeOneColumn_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("blanked");
        QTest::addColumn<QString>("marks"); // per column: '.' nothing, 'f' faint, 'd' dark
        QTest::newRow("leading tabs") << QStringLiteral("\t\t\t\tEND") << QStringLiteral("    END")
                                      << QStringLiteral("ffff...");
        QTest::newRow("tabs between")
            << QStringLiteral("a\tb\tc") << QStringLiteral("a b c") << QStringLiteral(".f.f.");
        QTest::newRow("NUL and other controls")
            << QStringLiteral("x") + QChar(0) + QStringLiteral("y\x01z\x7F!") + QChar(0x85)
            << QStringLiteral("x y z ! ") << QStringLiteral(".d.d.d.d");
        QTest::newRow("surrogate pair is two columns")
            << QStringLiteral("a\U0001F600b") << QStringLiteral("a  b") << QStringLiteral("....");
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
                                        << QStringLiteral("a b") << QStringLiteral(".d.");
        QTest::newRow("wide character")
            << QStringLiteral("\u4E2Dbc") << QStringLiteral(" bc") << QStringLiteral("...");
    }
    void specialCharactersTakeOneColumn()
    {
        QFETCH(QString, line);
        QFETCH(QString, blanked);
        QFETCH(QString, marks);
        Window window("Courier New", 8, 400, {line, blanked});
        const int w = window.view.GetColWidth();
        const QImage image = window.image();
        for (int column = 0; column < blanked.size(); ++column) {
            const QString where = QStringLiteral("column %1").arg(column);
            if (blanked.at(column) != u' ') {
                QVERIFY2(cells(image, window, 0, column * w, (column + 1) * w) ==
                             cells(image, window, 1, column * w, (column + 1) * w),
                         qPrintable(where));
                continue;
            }
            bool anyInk = false, anyDark = false;
            const QImage cell = cells(image, window, 0, column * w, (column + 1) * w);
            for (int x = 0; x < cell.width(); ++x)
                for (int y = 0; y < cell.height(); ++y) {
                    anyInk |= cell.pixel(x, y) != QColor(Qt::white).rgb();
                    anyDark |= dark(cell.pixel(x, y));
                }
            if (marks.at(column) == u'f') {
                QVERIFY2(anyInk && !anyDark, qPrintable(where + " should hold a faint mark"));
            } else if (marks.at(column) == u'd') {
                QVERIFY2(anyDark, qPrintable(where + " should hold a visible mark"));
            }
        }
        // Nothing spills into the cell after the line.
        QCOMPARE(inkSpan(image, window, 0, line.size() * w, image.width()).first, -1);
    }

    void pairCutByTheLeftEdgeKeepsTheColumns()
    {
        // Scrolled one column: the pair's second half is column 0, and "b" stays at column 1.
        Window window("Courier New", 8, 400, {QStringLiteral("\U0001F600b"), QStringLiteral(" b")});
        const int w = window.view.GetColWidth();
        window.view.setColIndex(1);
        const QImage image = window.image();
        QCOMPARE(cells(image, window, 0, w, 2 * w), cells(image, window, 1, 0, w)); // "b"
    }
};

QTEST_MAIN(TestColumnGrid)
#include "tst_columngrid.moc"
