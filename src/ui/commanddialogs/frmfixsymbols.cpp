// The Fix Symbols dialog.
#include "ui/commanddialogs/frmfixsymbols.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds two group boxes. Clipboard, Key List and Whole Word start checked, and Match Case starts
// unchecked. Radio buttons are exclusive among children of one parent, so Clipboard/File and Key
// List/XML are two separate choices, because each pair has its own group box.
Tfrmfixsymbols::Tfrmfixsymbols(QWidget *aParent) : TCommandDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Fix Symbols"));
    SetTitleBarOnly(this);

    auto *sourceGroup = new QGroupBox(QStringLiteral("Symbol Table Source"), this);
    radioClipboard = new QRadioButton(QStringLiteral("Clipboard"), sourceGroup);
    radioClipboard->setObjectName(QStringLiteral("radioClipboard"));
    radioClipboard->setChecked(true);
    radioFile = new QRadioButton(QStringLiteral("File"), sourceGroup);
    radioFile->setObjectName(QStringLiteral("radioFile"));
    cboFilename = new QComboBox(sourceGroup);
    cboFilename->setObjectName(QStringLiteral("cboFilename"));
    cboFilename->setEditable(true);
    cboFilename->setMinimumWidth(180);
    auto *browse = new QPushButton(QStringLiteral("..."), sourceGroup);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    // Keeps the browse button from becoming the dialog's default button when it has focus, so
    // Enter is not taken by it.
    browse->setAutoDefault(false);
    browse->setFixedWidth(28);
    connect(browse, &QPushButton::clicked, this, [this] { Guard(this, [this] { Browse(); }); });
    auto *sourceLayout = new QGridLayout(sourceGroup);
    sourceLayout->addWidget(radioClipboard, 0, 0, 1, 2);
    sourceLayout->addWidget(radioFile, 1, 0, 1, 2);
    sourceLayout->addWidget(cboFilename, 2, 0);
    sourceLayout->addWidget(browse, 2, 1);

    auto *typeGroup = new QGroupBox(QStringLiteral("Symbol Table Type"), this);
    radioKeyList = new QRadioButton(QStringLiteral("Key List"), typeGroup);
    radioKeyList->setObjectName(QStringLiteral("radioKeyList"));
    radioKeyList->setChecked(true);
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), typeGroup);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkWholeWord = new QCheckBox(QStringLiteral("Whole Word"), typeGroup);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkWholeWord->setChecked(true);
    radioXml = new QRadioButton(QStringLiteral("XML"), typeGroup);
    radioXml->setObjectName(QStringLiteral("radioXml"));
    auto *typeLayout = new QGridLayout(typeGroup);
    typeLayout->addWidget(radioKeyList, 0, 0, 1, 2);
    typeLayout->addWidget(chkMatchCase, 1, 1);
    typeLayout->addWidget(chkWholeWord, 2, 1);
    typeLayout->addWidget(radioXml, 3, 0, 1, 2);
    // Column 0 holds only the parts of the radio buttons that span both columns. Keeping it at
    // least 16 pixels wide indents Match Case and Whole Word under Key List.
    typeLayout->setColumnMinimumWidth(0, 16);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sourceGroup);
    layout->addWidget(typeGroup);
    layout->addLayout(AddOkCancel(this));
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

qint32 Tfrmfixsymbols::tagTableType() const { return radioKeyList->isChecked() ? 0 : 1; }
qint32 Tfrmfixsymbols::tagTableSource() const { return radioClipboard->isChecked() ? 0 : 1; }
QString Tfrmfixsymbols::tagTableFile() const { return cboFilename->currentText(); }
bool Tfrmfixsymbols::tagMatchCase() const { return chkMatchCase->isChecked(); }
bool Tfrmfixsymbols::tagWholeWord() const { return chkWholeWord->isChecked(); }

void Tfrmfixsymbols::ChooseFile(const QString &aFileName)
{
    cboFilename->setCurrentText(aFileName);
    // The upper-cased suffix only has to contain XML, so "a.xml" and "a.XmLx" both pick XML.
    // "a.swl" leaves the type as it was rather than going back to Key List.
    if (QFileInfo(aFileName).suffix().toUpper().contains(QLatin1String("XML")))
        radioXml->setChecked(true);
    radioFile->setChecked(true);
}

// Opens Qt's own (non-native) picker for one existing file, starting where the box's text points,
// and hands the chosen file to ChooseFile. Cancel changes nothing.
void Tfrmfixsymbols::Browse()
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Swaplist files (*.swl *.xml)"),
                           QStringLiteral("Text files (*.txt)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("st"));
    const QFileInfo typed(cboFilename->currentText());
    // A folder in the box opens that folder. A file path opens its folder if that folder exists,
    // so "/data/t.swl" opens "/data" even when t.swl is missing. Empty text keeps the picker's own
    // starting folder.
    if (!cboFilename->currentText().isEmpty()) {
        if (typed.isDir())
            dialog.setDirectory(typed.absoluteFilePath());
        else if (typed.absoluteDir().exists())
            dialog.setDirectory(typed.absolutePath());
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ChooseFile(dialog.selectedFiles().first());
}

// 0 checks Key List; any other value checks XML.
void Tfrmfixsymbols::setTagTableType(qint32 aValue)
{
    (aValue == 0 ? radioKeyList : radioXml)->setChecked(true);
}

void Tfrmfixsymbols::setTagMatchCase(bool aValue)
{
    chkMatchCase->setChecked(aValue);
}

void Tfrmfixsymbols::setTagWholeWord(bool aValue)
{
    chkWholeWord->setChecked(aValue);
}

// Holds only the type, Match Case and Whole Word, at indexes 0 to 2. The source and the file name
// are left out, so setArguments cannot restore them.
QStringList Tfrmfixsymbols::arguments() const
{
    return {QString::number(tagTableType()), ArgumentText(tagMatchCase()),
            ArgumentText(tagWholeWord())};
}

void Tfrmfixsymbols::setArguments(const QStringList &aArguments)
{
    setTagTableType(ArgumentInt(aArguments, 0, tagTableType()));
    setTagMatchCase(ArgumentBool(aArguments, 1, tagMatchCase()));
    setTagWholeWord(ArgumentBool(aArguments, 2, tagWholeWord()));
}
