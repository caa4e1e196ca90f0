// The four generic prompts: a string, a whole number, a delimiter with an instance, and a list
// of lines. Each is created for one use, set through its tag properties, shown modally and
// read after OK, as tag properties or as the arguments of the row its command runs.
#pragma once

#include "ui/dialogs/commanddialog.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TNumberEdit;

class TfrmInputString : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmInputString(QWidget *aParent = nullptr);

    QString tagTitle() const { return windowTitle(); }
    void setTagTitle(const QString &aValue) { setWindowTitle(aValue); }
    QString tagPrompt() const;
    void setTagPrompt(const QString &aValue);
    QString tagValue() const;
    void setTagValue(const QString &aValue);
    bool tagMatchCase() const;
    void setTagMatchCase(bool aValue);
    bool tagShowMatchCase() const;
    void setTagShowMatchCase(bool aValue);

    // Whether Match Case is one of the arguments when its box shows (true at first).
    void setTagMatchCaseArgument(bool aValue) { fMatchCaseArgument = aValue; }
    // The text, and Match Case when its box shows and is an argument.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    QLabel *lblPrompt;
    QLineEdit *txtValue;
    QCheckBox *chkMatchCase;
    bool fMatchCaseArgument = true;
};

class TfrmInputNumber : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmInputNumber(QWidget *aParent = nullptr);

    QString tagTitle() const { return windowTitle(); }
    void setTagTitle(const QString &aValue) { setWindowTitle(aValue); }
    QString tagText() const;
    void setTagText(const QString &aValue);
    qint32 tagValue() const;
    void setTagValue(qint32 aValue);
    qint32 tagMinValue() const;
    void setTagMinValue(qint32 aValue);
    qint32 tagMaxValue() const;
    void setTagMaxValue(qint32 aValue);

    // The number.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

private:
    QLabel *lblText;
    TNumberEdit *spinValue;
};

class TfrmInputDelimiter : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmInputDelimiter(QWidget *aParent = nullptr);

    QString tagTitle() const { return windowTitle(); }
    void setTagTitle(const QString &aValue) { setWindowTitle(aValue); }
    QString tagPrompt() const;
    void setTagPrompt(const QString &aValue);
    QString tagValue() const;
    void setTagValue(const QString &aValue);
    qint32 tagInstance() const;
    void setTagInstance(qint32 aValue);
    bool tagMatchCase() const;
    void setTagMatchCase(bool aValue);

    // The delimiter, the instance and Match Case.
    QStringList arguments() const override;
    void setArguments(const QStringList &aArguments) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblPrompt;
    QLineEdit *txtDelimiter;
    TNumberEdit *spinInstance;
    QCheckBox *chkMatchCase;
};

class TfrmInputList : public TCommandDialog
{
    Q_OBJECT

public:
    explicit TfrmInputList(QWidget *aParent = nullptr);

    QString tagTitle() const { return windowTitle(); }
    void setTagTitle(const QString &aValue) { setWindowTitle(aValue); }
    QString tagCaption() const;
    void setTagCaption(const QString &aValue);
    // Lines separated by CR LF, with no break added at the end.
    QString tagItemText() const;
    void setTagItemText(const QString &aValue);
    // The lines; an empty last line is not one of them.
    QStringList tagItems() const;
    void setTagItems(const QStringList &aValue);

    // The lines.
    QStringList arguments() const override { return tagItems(); }
    void setArguments(const QStringList &aArguments) override { setTagItems(aArguments); }

private:
    QLabel *lblCaption;
    QPlainTextEdit *memoItems;
};

// Editor text with every line break (CR LF, lone CR, lone LF) as CR LF, and back.
QString ToCrLfText(const QString &aPlainText);
QString FromCrLfText(const QString &aText);
