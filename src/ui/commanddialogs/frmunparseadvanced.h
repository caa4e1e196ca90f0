// Tfrmunparseadvanced: the Advanced Unparse dialog: block sizes, the delimiter pattern in its
// bracket syntax ("[delimiter][run length]" a line), prefix and suffix.
#pragma once

#include "engine/textentries.h"

#include "ui/dialogs/commanddialog.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class Tfrmunparseadvanced : public TCommandDialog
{
    Q_OBJECT

public:
    explicit Tfrmunparseadvanced(QWidget *aParent = nullptr);

    bool taguseblockunparse() const;
    QStringList tagblockunparsepattern() const;
    // The expanded delimiters, each followed by CR LF; empty when the pattern has an error.
    QString tagdelimiters() const;
    QString tagprefix() const;
    QString tagsuffix() const;

    // Parses the delimiter memo (deleting its one-character entries) into aDelimiters; the
    // index of the faulty entry, or -1.
    int ParseDelimiterPattern(QStringList &aDelimiters);
    // What a click on the delimiter label shows.
    QString DescribeDelimiterPattern();

    void accept() override;

    // The block lines are read as numbers only for a document with lines: an empty one is left
    // alone before its blocks are read.
    void setTagDocumentEmpty(bool aValue) { fDocumentEmpty = aValue; }
    // Block unparse, the block sizes as a comma-separated list ("1" for none), prefix and
    // suffix. A block line that is not a number is refused.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;
    // The expanded delimiters, one a line; set back, each run of one delimiter becomes one
    // entry.
    // The delimiters of the pattern lines as OK reads them (trimmed, empty ones left out);
    // throws for no lines or a line that does not parse.
    std::optional<QString> sourceText() const override;
    void setSourceText(const QString &aText) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows a message with the dialog's caption, above every window.
    int Message(const QString &aText, bool aQuestion = false);

    QCheckBox *chkuseblockunparse;
    QPlainTextEdit *memounparseblockpattern;
    QPlainTextEdit *memounparsemultidelimiterpattern;
    QLineEdit *txtunparseadvancedprefix;
    QLineEdit *txtunparseadvancedsuffix;
    QWidget *fDelimiterLabel;
    bool fDocumentEmpty = false;
};
