// The editor window.
#include "ui/window/frmedit.h"

#include "ui/dialogs/inputdialogs.h"
#include "ui/window/filedialogs.h"
#include "ui/window/frmsaveencoding.h"
#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/error.h"
#include "support/stringlist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

// About 4 MB of text: the toolkit's text document takes a good part of a second for that.
qsizetype Tfrmedit::sBackgroundLoadSize = 2'000'000;

// The toolbar's Accept and the OK button both accept the dialog, and its Discard and Cancel both
// reject it. New, Load and Save act on the text area.
Tfrmedit::Tfrmedit(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("Edit"));
    resize(394, 396);

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setIconSize(QSize(16, 16));
    // The icons are the style's standard pixmaps, so the toolbar needs no image resources.
    auto addTool = [&](QStyle::StandardPixmap aIcon, const QString &aHint, const QString &aName) {
        QAction *action = tools->addAction(style()->standardIcon(aIcon), aHint);
        action->setToolTip(aHint);
        action->setObjectName(aName);
        return action;
    };
    QAction *accept =
        addTool(QStyle::SP_DialogApplyButton, QStringLiteral("Accept changes and return"),
                QStringLiteral("tbAccept"));
    tools->addSeparator();
    QAction *clear = addTool(QStyle::SP_FileIcon, QStringLiteral("New"), QStringLiteral("tbNew"));
    QAction *load = addTool(QStyle::SP_DialogOpenButton, QStringLiteral("Load from file"),
                            QStringLiteral("tbLoad"));
    QAction *save = addTool(QStyle::SP_DialogSaveButton, QStringLiteral("Save to file"),
                            QStringLiteral("tbSave"));
    tools->addSeparator();
    QAction *discard =
        addTool(QStyle::SP_DialogDiscardButton, QStringLiteral("Discard changes and return"),
                QStringLiteral("tbDiscard"));

    memoText = new QPlainTextEdit(this);
    memoText->setObjectName(QStringLiteral("memoText"));
    QFont mono(QStringLiteral("Courier New"), 8);
    mono.setStyleHint(QFont::TypeWriter);
    memoText->setFont(mono);
    memoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    // Only panel0 is ever written, with the line count or "Loading...". Panels 1 to 4 are created
    // empty.
    fLinesPanel = new QLabel(status);
    fLinesPanel->setObjectName(QStringLiteral("panel0"));
    status->addWidget(fLinesPanel);
    for (int i = 1; i < 5; ++i) {
        auto *panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        status->addWidget(panel);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tools);
    layout->addWidget(memoText, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    // The file dialogs are made once and reused, so each keeps its state between uses.
    fOpenDialog = MakeOpenDialog(this);
    fSaveDialog = MakeSaveDialog(this);

    connect(accept, &QAction::triggered, this, &QDialog::accept);
    connect(discard, &QAction::triggered, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QAction::triggered, memoText, &QPlainTextEdit::clear);
    connect(load, &QAction::triggered, this, &Tfrmedit::LoadFromFile);
    connect(save, &QAction::triggered, this, &Tfrmedit::SaveToFile);
    connect(memoText, &QPlainTextEdit::textChanged, this, &Tfrmedit::ShowLineCount);
    // Shows the count for the empty text at once. An empty document has one block of length 1, so
    // it shows "Lines: 0".
    ShowLineCount();
    memoText->setFocus();
}

Tfrmedit::~Tfrmedit()
{
    // A load still running captures this and writes fLoaded, so the thread must end before the
    // window goes. The document it made is deleted with it.
    if (fLoader) {
        fLoader->wait();
        delete fLoaded;
        delete fLoader;
    }
}

QString Tfrmedit::tagText() const
{
    // FinishLoading changes members, hence the const_cast. Reading the text first waits for any
    // background load to finish.
    const_cast<Tfrmedit *>(this)->FinishLoading();
    // The raw text, not toPlainText(): that one turns no-break spaces into spaces. Lines are
    // held apart by paragraph separators there.
    QString text = memoText->document()->toRawText();
    // Each block break becomes '\n', and ToCrLfText then makes it CR LF.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return ToCrLfText(text);
}

