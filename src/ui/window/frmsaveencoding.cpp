// The save question about characters an encoding cannot store.
#include "ui/window/frmsaveencoding.h"

#include "ui/dialogs/dialogkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the encoding's name for the question's text. Both UTF-16 byte orders share one name. The
// two UTF-8 kinds break out of the switch to the final return, as does any value the switch does
// not list, so they read "UTF-8".
QString encodingName(TFileEncoding aEncoding)
{
    switch (aEncoding) {
    case TFileEncoding::Ansi:
        return QStringLiteral("Windows-1252");
    case TFileEncoding::Utf16LE:
    case TFileEncoding::Utf16BE:
        return QStringLiteral("UTF-16");
    case TFileEncoding::Utf8:
    case TFileEncoding::Utf8NoBom:
        break;
    }
    return QStringLiteral("UTF-8");
}

} // namespace

// Builds the question for the encoding that lacks characters. Each of the three buttons stores its
// answer and then closes the dialog. Until a button is pressed, the stored answer stays at its
// CancelSave default.
TfrmSaveEncoding::TfrmSaveEncoding(TFileEncoding aEncoding, QWidget *aParent) : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Strandloom"));
    setObjectName(QStringLiteral("frmSaveEncoding"));
    auto *message =
        new QLabel(QStringLiteral("The document holds characters that %1 cannot store. Save it "
                                  "as UTF-8, or replace them with '?'?")
                       .arg(encodingName(aEncoding)),
                   this);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setWordWrap(true);

    // Each button first records its answer, then closes the dialog: Cancel with reject, the other
    // two with accept. Auto-default is off, so Enter does not move to whichever button has focus.
    auto addButton = [this](const QString &aCaption, const QString &aName, TAnswer aAnswer) {
        auto *button = new QPushButton(aCaption, this);
        button->setObjectName(aName);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, aAnswer] {
            fAnswer = aAnswer;
            if (aAnswer == CancelSave)
                reject();
            else
                accept();
        });
        return button;
    };
    QPushButton *utf8 =
        addButton(QStringLiteral("Save as UTF-8"), QStringLiteral("cmdUtf8"), SaveAsUtf8);
    // Save as UTF-8 is the one default button, so Enter picks it.
    utf8->setDefault(true);
    QPushButton *replace = addButton(QStringLiteral("Replace with '?'"),
                                     QStringLiteral("cmdReplace"), ReplaceCharacters);
    QPushButton *cancel =
        addButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), CancelSave);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(utf8);
    buttons->addWidget(replace);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addLayout(buttons);
    utf8->setFocus();
}

// When the text fits, it returns true at once: no dialog is shown and aEncoding is untouched.
bool ChooseSaveEncoding(QWidget *aParent, bool aFits, TFileEncoding &aEncoding)
{
    if (aFits)
        return true;
    TfrmSaveEncoding question(aEncoding, aParent);
    // The exec result is not read. The answer comes from tagAnswer, which is CancelSave when the
    // window was closed without a button.
    question.exec();
    switch (question.tagAnswer()) {
    case TfrmSaveEncoding::SaveAsUtf8:
        // The new encoding is UTF-8 without a byte-order mark, whatever aEncoding was before.
        aEncoding = TFileEncoding::Utf8NoBom;
        return true;
    case TfrmSaveEncoding::ReplaceCharacters:
        // aEncoding keeps its value; only the return value tells the caller to go on.
        return true;
    case TfrmSaveEncoding::CancelSave:
        break;
    }
    return false;
}
