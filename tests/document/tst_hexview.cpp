// The hex view: byte formats, offsets, blanks past the data, the scroll range, the cursor kept
// on the same byte in both grids, the summary, and the command.
#include "document/commandtable.h"
#include "tools/hexview.h"
#include "windowhelpers.h"

#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>

namespace {

QString cell(QTableWidget *aGrid, int aRow, int aColumn)
{
    QTableWidgetItem *item = aGrid->item(aRow, aColumn);
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

class TestHexView : public QObject
{
    Q_OBJECT

private slots:
    // Each style pads to a fixed width with uppercase hex: three digits for decimal, eight for
    // binary and two for hex.
    void formatByte_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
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

    // With the default width of eight bytes a row, column 0 holds the hex offset and columns 1 to
    // 8 hold the bytes. For the four bytes, 0x0A lands in column 4 and column 5 gets a blank.
    // RowCount() is 4 / 8 = 0.
    void gridsShowBytesAndOffsets()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        f.setData(QByteArray("AB\r\n", 4));
        f.setViewStyle(gvsHexadecimal);
        QTableWidget *values = f.ValueGrid();
        QCOMPARE(cell(values, 0, 0), QString("00000000"));
        QCOMPARE(cell(values, 0, 1), QString("41"));
        QCOMPARE(cell(values, 0, 4), QString("0A"));
        QCOMPARE(cell(values, 0, 5), QString(" "));
        QCOMPARE(cell(values, 1, 0), QString("00000008"));
        QCOMPARE(cell(f.CharGrid(), 0, 2), QString("B"));
        // Control characters are put into the character grid as they are, not replaced.
        QCOMPARE(cell(f.CharGrid(), 0, 3), QString("\r"));
        QCOMPARE(f.RowCount(), 0);
    }

    // The scroll maximum is the byte count divided by the row width: 100 / 8 = 12, and 100 / 4 =
    // 25.
    void scrollRangeFollowsTheRowWidth()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        f.setData(QByteArray(100, 'x'));
        QCOMPARE(f.ScrollBar()->maximum(), 12);
        f.setRowWidth(4);
        QCOMPARE(f.ScrollBar()->maximum(), 25);
        // Row 24 at four bytes a row starts at byte 96 (0x60). Its last cell is byte 99, 'x',
        // shown as 120 in the default decimal style. The next row starts at byte 100, so its cells
        // are blank.
        f.ScrollBar()->setValue(24);
        QCOMPARE(f.RowIndex(), 24);
        QCOMPARE(cell(f.ValueGrid(), 0, 0), QString("00000060"));
        QCOMPARE(cell(f.ValueGrid(), 0, 4), QString("120"));
        QCOMPARE(cell(f.ValueGrid(), 1, 1), QString(" "));
        QCOMPARE(cell(f.ValueGrid(), 1, 0), QString("00000064")); // offsets go on past the data
    }

    // Moving the current cell in either grid moves the other one too. Curx() follows the column
    // and Cury() follows the row.
    void cursorMarksTheSameByteInBothGrids()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        f.setData(QByteArray(64, 'x'));
        f.CharGrid()->setCurrentCell(2, 5);
        QCOMPARE(f.ValueGrid()->currentRow(), 2);
        QCOMPARE(f.ValueGrid()->currentColumn(), 5);
        f.ValueGrid()->setCurrentCell(1, 3);
        QCOMPARE(f.CharGrid()->currentRow(), 1);
        QCOMPARE(f.CharGrid()->currentColumn(), 3);
        QCOMPARE(f.Curx(), 3);
        QCOMPARE(f.Cury(), 1);
    }

    // Only the rows that fit in the window become table rows. RowCount() still counts the whole
    // data: 10485760 / 8 = 1310720.
    void largeDataFillsOnlyTheVisibleRows()
    {
        TfraHexView f;
        f.resize(500, 300);
        f.show();
        f.setData(QByteArray(10 * 1024 * 1024, 'x'));
        QVERIFY(f.ValueGrid()->rowCount() < 100);
        QCOMPARE(f.RowCount(), 10 * 1024 * 1024 / 8);
    }

    void commandOpensTheDocument()
    {
        Tfrmmain w;
        w.show();
        // The value grid shows the euro sign at byte index 4, so "AB" plus its line break takes
        // four bytes. The euro sign takes one byte and a two-byte break follows, for 7 in all, and
        // 7 / 8 gives "Rows: 0".
        setDoc(w, {"AB", QString(QChar(0x20AC))});
        QStringList summary;
        QString second;
        bool decimalChecked = false;
        // The callback runs while the view is open modally. It reads everything first and closes
        // the view last so that the click can return.
        answerModal([&](QWidget *d) {
            auto *view = qobject_cast<Tfrmbinaryview *>(d);
            QVERIFY(view);
            summary = view->SummaryLines();
            second = cell(view->Frame()->ValueGrid(), 0, 5);
            // The first entry of the view menu is a submenu of styles, and Decimal starts checked.
            for (QAction *a : view->ViewMenu()->actions().first()->menu()->actions())
                if (a->text() == "Decimal")
                    decimalChecked = a->isChecked();
            view->findChild<QAction *>("tbClose")->trigger();
        });
        click(w, "HexView");
        QCOMPARE(summary, (QStringList{"Data Size : 7", "Rows: 0"}));
        QCOMPARE(second, QString("172")); // U+20AC keeps its low byte, 0xAC
        QVERIFY(decimalChecked);
        // Opening the view is recorded as the last command but adds no undo step and leaves the
        // document unmodified.
        QCOMPARE(w.LastAction(), FindCommand(&Tfrmmain::HexViewCommand));
        QVERIFY(w.UndoHistory().isEmpty());
        QVERIFY(!w.Modified());
    }

    // With empty data the summary dialog, titled Information, lists a size of 0 and 0 rows. It is
    // closed through cmdOk.
    void summaryWindow()
    {
        Tfrmbinaryview v;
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
