// TStringSelectList: the line view. It observes a document, paints a window onto its lines on a
// grid of columns, one column for every code unit, shows its marks, and asks the document to
// toggle a line's mark on every mouse press. It owns none of what it shows but its current
// line, which the keys move and mark from.
#pragma once

#include "ui/view/colorset.h"

#include <QFont>
#include <QRawFont>
#include <QWidget>

class TDocument;
class THRuler;
class TVRuler;

class TStringSelectList : public QWidget
{
    Q_OBJECT

public:
    explicit TStringSelectList(QWidget *aOwner = nullptr);

    // The document it shows and marks in; none: an empty view.
    TDocument *Document() const { return fDocument; }
    void setDocument(TDocument *aDocument);

    qint32 ColIndex() const { return fColIndex; }
    // Stores the value and moves an attached column ruler; the caller repaints the view.
    void setColIndex(qint32 aValue);
    qint32 RowIndex() const { return fRowIndex; }
    // Stores the value and moves an attached line-number ruler; the caller repaints the view.
    void setRowIndex(qint32 aValue);
    qint32 ColsVisible() const { return fColsVisible; }
    void setColsVisible(qint32 aValue) { fColsVisible = aValue; }
    qint32 RowsVisible() const { return fRowsVisible; }
    void setRowsVisible(qint32 aValue) { fRowsVisible = aValue; }
    THRuler *HRuler() const { return fHRuler; }
    // The ruler takes the view's column width, so that its ticks stand over the columns.
    void setHRuler(THRuler *aRuler);
    TVRuler *VRuler() const { return fVRuler; }
    void setVRuler(TVRuler *aRuler) { fVRuler = aRuler; }

    // Shows each blank as a faint dot and tints the blanks and tabs at the end of a line.
    bool ShowWhiteSpace() const { return fShowWhiteSpace; }
    void setShowWhiteSpace(bool aShow);

    // A new set holding the current face and colours.
    IColorSetRef ColorSet() const;
    // Takes over face and colours, recomputes the visible rows and columns, repaints.
    void setColorSet(const IColorSetRef &aColorSet);

    // Pixel height of one text row and width of one column in the view's font. Every
    // character is drawn in a cell of that width, whatever the face's own advance.
    int GetRowHeight() const;
    int GetColWidth() const;
    // The visible row under pixel row aY of the client area.
    int RowAtY(int aY) const;

    // The current line: the one the keys move and Space marks, framed while the view holds its
    // window's focus; within the document whenever it is read (0 for an empty one).
    qint32 CurrentLine() const;
    // Makes aLine (kept within the document) current and scrolls the fewest rows that show it.
    void setCurrentLine(qint32 aLine);

signals:
    // The view scrolled itself to show its current line; the window's scroll bar follows.
    void scrolled(qint32 aRowIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A press at pixel row aY: toggles that line's mark, or with Shift marks up to it; either
    // way the line becomes current.
    void PressAt(int aY, Qt::KeyboardModifiers aModifiers);
    // Scrolls by aScroll rows, then makes aLine current and shows it; with aMark, marks every
    // line from the newest mark (none: from the line that was current) to it.
    void MoveTo(qint64 aLine, qint64 aScroll, bool aMark);
    void UpdateVisibleCounts();
    // What one paint draws with, measured once: the face as glyphs and the cell size.
    struct TCellGrid {
        const QRawFont *raw;
        int width;
        int height;
        int ascent;
    };
    // Draws aCount characters of aLine from index aFirst, one a column, in the row at aTop.
    void DrawCells(QPainter &p, const TCellGrid &aGrid, const QString &aLine, qsizetype aFirst,
                   int aCount, int aTop, const QColor &aFore, const QColor &aBack) const;
    // Draws text the face lacks, narrowed to aCells and clipped to aClip.
    void DrawSqueezed(QPainter &p, const QString &aText, const QRect &aCells, const QRect &aClip,
                      int aBaseline) const;
    // The face as glyphs, for placing each on its column; made again when the font changes.
    const QRawFont &RawFont() const;

    TDocument *fDocument = nullptr;
    bool fShowWhiteSpace = false;
    qint32 fRowIndex = 0;
    qint32 fColIndex = 0;
    qint32 fColsVisible = 0;
    qint32 fRowsVisible = 0;
    qint32 fCurrent = 0;

    THRuler *fHRuler = nullptr;
    TVRuler *fVRuler = nullptr;
    TColor fSelectedForeColor = clBlack;
    TColor fSelectedBackColor = clBlack;
    TColor fBackColor = clBlack;
    TColor fForeColor = clBlack;
    TColor fBetweenBackColor = clBlack;
    TColor fBetweenForeColor = clBlack;

    mutable QRawFont fRawFont;
    mutable QFont fRawFontSource;
    mutable bool fRawFontValid = false;
};
