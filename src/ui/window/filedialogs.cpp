// Open and save dialogs.
#include "ui/window/filedialogs.h"

#include <QFileDialog>

namespace {

QFileDialog *makeDialog(QWidget *aParent, QFileDialog::AcceptMode aMode)
{
    auto *dialog = new QFileDialog(aParent);
    dialog->setObjectName(aMode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog1")
                                                           : QStringLiteral("SaveDialog1"));
    // The toolkit's own dialog, so that it behaves the same everywhere and tests can drive it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(aMode);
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

QFileDialog *MakeSaveDialog(QWidget *aParent)
{
    return makeDialog(aParent, QFileDialog::AcceptSave);
}

QFileDialog *MakeRecipeDialog(QWidget *aParent, bool aSave)
{
    QFileDialog *dialog = makeDialog(aParent, aSave ? QFileDialog::AcceptSave
                                                    : QFileDialog::AcceptOpen);
    dialog->setObjectName(aSave ? QStringLiteral("RecipeSaveDialog")
                                : QStringLiteral("RecipeOpenDialog"));
    dialog->setWindowTitle(aSave ? QStringLiteral("Save Recipe") : QStringLiteral("Run Recipe"));
    dialog->setNameFilters({QStringLiteral("Recipes (*.recipe)"), QStringLiteral("All files (*)")});
    if (aSave) {
        dialog->setDefaultSuffix(QStringLiteral("recipe"));
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

QString ChooseFile(QFileDialog *aDialog)
{
    if (aDialog->exec() != QDialog::Accepted || aDialog->selectedFiles().isEmpty())
        return QString();
    return aDialog->selectedFiles().first();
}
