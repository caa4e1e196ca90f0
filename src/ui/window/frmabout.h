// Tfrmabout: the About window with a title, an author line and notes.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class Tfrmabout : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmabout(QWidget *aParent = nullptr);

    QString tagTitle() const;
    void setTagTitle(const QString &aValue);
    QString tagAuthor() const;
    void setTagAuthor(const QString &aValue);
    void ClearNotes();
    void AddNote(const QString &aNote);

private:
    QLabel *fTitle;
    QLabel *fAuthor;
    QPlainTextEdit *fNotes;
};
