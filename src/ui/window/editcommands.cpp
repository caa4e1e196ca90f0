// Commands of the line edits and indentation that ask for their parameters.
#include "support/texthelpers.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/dialogs/inputquery.h"
#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

namespace {

const QString kTitle = QStringLiteral("Strandloom");

// Asks for a text and runs aOperation with it; a cancelled query gives the empty text, and the
// operation still runs and pushes its snapshot.
void withText(Tfrmmain &w, const QString &aPrompt, const QString &aOperation)
{
    QString text;
    InputQuery(&w, kTitle, aPrompt, text);
    w.ApplyOperation(aOperation, {text});
}

// Fixed Left/Right Shave: asks for a number of characters and shaves that many.
void fixedShave(Tfrmmain &w, bool aLeft)
{
    QString answer;
    InputQuery(&w, kTitle,
               aLeft ? QStringLiteral("How many bytes to lshave?")
                     : QStringLiteral("How many bytes to rshave?"),
               answer);
    if (!IsDigits(answer))
        return; // cancelled, empty or not all digits: nothing happens, nothing is recorded
    w.RecordLastAction(aLeft ? QStringLiteral("Fixed Left Shave")
                             : QStringLiteral("Fixed Right Shave"));
    QString count;
    try {
        count = QString::number(StrToInt(answer));
    } catch (...) {
        w.DocumentChanged();
        throw;
    }
    w.ApplyOperation(aLeft ? QStringLiteral("lshave") : QStringLiteral("rshave"), {count});
}

} // namespace

QString ArgumentText(bool aValue)
{
    return aValue ? QStringLiteral("true") : QStringLiteral("false");
}

bool AskDelimiterInstance(Tfrmmain &w, const QString &aTitle, const QString &aPrompt,
                          QStringList &aArguments)
{
    TfrmInputDelimiter dialog(&w);
    dialog.setTagTitle(aTitle);
    dialog.setTagPrompt(aPrompt);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    aArguments = {dialog.tagValue(), QString::number(dialog.tagInstance()),
                  ArgumentText(dialog.tagMatchCase())};
    return true;
}

void PrefixCommand(Tfrmmain &w)
{
    withText(w, QStringLiteral("Prefix: "), QStringLiteral("prefix"));
}

void SuffixCommand(Tfrmmain &w)
{
    withText(w, QStringLiteral("Suffix: "), QStringLiteral("suffix"));
}

void FixedLeftShaveCommand(Tfrmmain &w)
{
    fixedShave(w, true);
}

void FixedRightShaveCommand(Tfrmmain &w)
{
    fixedShave(w, false);
}

void DeleteToFOLCommand(Tfrmmain &w)
{
    QStringList arguments;
    if (AskDelimiterInstance(w, kTitle, QStringLiteral("Enter delimiter:"), arguments))
        w.ApplyOperation(QStringLiteral("deletefol"), arguments);
}

void DeleteToEOLCommand(Tfrmmain &w)
{
    QStringList arguments;
    if (AskDelimiterInstance(w, kTitle, QStringLiteral("Enter delimiter:"), arguments))
        w.ApplyOperation(QStringLiteral("deleteeol"), arguments);
    else
        w.DocumentChanged(); // the refresh also runs when the dialog is cancelled
}

void FixedTabCommand(Tfrmmain &w)
{
    TfrmInputNumber dialog(&w);
    dialog.setTagTitle(QStringLiteral("Fixed Tab"));
    dialog.setTagText(QStringLiteral("Enter the number of spaces to indent:"));
    dialog.setTagValue(0);
    if (dialog.exec() != QDialog::Accepted) {
        w.DocumentChanged(); // the refresh also runs when the dialog is cancelled
        return;
    }
    w.ApplyOperation(QStringLiteral("fixedtab"), {QString::number(dialog.tagValue())});
}
