// What the window remembers between runs (window geometry, appearance, the text source, the
// file dialogs' folders, the recent files, the undo memory limit), Options › Restore Defaults,
// Options › Undo Memory Limit, and File › Open Recent.
// A settings file that is damaged or holds values of another kind is read as far as it makes
// sense; whatever cannot be read keeps its default.
#include "ui/dialogs/inputdialogs.h"
#include "ui/view/colorset.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/commands.h"
#include "ui/window/frmmain.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <limits>

namespace {

constexpr int kRecentFiles = 10;
constexpr int kDefaultFontSize = 10;
constexpr qint64 kMegabyte = 1024 * 1024;
// The least undo memory limit the user can set: room for a few steps of a small document.
constexpr qint32 kMinUndoBudgetMB = 16;

// The undo memory limit a window starts with, in megabytes: the document's default.
qint32 defaultUndoBudgetMB()
{
    return qint32(std::clamp<qint64>(DefaultUndoBudget() / kMegabyte, kMinUndoBudgetMB,
                                     std::numeric_limits<qint32>::max()));
}

// A colour from the settings, or aDefault when the value is missing or no colour.
TColor readColor(const QSettings &aSettings, const char *aKey, TColor aDefault)
{
    bool ok = false;
    const uint value = aSettings.value(QLatin1String(aKey)).toUInt(&ok);
    return ok && value <= 0xFFFFFF ? TColor(value) : aDefault;
}

// The dialogs whose folders are remembered, under their settings keys.
QList<std::pair<const char *, QFileDialog *>> folderDialogs(const Tfrmmain &w)
{
    return {{"folders/open", w.OpenDialog()},
            {"folders/save", w.SaveDialog()},
            {"folders/recipeOpen", w.RecipeOpenDialog()},
            {"folders/recipeSave", w.RecipeSaveDialog()}};
}

} // namespace

void Tfrmmain::RestoreSettings()
{
    const QSettings settings;
    if (settings.status() != QSettings::NoError)
        return; // a damaged file: every default stays
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());

    const IColorSetRef defaults = DefaultColorSet();
    QString face = settings.value(QStringLiteral("appearance/font")).toString();
    if (face.isEmpty())
        face = defaults->FontName();
    fListBox->setColorSet(TColorSet::Create(
        face, readColor(settings, "appearance/normalFore", defaults->NormalForeColor()),
        readColor(settings, "appearance/normalBack", defaults->NormalBackColor()),
        readColor(settings, "appearance/selectedFore", defaults->SelectedForeColor()),
        readColor(settings, "appearance/selectedBack", defaults->SelectedBackColor()),
        readColor(settings, "appearance/betweenFore", defaults->BetweenForeColor()),
        readColor(settings, "appearance/betweenBack", defaults->BetweenBackColor())));
    bool ok = false;
    const int size = settings.value(QStringLiteral("appearance/size")).toInt(&ok);
    setViewFontSize(ok && size >= 6 && size <= 72 ? size : kDefaultFontSize);

    setSourceIsEditor(settings.value(QStringLiteral("source/editor")).toString() ==
                      QLatin1String("true"));
    setPreviewShown(settings.value(QStringLiteral("preview/shown")).toString() !=
                    QLatin1String("false"));
    // Read wide: a value beyond 32 bits would come back from toInt cut down to a valid one.
    const qint64 budget = settings.value(QStringLiteral("undo/budgetMB")).toLongLong(&ok);
    setUndoBudgetMB(ok && budget >= kMinUndoBudgetMB && budget <= std::numeric_limits<qint32>::max()
                        ? qint32(budget)
                        : defaultUndoBudgetMB());
    for (const auto &[key, dialog] : folderDialogs(*this)) {
        const QString folder = settings.value(QLatin1String(key)).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            dialog->setDirectory(folder);
    }
    fRecentFiles.clear();
    const QStringList recent = settings.value(QStringLiteral("recent/files")).toStringList();
    for (const QString &name : recent) {
        if (!name.isEmpty() && !fRecentFiles.contains(name) && fRecentFiles.size() < kRecentFiles)
            fRecentFiles << name;
    }
}

void Tfrmmain::StoreSettings() const
{
    if (!fRemembersSettings)
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    const IColorSetRef colors = fListBox->ColorSet();
    settings.setValue(QStringLiteral("appearance/font"), colors->FontName());
    settings.setValue(QStringLiteral("appearance/size"), fListBox->font().pointSize());
    settings.setValue(QStringLiteral("appearance/normalFore"), uint(colors->NormalForeColor()));
    settings.setValue(QStringLiteral("appearance/normalBack"), uint(colors->NormalBackColor()));
    settings.setValue(QStringLiteral("appearance/selectedFore"), uint(colors->SelectedForeColor()));
    settings.setValue(QStringLiteral("appearance/selectedBack"), uint(colors->SelectedBackColor()));
    settings.setValue(QStringLiteral("appearance/betweenFore"), uint(colors->BetweenForeColor()));
    settings.setValue(QStringLiteral("appearance/betweenBack"), uint(colors->BetweenBackColor()));
    settings.setValue(QStringLiteral("source/editor"),
                      SourceIsEditor() ? QStringLiteral("true") : QStringLiteral("false"));
    settings.setValue(QStringLiteral("preview/shown"),
                      PreviewShown() ? QStringLiteral("true") : QStringLiteral("false"));
    // The default follows the machine's memory: only a limit the user chose is written.
    if (UndoBudgetMB() == defaultUndoBudgetMB())
        settings.remove(QStringLiteral("undo/budgetMB"));
    else
        settings.setValue(QStringLiteral("undo/budgetMB"), UndoBudgetMB());
    for (const auto &[key, dialog] : folderDialogs(*this))
        settings.setValue(QLatin1String(key), dialog->directory().absolutePath());
    settings.setValue(QStringLiteral("recent/files"), fRecentFiles);
}

