// The Advanced Unparse dialog and its delimiter-pattern parser.
#include "ui/commanddialogs/frmunparseadvanced.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"
#include "engine/ttsengine.h"
#include "support/error.h"
#include "support/stringlist.h"
#include "support/texthelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Trimming goes through TrimControls and is returned as a QString of its own.
QString trimmed(const QString &aText)
{
    return TrimControls(aText).toString();
}

QStringList memoLines(const QPlainTextEdit *aMemo)
{
    return SplitLines(aMemo->toPlainText());
}

void setMemoLines(QPlainTextEdit *aMemo, const QStringList &aLines)
{
    aMemo->setPlainText(aLines.join(QLatin1Char('\n')));
}

// Trims every line and drops the empty ones, walking from the last line up.
QStringList trimmedNonEmpty(QStringList aLines)
{
    // Walking backward lets removeAt drop a line without shifting the lines still to visit. For
    // example, "a", blank, "b" becomes "a", "b".
    for (qsizetype i = aLines.size() - 1; i >= 0; --i) {
        aLines[i] = trimmed(aLines[i]);
        if (aLines[i].isEmpty())
            aLines.removeAt(i);
    }
    return aLines;
}

// Both memos are monospaced, do not wrap and have a fixed height of 64, so each pattern entry
// stays on one visible line.
QPlainTextEdit *makeMemo(QWidget *aParent, const QString &aName, const QString &aText)
{
    auto *memo = new QPlainTextEdit(aText, aParent);
    memo->setObjectName(aName);
    QFont mono(QStringLiteral("Courier New"));
    // The TypeWriter hint asks for a monospaced substitute when Courier New is absent.
    mono.setStyleHint(QFont::TypeWriter);
    memo->setFont(mono);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFixedHeight(64);
    return memo;
}

} // namespace

