// The four generic prompts: a string, a whole number, a delimiter with an instance, and a list
// of lines. Each is created for one use, set through its tag properties, shown modally and
// read after OK.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TNumberEdit;

class TfrmInputString : public QDialog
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

private:
    QLabel *lblPrompt;
    QLineEdit *txtValue;
    QCheckBox *chkMatchCase;
};

class TfrmInputNumber : public QDialog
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

private:
    QLabel *lblText;
    TNumberEdit *spinValue;
};

class TfrmInputDelimiter : public QDialog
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

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblPrompt;
    QLineEdit *txtDelimiter;
    TNumberEdit *spinInstance;
    QCheckBox *chkMatchCase;
};

class TfrmInputList : public QDialog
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

private:
    QLabel *lblCaption;
    QPlainTextEdit *memoItems;
};

// Editor text with every line break (CR LF, lone CR, lone LF) as CR LF, and back.
QString ToCrLfText(const QString &aPlainText);
QString FromCrLfText(const QString &aText);
