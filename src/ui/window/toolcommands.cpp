// The commands that run no dialog of a catalogue row: Shuffle with a new seed, the tools, the
// filter, White Space, About and Appearance.
#include "support/documentfile.h"
#include "ui/commanddialogs/frmaddbreaks.h"
#include "ui/filter/frmfilter.h"
#include "ui/tools/frmmakechar.h"
#include "ui/tools/hexview.h"
#include "ui/view/appearance.h"
#include "ui/view/fonts.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commands.h"
#include "ui/window/frmabout.h"
#include "ui/window/frmmain.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QRandomGenerator>

void ShuffleCommand(Tfrmmain &w)
{
    // A new order each time; the seed is recorded with the step, so a recipe repeats it.
    const quint32 seed = QRandomGenerator::global()->bounded(quint32(INT_MAX));
    w.ApplyOperation(QStringLiteral("shuffle"), {QString::number(seed)});
}

void WhiteSpaceCommand(Tfrmmain &w)
{
    // Every copy of the menu item shows the state, whichever of them or the button was used.
    const bool show = !w.ListBox()->ShowWhiteSpace();
    w.ListBox()->setShowWhiteSpace(show);
    for (QAction *item : w.findChildren<QAction *>()) {
        if (item->text() == QLatin1String("White Space"))
            item->setChecked(show);
    }
}

void AddBreaksCommand(Tfrmmain &w)
{
    // The dialog is shown and read by nothing: the document stays as it is.
    TfrmAddBreaks dialog(&w);
    if (!dialog.LoadError().isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Strandloom"), dialog.LoadError(),
                        QMessageBox::Ok, &w);
        box.exec();
    }
    dialog.exec();
}

void MakeCharsCommand(Tfrmmain &w)
{
    TfrmMakeChar dialog(&w);
    dialog.exec();
}

void Tfrmmain::setFilterActive(bool aActive)
{
    fFilterActive = aActive;
    FindMenuItem(QStringLiteral("Filter|Active"))->setChecked(fFilterActive);
    ShowFilterStatus();
}

void Tfrmmain::setFilter(const TSelectionFilter &aFilter)
{
    fFilter.Assign(aFilter);
    fFilterPassing.reset();
    ShowFilterStatus();
}

const TSelectionFilter *Tfrmmain::ActiveFilter() const
{
    return fFilterActive && fFilter.Count() > 0 ? &fFilter : nullptr;
}

void Tfrmmain::ShowFilterStatus()
{
    if (!fFilterActive) {
        fFilterPanel->clear();
        return;
    }
    const TStringList &lines = fdocument->Lines();
    if (!fFilterPassing)
        fFilterPassing = fFilter.Count() > 0
                             ? qint32(fFilter.Passing(lines, 0, lines.Count() - 1).size())
                             : lines.Count();
    fFilterPanel->setText(QStringLiteral("Filter active (%1 of %2 lines pass)")
                              .arg(*fFilterPassing)
                              .arg(lines.Count()));
}

void FilterActiveCommand(Tfrmmain &w)
{
    w.setFilterActive(!w.FilterActive());
}

void EditFilterCommand(Tfrmmain &w)
{
    TfrmFilter dialog(&w);
    dialog.AssignFilter(w.Filter());
    if (dialog.exec() == QDialog::Accepted)
        w.setFilter(dialog.Filter());
}

void HexViewCommand(Tfrmmain &w)
{
    // The bytes Save would write: the encoding, its byte-order mark and the line ends.
    Tfrmbinaryview view(&w);
    view.Frame()->setData(DocumentFileBytes(w.Document().Lines()));
    view.exec();
}

void AboutCommand(Tfrmmain &w)
{
    Tfrmabout about(&w);
    about.setTagTitle(QStringLiteral("Strandloom (64 bit)"));
    about.setTagAuthor(QStringLiteral("The Strandloom developers"));
    about.ClearNotes();
    about.AddNote(QStringLiteral("Strandloom Version : 0.08"));
    about.AddNote(QStringLiteral("TTSEngine Version : 0.01"));
    about.exec();
}

void AppearanceCommand(Tfrmmain &w)
{
    TfrmAppearance dialog(&w);
    dialog.ClearFontNameList();
    for (const QString &face : FixedPitchFamilies())
        dialog.AddFontName(face);
    dialog.setColorSet(w.ListBox()->ColorSet());
    dialog.setFontSize(w.ListBox()->font().pointSize());
    dialog.exec();
    // There is no cancel: however the dialog was closed, its choices apply.
    w.ListBox()->setColorSet(dialog.ColorSet());
    w.setViewFontSize(dialog.FontSize());
    w.StoreSettings();
}