void Tfrmedit::setTagText(const QString &aValue)
{
    // A load still running is finished first, so that it cannot later replace the text set here.
    FinishLoading();
    // Texts shorter than sBackgroundLoadSize are set directly on this thread.
    if (aValue.size() < sBackgroundLoadSize) {
        // One signal for the whole text, not one per block.
        {
            const QSignalBlocker quiet(memoText);
            memoText->setPlainText(FromCrLfText(aValue));
        }
        // Called by hand because the signal block above suppressed textChanged.
        ShowLineCount();
        return;
    }
    // Splitting a large text into the text document's blocks takes seconds; it is done on a
    // thread of its own, so that the window shows at once and can be moved or cancelled.
    memoText->setReadOnly(true);
    fLinesPanel->setText(QStringLiteral("Loading..."));
    fLinesPanel->setFixedWidth(fLinesPanel->fontMetrics().horizontalAdvance(fLinesPanel->text()));
    QThread *gui = thread();
    // The lambda holds its own copy of aValue. The document is made without a parent on the worker
    // thread, and it is that thread which may move it.
    fLoader = QThread::create([this, aValue, gui] {
        auto *document = new QTextDocument;
        document->setUndoRedoEnabled(false);
        document->setPlainText(FromCrLfText(aValue));
        // Moved to the GUI thread before it is published, so it can later be parented to memoText,
        // which lives there.
        document->moveToThread(gui);
        fLoaded = document;
    });
    // Queued, so FinishLoading runs on the window's thread. If tagText or setTagText has already
    // finished the load, fLoader is null and this call returns at once.
    connect(fLoader, &QThread::finished, this, &Tfrmedit::FinishLoading, Qt::QueuedConnection);
    fLoader->start();
}

void Tfrmedit::FinishLoading()
{
    if (!fLoader)
        return;
    // wait returns only after the thread function has stored fLoaded, so the pointer read below is
    // the finished document.
    fLoader->wait();
    delete fLoader;
    fLoader = nullptr;
    QTextDocument *document = std::exchange(fLoaded, nullptr);
    // QPlainTextEdit takes only a document with a plain text layout. The font is set to match the
    // text area's.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(memoText->font());
    // Parented to memoText, so the document is deleted with it.
    document->setParent(memoText);
    {
        const QSignalBlocker quiet(memoText);
        memoText->setDocument(document); // the text area's earlier document is deleted
    }
    // Undo is turned on only after the document is installed, so loading the text is not an undo
    // step.
    document->setUndoRedoEnabled(true);
    memoText->setReadOnly(false);
    ShowLineCount();
}

void Tfrmedit::ShowLineCount()
{
    // Counted from the text area's blocks: splitting the whole text again on every keystroke
    // would make typing in a large buffer crawl.
    const QTextDocument *document = memoText->document();
    int count = document->blockCount();
    // Examples: "a\nb" gives 2 blocks with a last block of length 2, so 2 lines. "a\nb\n" gives 3
    // blocks with an empty last block of length 1, so 2 lines.
    if (document->lastBlock().length() <= 1)
        --count; // an empty last line is not counted
    const QString text = QStringLiteral("Lines: %1").arg(count);
    fLinesPanel->setText(text);
    // The panel is sized to fit the text exactly.
    fLinesPanel->setFixedWidth(fLinesPanel->fontMetrics().horizontalAdvance(text));
}

void Tfrmedit::LoadFromFile()
{
    const QString name = ChooseFile(fOpenDialog);
    // An empty name means the user cancelled the file dialog.
    if (name.isEmpty())
        return;
    try {
        TStringList lines;
        ReadDocumentFile(name, lines);
        // The encoding and line end are stored only after the file was read and its text set. On
        // an error nothing changes and a message is shown.
        setTagText(lines.Text());
        fEncoding = lines.Encoding();
        fLineEnd = lines.LineEnd();
    } catch (const StrandloomError &e) {
        QMessageBox::critical(this, QStringLiteral("Strandloom"), e.message());
    }
}

void Tfrmedit::SaveToFile()
{
    const QString name = ChooseFile(fSaveDialog);
    if (name.isEmpty())
        return;
    try {
        // CanEncode tells whether the current encoding can hold every line. ChooseSaveEncoding may
        // change the encoding and returns false when the user cancels.
        const QStringList lines = SplitFileLines(tagText());
        TFileEncoding encoding = fEncoding;
        if (!ChooseSaveEncoding(this, CanEncode(lines, encoding), encoding))
            return;
        WriteDocumentFile(name, TStringList(lines), encoding, fLineEnd);
        // The chosen encoding is kept only after the write succeeded.
        fEncoding = encoding;
    } catch (const StrandloomError &e) {
        QMessageBox::critical(this, QStringLiteral("Strandloom"), e.message());
    }
}
