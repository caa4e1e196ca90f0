// The dialogs of the commands that ask for the arguments of their catalogue row, each made as
// its command shows it fresh. Tfrmmain::RunDialogCommand runs them all.
#include "engine/textentries.h"
#include "support/error.h"
#include "support/texthelpers.h"
#include "ui/commanddialogs/frmdeletelines.h"
#include "ui/commanddialogs/frmfixsymbols.h"
#include "ui/commanddialogs/frmjustify.h"
#include "ui/commanddialogs/frmmerge.h"
#include "ui/commanddialogs/frmnumber.h"
#include "ui/commanddialogs/frmparse.h"
#include "ui/commanddialogs/frmreplace.h"
#include "ui/commanddialogs/frmsortfield.h"
#include "ui/commanddialogs/frmsortoptions.h"
#include "ui/commanddialogs/frmsubstring.h"
#include "ui/commanddialogs/frmtoken.h"
#include "ui/commanddialogs/frmunparseadvanced.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/dialogs/inputquery.h"
#include "ui/window/commands.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Caption of the prompts that do not carry a title of their own: the text prompt, the fixed
// shaves, Delete To and Duplicate.
const QString kTitle = QStringLiteral("Strandloom");

// The row's catalogue operation as text; the shave prompt puts it in its question and the sort
// dialog looks the catalogue row up by it.
QString operationOf(const TCommandRow &aRow)
{
    return QString::fromLatin1(aRow.call.operation);
}

// The fixed shaves run only for an answer of digits; Cancel, an empty answer or anything else
// does nothing and records nothing.
class TShavePrompt : public TfrmInputQuery
{
public:
    using TfrmInputQuery::TfrmInputQuery;
    // Show() reports whether the query was accepted; IsDigits then turns down an answer such as ""
    // or "12a", so ask() returns false and the command goes no further.
    bool ask() override { return Show() && IsDigits(textValue()); }
    // The count as a number: anything but digits, or digits beyond 32 bits, is refused.
    QStringList arguments() const override
    {
        // Checked again because arguments() is also read apart from ask(), as when Edit Step
        // builds its preview while the prompt is still open.
        if (!IsDigits(textValue()))
            throw StrandloomError(QStringLiteral("Enter a whole number of bytes."));
        // Passing the digits through StrToInt and back writes the count in plain form, so an
        // answer of "007" becomes the argument "7".
        return {QString::number(StrToInt(textValue()))};
    }
};

// A number prompt; without bounds it keeps the field's own.
std::unique_ptr<TfrmInputNumber> numberPrompt(Tfrmmain &w, const QString &aTitle,
                                              const QString &aText, qint32 aValue,
                                              std::optional<qint32> aMin = std::nullopt,
                                              std::optional<qint32> aMax = std::nullopt)
{
    // The prompt is parented to the main window and handed back as its concrete type, so that
    // TInflatePrompts can keep the two prompts it makes.
    auto dialog = std::make_unique<TfrmInputNumber>(&w);
    dialog->setTagTitle(aTitle);
    dialog->setTagText(aText);
    // Only the bounds passed are applied: the Inflate insert prompt passes none and keeps the
    // field's own, while its skip prompt passes 1 and 2100000000.
    if (aMin)
        dialog->setTagMinValue(*aMin);
    if (aMax)
        dialog->setTagMaxValue(*aMax);
    dialog->setTagValue(aValue);
    return dialog;
}

// Shared by Delete To, Align and Rotate, which differ only in the title and prompt they pass.
std::unique_ptr<ICommandDialog> delimiterPrompt(Tfrmmain &w, const QString &aTitle,
                                                const QString &aPrompt)
{
    auto dialog = std::make_unique<TfrmInputDelimiter>(&w);
    dialog->setTagTitle(aTitle);
    dialog->setTagPrompt(aPrompt);
    return dialog;
}

