// The About window.
#include "ui/window/frmabout.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The program's mark: three strands woven over a grid of lines.
QPixmap programPicture()
{
    // The pixmap is 32 by 32, the same size as the label it is shown in, so it is not scaled.
    QPixmap picture(32, 32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    // Five gray grid lines, at y 4, 10, 16, 22 and 28 (y stays below 32), each from x 2 to x 29.
    for (int y = 4; y < 32; y += 6)
        p.drawLine(2, y, 29, y);
    const QColor strands[] = {QColor(0, 0, 128), QColor(0x88, 0xC0, 0xFF),
                              QColor(0x7D, 0xBE, 0x50)};
    // Strand i starts at x 4+10i at the top and ends at x 24−10i at the bottom, and its control
    // points alternate between the two. Strand 0 runs from 4 to 24 and strand 2 from 24 to 4, so
    // they cross. Strand 1 has every point at x 14, so it is a straight vertical line.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(strands[i], 3));
        QPainterPath path(QPointF(4 + 10 * i, 2));
        path.cubicTo(QPointF(24 - 10 * i, 10), QPointF(4 + 10 * i, 20), QPointF(24 - 10 * i, 30));
        p.drawPath(path);
    }
    return picture;
}

} // namespace

Tfrmabout::Tfrmabout(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("About"));
    // The children are placed by absolute geometry, with no layout, so this fixed size must hold
    // them: the notes end at y 172 and the button at 205, both inside 211.
    setFixedSize(267, 211);
    // Removes the context help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgIcon"));
    picture->setPixmap(programPicture());
    picture->setGeometry(8, 8, 32, 32);

    fTitle = new QLabel(this);
    fTitle->setObjectName(QStringLiteral("lblTitle"));
    fTitle->setFont(QFont(QStringLiteral("MS Sans Serif"), 14, QFont::Bold));
    fTitle->setStyleSheet(QStringLiteral("color: navy"));
    fTitle->setGeometry(48, 8, 209, 33);

    fAuthor = new QLabel(this);
    fAuthor->setObjectName(QStringLiteral("lblAuthor"));
    QFont authorFont = font();
    authorFont.setPointSize(8);
    authorFont.setBold(true);
    fAuthor->setFont(authorFont);
    fAuthor->setStyleSheet(QStringLiteral("color: navy"));
    fAuthor->setGeometry(48, 42, 209, 16);

    fNotes = new QPlainTextEdit(this);
    fNotes->setObjectName(QStringLiteral("memoNotes"));
    fNotes->setReadOnly(true);
    fNotes->setFocusPolicy(Qt::NoFocus);
    fNotes->setFont(QFont(QStringLiteral("Courier New"), 8));
    fNotes->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
    fNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    fNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fNotes->setGeometry(8, 64, 251, 108);

    // OK is the default button, so Enter accepts the dialog.
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    ok->setGeometry(184, 180, 75, 25);
    // Escape rejects the dialog, which closes it just as the button does.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the window in the primary screen's available area, using the fixed size set above.
    // With no primary screen it keeps the position it was given.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Title and author are read from and written to their labels, so no separate copy can go stale.
QString Tfrmabout::tagTitle() const
{
    return fTitle->text();
}

void Tfrmabout::setTagTitle(const QString &aValue)
{
    fTitle->setText(aValue);
}

QString Tfrmabout::tagAuthor() const
{
    return fAuthor->text();
}

void Tfrmabout::setTagAuthor(const QString &aValue)
{
    fAuthor->setText(aValue);
}

void Tfrmabout::ClearNotes()
{
    fNotes->clear();
}

// Each note is appended as a new paragraph. ClearNotes empties the list before new notes are
// added.
void Tfrmabout::AddNote(const QString &aNote)
{
    fNotes->appendPlainText(aNote);
}
