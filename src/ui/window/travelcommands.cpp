// Moving through the document: Find with Find Next and Find Previous, Go to Line, and Mark
// Lines.
#include "document/linefinder.h"
#include "ui/dialogs/inputdialogs.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commands.h"
#include "ui/window/frmfind.h"
#include "ui/window/frmmain.h"

#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>

namespace {

constexpr int kMessageTime = 5000;

// Find's options, kept in the settings from one search (and one run of the program) to the next.
TFindQuery LoadFindQuery()
{
    const QSettings settings;
    return TFindQuery{settings.value(QStringLiteral("Find/Text")).toString(),
                      settings.value(QStringLiteral("Find/RegularExpression"), false).toBool(),
                      settings.value(QStringLiteral("Find/MatchCase"), false).toBool()};
}

void SaveFindQuery(const TFindQuery &aQuery)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Find/Text"), aQuery.text);
    settings.setValue(QStringLiteral("Find/RegularExpression"), aQuery.regularExpression);
    settings.setValue(QStringLiteral("Find/MatchCase"), aQuery.matchCase);
}

// Makes aLine current and shows it, in the middle of the view when it was not in sight, with
// the columns from aColumn to aColumn + aLength when they are off to one side.
void ShowLine(Tfrmmain &w, qint32 aLine, qsizetype aColumn = 0, qsizetype aLength = 0)
{
    TStringSelectList *view = w.ListBox();
    const qint32 rows = std::max(view->RowsVisible(), 1);
    if (aLine < view->RowIndex() || aLine >= view->RowIndex() + rows)
        w.VScroll()->setValue(std::max(aLine - rows / 2, 0));
    view->setCurrentLine(aLine);
    view->setFocus();
    const qsizetype left = view->ColIndex();
    if (aColumn < left || aColumn + aLength > left + view->ColsVisible()) {
        w.RefreshView(); // the scroll bar's range may not know the longest line yet
        w.HScroll()->setValue(int(std::min<qsizetype>(aColumn, INT_MAX)));
    }
}

// Searches from line aStart down or up, and shows the line found or says that there is none.
void FindFrom(Tfrmmain &w, const TFindQuery &aQuery, qint32 aStart, bool aDown)
{
    std::optional<TFindHit> hit;
    w.WithProgress([&] { hit = FindLine(w.Document().Lines(), aQuery, aStart, aDown); });
    if (!hit) {
        w.statusBar()->showMessage(QStringLiteral("Not found: \"%1\".").arg(aQuery.text),
                                   kMessageTime);
        return;
    }
    ShowLine(w, hit->line, hit->column, hit->length);
    if (hit->wrapped)
        w.statusBar()->showMessage(aDown ? QStringLiteral("Searched on from the first line.")
                                         : QStringLiteral("Searched on from the last line."),
                                   kMessageTime);
    else
        w.statusBar()->clearMessage();
}

void FindAgain(Tfrmmain &w, bool aDown)
{
    const TFindQuery query = LoadFindQuery();
    if (query.text.isEmpty()) {
        FindTextCommand(w); // nothing was looked for yet
        return;
    }
    const qint32 current = w.ListBox()->CurrentLine();
    FindFrom(w, query, aDown ? current + 1 : current - 1, aDown);
}

} // namespace

void FindTextCommand(Tfrmmain &w)
{
    TfrmFind dialog(&w);
    dialog.setQuery(LoadFindQuery());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TFindQuery query = dialog.query();
    SaveFindQuery(query);
    FindFrom(w, query, w.ListBox()->CurrentLine(), true);
}

void FindNextCommand(Tfrmmain &w)
{
    FindAgain(w, true);
}

void FindPreviousCommand(Tfrmmain &w)
{
    FindAgain(w, false);
}

void GoToLineCommand(Tfrmmain &w)
{
    const qint32 count = w.Document().Count();
    TfrmInputNumber dialog(&w);
    dialog.setTagTitle(QStringLiteral("Go to Line"));
    dialog.setTagText(QStringLiteral("Line number (1 to %1):").arg(count));
    dialog.setTagMinValue(1);
    dialog.setTagMaxValue(std::max(count, 1));
    dialog.setTagValue(w.ListBox()->CurrentLine() + 1);
    if (dialog.exec() != QDialog::Accepted || count == 0)
        return;
    // The field keeps a number below its range as typed.
    ShowLine(w, std::clamp(dialog.tagValue(), 1, count) - 1);
}

void MarkLinesCommand(Tfrmmain &w)
{
    TDocument &document = w.Document();
    TfrmInputString dialog(&w);
    dialog.setTagTitle(QStringLiteral("Mark Lines"));
    dialog.setTagPrompt(QStringLiteral("Lines, such as 3-9, 15:"));
    dialog.setTagShowMatchCase(false);
    if (const std::optional<TRange> marked = document.MarkedRange())
        dialog.setTagValue(
            marked->First == marked->Last
                ? QString::number(marked->First + 1)
                : QStringLiteral("%1-%2").arg(marked->First + 1).arg(marked->Last + 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A list that cannot be read throws before any mark changes.
    const QList<TRange> ranges = ParseLineList(dialog.tagValue(), document.Count());
    document.UnmarkAll();
    for (const TRange &range : ranges)
        document.MarkRange(range.First, range.Last);
    ShowLine(w, std::min_element(ranges.begin(), ranges.end(), [](TRange a, TRange b) {
                    return a.First < b.First;
                })->First);
}
