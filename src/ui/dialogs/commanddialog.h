// ICommandDialog: what the window needs of a dialog that asks for the arguments of a catalogue
// row. The dialog reads and writes its fields as the row's arguments in the runner's syntax,
// so that what it gives is a step, and a recorded step opens in it again.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ICommandDialog
{
public:
    virtual ~ICommandDialog() = default;

    // Shows the dialog modally; true when the row is to run.
    virtual bool ask() = 0;
    // The row's arguments as the fields give them. Throws StrandloomError for an entry the
    // dialog refuses; nothing has run then.
    virtual QStringList arguments() const = 0;
    // Fills the fields from a step's arguments: booleans as "true" or "false", numbers and
    // coded values as decimal numbers, texts as they are.
    virtual void setArguments(const QStringList &aArguments) = 0;

    // The row the fields run, for a dialog that chooses among several rows; empty: the row of
    // its command.
    virtual QString operation() const { return QString(); }
    virtual void setOperation(const QString &) {}
    // Every row operation() can give, for a dialog that chooses; empty: only its command's.
    virtual QStringList operations() const { return {}; }
    // The text source the row reads, for a dialog whose fields hold it; none: the window's.
    virtual std::optional<QString> sourceText() const { return std::nullopt; }
    virtual void setSourceText(const QString &) {}
    // True when the row, with these arguments, only reads the lines (it writes the text
    // source): it runs without an undo step.
    virtual bool readsOnly() const { return false; }
    // True when what the row sends out goes to the clipboard whatever the text source.
    virtual bool outputToClipboard() const { return false; }
    // The dialogs that show the live preview of the row: this one, when it is a dialog.
    virtual QList<QDialog *> previewHosts();
};

// A command dialog that runs its row on OK.
class TCommandDialog : public QDialog, public ICommandDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    bool ask() override { return exec() == QDialog::Accepted; }
};

// A boolean and an integer argument in the runner's syntax, and back. A value the field cannot
// take reads as aDefault.
QString ArgumentText(bool aValue);
bool ArgumentBool(const QStringList &aArguments, qsizetype aIndex, bool aDefault = false);
qint32 ArgumentInt(const QStringList &aArguments, qsizetype aIndex, qint32 aDefault = 0);