// Inflate asks two numbers in turn: the lines to insert, then the lines to skip.
class TInflatePrompts : public ICommandDialog
{
public:
    // Both prompts are made at once and start at 1; only the skip prompt gets bounds, 1 to
    // 2100000000.
    explicit TInflatePrompts(Tfrmmain &w)
        : fInsert(numberPrompt(w, QStringLiteral("Inflate"),
                               QStringLiteral("Enter the number of lines to insert:"), 1)),
          fSkip(numberPrompt(w, QStringLiteral("Inflate"),
                             QStringLiteral("Enter the number of lines to skip:"), 1, 1,
                             2100000000))
    {}
    // The && stops at a cancelled insert prompt, so the skip prompt opens only after the first one
    // was accepted.
    bool ask() override { return fInsert->ask() && fSkip->ask(); }
    // Insert count first, then skip count: answers 2 and 3 give {"2", "3"}.
    QStringList arguments() const override { return fInsert->arguments() + fSkip->arguments(); }
    // Each prompt previews both numbers: the skip prompt's own until it is asked.
    QList<QDialog *> previewHosts() override { return {fInsert.get(), fSkip.get()}; }
    // Hands each prompt its own entry; mid() yields an empty list when the list is shorter, so
    // {"2"} leaves the skip prompt with no arguments.
    void setArguments(const QStringList &aArguments) override
    {
        fInsert->setArguments(aArguments.mid(0, 1));
        fSkip->setArguments(aArguments.mid(1, 1));
    }

private:
    // Both prompts live exactly as long as this composite dialog, which owns them.
    std::unique_ptr<TfrmInputNumber> fInsert;
    std::unique_ptr<TfrmInputNumber> fSkip;
};

// The pattern lines are checked as the dialog's own: the row would also take two plain lists
// of numbers, or the text source for no lines at all, which it is never given here.
class TInflatePatternPrompt : public TfrmInputList
{
public:
    using TfrmInputList::TfrmInputList;
    // The skips and inserts parsed here are dropped: the call serves only as the check, and the
    // lines go on to the operation as typed.
    QStringList arguments() const override
    {
        const QStringList items = tagItems();
        TIntegerList skips;
        TIntegerList inserts;
        ParsePatternLines(items, skips, inserts);
        return items;
    }
    // An empty text rather than none, so that changedStep in Edit Step copies this empty text into
    // the step and never the window's source text.
    std::optional<QString> sourceText() const override { return QString(); }
};

} // namespace

// The prompt is the row's name and a colon, so a row named Prefix asks "Prefix: ".
std::unique_ptr<ICommandDialog> TextPromptDialog(Tfrmmain &w, const TCommandRow &aRow)
{
    return std::make_unique<TfrmInputQuery>(&w, kTitle, QString::fromLatin1(aRow.name) + ": ");
}

// For a row whose operation is lshave the question reads "How many bytes to lshave?".
std::unique_ptr<ICommandDialog> FixedShaveDialog(Tfrmmain &w, const TCommandRow &aRow)
{
    return std::make_unique<TShavePrompt>(
        &w, kTitle, QStringLiteral("How many bytes to %1?").arg(operationOf(aRow)));
}

// Uses the program's title, whereas Align and Rotate below title their prompts with their own
// names.
std::unique_ptr<ICommandDialog> DeleteToDialog(Tfrmmain &w, const TCommandRow &)
{
    return delimiterPrompt(w, kTitle, QStringLiteral("Enter delimiter:"));
}

std::unique_ptr<ICommandDialog> AlignDialog(Tfrmmain &w, const TCommandRow &)
{
    return delimiterPrompt(w, QStringLiteral("Align"), QStringLiteral("Enter Delimiter:"));
}

std::unique_ptr<ICommandDialog> RotateDialog(Tfrmmain &w, const TCommandRow &)
{
    return delimiterPrompt(w, QStringLiteral("Rotate"), QStringLiteral("Enter delimiter:"));
}

// Starts at 0 and keeps the field's own bounds.
std::unique_ptr<ICommandDialog> FixedTabDialog(Tfrmmain &w, const TCommandRow &)
{
    return numberPrompt(w, QStringLiteral("Fixed Tab"),
                        QStringLiteral("Enter the number of spaces to indent:"), 0);
}

std::unique_ptr<ICommandDialog> JustifyDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmJustify>(&w);
}

// A string prompt rather than the delimiter prompt that Align uses, with the same title and prompt
// text.
std::unique_ptr<ICommandDialog> AlignAllDialog(Tfrmmain &w, const TCommandRow &)
{
    auto dialog = std::make_unique<TfrmInputString>(&w);
    dialog->setTagTitle(QStringLiteral("Align"));
    dialog->setTagPrompt(QStringLiteral("Enter Delimiter:"));
    return dialog;
}

std::unique_ptr<ICommandDialog> NumberDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmNumber>(&w);
}

// Bounds 1 to 1000000000; the starting value passed is 0.
std::unique_ptr<ICommandDialog> DuplicateDialog(Tfrmmain &w, const TCommandRow &)
{
    return numberPrompt(w, kTitle,
                        QStringLiteral("Enter the number of copies you want (inclusive): "), 0, 1,
                        1000000000);
}

