// TStringSelectList: the line view. It observes a document, paints a window onto its lines on a
// grid of columns, one column for every code unit, shows its marks, and asks the document to
// toggle a line's mark on every mouse press. It owns none of what it shows.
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ToggleAt(int aY);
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
