// Open and save dialogs.
#include "ui/window/filedialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {

QFileDialog *makeDialog(QWidget *aParent, QFileDialog::AcceptMode aMode)
{
    // Owned by aParent through the Qt parent–child tree and deleted with it; the caller does not
    // delete it.
    auto *dialog = new QFileDialog(aParent);
    // MakeRecipeDialog gives its dialogs other names after this.
    dialog->setObjectName(aMode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog1")
                                                           : QStringLiteral("SaveDialog1"));
    // The toolkit's own dialog, so that it behaves the same everywhere and tests can drive it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(aMode);
    // AnyFile accepts a name that does not exist yet; the recipe open dialog narrows this to
    // ExistingFile later.
    dialog->setFileMode(QFileDialog::AnyFile);
    // Offer the last choice again.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [dialog](const QString &aFile) { dialog->selectFile(aFile); });
    return dialog;
}

} // namespace

QFileDialog *MakeOpenDialog(QWidget *aParent)
{
    return makeDialog(aParent, QFileDialog::AcceptOpen);
}

namespace {

// The order here is the order of the combo's items, and the first entry is what selectValue falls
// back to; EncodingCaption also reads captions from this table.
const std::pair<TFileEncoding, const char *> kEncodings[] = {
    {TFileEncoding::Utf8NoBom, "UTF-8"},   {TFileEncoding::Utf8, "UTF-8 with BOM"},
    {TFileEncoding::Utf16LE, "UTF-16 LE"}, {TFileEncoding::Utf16BE, "UTF-16 BE"},
    {TFileEncoding::Ansi, "Windows-1252"},
};
// The same layout for line ends: the first entry, LF, is the fallback.
const std::pair<TLineEnd, const char *> kLineEnds[] = {
    {TLineEnd::Lf, "LF"}, {TLineEnd::CrLf, "CR LF"}, {TLineEnd::Cr, "CR"}};

// T is named explicitly at each call and is not deduced from the arguments.
template <typename T, typename Table>
QComboBox *addChoice(QFileDialog *aDialog, const char *aName, const QString &aCaption,
                     const Table &aTable)
{
    auto *combo = new QComboBox(aDialog);
    combo->setObjectName(QLatin1String(aName));
    for (const auto &[value, caption] : aTable)
        combo->addItem(QString::fromLatin1(caption), QVariant::fromValue(int(value)));
    auto *label = new QLabel(aCaption, aDialog);
    // The label is named after its combo plus "Label", so that OfferSaveFormat can find both by
    // name.
    label->setObjectName(QLatin1String(aName) + QStringLiteral("Label"));
    label->setBuddy(combo);
    // The toolkit's dialog lays itself out on a grid: one more row under its own.
    if (auto *grid = qobject_cast<QGridLayout *>(aDialog->layout())) {
        // rowCount() is the next free row, so the line-end choice, added second, lands under the
        // encoding choice.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
    }
    return combo;
}

// A plain search of the table; a value that is not in it gives an empty string.
template <typename T, typename Table> QString captionOf(T aValue, const Table &aTable)
{
    for (const auto &[value, caption] : aTable) {
        if (value == aValue)
            return QString::fromLatin1(caption);
    }
    return QString();
}

void selectValue(QComboBox *aCombo, int aValue)
{
    // findData() returns -1 for a value with no item; clamping to 0 then selects the first item,
    // e.g. "UTF-8".
    aCombo->setCurrentIndex(std::max(0, aCombo->findData(aValue)));
}

} // namespace

QString EncodingCaption(TFileEncoding aEncoding)
{
    return captionOf(aEncoding, kEncodings);
}

QString LineEndCaption(TLineEnd aLineEnd)
{
    return captionOf(aLineEnd, kLineEnds);
}

QFileDialog *MakeSaveDialog(QWidget *aParent)
{
    QFileDialog *dialog = makeDialog(aParent, QFileDialog::AcceptSave);
    addChoice<TFileEncoding>(dialog, "cboEncoding", QStringLiteral("&Encoding:"), kEncodings);
    addChoice<TLineEnd>(dialog, "cboLineEnd", QStringLiteral("&Line ends:"), kLineEnds);
    // The choices start hidden; Save As shows them again by calling OfferSaveFormat with a format.
    OfferSaveFormat(dialog, std::nullopt);
    return dialog;
}

void OfferSaveFormat(QFileDialog *aDialog, std::optional<TSaveFormat> aFormat)
{
    // The combos and labels are found by name, so this needs a dialog made by MakeSaveDialog; on
    // any other dialog findChild() returns nullptr.
    for (const char *name : {"cboEncoding", "cboLineEnd"}) {
        auto *combo = aDialog->findChild<QComboBox *>(QLatin1String(name));
        auto *label = aDialog->findChild<QLabel *>(QLatin1String(name) + QStringLiteral("Label"));
        combo->setVisible(aFormat.has_value());
        label->setVisible(aFormat.has_value());
    }
    if (!aFormat)
        return;
    selectValue(aDialog->findChild<QComboBox *>(QStringLiteral("cboEncoding")),
                int(aFormat->encoding));
    selectValue(aDialog->findChild<QComboBox *>(QStringLiteral("cboLineEnd")),
                int(aFormat->lineEnd));
}

// Casts the current items' data back to the enums; like OfferSaveFormat it needs a dialog from
// MakeSaveDialog, and a hidden choice still gives its current item.
TSaveFormat ChosenSaveFormat(const QFileDialog *aDialog)
{
    return {
        TFileEncoding(
            aDialog->findChild<QComboBox *>(QStringLiteral("cboEncoding"))->currentData().toInt()),
        TLineEnd(
            aDialog->findChild<QComboBox *>(QStringLiteral("cboLineEnd"))->currentData().toInt())};
}

QFileDialog *MakeRecipeDialog(QWidget *aParent, bool aSave)
{
    QFileDialog *dialog = makeDialog(aParent, aSave ? QFileDialog::AcceptSave
                                                    : QFileDialog::AcceptOpen);
    dialog->setObjectName(aSave ? QStringLiteral("RecipeSaveDialog")
                                : QStringLiteral("RecipeOpenDialog"));
    dialog->setWindowTitle(aSave ? QStringLiteral("Save Recipe") : QStringLiteral("Run Recipe"));
    // The recipe filter comes first, so it is the one selected when the dialog opens.
    dialog->setNameFilters({QStringLiteral("Recipes (*.recipe)"), QStringLiteral("All files (*)")});
    if (aSave) {
        dialog->setDefaultSuffix(QStringLiteral("recipe"));
    } else {
        // Running a recipe needs a file that exists, so the AnyFile mode set by makeDialog is
        // replaced.
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

QString ChooseFile(QFileDialog *aDialog)
{
    // A dialog accepted with no file selected also yields the empty string.
    if (aDialog->exec() != QDialog::Accepted || aDialog->selectedFiles().isEmpty())
        return QString();
    return aDialog->selectedFiles().first();
}
