// The hex view: byte formats, offsets, blanks past the data, the scroll range, the cursor kept
// on the same byte in both grids, the summary, and the command.
#include "ui/tools/hexview.h"
#include "ui/window/commandtable.h"
#include "windowhelpers.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>

namespace {

QString cell(QTableWidget *aGrid, int aRow, int aColumn)
{
    QTableWidgetItem *item = aGrid->item(aRow, aColumn);
    return item ? item->text() : QStringLiteral("<none>");
}

// The window at the size it opens with, on aSize bytes counting 0, 1, 2, ... (modulo 256).
struct Viewer {
    Tfrmbinaryview window;
    // Bound at construction from window.Frame(), so window must stay declared before frame:
    // members are built in declaration order.
    TfraHexView &frame = *window.Frame();

    // Builds bytes 0, 1, 2, ... wrapping at 256, so a byte's decimal text equals its index modulo
    // 256. The window is shown before the style and row width are set, and events are then
    // processed so the grids are laid out at the opening size before any test measures them.
    explicit Viewer(int aSize, TGridViewStyle aStyle = gvsDecimal, int aRowWidth = 8)
    {
        QByteArray data(aSize, 0);
        for (int i = 0; i < aSize; ++i)
            data[i] = char(i % 256);
        frame.setData(data);
        window.show();
        frame.setViewStyle(aStyle);
        frame.setRowWidth(aRowWidth);
        QCoreApplication::processEvents();
    }
    // The byte under the cursor of the value grid.
    qint64 cursorByte() const
    {
        // Column 0 of each grid row holds the offset, so byte columns start at 1, hence the minus
        // one. For example, RowIndex 1, grid row rows-1, column 3 and width 8 give (1 + rows - 1)
        // * 8 + 2 = rows * 8 + 2.
        const QTableWidget *g = frame.ValueGrid();
        return (qint64(frame.RowIndex()) + g->currentRow()) * frame.RowWidth() +
               g->currentColumn() - 1;
    }
    void key(int aKey)
    {
        // Keys go to the value grid, and pending events are processed so the frame has moved its
        // data before the next check.
        QTest::keyClick(frame.ValueGrid(), Qt::Key(aKey));
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestHexView : public QObject
{
    Q_OBJECT

private slots:
    void formatByte_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        // Decimal is padded to three digits, binary to eight, and hexadecimal to two uppercase
        // digits.
        QTest::newRow("decimal 7") << 7 << int(gvsDecimal) << "007";
        QTest::newRow("decimal 255") << 255 << int(gvsDecimal) << "255";
        QTest::newRow("binary 5") << 5 << int(gvsBinary) << "00000101";
        QTest::newRow("hex 10") << 10 << int(gvsHexadecimal) << "0A";
        QTest::newRow("hex 255") << 255 << int(gvsHexadecimal) << "FF";
    }
    void formatByte()
    {
        QFETCH(int, byte);
        QFETCH(int, style);
        QFETCH(QString, text);
        QCOMPARE(TfraHexView::FormatByte(quint8(byte), TGridViewStyle(style)), text);
    }

    void gridsShowBytesAndOffsets()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        // In hexadecimal, 'A' shows as 41 in column 1 and the line feed as 0A in column 4. Column
        // 5 lies past the four bytes and holds a blank. Row 1 starts at offset 8 because the
        // default row width is 8. RowCount is 0 because it counts only full rows: 4 / 8 = 0.
        f.setData(QByteArray("AB\r\n", 4));
        f.setViewStyle(gvsHexadecimal);
        QTableWidget *values = f.ValueGrid();
        QCOMPARE(cell(values, 0, 0), QString("00000000"));
        QCOMPARE(cell(values, 0, 1), QString("41"));
        QCOMPARE(cell(values, 0, 4), QString("0A"));
        QCOMPARE(cell(values, 0, 5), QString(" "));
        QCOMPARE(cell(values, 1, 0), QString("00000008"));
        QCOMPARE(cell(f.CharGrid(), 0, 2), QString("B"));
        QCOMPARE(cell(f.CharGrid(), 0, 3), QString("\r"));
        QCOMPARE(f.RowCount(), 0);
    }

