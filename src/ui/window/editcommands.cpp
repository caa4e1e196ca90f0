// Commands of the line edits, spacing and indentation, and case conversions.
#include "ui/dialogs/inputdialogs.h"
#include "ui/dialogs/inputquery.h"
#include "ui/window/frmmain.h"
#include "support/texthelpers.h"

namespace {

const QString kTitle = QStringLiteral("Strandloom");

} // namespace

void Tfrmmain::PrefixCommand()
{
    // Asked after the range is computed; a cancelled query prefixes nothing, still a snapshot.
    WithDocumentChanged([this] {
        UpdateSelectedRange();
        QString text;
        InputQuery(this, kTitle, QStringLiteral("Prefix: "), text);
        RunEngineStep([&](TTTSEngine &e, TRange r) { e.TTSPrefix(r, text); });
    });
}

void Tfrmmain::SuffixCommand()
{
    WithDocumentChanged([this] {
        UpdateSelectedRange();
        QString text;
        InputQuery(this, kTitle, QStringLiteral("Suffix: "), text);
        RunEngineStep([&](TTTSEngine &e, TRange r) { e.TTSSuffix(r, text); });
    });
}

void Tfrmmain::TrimCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSTrim(r, QStringLiteral(" ")); });
}

void Tfrmmain::LeftTrimCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSLTrim(r, QStringLiteral(" ")); });
}

void Tfrmmain::RightTrimCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSRTrim(r, QStringLiteral(" ")); });
}

void Tfrmmain::LeftShaveCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSLShave(r, 1); });
}

void Tfrmmain::RightShaveCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSRShave(r, 1); });
}

void Tfrmmain::FixedShave(bool aLeft)
{
    QString answer;
    InputQuery(this, kTitle,
               aLeft ? QStringLiteral("How many bytes to lshave?")
                     : QStringLiteral("How many bytes to rshave?"),
               answer);
    if (!IsDigits(answer))
        return; // cancelled, empty or not all digits: nothing happens, nothing is recorded
    RecordLastAction(aLeft ? &Tfrmmain::FixedLeftShaveCommand : &Tfrmmain::FixedRightShaveCommand);
    WithDocumentChanged([&] {
        UpdateSelectedRange();
        const qint32 n = StrToInt(answer);
        RunEngineStep([&](TTTSEngine &e, TRange r) {
            if (aLeft)
                e.TTSLShave(r, n);
            else
                e.TTSRShave(r, n);
        });
    });
}

void Tfrmmain::FixedLeftShaveCommand()
{
    FixedShave(true);
}

void Tfrmmain::FixedRightShaveCommand()
{
    FixedShave(false);
}

void Tfrmmain::DeleteToFOLCommand()
{
    TfrmInputDelimiter dialog(this);
    dialog.setTagTitle(kTitle);
    dialog.setTagPrompt(QStringLiteral("Enter delimiter:"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    RunEngineOperation([&](TTTSEngine &e, TRange r) {
        e.TTSDeleteFOL(r, dialog.tagValue(), dialog.tagInstance(), dialog.tagMatchCase());
    });
}

void Tfrmmain::DeleteToEOLCommand()
{
    // The refresh also runs when the dialog is cancelled.
    WithDocumentChanged([this] {
        TfrmInputDelimiter dialog(this);
        dialog.setTagTitle(kTitle);
        dialog.setTagPrompt(QStringLiteral("Enter delimiter:"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) {
            e.TTSDeleteEOL(r, dialog.tagValue(), dialog.tagInstance(), dialog.tagMatchCase());
        });
    });
}

void Tfrmmain::SingleSpaceCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSSingleChar(r, u' '); });
}

void Tfrmmain::DoubleSpaceCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSDoubleChar(r, u' '); });
}

void Tfrmmain::HalfSpaceCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSHalfChar(r, u' '); });
}

void Tfrmmain::NoSpaceCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSNoChar(r, u' '); });
}

void Tfrmmain::DoubleTabCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSDoubleTab(r); });
}

void Tfrmmain::HalfTabCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSHalfTab(r); });
}

void Tfrmmain::FixedTabCommand()
{
    WithDocumentChanged([this] {
        TfrmInputNumber dialog(this);
        dialog.setTagTitle(QStringLiteral("Fixed Tab"));
        dialog.setTagText(QStringLiteral("Enter the number of spaces to indent:"));
        dialog.setTagValue(0);
        if (dialog.exec() != QDialog::Accepted)
            return;
        RunEngineStep([&](TTTSEngine &e, TRange r) { e.TTSFixedTab(r, dialog.tagValue()); });
    });
}

void Tfrmmain::IndentCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSIndent(r, 1); });
}

void Tfrmmain::UndentCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSUndent(r, 1); });
}

void Tfrmmain::UpperCaseCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSUpperCase(r); });
}

void Tfrmmain::LowerCaseCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSLowerCase(r); });
}

void Tfrmmain::ToggleCaseCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSToggleCase(r); });
}

void Tfrmmain::MixedCaseCommand()
{
    RunEngineOperation([](TTTSEngine &e, TRange r) { e.TTSMixedCase(r); });
}
