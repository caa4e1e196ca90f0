// Commands that combine the range with the text source: advanced unparse, merge, piggyback,
// tokens and substring.
#include "ui/window/frmmain.h"
#include "ui/commanddialogs/frmmerge.h"
#include "ui/commanddialogs/frmsubstring.h"
#include "ui/commanddialogs/frmtoken.h"
#include "ui/commanddialogs/frmunparseadvanced.h"

void Tfrmmain::UnparseAdvancedCommand()
{
    Tfrmunparseadvanced dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString blocks = TStringList(dialog.tagblockunparsepattern()).Text();
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSUnParseEx(r, dialog.taguseblockunparse(), dialog.tagdelimiters(), blocks,
                       dialog.tagprefix(), dialog.tagsuffix());
    });
}

void Tfrmmain::MergeCommand()
{
    TfrmMerge dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSMerge(r, GetSourceText(), dialog.tagType(), dialog.tagSkipLines());
    });
}

void Tfrmmain::PiggyBackCommand()
{
    RunEngineOperation(
        [this](TTTSEngine &e, TRange r) { e.TTSPiggyBack(r, SplitLines(GetSourceText())); });
}

void Tfrmmain::PiggyFrontCommand()
{
    RunEngineOperation(
        [this](TTTSEngine &e, TRange r) { e.TTSPiggyFront(r, SplitLines(GetSourceText())); });
}

void Tfrmmain::TokenCommand()
{
    TfrmToken dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const qint32 number = dialog.TokenNumber();
    const QString delimiter = dialog.Delimiter();
    const bool matchCase = dialog.MatchCase();
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        // The source is read for every action, though only Insert uses it.
        const QStringList newTokens = SplitLines(GetSourceText());
        switch (dialog.TokenAction()) {
        case taInsert:
            e.TTSInsertToken(r, *flst, newTokens, number, delimiter, matchCase);
            break;
        case taIsolate:
            e.TTSIsolateToken(r, *flst, number, delimiter, matchCase);
            break;
        case taCopy:
            e.TTSCopyToken(r, *flst, number, delimiter, matchCase);
            break;
        case taCut:
            e.TTSCutToken(r, *flst, number, delimiter, matchCase);
            break;
        case taDelete:
            e.TTSDeleteToken(r, *flst, number, delimiter, matchCase);
            break;
        }
    });
}

void Tfrmmain::SubStringCommand()
{
    Tfrmsubstring dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    qint32 task = dialog.tagTask();
    if (task < sstCopy || task > sstCutToEnd)
        task = sstCopy;
    const TRange positions{dialog.tagstartpos(), dialog.tagendpos()};
    auto run = [&] {
        UpdateSelectedRange();
        fengine->setStrings(flst);
        QStringList source = SplitLines(GetSourceText());
        WithProgress([&] { fengine->TTSSubString(fselectedrange, task, positions, source); });
        if (task == sstCopy)
            SetSourceText(TStringList(source).Text());
        else
            PushUndo();
    };
    // Copying changes no line: no snapshot and no refresh.
    if (task == sstCopy)
        run();
    else
        WithDocumentChanged(run);
}
