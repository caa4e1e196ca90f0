// The Make Chars tool.
#include "ui/tools/frmmakechar.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/numberedit.h"
#include "support/error.h"
#include "support/texthelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Every control is made here and none later; the object names given to each control let other code
// find them with findChild.
TfrmMakeChar::TfrmMakeChar(QWidget *aParent) : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Make Chars"));
    txtSequence = new QLineEdit(this);
    txtSequence->setObjectName(QStringLiteral("txtSequence"));
    // A fixed-pitch face, so that spaces and the characters the special buttons add take a
    // visible, even width; the TypeWriter hint picks another fixed-pitch face when Courier New is
    // missing.
    QFont mono(QStringLiteral("Courier New"), 8);
    mono.setStyleHint(QFont::TypeWriter);
    txtSequence->setFont(mono);
    spnValue = new TNumberEdit(this);
    spnValue->setObjectName(QStringLiteral("spnValue"));
    spnValue->setMinValue(0);
    spnValue->setMaxValue(255);
    spnValue->setValue(0);

    // Every button has auto-default off, so Enter in the sequence field presses none of them.
    auto button = [this](const QString &aCaption, const QString &aName) {
        auto *b = new QPushButton(aCaption, this);
        b->setObjectName(aName);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *add = button(QStringLiteral("&Add"), QStringLiteral("cmdAdd"));
    QPushButton *clear = button(QStringLiteral("Clear"), QStringLiteral("cmdClear"));
    QPushButton *copy = button(QStringLiteral("&Copy"), QStringLiteral("cmdCopy"));
    QPushButton *paste = button(QStringLiteral("&Paste"), QStringLiteral("cmdPaste"));
    QPushButton *ok = button(QStringLiteral("&OK"), QStringLiteral("cmdOk"));
    connect(add, &QPushButton::clicked, this, &TfrmMakeChar::AddValue);
    connect(clear, &QPushButton::clicked, txtSequence, &QLineEdit::clear);
    // Copy puts the whole sequence on the clipboard, whatever part of it is selected.
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(txtSequence->text()); });
    // Paste inserts at the field's cursor and replaces any selection, while Append always adds at
    // the end.
    connect(paste, &QPushButton::clicked, txtSequence, &QLineEdit::paste);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Each caption names its button, for example cmdCR, and the code beside it is the character
    // that button appends, for example CR appends U+000D.
    const std::pair<const char *, char16_t> specials[] = {{"BACKSPACE", 0x08}, {"CR", 0x0D},
                                                          {"LF", 0x0A},        {"TAB", 0x09},
                                                          {"SPACE", 0x20},     {"EOF", 0x1A}};
    auto *grid = new QGridLayout;
    int column = 0;
    // Row 0 of the grid holds the five command buttons in this order; row 1 holds the six special
    // characters.
    for (QPushButton *b : {add, clear, copy, paste, ok})
        grid->addWidget(b, 0, column++);
    column = 0;
    for (const auto &[caption, code] : specials) {
        QPushButton *b = button(QString::fromLatin1(caption),
                                QStringLiteral("cmd") + QString::fromLatin1(caption));
        // The character is captured by value, so each button keeps its own code after the loop
        // ends.
        const QChar c(code);
        connect(b, &QPushButton::clicked, this, [this, c] { Append(c); });
        grid->addWidget(b, 1, column++);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Sequence"), this));
    layout->addWidget(txtSequence);
    layout->addWidget(new QLabel(QStringLiteral("ASCII Character"), this));
    layout->addWidget(spnValue);
    layout->addLayout(grid);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfrmMakeChar::Sequence() const
{
    return txtSequence->text();
}

void TfrmMakeChar::Append(QChar aChar)
{
    // Setting the whole text moves the field's cursor to the end, wherever it was.
    txtSequence->setText(txtSequence->text() + aChar);
}

void TfrmMakeChar::AddValue()
{
    try {
        // The text as typed, not brought into 0..255.
        const qint32 value = StrToInt(spnValue->Editor()->text());
        // Only the low 16 bits count: "300" gives U+012C, "70000" gives U+1170 (70000 - 65536),
        // and "-1" gives U+FFFF.
        Append(QChar(char16_t(quint32(value) & 0xFFFF)));
    } catch (const StrandloomError &e) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Strandloom"), e.message(),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

void TfrmMakeChar::keyPressEvent(QKeyEvent *event)
{
    // Accepting the key and returning keeps it from QDialog::keyPressEvent, which would reject the
    // dialog; every other key takes the normal path.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
