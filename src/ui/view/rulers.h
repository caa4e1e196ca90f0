// THRuler, the column ruler above the line view, and TVRuler, a line-number ruler that a line
// view can show beside it.
#pragma once

#include "ui/view/colors.h"

#include <QImage>
#include <QWidget>

enum THashAlign { haTop, haBottom, haMiddle };
enum TCaptionAlign { caTop, caBottom, caMiddle, caAboveHash, caBelowhash };

class THRuler : public QWidget
{
    Q_OBJECT

public:
    explicit THRuler(QWidget *aOwner = nullptr);

    // The settings the main window's ruler starts with; written without the setters' repaint.
    void SetRuntimeDefaults();

    bool ShowCaptions() const { return fshowcaptions; }
    void setShowCaptions(bool Value);
    bool ShowHorizontalLine() const { return fshowhorizontalline; }
    void setShowHorizontalLine(bool Value);
    qint32 offset() const { return foffset; }
    void setOffset(qint32 Value);
    quint32 HashInterval() const { return fhashinterval; }
    void setHashInterval(quint32 Value);
    quint32 CaptionInterval() const { return fcaptioninterval; }
    void setCaptionInterval(quint32 Value);
    quint32 StartingNumber() const { return fstartingnumber; }
    void setStartingNumber(quint32 Value);
    TColor BackColor() const { return fbackcolor; }
    void setBackColor(TColor Value);
    TColor Hashcolor() const { return fhashcolor; }
    void setHashcolor(TColor Value);
    TColor Horizontalcolor() const { return fhorizontalcolor; }
    void setHorizontalcolor(TColor Value);
    THashAlign HashAlign() const { return fhashalign; }
    void setHashAlign(THashAlign Value);
    bool ShowHashes() const { return fshowhashes; }
    void setShowHashes(bool Value);
    quint32 HashSize() const { return fhashsize; }
    void setHashSize(quint32 Value);
    bool AutoHashSize() const { return fautohashsize; }
    void setAutoHashSize(bool Value);
    TCaptionAlign Captionalign() const { return fcaptionalign; }
    void setCaptionalign(TCaptionAlign Value);
    bool StaticCaptionOffsets() const { return fstaticcaptionoffsets; }
    void setStaticCaptionOffsets(bool Value);

    // The number drawn above column aColumn (0-based from the left edge), or an empty string.
    QString CaptionAt(qint32 aColumn) const;
    // Width of one column: the letter W in the ruler's font, unless a line view has given it
    // its own column width (so that ticks and text share one grid whatever the view's face).
    int ColumnWidth() const;
    void setColumnWidth(int aWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Stores a property and repaints at once; a failure while painting is swallowed.
    template <typename T> void store(T &aField, T aValue);

    bool fshowcaptions = false;
    bool fshowhorizontalline = false;
    qint32 foffset = 0;
    quint32 fhashinterval = 0;
    quint32 fcaptioninterval = 0;
    quint32 fstartingnumber = 0;
    TColor fbackcolor = 0;
    TColor fhashcolor = 0;
    TColor fhorizontalcolor = 0;
    THashAlign fhashalign = haTop;
    bool fshowhashes = false;
    quint32 fhashsize = 0;
    bool fautohashsize = false;
    TCaptionAlign fcaptionalign = caTop;
    bool fstaticcaptionoffsets = false;
    int fcolumnwidth = 0; // 0: measured in the ruler's own font
};

class TVRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TVRuler(QWidget *aOwner = nullptr);

    qint32 Offset() const { return fOffset; }
    void setOffset(qint32 Value);
    TColor BackColor() const { return fBackColor; }
    void setBackColor(TColor Value);
    TColor TextColor() const { return fTextColor; }
    void setTextColor(TColor Value);
    // How many line numbers to show; nothing but the background while it is 0.
    qint32 RowsVisible() const { return fRowsVisible; }
    void setRowsVisible(qint32 Value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Draws the numbers into the off-screen buffer and shows it.
    void Redraw();

    bool fShowCaptions = true;
    bool fShowhorizontalLine = false;
    qint32 fOffset = 0;
    quint32 fHashInterval = 1;
    quint32 fCaptionInterval = 1;
    TColor fBackColor = clWhite;
    TColor fTextColor = clBlack;
    TColor fHashColor = clBlack;
    TColor fHorizontalColor = clBlack;
    THashAlign fHashAlign = haTop;
    quint32 fHashSize = 0;
    bool fAutoHashSize = false;
    TCaptionAlign fCaptionAlign = caTop;
    bool fStaticCaptionOffsets = false;
    qint32 fRowsVisible = 0;
    QImage fVideoBuffer;
};
