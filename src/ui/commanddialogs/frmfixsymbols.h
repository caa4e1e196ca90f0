// Tfrmfixsymbols: the Fix Symbols dialog: where the symbol table comes from, its type, match
// case and whole words.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

class Tfrmfixsymbols : public TCommandDialog
{
    Q_OBJECT

public:
    explicit Tfrmfixsymbols(QWidget *aParent = nullptr);

    // 0 while "Key List" is checked, else 1 (XML).
    qint32 tagTableType() const;
    // 0 while "Clipboard" is checked, else 1 (file).
    qint32 tagTableSource() const;
    QString tagTableFile() const;
    bool tagMatchCase() const;
    bool tagWholeWord() const;

    // Takes a chosen file: its name in the box, "File" checked, and "XML" for an XML file.
    void ChooseFile(const QString &aFileName);

    void setTagTableType(qint32 aValue);
    void setTagMatchCase(bool aValue);
    void setTagWholeWord(bool aValue);
    // The table type, Match Case and Whole Word.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    void Browse();

    QRadioButton *radioClipboard;
    QRadioButton *radioFile;
    QComboBox *cboFilename;
    QRadioButton *radioKeyList;
    QRadioButton *radioXml;
    QCheckBox *chkMatchCase;
    QCheckBox *chkWholeWord;
};
