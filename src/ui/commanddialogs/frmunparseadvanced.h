// Tfrmunparseadvanced: the Advanced Unparse dialog: block sizes, the delimiter pattern in its
// bracket syntax ("[delimiter][run length]" a line), prefix and suffix.
#pragma once

#include "engine/textentries.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class Tfrmunparseadvanced : public QDialog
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
};
