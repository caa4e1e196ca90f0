// Tfrmedit: the editor window in which the user types or loads text for the editor buffer or
// for the marked lines.
#pragma once

#include "support/textencoding.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QFileDialog;
class QTextDocument;
class QThread;

class Tfrmedit : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmedit(QWidget *aParent = nullptr);
    ~Tfrmedit() override;

    // The text with CR LF between lines and no break added at the end; writing converts every
    // line break to CR LF. A text of at least BackgroundLoadSize() characters is laid out on
    // another thread while the window stays usable; reading the text meanwhile waits for it.
    QString tagText() const;
    void setTagText(const QString &aValue);

    static qsizetype BackgroundLoadSize() { return sBackgroundLoadSize; }
    static void setBackgroundLoadSize(qsizetype aSize) { sBackgroundLoadSize = aSize; }
    // True while a text given to setTagText is still being laid out.
    bool Loading() const { return fLoader != nullptr; }

    // The encoding the text is saved in: the one it came in (a file loaded in the window),
    // Windows-1252 unless set.
    TFileEncoding tagEncoding() const { return fEncoding; }
    void setTagEncoding(TFileEncoding aValue) { fEncoding = aValue; }
    // The line end its file is written with.
    TLineEnd tagLineEnd() const { return fLineEnd; }
    void setTagLineEnd(TLineEnd aValue) { fLineEnd = aValue; }

    QPlainTextEdit *Memo() const { return memoText; }

private:
    void ShowLineCount();
    // Waits for the text that is being laid out and puts it in the text area.
    void FinishLoading();
    void LoadFromFile();
    void SaveToFile();

    QPlainTextEdit *memoText;
    QLabel *fLinesPanel;
    QFileDialog *fOpenDialog;
    QFileDialog *fSaveDialog;
    TFileEncoding fEncoding = TFileEncoding::Ansi;
    TLineEnd fLineEnd = TLineEnd::Lf;
    QThread *fLoader = nullptr;
    QTextDocument *fLoaded = nullptr; // made by fLoader
    static qsizetype sBackgroundLoadSize;
};