std::unique_ptr<ICommandDialog> InflateDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TInflatePrompts>(w);
}

// Starts with the single line "[1][1]": skip one line, then insert one.
std::unique_ptr<ICommandDialog> InflatePatternDialog(Tfrmmain &w, const TCommandRow &)
{
    auto dialog = std::make_unique<TInflatePatternPrompt>(&w);
    dialog->setTagTitle(QStringLiteral("Inflate pattern"));
    dialog->setTagItems({QStringLiteral("[1][1]")});
    dialog->setTagCaption(QStringLiteral(
        "Enter the pattern to inflate.  The format of each line is \"[x][y]\", where x is the "
        "number of lines to skip, and y is the number of lines to insert.  Skipping will occur "
        "first."));
    return dialog;
}

std::unique_ptr<ICommandDialog> ParseDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<Tfrmparse>(&w);
}

std::unique_ptr<ICommandDialog> UnparseDialog(Tfrmmain &w, const TCommandRow &)
{
    auto dialog = std::make_unique<TfrmInputString>(&w);
    dialog->setTagTitle(QStringLiteral("Unparse"));
    dialog->setTagPrompt(QStringLiteral("Enter delimiter:"));
    // Unlike Unparse 2 below, this prompt hides its Match Case box.
    dialog->setTagShowMatchCase(false);
    return dialog;
}

std::unique_ptr<ICommandDialog> Unparse2Dialog(Tfrmmain &w, const TCommandRow &)
{
    // The dialog keeps its own caption and prompt; its Match Case box is shown and not used.
    auto dialog = std::make_unique<TfrmInputString>(&w);
    dialog->setTagMatchCaseArgument(false);
    return dialog;
}

std::unique_ptr<ICommandDialog> UnparseAdvancedDialog(Tfrmmain &w, const TCommandRow &)
{
    auto dialog = std::make_unique<Tfrmunparseadvanced>(&w);
    // Tells the dialog whether the document has no lines, counted when the dialog is made.
    dialog->setTagDocumentEmpty(w.Document().Count() == 0);
    return dialog;
}

std::unique_ptr<ICommandDialog> MergeDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmMerge>(&w);
}

// At least 1, so each pass moves on by one line or more.
std::unique_ptr<ICommandDialog> ExpandTemplateDialog(Tfrmmain &w, const TCommandRow &)
{
    return numberPrompt(w, QStringLiteral("Expand Template"),
                        QStringLiteral("Enter the number of lines to increment after each "
                                       "iteration:"),
                        1, 1, INT_MAX);
}

std::unique_ptr<ICommandDialog> TokenDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmToken>(&w);
}

std::unique_ptr<ICommandDialog> SubStringDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<Tfrmsubstring>(&w);
}

std::unique_ptr<ICommandDialog> ReplaceDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmReplace>(&w);
}

std::unique_ptr<ICommandDialog> ReplaceRegExDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmReplaceRegEx>(&w);
}

std::unique_ptr<ICommandDialog> DeleteLinesDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmDeleteLines>(&w);
}

std::unique_ptr<ICommandDialog> FixSymbolsDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<Tfrmfixsymbols>(&w);
}

std::unique_ptr<ICommandDialog> SortOptionsDialog(Tfrmmain &w, const TCommandRow &aRow)
{
    // Without a catalogue row, takes() answers false for both options and the dialog's caption
    // falls back to the bare operation name.
    const TOperation *row = FindOperation(operationOf(aRow));
    auto takes = [row](const char *aName) {
        return row && std::any_of(row->params.begin(), row->params.end(),
                                  [aName](const TOperationParameter &aParam) {
                                      // Matched exactly and case-sensitively against the
                                      // catalogue's parameter names.
                                      return qstrcmp(aParam.name, aName) == 0;
                                  });
    };
    // The two flags say whether the operation has a MATCHCASE and a DESCENDING parameter, so a
    // sort listing only MATCHCASE passes true then false.
    return std::make_unique<TfrmSortOptions>(row ? row->caption : operationOf(aRow),
                                             takes("MATCHCASE"), takes("DESCENDING"), &w);
}

std::unique_ptr<ICommandDialog> SortByFieldDialog(Tfrmmain &w, const TCommandRow &)
{
    return std::make_unique<TfrmSortField>(&w);
}
