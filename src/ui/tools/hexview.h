// TfraHexView shows bytes in two grids: their values (decimal, binary or hexadecimal) and the
// characters they stand for, each row headed by its offset; Tfrmbinaryview is the window the
// Hex View command opens with the document's text.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QWidget>

class QActionGroup;
class QKeyEvent;
class QMenu;
class QScrollBar;
class QTableWidget;
class QWheelEvent;

enum TGridViewStyle { gvsDecimal, gvsBinary, gvsHexadecimal };

class TfraHexView : public QWidget
{
    Q_OBJECT

public:
    explicit TfraHexView(QWidget *aParent = nullptr);

    // The frame keeps its own copy of the bytes.
    const QByteArray &Data() const { return fdata; }
    void setData(const QByteArray &aData);
    qint32 RowWidth() const { return frowwidth; }
    void setRowWidth(qint32 aValue);
    TGridViewStyle ViewStyle() const { return fviewstyle; }
    void setViewStyle(TGridViewStyle aValue);
    qint32 RowIndex() const { return frowindex; }
    void setRowIndex(qint32 aValue);
    qint32 Curx() const { return fcurx; }
    void setCurx(qint32 aValue);
    qint32 Cury() const { return fcury; }
    void setCury(qint32 aValue);
    QFont Font() const { return ffont; }
    void setFont(const QFont &aFont);
    // Size div RowWidth: the scroll bar's maximum.
    qint32 RowCount() const { return frowcount; }

    void Refresh();
    static QString FormatByte(quint8 aByte, TGridViewStyle aStyle);

    QTableWidget *ValueGrid() const { return gridbinary; }
    QTableWidget *CharGrid() const { return gridascii; }
    QScrollBar *ScrollBar() const { return scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The grids hold only the rows that fit, so moving past their edges scrolls the data:
    // the top row becomes aRowIndex (brought into the scroll bar's range) and the cursor goes
    // to grid row aRow, column aColumn.
    void MoveTo(qint64 aRowIndex, qint64 aRow, int aColumn);
    bool MoveByKey(const QTableWidget *aGrid, const QKeyEvent *aKey);
    void MoveByWheel(const QWheelEvent *aWheel);
    void LayoutGrids();
    void FillGrids();
    void FillGrid(QTableWidget *aGrid, bool aValues);
    void SyncCursor();
    void UpdateRowCount();

    qint32 frowwidth = 8;
    QByteArray fdata;
    QFont ffont;
    qint32 fcury = 0;
    qint32 fcurx = 1;
    qint32 frowindex = 0;
    TGridViewStyle fviewstyle = gvsDecimal;
    qint32 frowcount = 0;

    QTableWidget *gridbinary;
    QTableWidget *gridascii;
    QScrollBar *scroll;
    bool fSyncing = false;
    int fwheelrest = 0; // wheel turn not yet turned into rows
    bool fRefreshing = false;
    bool fRefreshAgain = false;
};

class Tfrmbinaryview : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmbinaryview(QWidget *aParent = nullptr);

    TfraHexView *Frame() const { return fHexView; }
    QMenu *ViewMenu() const { return fViewMenu; }
    // The lines of the Information window.
    QStringList SummaryLines() const;
    void ShowSummary();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TfraHexView *fHexView;
    QMenu *fViewMenu;
};