    void scrollRangeFollowsTheRowWidth()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        f.setData(QByteArray(100, 'x'));
        // The scroll maximum is the data size divided by the row width: 100 / 8 = 12, then 100 / 4
        // = 25 after the width changes.
        QCOMPARE(f.ScrollBar()->maximum(), 12);
        f.setRowWidth(4);
        QCOMPARE(f.ScrollBar()->maximum(), 25);
        // At RowIndex 24 with width 4, grid row 0 starts at byte 96 (hex 60), and its column 4 is
        // byte 99, an 'x' shown in decimal. Grid row 1 begins at 100 (hex 64), which is past the
        // data, so its bytes are blank.
        f.ScrollBar()->setValue(24);
        QCOMPARE(f.RowIndex(), 24);
        QCOMPARE(cell(f.ValueGrid(), 0, 0), QString("00000060"));
        QCOMPARE(cell(f.ValueGrid(), 0, 4), QString("120"));
        QCOMPARE(cell(f.ValueGrid(), 1, 1), QString(" "));
        QCOMPARE(cell(f.ValueGrid(), 1, 0), QString("00000064")); // offsets go on past the data
    }

    void cursorMarksTheSameByteInBothGrids()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        f.setData(QByteArray(64, 'x'));
        // Moving the cursor in either grid moves it to the same row and column in the other. Curx
        // and Cury then report that column and row.
        f.CharGrid()->setCurrentCell(2, 5);
        QCOMPARE(f.ValueGrid()->currentRow(), 2);
        QCOMPARE(f.ValueGrid()->currentColumn(), 5);
        f.ValueGrid()->setCurrentCell(1, 3);
        QCOMPARE(f.CharGrid()->currentRow(), 1);
        QCOMPARE(f.CharGrid()->currentColumn(), 3);
        QCOMPARE(f.Curx(), 3);
        QCOMPARE(f.Cury(), 1);
    }

    void largeDataFillsOnlyTheVisibleRows()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        // The grid holds only about as many rows as fit in the pane, while RowCount still counts
        // all 1310720 rows.
        f.setData(QByteArray(10 * 1024 * 1024, 'x'));
        QVERIFY(f.ValueGrid()->rowCount() < 100);
        QCOMPARE(f.RowCount(), 10 * 1024 * 1024 / 8);
    }

    // At every radix and row size the last byte column can be scrolled into the pane, while
    // the offsets stay where they are.
    void everyColumnCanBeReached_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("rowWidth");
        for (int style : {int(gvsBinary), int(gvsDecimal), int(gvsHexadecimal)})
            for (int width : {4, 8, 16, 32})
                QTest::addRow("style %d, %d a row", style, width) << style << width;
    }
    void everyColumnCanBeReached()
    {
        QFETCH(int, style);
        QFETCH(int, rowWidth);
        Viewer v(4096, TGridViewStyle(style), rowWidth);
        for (QTableWidget *grid : {v.frame.ValueGrid(), v.frame.CharGrid()}) {
            QHeaderView *offsets = grid->verticalHeader();
            QVERIFY(offsets->isVisible());
            const QRect offsetsAt = offsets->geometry();
            const int firstLeft = grid->visualItemRect(grid->item(0, 1)).left();
            QScrollBar *sideways = grid->horizontalScrollBar();
            // With the horizontal bar at its end, the last byte column (column rowWidth) must lie
            // inside the viewport. The vertical header keeps its geometry, and its row 1 still
            // reads the row width as an eight-digit uppercase hex offset.
            sideways->setValue(sideways->maximum());
            QCoreApplication::processEvents();
            const QRect last = grid->visualItemRect(grid->item(0, rowWidth));
            QVERIFY2(last.left() >= 0 && last.right() < grid->viewport()->width(),
                     qPrintable(grid->objectName()));
            QCOMPARE(offsets->geometry(), offsetsAt);
            QCOMPARE(grid->model()->headerData(1, Qt::Vertical).toString(),
                     QString::number(rowWidth, 16).toUpper().rightJustified(8, u'0'));
            // The byte columns moved, the offsets did not.
            if (sideways->maximum() > 0) {
                QVERIFY(sideways->isVisible());
                // The first byte column moves left by exactly the bar's maximum, so sideways
                // scrolling is measured in pixels.
                QCOMPARE(grid->visualItemRect(grid->item(0, 1)).left(),
                         firstLeft - sideways->maximum());
            }
        }
    }

    void binaryAtRowSize32NeedsAScrollBar()
    {
        // Binary at 32 bytes a row is wider than the opening window, so the horizontal bar must
        // have a range and be shown.
        Viewer v(1 << 20, gvsBinary, 32);
        QVERIFY(v.frame.ValueGrid()->horizontalScrollBar()->maximum() > 0);
        QVERIFY(v.frame.ValueGrid()->horizontalScrollBar()->isVisible());
        QCOMPARE(v.frame.RowCount(), (1 << 20) / 32);
    }

    void keysMoveThroughTheWholeData()
    {
        Viewer v(1000); // 125 rows of 8 and 0 bytes in the last: RowIndex runs to 125
        QTableWidget *grid = v.frame.ValueGrid();
        const int rows = grid->rowCount();
        QVERIFY(rows > 2 && rows < 100);
        grid->setFocus();
        // The cursor starts on the last grid row, column 3, which is byte 2 of that row.
        grid->setCurrentCell(rows - 1, 3);
        v.key(Qt::Key_Down); // past the last grid row: the data moves up
        // Down past the last grid row advances RowIndex by one and keeps the cursor on that row.
        // The scroll bar follows RowIndex.
        QCOMPARE(v.frame.RowIndex(), 1);
        QCOMPARE(grid->currentRow(), rows - 1);
        QCOMPARE(v.cursorByte(), qint64(rows) * 8 + 2);
        QCOMPARE(v.frame.ScrollBar()->value(), 1);
        v.key(Qt::Key_PageDown);
        // PageDown advances RowIndex by the number of grid rows.
        QCOMPARE(v.frame.RowIndex(), 1 + rows);
        grid->setCurrentCell(0, 3);
        v.key(Qt::Key_Up); // above the first grid row
        QCOMPARE(v.frame.RowIndex(), rows);
        QCOMPARE(grid->currentRow(), 0);
        v.key(Qt::Key_PageUp);
        v.key(Qt::Key_PageUp); // stops at the first row, the cursor too
        // Two PageUps from RowIndex rows would go below zero, so RowIndex clamps at 0.
        QCOMPARE(v.frame.RowIndex(), 0);
        QCOMPARE(grid->currentRow(), 0);
        v.key(Qt::Key_End);
        QCOMPARE(v.cursorByte(), qint64(999));
        QCOMPARE(cell(grid, grid->currentRow(), grid->currentColumn()),
                 QString("231")); // 999 % 256
        // End puts byte 999, on data row 124, on the bottom grid row, so RowIndex is 124 minus
        // (rows - 1).
        QCOMPARE(v.frame.RowIndex(), 124 - (rows - 1));
        QCOMPARE(v.frame.CharGrid()->currentRow(), grid->currentRow());
        v.key(Qt::Key_PageDown); // as far as the scroll bar goes
        // PageDown then stops at the scroll maximum of 125, one row past the last data row, which
        // is empty. Down cannot go further.
        QCOMPARE(v.frame.RowIndex(), v.frame.ScrollBar()->maximum());
        v.key(Qt::Key_Down);
        QCOMPARE(v.frame.RowIndex(), v.frame.ScrollBar()->maximum());
        v.key(Qt::Key_Home);
        QCOMPARE(v.frame.RowIndex(), 0);
        QCOMPARE(v.cursorByte(), qint64(0));
    }

    void wheelScrollsTheData()
    {
        Viewer v(1000);
        QWidget *pane = v.frame.ValueGrid()->viewport();
        auto turn = [&](int aDelta) {
            QWheelEvent wheel(QPointF(20, 20), pane->mapToGlobal(QPointF(20, 20)), QPoint(),
                              QPoint(0, aDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(pane, &wheel);
        };
        // One notch is a delta of 120 and moves wheelScrollLines rows. A delta of -120 therefore
        // moves RowIndex by lines.
        const int lines = QApplication::wheelScrollLines();
        turn(-120);
        QCOMPARE(v.frame.RowIndex(), lines);
        turn(-40);
        // Partial deltas accumulate: two thirds of a notch move nothing, and the third completes
        // the notch.
        turn(-40);
        QCOMPARE(v.frame.RowIndex(), lines);
        turn(-40); // the third part of a notch
        QCOMPARE(v.frame.RowIndex(), 2 * lines);
        // Deltas far past either end clamp RowIndex to 0 or to the scroll maximum.
        turn(120 * 100); // far past the top
        QCOMPARE(v.frame.RowIndex(), 0);
        QCOMPARE(v.frame.ScrollBar()->value(), 0);
        turn(-120 * 1000);
        QCOMPARE(v.frame.RowIndex(), v.frame.ScrollBar()->maximum());
    }

    void splitterNeverHidesAGrid_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("all to the characters") << 0 << 2000;
        QTest::newRow("all to the values") << 2000 << 0;
    }
    void splitterNeverHidesAGrid()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        Viewer v(1000, gvsBinary, 16);
        auto *splitter = v.frame.findChild<QSplitter *>("vsplit1");
        QVERIFY(splitter);
        // Giving one side of the splitter all of the width, and the other none, must still leave
        // each grid its offsets and one byte column.
        splitter->setSizes({left, right});
        QCoreApplication::processEvents();
        for (QTableWidget *grid : {v.frame.ValueGrid(), v.frame.CharGrid()}) {
            // Its offsets and at least one byte column stay in sight.
            QVERIFY2(grid->width() >= grid->verticalHeader()->width() + grid->columnWidth(1),
                     qPrintable(QStringLiteral("%1: %2 wide, offsets %3, column %4, minimum %5")
                                    .arg(grid->objectName())
                                    .arg(grid->width())
                                    .arg(grid->verticalHeader()->width())
                                    .arg(grid->columnWidth(1))
                                    .arg(grid->minimumWidth())));
            QVERIFY(grid->isVisible());
        }
    }

    void commandOpensTheDocument()
    {
        Tfrmmain w;
        w.show();
        // The document is saved as "AB", LF, the euro sign as one Windows-1252 byte, and LF: 5
        // bytes and no full row of 8. Grid column 4 is the fourth byte, which shows as 128 in
        // decimal.
        setDoc(w, {"AB", QString(QChar(0x20AC))});
        QStringList summary;
        QString second;
        bool decimalChecked = false;
        answerModal([&](QWidget *d) {
            auto *view = qobject_cast<Tfrmbinaryview *>(d);
            QVERIFY(view);
            summary = view->SummaryLines();
            second = cell(view->Frame()->ValueGrid(), 0, 4);
            // The Decimal entry is looked up in the submenu of the first action in the View menu.
            // It must start checked, because decimal is the view's default.
            for (QAction *a : view->ViewMenu()->actions().first()->menu()->actions())
                if (a->text() == "Decimal")
                    decimalChecked = a->isChecked();
            view->findChild<QAction *>("tbClose")->trigger();
        });
        click(w, "HexView");
        // The bytes Save would write: "AB", LF, the euro sign in Windows-1252, LF.
        QCOMPARE(summary, (QStringList{"Data Size : 5", "Rows: 0"}));
        QCOMPARE(second, QString("128"));
        QVERIFY(decimalChecked);
        // Opening the view is recorded as the last command but adds no undo step and leaves the
        // document unmodified.
        QCOMPARE(w.LastAction(), FindCommand("Hex View"));
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(!w.Modified());
    }

    void summaryWindow()
    {
        Tfrmbinaryview v;
        // With empty data, the summary window, titled Information, lists a size of 0 and 0 rows.
        // Its OK button closes it so that ShowSummary returns.
        v.Frame()->setData(QByteArray());
        QStringList lines;
        answerModal([&](QWidget *d) {
            auto *list = d->findChild<QListWidget *>("lstInformation");
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            QCOMPARE(d->windowTitle(), QString("Information"));
            d->findChild<QPushButton *>("cmdOk")->click();
        });
        v.ShowSummary();
        QCOMPARE(lines, (QStringList{"Data Size : 0", "Rows: 0"}));
    }
};

QTEST_MAIN(TestHexView)
#include "tst_hexview.moc"
