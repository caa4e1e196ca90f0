// TfrmAddBreaks: the Add Breaks dialog: a beginning and an ending token and a line break, with
// named templates read from "addbreakstemplates.txt" and line breaks from "linebreaks.txt" in
// the current folder.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;

class TfrmAddBreaks : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAddBreaks(QWidget *aParent = nullptr);

    QString tagStartToken() const;
    void setTagStartToken(const QString &aValue);
    QString tagEndToken() const;
    void setTagEndToken(const QString &aValue);
    QString tagLineBreak() const;
    void setTagLineBreak(const QString &aValue);

    // Fills the fields from the first template whose name is the template box's text.
    void SetTemplate();
    // What went wrong reading the two files, if anything.
    const QString &LoadError() const { return fLoadError; }

private:
    QStringList ftemplates;
    QLineEdit *txtstarttoken;
    QLineEdit *txtendtoken;
    QComboBox *cbotemplate;
    QComboBox *cboLineBreak;
    QString fLoadError;
};