Tfrmunparseadvanced::Tfrmunparseadvanced(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Advanced Unparse"));

    auto *blockGroup = new QGroupBox(QStringLiteral("Block Unparse"), this);
    chkuseblockunparse = new QCheckBox(QStringLiteral("Use &Block Unparse"), blockGroup);
    chkuseblockunparse->setObjectName(QStringLiteral("chkuseblockunparse"));
    auto *blockLabel = new QLabel(
        QStringLiteral("Specify the pattern for block unparse.  This is a list of numbers "
                       "indicating the number of items for each line."),
        blockGroup);
    blockLabel->setWordWrap(true);
    // The block pattern starts as the single entry 2.
    memounparseblockpattern =
        makeMemo(blockGroup, QStringLiteral("memounparseblockpattern"), QStringLiteral("2"));
    auto *blockLayout = new QVBoxLayout(blockGroup);
    blockLayout->addWidget(chkuseblockunparse);
    blockLayout->addWidget(blockLabel);
    blockLayout->addWidget(memounparseblockpattern);

    auto *delimiterGroup = new QGroupBox(QStringLiteral("Delimiters"), this);
    auto *delimiterLabel = new QLabel(
        QStringLiteral("Specify the delimiter pattern.  This is a list of delimiters to use and "
                       "their run length (how many to use), with each specified in square "
                       "brackets.  [ and ] delimiter are acceptable."),
        delimiterGroup);
    delimiterLabel->setObjectName(QStringLiteral("lbldelimiterpattern"));
    delimiterLabel->setWordWrap(true);
    delimiterLabel->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on this label into a message listing the parsed delimiters (see
    // eventFilter).
    delimiterLabel->installEventFilter(this);
    fDelimiterLabel = delimiterLabel;
    memounparsemultidelimiterpattern =
        makeMemo(delimiterGroup, QStringLiteral("memounparsemultidelimiterpattern"),
                 QStringLiteral("[, ][1]"));
    auto *delimiterLayout = new QVBoxLayout(delimiterGroup);
    delimiterLayout->addWidget(delimiterLabel);
    delimiterLayout->addWidget(memounparsemultidelimiterpattern);

    auto *misc = new QGroupBox(QStringLiteral("Miscellaneous"), this);
    txtunparseadvancedprefix = new QLineEdit(misc);
    txtunparseadvancedprefix->setObjectName(QStringLiteral("txtunparseadvancedprefix"));
    txtunparseadvancedsuffix = new QLineEdit(misc);
    txtunparseadvancedsuffix->setObjectName(QStringLiteral("txtunparseadvancedsuffix"));
    for (QLineEdit *edit : {txtunparseadvancedprefix, txtunparseadvancedsuffix})
        edit->installEventFilter(this); // entering selects all
    auto *miscLayout = new QGridLayout(misc);
    miscLayout->addWidget(new QLabel(QStringLiteral("Prefix"), misc), 0, 0);
    miscLayout->addWidget(txtunparseadvancedprefix, 0, 1);
    miscLayout->addWidget(new QLabel(QStringLiteral("Suffix"), misc), 1, 0);
    miscLayout->addWidget(txtunparseadvancedsuffix, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(blockGroup);
    layout->addWidget(delimiterGroup);
    layout->addWidget(misc);
    layout->addLayout(AddOkCancel(this));
    // Only the width is fixed. The word-wrapped labels set the height.
    setFixedWidth(360);
}

bool Tfrmunparseadvanced::taguseblockunparse() const
{
    return chkuseblockunparse->isChecked();
}

QStringList Tfrmunparseadvanced::tagblockunparsepattern() const
{
    return memoLines(memounparseblockpattern);
}

QString Tfrmunparseadvanced::tagdelimiters() const
{
    QStringList lines = memoLines(memounparsemultidelimiterpattern);
    QStringList delimiters;
    // ParseDelimiterEntries returns a line index on a syntax error and a negative value on
    // success. On an error this getter gives an empty string and leaves the memo as it is.
    if (ParseDelimiterEntries(lines, delimiters) >= 0)
        return QString();
    // The parsed delimiters become the text of a TStringList.
    return TStringList(delimiters).Text();
}

QString Tfrmunparseadvanced::tagprefix() const
{
    return txtunparseadvancedprefix->text();
}

QString Tfrmunparseadvanced::tagsuffix() const
{
    return txtunparseadvancedsuffix->text();
}

int Tfrmunparseadvanced::ParseDelimiterPattern(QStringList &aDelimiters)
{
    QStringList lines = memoLines(memounparsemultidelimiterpattern);
    const qsizetype before = lines.size();
    // lines is passed by reference and may come back with a different count. Only then is the memo
    // rewritten, so it shows the entries the parser used.
    const int error = ParseDelimiterEntries(lines, aDelimiters);
    if (lines.size() != before)
        setMemoLines(memounparsemultidelimiterpattern, lines);
    return error;
}

QString Tfrmunparseadvanced::DescribeDelimiterPattern()
{
    QStringList delimiters;
    const int error = ParseDelimiterPattern(delimiters);
    if (error >= 0)
        return QStringLiteral("Syntax error in line ") + QString::number(error + 1);
    return delimiters.join(QLatin1Char('\n'));
}

int Tfrmunparseadvanced::Message(const QString &aText, bool aQuestion)
{
    // A question offers Yes and No, and the caller compares the result with QMessageBox::Yes. A
    // warning has only OK.
    QMessageBox box(aQuestion ? QMessageBox::Question : QMessageBox::Warning, windowTitle(), aText,
                    aQuestion ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

void Tfrmunparseadvanced::accept()
{
    try {
        // The checks run in order, and each failure returns before TCommandDialog::accept so the
        // dialog stays open. First comes the block pattern (only when Block Unparse is checked),
        // then an empty delimiter pattern, then its syntax.
        if (taguseblockunparse()) {
            const QStringList blocks = trimmedNonEmpty(memoLines(memounparseblockpattern));
            // The memo is rewritten with the trimmed, non-empty lines even when they pass, so what
            // the user sees is what is read.
            setMemoLines(memounparseblockpattern, blocks);
            if (blocks.isEmpty()) {
                Message(QStringLiteral("You have chosen to use the Block Unparse option, but "
                                       "neglected to enter a pattern."));
                return;
            }
        }
        const QStringList entries = trimmedNonEmpty(memoLines(memounparsemultidelimiterpattern));
        setMemoLines(memounparsemultidelimiterpattern, entries);
        if (entries.isEmpty()) {
            if (Message(
                    QStringLiteral("You must enter a delimiter pattern.\r\nWould you like me to "
                                   "provide a default comma delimiter pattern?"),
                    true) == QMessageBox::Yes)
                memounparsemultidelimiterpattern->setPlainText(QStringLiteral("[,][1]"));
            // Yes fills in a default pattern but still returns. The user sees the pattern and
            // presses OK again to accept it.
            return;
        }
        QStringList delimiters;
        // Parsing runs after the memo was rewritten, so the line number reported refers to the
        // trimmed entries.
        const int error = ParseDelimiterPattern(delimiters);
        if (error >= 0) {
            Message(QStringLiteral("There is a syntax error on line ") +
                    QString::number(error + 1) + QStringLiteral(" of the delimiters list."));
            return;
        }
    } catch (...) {
        // A run length beyond 32 bits, or more delimiters than memory holds: reported, and the
        // dialog stays open.
        Guard(this, [this] { Message(CurrentErrorText()); });
        return;
    }
    TCommandDialog::accept();
}

bool Tfrmunparseadvanced::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the delimiter label shows the parsed delimiters one per line, or the line of the
    // syntax error. This goes through ParseDelimiterPattern, which may rewrite the memo.
    if (watched == fDelimiterLabel && event->type() == QEvent::MouseButtonPress) {
        Guard(this, [this] {
            const QString text = DescribeDelimiterPattern();
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Strandloom"), text,
                            QMessageBox::Ok, this);
            box.exec();
        });
        // Returning true consumes the press, so the label never receives it.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // selectAll is queued so it runs after the edit has handled the focus and any click that
        // gave it focus, which would otherwise clear the selection.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // All other events pass on unchanged.
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> Tfrmunparseadvanced::sourceText() const
{
    // These are the same checks as in accept, raised as StrandloomError instead of shown in a box,
    // and the memo is not rewritten. The result is the delimiter list as TStringList text.
    QStringList entries = trimmedNonEmpty(memoLines(memounparsemultidelimiterpattern));
    if (entries.isEmpty())
        throw StrandloomError(QStringLiteral("You must enter a delimiter pattern."));
    QStringList delimiters;
    const int error = ParseDelimiterEntries(entries, delimiters);
    if (error >= 0)
        throw StrandloomError(QStringLiteral("There is a syntax error on line ") +
                              QString::number(error + 1) +
                              QStringLiteral(" of the delimiters list."));
    return TStringList(delimiters).Text();
}

QStringList Tfrmunparseadvanced::arguments() const
{
    // The block lines as OK reads them: trimmed, the empty ones left out.
    const QStringList lines = trimmedNonEmpty(tagblockunparsepattern());
    // The arguments refuse an empty block pattern when Block Unparse is on, with the same text
    // that accept shows.
    if (taguseblockunparse() && lines.isEmpty())
        throw StrandloomError(QStringLiteral("You have chosen to use the Block Unparse option, "
                                             "but neglected to enter a pattern."));
    QStringList blocks;
    // With fDocumentEmpty set, no block numbers are written and the second argument falls back to
    // 1.
    if (!fDocumentEmpty) {
        for (const QString &line : lines)
            blocks << QString::number(StrToInt(line));
    }
    // There are four arguments: the Block Unparse flag, the comma-joined block numbers, the prefix
    // and the suffix. The delimiters travel through sourceText instead.
    return {ArgumentText(taguseblockunparse()),
            blocks.isEmpty() ? QStringLiteral("1") : blocks.join(QLatin1Char(',')), tagprefix(),
            tagsuffix()};
}

void Tfrmunparseadvanced::setArguments(const QStringList &aArguments)
{
    chkuseblockunparse->setChecked(ArgumentBool(aArguments, 0, taguseblockunparse()));
    setMemoLines(memounparseblockpattern, aArguments.value(1).split(QLatin1Char(',')));
    txtunparseadvancedprefix->setText(aArguments.value(2));
    txtunparseadvancedsuffix->setText(aArguments.value(3));
}

void Tfrmunparseadvanced::setSourceText(const QString &aText)
{
    // Runs of equal neighbouring delimiters collapse into one entry with a count. Lines ",", ",",
    // ";" become [,][2] and [;][1].
    const QStringList delimiters = SplitLines(aText);
    QStringList entries;
    for (qsizetype i = 0; i < delimiters.size();) {
        qsizetype run = 1;
        while (i + run < delimiters.size() && delimiters.at(i + run) == delimiters.at(i))
            ++run;
        entries << QStringLiteral("[%1][%2]").arg(delimiters.at(i)).arg(run);
        i += run;
    }
    setMemoLines(memounparsemultidelimiterpattern, entries);
}