void Tfrmmain::setViewFontSize(int aPoints)
{
    QFont font = fListBox->font();
    font.setPointSize(aPoints);
    fListBox->setFont(font);
    RefreshView();
}

void Tfrmmain::RestoreDefaults()
{
    fListBox->setColorSet(DefaultColorSet());
    setViewFontSize(kDefaultFontSize);
    setSourceIsEditor(false);
    setPreviewShown(true);
    setUndoBudgetMB(defaultUndoBudgetMB());
    PlaceAtDefault();
    StoreSettings();
}

qint32 Tfrmmain::UndoBudgetMB() const
{
    return qint32(
        std::min<qint64>(fdocument->UndoBudget() / kMegabyte, std::numeric_limits<qint32>::max()));
}

void Tfrmmain::setUndoBudgetMB(qint32 aMegabytes)
{
    fdocument->setUndoBudget(aMegabytes * kMegabyte);
}

void Tfrmmain::AddRecentFile(const QString &aFileName)
{
    const QString name = QFileInfo(aFileName).absoluteFilePath();
    fRecentFiles.removeAll(name);
    fRecentFiles.prepend(name);
    while (fRecentFiles.size() > kRecentFiles)
        fRecentFiles.removeLast();
    StoreSettings();
}

void Tfrmmain::OpenRecent(const QString &aFileName)
{
    if (!QFileInfo(aFileName).isFile()) {
        fRecentFiles.removeAll(aFileName);
        StoreSettings();
        ShowLogText(QStringLiteral("The file %1 is no longer there; it was taken off the list "
                                   "of recent files.")
                        .arg(QDir::toNativeSeparators(aFileName)));
        return;
    }
    OpenFile(aFileName);
}

void Tfrmmain::ListRecentFiles(QMenu *aMenu)
{
    aMenu->clear();
    if (fRecentFiles.isEmpty()) {
        aMenu->addAction(QStringLiteral("(no recent files)"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < fRecentFiles.size(); ++i) {
        const QString name = fRecentFiles.at(i);
        // Numbered for the keyboard; the whole name, shortened in the middle when long.
        QString shown =
            aMenu->fontMetrics().elidedText(QDir::toNativeSeparators(name), Qt::ElideMiddle, 480);
        QAction *action = aMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1 == 10 ? 0 : i + 1).arg(shown.replace('&', "&&")));
        action->setData(name);
        connect(action, &QAction::triggered, this,
                [this, name] { RunCommand([this, name] { OpenRecent(name); }); });
    }
}

void RestoreDefaultsCommand(Tfrmmain &w)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Strandloom"),
                         QStringLiteral("Restore the default font, colours, window size, "
                                        "text source, preview and undo memory limit?"),
                         QMessageBox::RestoreDefaults | QMessageBox::Cancel, &w);
    question.setObjectName(QStringLiteral("RestoreDefaultsQuestion"));
    if (question.exec() == QMessageBox::RestoreDefaults)
        w.RestoreDefaults();
}

void OpenRecentCommand(Tfrmmain &w)
{
    QMenu menu(&w);
    menu.setObjectName(QStringLiteral("recentPopup"));
    w.ListRecentFiles(&menu);
    const QWidget *button = w.Button(QStringLiteral("Open Recent"));
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
}

bool Tfrmmain::PreviewShown() const
{
    return fPreviewItem->isChecked();
}

void Tfrmmain::setPreviewShown(bool aShown)
{
    fPreviewItem->setChecked(aShown);
}

void PreviewCommand(Tfrmmain &w)
{
    // The item has turned itself on or off.
    w.StoreSettings();
}

void UndoMemoryLimitCommand(Tfrmmain &w)
{
    TfrmInputNumber dialog(&w);
    dialog.setTagTitle(QStringLiteral("Undo Memory Limit"));
    dialog.setTagText(QStringLiteral("Memory the undo steps may take, in MB (%1 or more):")
                          .arg(kMinUndoBudgetMB));
    dialog.setTagMinValue(kMinUndoBudgetMB);
    dialog.setTagMaxValue(std::numeric_limits<qint32>::max());
    dialog.setTagValue(w.UndoBudgetMB());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The field keeps a number below its range as typed. A lower limit drops at once the
    // oldest undo steps it leaves no room for.
    w.setUndoBudgetMB(std::max(dialog.tagValue(), kMinUndoBudgetMB));
    w.StoreSettings();
}
