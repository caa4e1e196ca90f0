// Tfrmedit: the editor window in which the user types or loads text for the editor buffer or
// for the marked lines.
#pragma once

#include "support/fileencoding.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QFileDialog;

class Tfrmedit : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmedit(QWidget *aParent = nullptr);

    // The text with CR LF between lines and no break added at the end; writing converts every
    // line break to CR LF.
    QString tagText() const;
    void setTagText(const QString &aValue);

    // The encoding the text is saved in: the one it came in (a file loaded in the window),
    // Windows-1252 unless set.
    TFileEncoding tagEncoding() const { return fEncoding; }
    void setTagEncoding(TFileEncoding aValue) { fEncoding = aValue; }

    QPlainTextEdit *Memo() const { return memoText; }

private:
    void ShowLineCount();
    void LoadFromFile();
    void SaveToFile();

    QPlainTextEdit *memoText;
    QLabel *fLinesPanel;
    QFileDialog *fOpenDialog;
    QFileDialog *fSaveDialog;
    TFileEncoding fEncoding = TFileEncoding::Ansi;
};
