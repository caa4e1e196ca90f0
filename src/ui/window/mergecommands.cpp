// Commands that combine the range with the text source: advanced unparse, merge, tokens and
// substring.
#include "support/texthelpers.h"
#include "ui/commanddialogs/frmmerge.h"
#include "ui/commanddialogs/frmsubstring.h"
#include "ui/commanddialogs/frmtoken.h"
#include "ui/commanddialogs/frmunparseadvanced.h"
#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

namespace {

// The dialog's block lines as the operation's comma-separated list. Every line must be a
// number, as the operation reads them; none means blocks of one line.
QString blockList(Tfrmmain &w, const QStringList &aLines)
{
    QStringList blocks;
    // An empty document is left alone before its blocks are read.
    if (w.Document()->isEmpty())
        return QStringLiteral("1");
    try {
        for (const QString &line : SplitLines(TStringList(aLines).Text()))
            blocks << QString::number(StrToInt(line));
    } catch (...) {
        w.DocumentChanged();
        throw;
    }
    return blocks.isEmpty() ? QStringLiteral("1") : blocks.join(QLatin1Char(','));
}

} // namespace

void UnparseAdvancedCommand(Tfrmmain &w)
{
    Tfrmunparseadvanced dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has expanded its delimiter entries already; they go in as the text source.
    w.ApplyOperation(QStringLiteral("unparseex"),
                     {ArgumentText(dialog.taguseblockunparse()),
                      blockList(w, dialog.tagblockunparsepattern()), dialog.tagprefix(),
                      dialog.tagsuffix()},
                     dialog.tagdelimiters());
}

void MergeCommand(Tfrmmain &w)
{
    TfrmMerge dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.ApplyOperation(QStringLiteral("merge"),
                     {QString::number(dialog.tagType()), QString::number(dialog.tagSkipLines())});
}

void TokenCommand(Tfrmmain &w)
{
    TfrmToken dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const char *operations[] = {"inserttoken", "isolatetoken", "copytoken", "cuttoken",
                                "deletetoken"};
    const int action = std::clamp(int(dialog.TokenAction()), int(taInsert), int(taDelete));
    const TApplyResult result =
        w.ApplyOperation(QString::fromLatin1(operations[action]),
                         {QString::number(dialog.TokenNumber()), dialog.Delimiter(),
                          ArgumentText(dialog.MatchCase())});
    // Copy Token and Cut Token always fill the system clipboard, whatever the text source.
    if (result.sourceOutWritten)
        QApplication::clipboard()->setText(result.sourceOut);
}

void SubStringCommand(Tfrmmain &w)
{
    Tfrmsubstring dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    qint32 task = dialog.tagTask();
    if (task < sstCopy || task > sstCutToEnd)
        task = sstCopy;
    const QStringList arguments{QString::number(task), QString::number(dialog.tagstartpos()),
                                QString::number(dialog.tagendpos())};
    if (task != sstCopy) {
        w.ApplyOperation(QStringLiteral("substring"), arguments);
        return;
    }
    // Copying changes no line: no snapshot and no refresh.
    w.UpdateSelectedRange();
    TApplyResult result;
    w.WithProgress([&] {
        result = w.Model().Read(QStringLiteral("substring"), arguments, w.Model().MarkedRange(),
                                {w.GetSourceText(), std::nullopt});
    });
    w.SetSourceText(result.sourceOut);
}
